/*
 * Checks behaviour that the HTTP layer applies to every route, independent of any one handler. It
 * covers which origins CORS admits, error bodies for unknown routes, the JSON body size cap, Range
 * headers being ignored where ranges are not served, and the fault-injection rules set through
 * /__test/faults. Fault rules are consumed per matching request, are validated as regular
 * expressions, can hit by seeded chance, and never apply to the /__test routes themselves.
 */
#include <algorithm>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class TransportTest : public ServiceTest {};

TEST_F(TransportTest, CorsAdmitsTheAppAndLoopbackOriginsOnly) {
  struct Case {
    std::string origin;
    bool admitted;
  };
  // The app scheme and loopback hosts on any port are admitted; a host that only begins with the
  // loopback address, and the literal origin "null", are not.
  for (const Case& test : std::vector<Case>{{"tessel-app://app", true},
                                            {"http://127.0.0.1:5173", true},
                                            {"http://localhost:40123", true},
                                            {"https://evil.example", false},
                                            {"http://127.0.0.1.evil.example", false},
                                            {"null", false}}) {
    Answer preflight =
        client().send("OPTIONS", "/api/tessel/drops", std::nullopt, {},
                      {{"Origin", test.origin},
                       {"Access-Control-Request-Method", "PATCH"},
                       {"Access-Control-Request-Headers", "authorization,x-tessel-workspace"}});
    // A refused origin gets 403 and no allow-origin header; an admitted one is echoed back
    // exactly.
    EXPECT_EQ(preflight.status, test.admitted ? 204 : 403) << test.origin;
    EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), test.admitted ? test.origin : "")
        << test.origin;
    // Credentials are never allowed for any origin, admitted or not.
    EXPECT_EQ(preflight.header("Access-Control-Allow-Credentials"), "");
    if (test.admitted) {
      EXPECT_NE(preflight.header("Access-Control-Allow-Headers").find("x-tessel-workspace"),
                std::string::npos);
    }
    // A refused origin is rejected on ordinary calls too, not only on preflight.
    Answer call = client().send("GET", "/api/auth/sign-in-providers", std::nullopt, {},
                                {{"Origin", test.origin}});
    EXPECT_EQ(call.status, test.admitted ? 200 : 403) << test.origin;
    if (test.admitted) {
      EXPECT_EQ(call.header("Access-Control-Expose-Headers"),
                "set-auth-token, etag, content-range");
    }
  }
}

TEST_F(TransportTest, UnknownRoutesAnswerErrorBodies) {
  Answer missing = client().get("/api/tessel/nothing-here");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.error(), "not_found");
}

// Storage takes bodies of up to 64 MiB; every JSON route still stops at 4 MiB.
TEST_F(TransportTest, JsonBodiesStopAtFourMebibytes) {
  // Seeds a user already signed in and builds a caller from the returned token.
  Caller me = client().caller_of(client().seed(
      {{"users", {{{"email", "big@example.com"}, {"signIn", true}}}}})["users"][0]["token"]);
  // A 4 MiB note plus its JSON wrapping exceeds the cap, so the body is refused with 413; a small
  // note still goes through afterwards.
  Answer refused =
      client().post("/api/tessel/new-drop", {{"note", std::string(4 * 1024 * 1024, 'n')}}, me);
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(refused.error(), "invalid_body");
  EXPECT_EQ(client().post("/api/tessel/new-drop", {{"note", "small"}}, me).status, 200);
}

// Only routes that serve ranges read the header: no other answer is ever cut by it.
TEST_F(TransportTest, ARangeHeaderNeverCutsAnAnswer) {
  // Both a single range and a list of ranges leave the JSON answer whole, with status 200 and no
  // Content-Range.
  for (const char* range : {"bytes=0-3", "bytes=0-1,4-5"}) {
    Answer answer =
        client().send("GET", "/api/auth/sign-in-providers", std::nullopt, {}, {{"Range", range}});
    EXPECT_EQ(answer.status, 200) << range;
    EXPECT_TRUE(answer.body.is_object()) << range;
    EXPECT_EQ(answer.header("Content-Range"), "") << range;
  }
}

TEST_F(TransportTest, FaultsApplyToTheNextMatchingRequestsOnly) {
  ASSERT_EQ(
      client()
          .post("/__test/faults",
                {{"faults",
                  {{{"route", "^/api/auth/sign-in-providers$"}, {"status", 503}, {"count", 2}},
                   {{"route", "^/api/auth/get-session$"}, {"drop", true}}}}})
          .status,
      204);
  // With count 2, exactly two calls get the injected 503, whose body reports internal although no
  // error was given; the third call is served normally.
  EXPECT_EQ(client().get("/api/auth/sign-in-providers").status, 503);
  EXPECT_EQ(client().get("/api/auth/sign-in-providers").error(), "internal");
  EXPECT_EQ(client().get("/api/auth/sign-in-providers").status, 200);
  // The drop rule has no count and hits once; the next call is answered normally with 401, since
  // no token was sent.
  EXPECT_EQ(client().get("/api/auth/get-session").status, 0);  // no answer at all
  EXPECT_EQ(client().get("/api/auth/get-session").status, 401);
  // A route that is not a valid regular expression is refused when the rules are posted.
  EXPECT_EQ(client().post("/__test/faults", {{"faults", {{{"route", "("}}}}}).status, 400);
}

TEST_F(TransportTest, FaultsByChanceHitAboutTheirShareAndReplayFromTheirSeed) {
  // Posting the same plan with seed 7 restarts the random draw, so two storms must give the same
  // pattern of hits and misses.
  auto storm = [&] {
    json plan = {{"seed", 7},
                 {"faults",
                  {{{"route", "^/api/auth/sign-in-providers$"},
                    {"status", 503},
                    {"count", 1000},
                    {"chance", 300}}}}};
    EXPECT_EQ(client().post("/__test/faults", plan).status, 204);
    std::string hits;
    for (int n = 0; n < 100; ++n) {
      hits += client().get("/api/auth/sign-in-providers").status == 503 ? 'x' : '.';
    }
    return hits;
  };
  std::string first = storm();
  auto count = std::count(first.begin(), first.end(), 'x');
  // Chance 300 hits roughly 30 of 100 calls; the bounds 15 and 45 allow for random spread.
  EXPECT_GT(count, 15);
  EXPECT_LT(count, 45);
  EXPECT_EQ(storm(), first);
}

TEST_F(TransportTest, FaultRulesNeverReachTheTestApi) {
  // "." matches every path, yet the mailbox route still answers its own 404 and the clock route
  // still answers 200, so test routes bypass the rules. An empty list clears the rules.
  ASSERT_EQ(client()
                .post("/__test/faults",
                      {{"faults", {{{"route", "."}, {"status", 503}, {"count", 1000}}}}})
                .status,
            204);
  EXPECT_EQ(client().get("/api/auth/sign-in-providers").status, 503);
  EXPECT_EQ(client().get("/__test/mailbox?email=a@example.com").status, 404);
  EXPECT_EQ(client().post("/__test/clock", {{"advanceMs", 1}}).status, 200);
  ASSERT_EQ(client().post("/__test/faults", {{"faults", json::array()}}).status, 204);
  EXPECT_EQ(client().get("/api/auth/sign-in-providers").status, 200);
}

}  // namespace
}  // namespace tessel::service::testing
