/*
 * Drives the vault commands end to end: each message goes through handle_bridge_message, as the
 * page would send it, into a dispatcher wired to a fake platform. The fixture inspects the fake
 * credential store, whose secrets are keyed service|entry, to see exactly what was written, and it
 * counts the fake logger's lines. put() writes to the store directly, so tests can plant damaged
 * or non-text entries that no command would accept. Setting credential_store.failure makes every
 * store call fail, which proves that a given answer came from a check made before the store.
 */
#include "vault/vault_commands.h"

#include <gtest/gtest.h>

#include "commands/bridge.h"
#include "config/app_origins.h"
#include "platform/fake/fake_platform.h"

namespace tessel::vault {
namespace {

using nlohmann::json;
using platform::BridgeAnswer;

// Each stored key is this service name, a bar and the entry name; stored(entry) rebuilds it that
// way.
constexpr std::string_view kService = "app.tessel.desktop.e2e";
// Logged once per read of an index that cannot be used, and counted by the damaged-index tests.
constexpr std::string_view kDamagedWarning =
    "vault: the accounts index could not be read; starting it over";

std::string repeat(std::string_view text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

const std::string kEmoji = "\xF0\x9F\x94\x91";  // 🔑, two UTF-16 units

// Passes the bridge's shape checks; image is omitted and reads back as null.
json account(const std::string& user_id, const std::string& email = "a@example.com") {
  return {{"userId", user_id}, {"email", email}, {"name", "A Person"}};
}

class VaultCommands : public testing::Test {
 protected:
  // service_ is still empty when the commands are registered and is set only afterwards. The keys
  // checked under kService therefore show that each command reads the name when it runs.
  VaultCommands() {
    // The host learns its service name after registering its commands.
    register_vault_commands(dispatcher_, platform_.credential_store, platform_.logger, service_);
    service_ = std::string(kService);
  }

  // Sends the message text exactly as the page's bridge would.
  BridgeAnswer send(const std::string& message) {
    // The answer is captured from the reply callback. If handle_bridge_message returns without
    // calling it, the expectation fails and the failure text no answer is returned in its place.
    std::optional<BridgeAnswer> answer;
    commands::handle_bridge_message(dispatcher_, origins_, config::start_page_url(), message,
                                    [&](BridgeAnswer reply) { answer = std::move(reply); });
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(BridgeAnswer::failure("no answer"));
  }
  BridgeAnswer call(const std::string& command, const json& args = json::object()) {
    return send(json{{"command", command}, {"args", args}}.dump());
  }
  // The answer as "ok <json>" or "error <failure>", for comparing in one expectation.
  std::string outcome(const std::string& command, const json& args = json::object()) {
    // For example, a stored session_set gives ok null and a refused user gives error invalid_user.
    const auto answer = call(command, args);
    return (answer.ok ? "ok " : "error ") + answer.text;
  }

  // The whole fake store, which lets tests assert that nothing beyond the expected entries was
  // written.
  std::map<std::string, std::string> stored() { return platform_.credential_store.secrets(); }
  std::optional<std::string> stored(std::string_view entry) {
    const auto all = stored();
    const auto found = all.find(std::string(kService) + "|" + std::string(entry));
    if (found == all.end()) return std::nullopt;
    return found->second;
  }
  // Bypasses every command check and ignores the store's callback.
  void put(std::string_view entry, const std::string& secret) {
    platform_.credential_store.write(std::string(kService), std::string(entry), secret,
                                     [](std::optional<platform::StoreError>) {});
  }

  platform::fake::FakePlatform platform_;
  commands::Dispatcher dispatcher_;
  std::string service_;
  std::vector<std::string> origins_ = config::parse_app_origins({config::start_page_url()});
};

// Absent entries read as null, the token is kept byte for byte, and deleting an absent entry still
// answers ok null.
TEST_F(VaultCommands, SessionTokenLivesUnderTheServiceAndClearingTwiceIsFine) {
  EXPECT_EQ(outcome("session_get"), "ok null");
  EXPECT_EQ(outcome("session_set", {{"token", "  tok en  "}}), "ok null");
  EXPECT_EQ(stored("session"), "  tok en  ");  // stored as given, spaces kept
  EXPECT_EQ(outcome("session_get"), "ok \"  tok en  \"");
  EXPECT_EQ(outcome("session_clear"), "ok null");
  EXPECT_EQ(outcome("session_clear"), "ok null");
  EXPECT_EQ(outcome("session_get"), "ok null");
  EXPECT_TRUE(stored().empty());
}

// Length is counted in UTF-16 units, not bytes. kEmoji is 4 bytes and 2 units, so 640 copies make
// exactly 1280 units and pass, while 641 make 1282 and answer too_long.
TEST_F(VaultCommands, TokensAreLimitedTo1280Utf16UnitsAndMustNotBeBlank) {
  const struct {
    std::string token;
    std::string failure;  // empty: stored
  } cases[] = {
      {repeat("a", 1280), ""},
      {repeat("a", 1281), "too_long"},
      {repeat(kEmoji, 640), ""},
      {repeat(kEmoji, 641), "too_long"},
      {repeat("\xC3\xA9", 1280), ""},  // 2560 bytes, but 1280 units
      {"", "empty"},
      {"    ", "empty"},
      {"\t\n \xC2\xA0\xE3\x80\x80", "empty"},
      {repeat(" ", 1281), "empty"},  // blank is found before length
  };
  for (const auto& [token, failure] : cases) {
    SCOPED_TRACE(token.size());
    // Both entries are reset each round so that a refused token visibly leaves the earlier value
    // in place.
    put("session", "before");
    put("account:u1", "before");
    const auto expected = failure.empty() ? "ok null" : "error " + failure;
    EXPECT_EQ(outcome("session_set", {{"token", token}}), expected);
    EXPECT_EQ(outcome("account_token_set", {{"userId", "u1"}, {"token", token}}), expected);
    // A refused token must leave before in both entries, and an accepted one must replace it in
    // both.
    const auto kept = failure.empty() ? token : "before";
    EXPECT_EQ(stored("session"), kept);
    EXPECT_EQ(stored("account:u1"), kept);
  }
}

TEST_F(VaultCommands, UserIdsFollowTheRuleBeforeAnythingElse) {
  // Mixes upper and lower case, digits, a hyphen and an underscore; 64 characters still pass below
  // while 65 are refused.
  const std::string valid = "aB3-xY_9kLmN0pQrStUvWz12";
  ASSERT_EQ(valid.size(), 24u);
  EXPECT_EQ(outcome("account_token_set", {{"userId", valid}, {"token", "t"}}), "ok null");
  EXPECT_EQ(stored("account:" + valid), "t");
  EXPECT_EQ(outcome("account_token_get", {{"userId", valid}}), "ok \"t\"");
  EXPECT_EQ(outcome("account_token_set", {{"userId", repeat("z", 64)}, {"token", "t"}}), "ok null");

  // The store fails too, so that only a check made before it can answer invalid_user.
  platform_.credential_store.failure = "the keyring is locked";
  // Covers a dot, the empty id, 65 characters, a space and a slash, among others.
  const std::string bad_ids[] = {"a.b", "", repeat("z", 65), "a b", "\xC3\xA9t\xC3\xA9", "a/b"};
  for (const auto& bad : bad_ids) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(outcome("account_token_get", {{"userId", bad}}), "error invalid_user");
    // An empty token and a 2000-character token would each fail the token rules, so invalid_user
    // here shows the id is judged first.
    EXPECT_EQ(outcome("account_token_set", {{"userId", bad}, {"token", ""}}), "error invalid_user");
    EXPECT_EQ(outcome("account_token_set", {{"userId", bad}, {"token", repeat("a", 2000)}}),
              "error invalid_user");
    EXPECT_EQ(outcome("account_token_clear", {{"userId", bad}}), "error invalid_user");
  }
}

// Entries are per user: clearing u1 twice leaves u2 untouched and is not an error.
TEST_F(VaultCommands, AccountTokensAreSeparateEntriesAndClearingAnAbsentOneSucceeds) {
  EXPECT_EQ(outcome("account_token_set", {{"userId", "u1"}, {"token", "one"}}), "ok null");
  EXPECT_EQ(outcome("account_token_set", {{"userId", "u2"}, {"token", "two"}}), "ok null");
  EXPECT_EQ(outcome("account_token_clear", {{"userId", "u1"}}), "ok null");
  EXPECT_EQ(outcome("account_token_clear", {{"userId", "u1"}}), "ok null");
  EXPECT_EQ(outcome("account_token_get", {{"userId", "u1"}}), "ok null");
  EXPECT_EQ(outcome("account_token_get", {{"userId", "u2"}}), "ok \"two\"");
  EXPECT_EQ(stored(),
            (std::map<std::string, std::string>{{std::string(kService) + "|account:u2", "two"}}));
}

// The input key order varies per record, yet the store holds userId, email, name, image in that
// order. An omitted image is stored as null, and the records keep their list order.
TEST_F(VaultCommands, IndexIsStoredAsCompactJsonInRecordOrder) {
  const json accounts = {
      {{"name", "Zed"},
       {"email", "z@example.com"},
       {"userId", "zed"},
       {"image", "https://i/z.png"}},
      {{"userId", "amy"},
       {"email", "a@example.com"},
       {"name", "\xEC\x97\x90\xEC\x9D\xB4\xEB\xAF\xB8"}},
      {{"userId", "bob"}, {"email", "b@example.com"}, {"name", "Bob"}, {"image", nullptr}},
  };
  EXPECT_EQ(outcome("accounts_index_set", {{"accounts", accounts}}), "ok null");
  EXPECT_EQ(stored("accounts"),
            R"([{"userId":"zed","email":"z@example.com","name":"Zed","image":"https://i/z.png"},)"
            R"({"userId":"amy","email":"a@example.com","name":"에이미","image":null},)"
            R"({"userId":"bob","email":"b@example.com","name":"Bob","image":null}])");
  const auto answer = call("accounts_index_get");
  ASSERT_TRUE(answer.ok) << answer.text;
  auto expected = accounts;
  // Only amy's record lacked image, so only it differs from the input after the round trip.
  expected[1]["image"] = nullptr;
  EXPECT_EQ(json::parse(answer.text), expected);
}

// An empty list removes the entry rather than storing [], and reads of the removed index answer
// [].
TEST_F(VaultCommands, EmptyIndexDeletesTheEntry) {
  EXPECT_EQ(outcome("accounts_index_set", {{"accounts", {account("u1")}}}), "ok null");
  ASSERT_TRUE(stored("accounts"));
  EXPECT_EQ(outcome("accounts_index_set", {{"accounts", json::array()}}), "ok null");
  EXPECT_FALSE(stored("accounts"));
  EXPECT_EQ(outcome("accounts_index_get"), "ok []");
  // Deleting an index that is already gone still succeeds.
  EXPECT_EQ(outcome("accounts_index_set", {{"accounts", json::array()}}), "ok null");
}

TEST_F(VaultCommands, IndexChecksComeInTheirOrderAndLeaveTheStoreAlone) {
  // The first three records have bad ids and the last three repeat one id, yet too_many answers,
  // so the count is judged before any record.
  json six = json::array();
  for (int i = 0; i < 6; ++i) six.push_back(account(i < 3 ? "bad id" : "same"));
  json five_long = json::array();
  for (int i = 0; i < 5; ++i) {
    // Each email is 240 letters plus @example.com, 252 characters, and the five records together
    // answer too_long.
    five_long.push_back(account("user" + std::to_string(i), repeat("e", 240) + "@example.com"));
  }
  const struct {
    std::string name;
    json accounts;
    std::string failure;
  } cases[] = {
      {"six records, none looked at", six, "too_many"},
      {"a bad id", {account("u1"), account("u 2")}, "invalid_user"},
      {"an empty id", {account("")}, "invalid_user"},
      {"a repeated id", {account("u1"), account("u2"), account("u1")}, "duplicate"},
      {"the repeat comes first", {account("u1"), account("u1"), account("bad.id")}, "duplicate"},
      {"the bad id comes first", {account("bad.id"), account("u1"), account("u1")}, "invalid_user"},
      {"five long records", five_long, "too_long"},
  };
  // Re-planted before each case and expected unchanged afterwards, so no refusal may write or
  // delete the index.
  const std::string before = R"([{"userId":"old","email":"o","name":"O","image":null}])";
  for (const auto& [name, accounts, failure] : cases) {
    SCOPED_TRACE(name);
    put("accounts", before);
    EXPECT_EQ(outcome("accounts_index_set", {{"accounts", accounts}}), "error " + failure);
    EXPECT_EQ(stored("accounts"), before);
  }
}

// Shape errors are answered by the bridge as invalid args for command, with the key and
// accounts_problem's text, never by the vault.
TEST_F(VaultCommands, BridgeRefusesMalformedRecordsBeforeTheCommandRuns) {
  const std::string valid = R"({"userId":"u1","email":"e","name":"n"})";
  const struct {
    std::string args;
    std::string detail;
  } cases[] = {
      {R"({})", "missing key accounts"},
      {R"({"accounts":{}})", "key accounts must be an array"},
      {R"({"accounts":[)" + valid + R"(,{"userId":"u2","name":"n"}]})",
       "key accounts: record 1 lacks email"},
      {R"({"accounts":[{"email":"e","name":"n"}]})", "key accounts: record 0 lacks userId"},
      {R"({"accounts":[{"userId":"u1","email":"e"}]})", "key accounts: record 0 lacks name"},
      {R"({"accounts":[{"userId":"u1","email":"e","name":"n","name":"m"}]})",
       "key accounts: accounts/0 repeats key name"},
      {R"({"accounts":[)" + valid + R"(],"accounts":[]})", "key accounts is given twice"},
      {R"({"accounts":[{"userId":"u1","email":"e","name":"n","image":null,"role":"x"}]})",
       "key accounts: record 0 has a key other than userId, email, name and image: role"},
      {R"({"accounts":[{"userId":"u1","email":"e","name":"n","phone":"1"}]})",
       "key accounts: record 0 has a key other than userId, email, name and image: phone"},
      {R"({"accounts":[{"userId":7,"email":"e","name":"n"}]})",
       "key accounts: record 0 userId must be a string"},
      {R"({"accounts":[{"userId":"u1","email":null,"name":"n"}]})",
       "key accounts: record 0 email must be a string"},
      {R"({"accounts":[{"userId":"u1","email":"e","name":["n"]}]})",
       "key accounts: record 0 name must be a string"},
      {R"({"accounts":[{"userId":"u1","email":"e","name":"n","image":1}]})",
       "key accounts: record 0 image must be a string or null"},
      {R"({"accounts":["u1"]})", "key accounts: record 0 must be an object"},
  };
  // A store that fails on every call shows that none of these reached it.
  platform_.credential_store.failure = "unreachable";
  for (const auto& [args, detail] : cases) {
    SCOPED_TRACE(args);
    // The raw text is sent because a json object cannot hold the repeated keys that two of the
    // cases need.
    const auto answer = send(R"({"command":"accounts_index_set","args":)" + args + "}");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "invalid args for command accounts_index_set: " + detail);
  }
  // A well-formed record reaches the store.
  EXPECT_EQ(send(R"({"command":"accounts_index_set","args":{"accounts":[)" + valid + "]}}").text,
            "vault: unreachable");
}

// A damaged index answers [] with a warning logged on every read, not just the first, and the
// entry itself is kept.
TEST_F(VaultCommands, DamagedIndexReadsEmptyWithOneWarningPerRead) {
  const std::string damaged[] = {
      R"([{"userId":"u1","email":"e")",                           // unterminated
      R"({"userId":"u1","email":"e","name":"n"})",                // not an array
      R"([{"userId":"u1","email":"e"}])",                         // a missing key
      R"([{"userId":"u1","email":"e","name":"n","image":5}])",    // a wrong type
      R"([{"userId":"u1","email":"e","name":"n","extra":"x"}])",  // a fifth key
      "",
  };
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    put("accounts", text);
    const auto warnings = platform_.logger.count(kDamagedWarning);
    EXPECT_EQ(outcome("accounts_index_get"), "ok []");
    EXPECT_EQ(platform_.logger.count(kDamagedWarning), warnings + 1);
    EXPECT_EQ(outcome("accounts_index_get"), "ok []");
    EXPECT_EQ(platform_.logger.count(kDamagedWarning), warnings + 2);
    EXPECT_EQ(stored("accounts"), text);  // left for the next write to replace
  }
  // Every warning carries the vault's log target at warn level.
  for (const auto& line : platform_.logger.lines()) {
    EXPECT_EQ(line.target, "desktop_lib::vault");
    EXPECT_EQ(line.level, platform::LogLevel::warn);
  }
  // A normal write replaces the damaged entry, and the index reads back again.
  EXPECT_EQ(outcome("accounts_index_set", {{"accounts", {account("u1")}}}), "ok null");
  auto expected = account("u1");
  expected["image"] = nullptr;
  EXPECT_EQ(json::parse(call("accounts_index_get").text), json::array({expected}));
}

// Any program of the user can put an item under our service and entry names.
TEST_F(VaultCommands, EntriesThatAreNotTextReadAsEmptyWithAWarning) {
  const std::string not_text[] = {"\xFF\xFE", "tok\xC3", "\xED\xA0\x80"};  // a lone surrogate
  for (const auto& bytes : not_text) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    put("session", bytes);
    put("account:u1", bytes);
    // Wrapping the bytes in brackets makes the index entry non-text too.
    put("accounts", "[" + bytes + "]");
    EXPECT_EQ(outcome("session_get"), "ok null");
    EXPECT_EQ(outcome("account_token_get", {{"userId", "u1"}}), "ok null");
    EXPECT_EQ(outcome("accounts_index_get"), "ok []");
    EXPECT_EQ(stored("session"), bytes);  // left for the next write to replace
  }
  // Three byte strings give six not-text warnings, two per string, and the same rounds give three
  // damaged-index warnings, one per string.
  EXPECT_EQ(platform_.logger.count(
                "vault: a stored entry holds bytes that are not text; it reads as empty"),
            6);
  EXPECT_EQ(platform_.logger.count(kDamagedWarning), 3);
  // Text that merely holds the replacement character is text.
  put("session", "tok\xEF\xBF\xBD");
  EXPECT_EQ(outcome("session_get"), "ok \"tok\xEF\xBF\xBD\"");
}

// Every command, including the empty-list delete, reaches the store and answers its error prefixed
// with vault:. None of them writes a log line.
TEST_F(VaultCommands, StoreErrorsBecomeVaultFailuresOfEveryCommand) {
  platform_.credential_store.failure = "Cannot autolaunch D-Bus without X11 $DISPLAY";
  const std::pair<std::string, json> calls[] = {
      {"session_get", json::object()},
      {"session_set", {{"token", "t"}}},
      {"session_clear", json::object()},
      {"account_token_get", {{"userId", "u1"}}},
      {"account_token_set", {{"userId", "u1"}, {"token", "t"}}},
      {"account_token_clear", {{"userId", "u1"}}},
      {"accounts_index_get", json::object()},
      {"accounts_index_set", {{"accounts", {account("u1")}}}},
      {"accounts_index_set", {{"accounts", json::array()}}},
  };
  for (const auto& [command, args] : calls) {
    EXPECT_EQ(outcome(command, args), "error vault: Cannot autolaunch D-Bus without X11 $DISPLAY")
        << command;
  }
  EXPECT_TRUE(platform_.logger.lines().empty());
}

TEST_F(VaultCommands, NothingTheVaultHoldsReachesTheLog) {
  const std::string token = "tok-SECRET-4f1c";
  const std::string email = "private-person@example.com";
  call("session_set", {{"token", token}});
  call("account_token_set", {{"userId", "u1"}, {"token", token}});
  call("accounts_index_set", {{"accounts", {account("u1", email)}}});
  call("session_get");
  call("account_token_get", {{"userId", "u1"}});
  call("accounts_index_get");
  // A truncated index containing both the email and the token, so that a warning is logged and
  // must not quote either.
  put("accounts", R"([{"userId":"u1","email":")" + email + R"(","name":)" + token);
  call("accounts_index_get");
  platform_.credential_store.failure = "locked";
  call("session_set", {{"token", token}});
  call("accounts_index_set", {{"accounts", {account("u1", email)}}});

  ASSERT_FALSE(platform_.logger.lines().empty());  // the damaged index was reported
  for (const auto& line : platform_.logger.lines()) {
    EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(email), std::string::npos) << line.message;
  }
}

}  // namespace
}  // namespace tessel::vault
