#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include "commands/bridge.h"

namespace tessel::commands {
namespace {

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
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(call(dispatcher, "account_token_set", {{"userId", "u"}, {"token", "t"}}).ok);
  EXPECT_EQ(runs, 1);
}

TEST(Dispatcher, NullableArraysMayBeNullOrLeftOut) {
  Dispatcher dispatcher;
  dispatcher.add_sync("bookmarks_read", {{"browsers", ArgType::array_or_null}},
                      [](const nlohmann::json& args) -> Result<nlohmann::json> {
                        return args.value("browsers", nlohmann::json()).is_null();
                      });
  EXPECT_EQ(call(dispatcher, "bookmarks_read", {{"browsers", nullptr}}).text, "true");
  EXPECT_EQ(call(dispatcher, "bookmarks_read", nlohmann::json::object()).text, "true");
  EXPECT_EQ(call(dispatcher, "bookmarks_read", {{"browsers", {"firefox"}}}).text, "false");
  EXPECT_FALSE(call(dispatcher, "bookmarks_read", {{"browsers", "firefox"}}).ok);
}

TEST(Dispatcher, CommandFailuresAndUnknownCommandsAreFailures) {
  Dispatcher dispatcher;
  dispatcher.add_sync(
      "session_set", {{"token", ArgType::string}},
      [](const nlohmann::json&) -> Result<nlohmann::json> { return Failure{"empty"}; });
  EXPECT_EQ(call(dispatcher, "session_set", {{"token", " "}}).text, "empty");
  EXPECT_EQ(call(dispatcher, "nothing_here", nlohmann::json::object()).text,
            "command nothing_here not found");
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
  EXPECT_TRUE(send("tessel-app://app/?view=all", message).ok);
  EXPECT_FALSE(send("https://evil.example/", message).ok);
  EXPECT_FALSE(send("tessel-app://other/", message).ok);
  EXPECT_FALSE(send("about:blank", message).ok);
  EXPECT_FALSE(send("tessel-app://app/", "not json").ok);
  EXPECT_TRUE(send("tessel-app://app/", R"({"command":"app_info"})").ok);
}

TEST(Bridge, EventScriptsQuoteTheEventName) {
  EXPECT_EQ(event_script("deep-link", R"("tessel://x")"),
            R"(window.__tesselHostEmit && window.__tesselHostEmit("deep-link", "tessel://x");)");
  EXPECT_EQ(event_script("a\");alert(1);//", "null"),
            R"(window.__tesselHostEmit && window.__tesselHostEmit("a\");alert(1);//", null);)");
}

}  // namespace
}  // namespace tessel::commands
