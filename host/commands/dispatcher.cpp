/*
 * Holds the command table and runs each bridge call through it. dispatch looks the name up, then
 * check_arguments validates the argument object against that command's specs in order, and only
 * then does the handler run. add_sync wraps a handler that returns a Result into one that replies
 * with JSON text or the failure message. dispatch also wraps the reply so that at most one answer
 * reaches the page, even when a handler answers and then throws.
 */
#include "commands/dispatcher.h"

#include <atomic>
#include <memory>

namespace tessel::commands {
namespace {

bool has_type(const nlohmann::json& value, ArgType type) {
  switch (type) {
    case ArgType::string:
      return value.is_string();
    case ArgType::boolean:
      return value.is_boolean();
    case ArgType::array:
      return value.is_array();
    case ArgType::array_or_null:
      return value.is_array() || value.is_null();
  }
  // Reached only for a value outside the four enumerators, which then matches no type.
  return false;
}

std::string_view type_name(ArgType type) {
  switch (type) {
    case ArgType::string:
      return "a string";
    case ArgType::boolean:
      return "a boolean";
    case ArgType::array:
      return "an array";
    case ArgType::array_or_null:
      return "an array or null";
  }
  return "";
}

// Example: refusal("x", "missing key a") gives "invalid args for command x: missing key a".
std::string refusal(std::string_view command, std::string_view detail) {
  return "invalid args for command " + std::string(command) + ": " + std::string(detail);
}

// Why the message's text gave the argument, or a key of an object inside it, twice.
std::optional<std::string> repeat_problem(const ArgSpec& spec,
                                          const std::vector<RepeatedKey>& repeats) {
  for (const auto& repeat : repeats) {
    // The repeats here are already relative to args, so an empty path with this spec's key means
    // args itself names the key twice.
    if (repeat.path.empty() && repeat.key == spec.key) return "key " + spec.key + " is given twice";
  }
  // Only the first repeat inside the value is reported. Example: spec key "accounts" with an
  // inside path {"1"} and key "k" gives "key accounts: accounts/1 repeats key k".
  const auto inside = repeats_inside(repeats, spec.key);
  if (inside.empty()) return std::nullopt;
  std::string where = spec.key;
  for (const auto& step : inside.front().path) where += "/" + step;
  return "key " + spec.key + ": " + where + " repeats key " + inside.front().key;
}

}  // namespace

std::optional<std::string> check_arguments(std::string_view command,
                                           const std::vector<ArgSpec>& specs,
                                           const nlohmann::json& args,
                                           const std::vector<RepeatedKey>& repeats) {
  if (!args.is_object()) return refusal(command, "the arguments must be an object");
  // Specs are checked in their listed order and the first problem wins, so when two keys are
  // missing only the first spec's key is named.
  for (const auto& spec : specs) {
    const auto found = args.find(spec.key);
    // A missing nullable argument is the same as null.
    if (found == args.end()) {
      // Only array_or_null may be absent; for every other type, a missing key is a refusal.
      if (spec.type == ArgType::array_or_null) continue;
      return refusal(command, "missing key " + spec.key);
    }
    if (!has_type(*found, spec.type)) {
      return refusal(command, "key " + spec.key + " must be " + std::string(type_name(spec.type)));
    }
    // Repeats are checked after the type, so a mistyped value that is also doubled is refused for
    // its type.
    if (spec.distinct_keys) {
      if (auto detail = repeat_problem(spec, repeats)) return refusal(command, *detail);
    }
    // The custom check runs last, on a value already known to have the right type.
    if (spec.check) {
      if (auto detail = spec.check(*found))
        return refusal(command, "key " + spec.key + ": " + *detail);
    }
  }
  return std::nullopt;
}

void Dispatcher::add(std::string name, std::vector<ArgSpec> args, Handler handler) {
  // Adding a name again replaces the earlier command.
  commands_[std::move(name)] = Command{std::move(args), std::move(handler)};
}

void Dispatcher::add_sync(std::string name, std::vector<ArgSpec> args, SyncHandler handler) {
  add(std::move(name), std::move(args),
      [handler = std::move(handler)](const nlohmann::json& arguments, platform::BridgeReply reply) {
        auto result = handler(arguments);
        // dump throws for a string that is not valid UTF-8; dispatch catches that and answers with
        // a failure.
        reply(result ? platform::BridgeAnswer::value(result->dump())
                     : platform::BridgeAnswer::failure(result.error()));
      });
}

void Dispatcher::dispatch(std::string_view name, const nlohmann::json& args,
                          platform::BridgeReply reply,
                          const std::vector<RepeatedKey>& repeats) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    reply(platform::BridgeAnswer::failure("command " + std::string(name) + " not found"));
    return;
  }
  // Unknown names and refused arguments are answered here, before any handler runs.
  if (auto refused = check_arguments(name, found->second.args, args, repeats)) {
    reply(platform::BridgeAnswer::failure(*refused));
    return;
  }
  // A command that throws (an answer that cannot be JSON, say) fails with a message instead of
  // unwinding into the web view's callback, which would end the process.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  platform::BridgeReply once = [answered, reply = std::move(reply)](platform::BridgeAnswer answer) {
    // exchange tests and sets in one atomic step, so even two answers from different threads let
    // only the first through.
    if (!answered->exchange(true)) reply(std::move(answer));
  };
  try {
    found->second.handler(args, once);
  } catch (const std::exception& error) {
    once(platform::BridgeAnswer::failure("command " + std::string(name) +
                                         " could not answer: " + error.what()));
  }
}

std::vector<std::string> Dispatcher::names() const {
  std::vector<std::string> result;
  // std::map yields the names in sorted order.
  for (const auto& [name, command] : commands_) result.push_back(name);
  return result;
}

}  // namespace tessel::commands
