/*
 * Tests the command table and the bridge envelope through their replies alone. Each case
 * dispatches a call and inspects the BridgeAnswer's ok flag and text, covering argument refusals,
 * nullable arrays, command failures, handlers that throw, and the origin gate.
 */
#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include "commands/bridge.h"

namespace tessel::commands {
namespace {

// For add_sync commands the reply runs before dispatch returns, so `answer` is filled in. A call
// left unanswered would return the default-constructed answer.
platform::BridgeAnswer call(const Dispatcher& dispatcher, std::string_view name,
                            const nlohmann::json& args) {
  platform::BridgeAnswer answer;
  dispatcher.dispatch(name, args, [&answer](platform::BridgeAnswer reply) { answer = reply; });
  return answer;
}

TEST(Dispatcher, RefusesMissingAndMistypedArgumentsBeforeTheCommandRuns) {
  Dispatcher dispatcher;
  int runs = 0;
  dispatcher.add_sync("account_token_set",
                      {{"userId", ArgType::string}, {"token", ArgType::string}},
                      [&runs](const nlohmann::json&) -> Result<nlohmann::json> {
                        ++runs;
                        return nullptr;
                      });
  // Each pair is an argument object and its exact refusal text. The third case shows that null is
  // mistyped for a string argument, unlike for array_or_null.
  const std::vector<std::pair<nlohmann::json, std::string>> refusals{
      {{{"token", "t"}}, "invalid args for command account_token_set: missing key userId"},
      {{{"userId", 5}, {"token", "t"}},
       "invalid args for command account_token_set: key userId must be a string"},
      {{{"userId", "u"}, {"token", nullptr}},
       "invalid args for command account_token_set: key token must be a string"},
      {nlohmann::json::array(),
       "invalid args for command account_token_set: the arguments must be an object"},
  };
  for (const auto& [args, message] : refusals) {
    const auto answer = call(dispatcher, "account_token_set", args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, message);
  }
  // None of the refusals reached the handler, because arguments are checked before it runs.
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(call(dispatcher, "account_token_set", {{"userId", "u"}, {"token", "t"}}).ok);
  // Well-formed arguments run the handler exactly once.
  EXPECT_EQ(runs, 1);
}

TEST(Dispatcher, NullableArraysMayBeNullOrLeftOut) {
  Dispatcher dispatcher;
  dispatcher.add_sync("bookmarks_read", {{"browsers", ArgType::array_or_null}},
                      [](const nlohmann::json& args) -> Result<nlohmann::json> {
                        // The handler answers true when browsers is null or absent, since value()
                        // falls back to a null default.
                        return args.value("browsers", nlohmann::json()).is_null();
                      });
  EXPECT_EQ(call(dispatcher, "bookmarks_read", {{"browsers", nullptr}}).text, "true");
  // An empty object is accepted because a missing array_or_null key is skipped.
  EXPECT_EQ(call(dispatcher, "bookmarks_read", nlohmann::json::object()).text, "true");
  EXPECT_EQ(call(dispatcher, "bookmarks_read", {{"browsers", {"firefox"}}}).text, "false");
  // A string is neither an array nor null, so it is refused.
  EXPECT_FALSE(call(dispatcher, "bookmarks_read", {{"browsers", "firefox"}}).ok);
}

TEST(Dispatcher, CommandFailuresAndUnknownCommandsAreFailures) {
  Dispatcher dispatcher;
  dispatcher.add_sync(
      "session_set", {{"token", ArgType::string}},
      [](const nlohmann::json&) -> Result<nlohmann::json> { return Failure{"empty"}; });
  // A Failure returned by the handler becomes the answer's text unchanged, without the "invalid
  // args" prefix.
  EXPECT_EQ(call(dispatcher, "session_set", {{"token", " "}}).text, "empty");
  // An unknown name is refused before any argument check.
  EXPECT_EQ(call(dispatcher, "nothing_here", nlohmann::json::object()).text,
            "command nothing_here not found");
}

// An answer that cannot become JSON text, or a command that throws, must not take the web view's
// callback (and with it the process) down: the page hears a failure, once.
TEST(Dispatcher, ACommandThatThrowsAnswersAFailureOnce) {
  Dispatcher dispatcher;
  dispatcher.add_sync("not_text", {}, [](const nlohmann::json&) -> Result<nlohmann::json> {
    // This string cannot become JSON text, so dump throws inside add_sync's wrapper.
    return std::string("\xFF\xFE");
  });
  dispatcher.add("throws_after_answering", {},
                 [](const nlohmann::json&, platform::BridgeReply reply) {
                   // The value is sent first; the later throw must not add a second, failing
                   // answer.
                   reply(platform::BridgeAnswer::value("1"));
                   throw std::runtime_error("late");
                 });
  // For both commands exactly one answer must arrive, and no exception may escape dispatch.
  for (const std::string name : {"not_text", "throws_after_answering"}) {
    std::vector<platform::BridgeAnswer> answers;
    EXPECT_NO_THROW(
        dispatcher.dispatch(name, nlohmann::json::object(),
                            [&](platform::BridgeAnswer reply) { answers.push_back(reply); }));
    ASSERT_EQ(answers.size(), 1U) << name;
    if (name == "not_text") {
      EXPECT_FALSE(answers[0].ok);
      // The failure names the command and then appends the exception's own message.
      EXPECT_TRUE(answers[0].text.starts_with("command not_text could not answer: "));
    } else {
      EXPECT_TRUE(answers[0].ok);
    }
  }
}

TEST(Bridge, AnswersOnlyPagesOfTheAppOrigins) {
  Dispatcher dispatcher;
  dispatcher.add_sync("app_info", {},
                      [](const nlohmann::json&) -> Result<nlohmann::json> { return 1; });
  const std::vector<std::string> origins{"tessel-app://app"};
  const auto send = [&](const std::string& page, const std::string& message) {
    platform::BridgeAnswer answer;
    handle_bridge_message(dispatcher, origins, page, message,
                          [&answer](platform::BridgeAnswer reply) { answer = reply; });
    return answer;
  };
  const auto message = R"({"command":"app_info","args":{}})";
  // The query in the page address does not matter, because only scheme, host and port are
  // compared.
  EXPECT_TRUE(send("tessel-app://app/?view=all", message).ok);
  EXPECT_FALSE(send("https://evil.example/", message).ok);
  // The same scheme with another host is a different origin.
  EXPECT_FALSE(send("tessel-app://other/", message).ok);
  // about:blank has no host, so it has no tuple origin and is refused.
  EXPECT_FALSE(send("about:blank", message).ok);
  // Text that is not JSON from an app page fails at the envelope check.
  EXPECT_FALSE(send("tessel-app://app/", "not json").ok);
  // A message without args is accepted, because args defaults to an empty object and app_info
  // requires no keys.
  EXPECT_TRUE(send("tessel-app://app/", R"({"command":"app_info"})").ok);
}

}  // namespace
}  // namespace tessel::commands
