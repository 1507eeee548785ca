#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/repeated_keys.h"
#include "common/result.h"
#include "platform/window_shell.h"

namespace tessel::commands {

enum class ArgType { string, boolean, array, array_or_null };

// One argument a command requires. `check` may refuse a well-typed value with a detail text.
// With `distinct_keys`, the message must give neither the key nor any key of an object inside
// its value twice.
struct ArgSpec {
  std::string key;
  ArgType type;
  std::function<std::optional<std::string>(const nlohmann::json&)> check = {};
  bool distinct_keys = false;
};

using Handler = std::function<void(const nlohmann::json& args, platform::BridgeReply reply)>;
using SyncHandler = std::function<Result<nlohmann::json>(const nlohmann::json& args)>;

// The command table: a name and an argument object in, a JSON answer or a failure string out.
// Arguments are checked against each command's specification before the command runs.
class Dispatcher {
 public:
  void add(std::string name, std::vector<ArgSpec> args, Handler handler);
  void add_sync(std::string name, std::vector<ArgSpec> args, SyncHandler handler);

  // `repeats` are the keys the message's text gave twice, with paths from `args`.
  void dispatch(std::string_view name, const nlohmann::json& args, platform::BridgeReply reply,
                const std::vector<RepeatedKey>& repeats = {}) const;

  std::vector<std::string> names() const;

 private:
  struct Command {
    std::vector<ArgSpec> args;
    Handler handler;
  };
  std::map<std::string, Command, std::less<>> commands_;
};

// The bridge's own refusal of a command's arguments, naming the command and the key.
std::optional<std::string> check_arguments(std::string_view command,
                                           const std::vector<ArgSpec>& specs,
                                           const nlohmann::json& args,
                                           const std::vector<RepeatedKey>& repeats = {});

}  // namespace tessel::commands
