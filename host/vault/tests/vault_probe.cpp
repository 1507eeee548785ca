// vault-probe: the vault commands on the system's Secret Service, one process per run, so that a
// test can write, start again and read back. Each argument after the service name is one bridge
// message; each answer is printed on its own line as "ok <json>" or "error <failure>".
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <glib.h>

#include "commands/bridge.h"
#include "config/app_origins.h"
#include "platform/gtk/secret_store.h"
#include "vault/vault_commands.h"

namespace {

// The lines the vault writes, on standard error, so that a test can look for them.
class StderrLog final : public tessel::platform::Log {
 public:
  void write(tessel::platform::LogLevel, std::string_view target,
             std::string_view message) override {
    std::cerr << target << ": " << message << "\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  std::chrono::milliseconds limit = std::chrono::seconds(60);
  if (argc > 2 && std::string_view(argv[1]) == "--answer-limit-ms") {
    limit = std::chrono::milliseconds(std::atoi(argv[2]));
    first = 3;
  }
  if (argc - first < 1) {
    std::cerr << "usage: vault-probe [--answer-limit-ms N] SERVICE [MESSAGE...]\n";
    return 2;
  }
  const std::string service = argv[first];
  tessel::platform::gtk::SecretStore store(limit);
  StderrLog log;
  tessel::commands::Dispatcher dispatcher;
  tessel::vault::register_vault_commands(dispatcher, store, log, service);
  const auto page = tessel::config::start_page_url();
  const auto origins = tessel::config::parse_app_origins({page});
  for (int i = first + 1; i < argc; ++i) {
    std::optional<tessel::platform::BridgeAnswer> answer;
    tessel::commands::handle_bridge_message(
        dispatcher, origins, page, argv[i],
        [&answer](tessel::platform::BridgeAnswer reply) { answer = std::move(reply); });
    // The store answers from the main loop, as it does in the app.
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    std::cout << (answer && answer->ok ? "ok " : "error ") << (answer ? answer->text : "no answer")
              << std::endl;
  }
  return 0;
}
