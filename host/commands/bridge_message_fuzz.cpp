// Fuzzes the bridge's envelope with whatever a page may post: any message must be answered
// exactly once, without fault, and an answer that is a value must be JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/bridge.h"
#include "commands/dispatcher.h"
#include "config/app_origins.h"

namespace {

const tessel::commands::Dispatcher& dispatcher() {
  using namespace tessel::commands;
  static const Dispatcher table = [] {
    Dispatcher made;
    made.add_sync("echo", {{"text", ArgType::string}},
                  [](const nlohmann::json& args) { return tessel::Result<nlohmann::json>(args); });
    made.add_sync("records", {{"list", ArgType::array, {}, /*distinct_keys=*/true}},
                  [](const nlohmann::json&) { return tessel::Result<nlohmann::json>(nullptr); });
    return made;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel;
  static const std::vector<std::string> origins =
      config::parse_app_origins({config::start_page_url()});
  int answers = 0;
  commands::handle_bridge_message(
      dispatcher(), origins, config::start_page_url(),
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&answers](platform::BridgeAnswer answer) {
        ++answers;
        if (answer.ok && nlohmann::json::parse(answer.text, nullptr, false).is_discarded()) {
          std::abort();
        }
      });
  if (answers != 1) std::abort();
  return 0;
}
