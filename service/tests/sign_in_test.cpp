/*
 * Drives the service's email-code sign-in and browser deep-link sign-in over HTTP through the
 * ServiceTest client, then checks sessions, one-time tokens and how tokens are stored. SignInTest
 * adds three helpers: send_code asks for a code and reads it back from the test mailbox, try_code
 * submits it, and wrong makes a well-formed code that cannot match. Time-dependent rules such as
 * code expiry and send rate limits are reached by posting to the test clock route rather than by
 * sleeping. Failed or revoked credentials are checked by exact status and error string, so a
 * change to either breaks these tests.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

// Route paths shared by the helpers and the tests, so each flow hits exactly the same endpoints.
constexpr const char* kSend = "/api/auth/email-otp/send-verification-otp";
constexpr const char* kSignIn = "/api/auth/sign-in/email-otp";
constexpr const char* kSession = "/api/auth/get-session";

class SignInTest : public ServiceTest {
 protected:
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return void and cannot be used in
  // a function that returns a value; if no code reached the mailbox the lookup yields an empty
  // string, and the later sign-in then fails visibly.
  std::string send_code(const std::string& email) {
    EXPECT_EQ(client().post(kSend, {{"email", email}, {"type", "sign-in"}}).status, 200);
    return client().get("/__test/mailbox?email=" + email).body.value("code", "");
  }
  Answer try_code(const std::string& email, const std::string& code) {
    return client().post(kSignIn, {{"email", email}, {"otp", code}});
  }
  // Always returns six digits that differ from the real code: "000000" maps to "111111" and
  // anything else maps to "000000". Being well formed matters, because malformed codes are treated
  // differently from wrong ones.
  static std::string wrong(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
  }
};

TEST_F(SignInTest, EmailCodeSignsInAndSignOutRevokesTheToken) {
  // The code is requested for a padded, mixed-case address and redeemed with the trimmed
  // lower-case form, so the service must normalise addresses before it keys codes by them.
  std::string code = send_code("  Ada@Example.COM ");
  Answer signed_in = try_code("ada@example.com", code);
  ASSERT_EQ(signed_in.status, 200);
  // The session token comes back both in the set-auth-token header and in the body, and the two
  // must match.
  std::string token = signed_in.header("set-auth-token");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(signed_in.body["token"], token);

  Answer session = client().get(kSession, {token, ""});
  ASSERT_EQ(session.status, 200);
  EXPECT_EQ(session.body["user"]["email"], "ada@example.com");
  // A user created by email code alone has no name, so the session reports null rather than an
  // empty string.
  EXPECT_TRUE(session.body["user"]["name"].is_null());
  EXPECT_TRUE(std::regex_match(session.body["user"]["id"].get<std::string>(),
                               std::regex("[A-Za-z0-9_-]{1,64}")));

  // The account starts in its own personal workspace.
  Answer workspaces = client().get("/api/tessel/workspaces", {token, ""});
  // A new account gets exactly one workspace, which is marked personal and is already the active
  // one.
  ASSERT_EQ(workspaces.body["workspaces"].size(), 1u);
  EXPECT_TRUE(workspaces.body["workspaces"][0]["personal"]);
  EXPECT_EQ(workspaces.body["activeId"], workspaces.body["workspaces"][0]["id"]);

  // A code works once.
  EXPECT_EQ(try_code("ada@example.com", code).status, 400);

  // Sign-out must revoke the token on the server: the same bearer then gets 401 from the session
  // route.
  EXPECT_EQ(client().send("POST", "/api/auth/sign-out", json::object(), {token, ""}).status, 200);
  EXPECT_EQ(client().get(kSession, {token, ""}).status, 401);
}

// The start page is HTML whose form posts to the code step and carries add=1 forward in a hidden
// field.
TEST_F(SignInTest, BrowserSignInEndsOnADeepLinkWhoseTokenWorksOnce) {
  Answer start = client().send("GET", "/auth/desktop/start?provider=github&add=1");
  ASSERT_EQ(start.status, 200);
  std::string page = start.body.get<std::string>();
  EXPECT_NE(page.find("action=\"/auth/desktop/code\""), std::string::npos);
  EXPECT_NE(page.find("name=\"add\" value=\"1\""), std::string::npos);

  // The desktop steps take url-encoded form bodies, so they are posted with a plain httplib client
  // on the same port; "%40" is the encoded '@'.
  httplib::Client http("127.0.0.1", client().port());
  auto code_page =
      http.Post("/auth/desktop/code", "provider=github&add=1&email=linus%40example.com",
                "application/x-www-form-urlencoded");
  ASSERT_TRUE(code_page);
  ASSERT_EQ(code_page->status, 200);
  std::string code = client().get("/__test/mailbox?email=linus@example.com").body["code"];
  auto finish = http.Post("/auth/desktop/finish",
                          "provider=github&add=1&email=linus%40example.com&code=" + code,
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(finish);
  ASSERT_EQ(finish->status, 200);
  // The finishing page holds a live one-time token, so it must not be cached.
  EXPECT_EQ(finish->get_header_value("cache-control"), "no-store");
  std::smatch link;
  // The token is captured from the open-app link and must be 8 to 256 URL-safe characters; link[1]
  // is that capture.
  ASSERT_TRUE(std::regex_search(
      finish->body, link,
      std::regex(R"re(id="open-app" href="tessel://signin\?token=([A-Za-z0-9_-]{8,256})")re")));

  // Redeeming gives a normal session token for the same address, and a second redemption of the
  // same one-time token fails with 400.
  Answer redeemed = client().post("/api/auth/one-time-token/verify", {{"token", link[1].str()}});
  ASSERT_EQ(redeemed.status, 200);
  std::string token = redeemed.header("set-auth-token");
  EXPECT_EQ(client().get(kSession, {token, ""}).body["user"]["email"], "linus@example.com");
  EXPECT_EQ(client().post("/api/auth/one-time-token/verify", {{"token", link[1].str()}}).status,
            400);

  // A signed-in client can mint a one-time token for the browser (and it signs in the same user).
  Answer minted = client().get("/api/auth/one-time-token/generate", {token, ""});
  ASSERT_EQ(minted.status, 200);
  Answer again =
      client().post("/api/auth/one-time-token/verify", {{"token", minted.body["token"]}});
  EXPECT_EQ(client().get(kSession, {again.header("set-auth-token"), ""}).body["user"]["email"],
            "linus@example.com");
}

TEST_F(SignInTest, UnknownProviderPageIsRefused) {
  // A provider missing from the service's list is refused on the start page, and the public list
  // has exactly seven entries.
  EXPECT_EQ(client().send("GET", "/auth/desktop/start?provider=myspace").status, 400);
  Answer providers = client().get("/api/auth/sign-in-providers");
  EXPECT_EQ(providers.body["providers"].size(), 7u);
}

// Trace: one wrong try, then "12345" and "12a456", then two more wrong tries all get 400. Had the
// malformed codes counted, the fourth try would already be refused with 403; instead only the
// three well-formed wrong tries burn the code, and the right code is then refused.
TEST_F(SignInTest, WrongExpiredAndOverTriedCodes) {
  const std::string email = "eve@example.com";
  std::string code = send_code(email);
  Answer wrong_once = try_code(email, wrong(code));
  EXPECT_EQ(wrong_once.status, 400);
  EXPECT_EQ(wrong_once.error(), "invalid_code");
  EXPECT_EQ(try_code(email, "12345").error(), "invalid_code");   // too short
  EXPECT_EQ(try_code(email, "12a456").error(), "invalid_code");  // not digits
  EXPECT_EQ(try_code(email, wrong(code)).status, 400);
  EXPECT_EQ(try_code(email, wrong(code)).status, 400);
  // Three wrong tries burn the code: even the right one is refused until a new code is sent.
  Answer burnt = try_code(email, code);
  EXPECT_EQ(burnt.status, 403);
  EXPECT_EQ(burnt.error(), "too_many_tries");

  std::string fresh = send_code(email);
  // Eleven minutes later the fresh code is past its lifetime; an expired code reports the same
  // invalid_code as a wrong one.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 11 * 60 * 1000}}).status, 200);
  Answer expired = try_code(email, fresh);
  EXPECT_EQ(expired.status, 400);
  EXPECT_EQ(expired.error(), "invalid_code");
}

TEST_F(SignInTest, AddressesAreCheckedAndSendingIsRateLimited) {
  // Each malformed address, including the empty one, is refused with invalid_email before any code
  // is sent.
  for (const char* bad : {"", "no-at-sign", "a@b", "two words@example.com"}) {
    Answer answer = client().post(kSend, {{"email", bad}, {"type", "sign-in"}});
    EXPECT_EQ(answer.status, 400) << bad;
    EXPECT_EQ(answer.error(), "invalid_email") << bad;
  }
  // Only the sign-in type is accepted for sending codes.
  EXPECT_EQ(client().post(kSend, {{"email", "x@example.com"}, {"type", "sign-up"}}).status, 400);

  // Five sends to one address succeed; the sixth within the window gets 429, and moving the clock
  // on sixteen minutes lets a send through again.
  for (int i = 0; i < 5; ++i) send_code("busy@example.com");
  Answer limited = client().post(kSend, {{"email", "busy@example.com"}, {"type", "sign-in"}});
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.error(), "rate_limited");
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 16 * 60 * 1000}}).status, 200);
  EXPECT_EQ(client().post(kSend, {{"email", "busy@example.com"}, {"type", "sign-in"}}).status, 200);
}

TEST_F(SignInTest, EveryProtectedRouteWantsALiveToken) {
  // Signs in and at once signs out, so the token used below is revoked.
  std::string token = client().sign_in("sam@example.com");
  ASSERT_EQ(client().send("POST", "/api/auth/sign-out", json::object(), {token, ""}).status, 200);
  const std::vector<std::pair<std::string, std::string>> routes = {
      {"GET", "/api/tessel/drops"},       {"GET", "/api/tessel/workspaces"},
      {"GET", "/api/tessel/status"},      {"PATCH", "/api/tessel/drops/x"},
      {"POST", "/api/tessel/drops/bulk"}, {"GET", "/api/tessel/categories"},
      {"GET", "/api/tessel/projects"},    {"GET", "/api/tessel/settings"},
      {"GET", "/api/auth/get-session"},   {"GET", "/api/auth/one-time-token/generate"},
  };
  // Each route is tried with no bearer, a malformed one and the revoked token; all three must give
  // the same 401 and error, so a revoked token is handled like no token.
  for (const std::string& bearer : {std::string{}, std::string{"not-a-token"}, token}) {
    for (const auto& [method, path] : routes) {
      Answer answer = client().send(method, path, json::object(), {bearer, ""});
      EXPECT_EQ(answer.status, 401) << method << ' ' << path << " with '" << bearer << "'";
      EXPECT_EQ(answer.error(), "unauthorized");
    }
  }
}

// Reads every regular file under the service's data folder into one buffer and checks that neither
// the session token nor a one-time token appears in it verbatim.
TEST_F(SignInTest, TokensAreStoredAsDigestsOnly) {
  std::string token = client().sign_in("kim@example.com");
  std::string one_time =
      client().get("/api/auth/one-time-token/generate", {token, ""}).body["token"];
  std::string stored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_folder())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    stored.append(std::istreambuf_iterator<char>(file), {});
  }
  // Guards against a vacuous pass: if nothing were written, the searches below would trivially
  // succeed.
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.find(token), std::string::npos);
  EXPECT_EQ(stored.find(one_time), std::string::npos);
}

}  // namespace
}  // namespace tessel::service::testing
