/*
 * Checks that a caller's token and workspace header confine every drop and workspace call to the
 * workspaces that account may use. SetUp seeds two signed-in users, each with a personal workspace
 * holding one drop, plus a team workspace owned by the first user with the second as a member.
 * Tokens, a drop id and the team id are read from the seed answer by index. A Caller pairs a token
 * with a workspace id, and tests build Callers with another or an empty workspace to send a
 * mismatched or absent header.
 */
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class IsolationTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    json seeded =
        client().seed({{"users",
                        {{{"email", "ann@example.com"}, {"signIn", true}},
                         {{"email", "bob@example.com"}, {"signIn", true}}}},
                       {"workspaces",
                        {{{"personalOf", "ann@example.com"}, {"drops", {{{"title", "ann's own"}}}}},
                         {{"personalOf", "bob@example.com"}, {"drops", {{{"title", "bob's own"}}}}},
                         {{"name", "Team"},
                          {"owner", "ann@example.com"},
                          {"members", {{{"email", "bob@example.com"}, {"role", "member"}}}},
                          {"drops", {{{"title", "team drop"}}}}}}}});
    // The seed answer is read in the order the seed was given: users 0 and 1, and workspace 2 for
    // the team.
    ann_ = client().caller_of(seeded["users"][0]["token"]);
    bob_ = client().caller_of(seeded["users"][1]["token"]);
    ann_drop_ = seeded["workspaces"][0]["dropIds"][0];
    team_ = seeded["workspaces"][2]["id"];
  }
  std::vector<std::string> titles(const Caller& caller) {
    std::vector<std::string> out;
    Answer list = client().get("/api/tessel/drops", caller);
    for (const auto& drop : list.body["drops"]) out.push_back(drop["title"]);
    return out;
  }

  Caller ann_;
  Caller bob_;
  std::string ann_drop_;
  std::string team_;
};

TEST_F(IsolationTest, ATokenNeverReachesAnotherUsersDrops) {
  EXPECT_EQ(titles(ann_), std::vector<std::string>{"ann's own"});
  EXPECT_EQ(titles(bob_), std::vector<std::string>{"bob's own"});
  // Bob naming Ann's drop, or Ann's workspace, gets nothing of it.
  EXPECT_EQ(client()
                .send("PATCH", "/api/tessel/drops/" + ann_drop_, json{{"title", "mine"}}, bob_)
                .status,
            404);
  // A bulk update naming another account's drop answers normally but with no drops, so ids outside
  // the caller's workspace are skipped rather than reported.
  json bulk = client()
                  .post("/api/tessel/drops/bulk",
                        {{"ids", {ann_drop_}}, {"patch", {{"archived", true}}}}, bob_)
                  .body;
  EXPECT_TRUE(bulk["drops"].empty());
  // bulk-delete still answers 204, yet the following title check shows the other user's drop
  // untouched.
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-delete", {{"ids", {ann_drop_}}}, bob_).status,
            204);
  EXPECT_EQ(titles(ann_), std::vector<std::string>{"ann's own"});

  // Bob's token paired with Ann's workspace id gets 409 workspace_changed, and the answer names
  // the workspace that is actually active for bob.
  Answer foreign = client().get("/api/tessel/drops", {bob_.token, ann_.workspace});
  EXPECT_EQ(foreign.status, 409);
  EXPECT_EQ(foreign.error(), "workspace_changed");
  EXPECT_EQ(foreign.body["activeId"], bob_.workspace);
  // Making another user's personal workspace active gets 404.
  EXPECT_EQ(
      client()
          .send("PUT", "/api/tessel/workspaces/active", json{{"workspaceId", ann_.workspace}}, bob_)
          .status,
      404);
}

TEST_F(IsolationTest, TheWorkspaceHeaderMustNameTheActiveWorkspace) {
  // Bob switches to the team; his personal drops stay behind.
  ASSERT_EQ(client()
                .send("PUT", "/api/tessel/workspaces/active", json{{"workspaceId", team_}}, bob_)
                .status,
            200);
  // After the switch, requests are accepted with the team id in the header.
  Caller bob_in_team{bob_.token, team_};
  EXPECT_EQ(titles(bob_in_team), std::vector<std::string>{"team drop"});
  // A client still tagged with the old workspace is told where the account is now.
  Answer stale = client().post("/api/tessel/drops/bulk-delete", {{"ids", {ann_drop_}}}, bob_);
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.body["activeId"], team_);
  // status answers even with the stale header and reports the team as the current workspace.
  EXPECT_EQ(client().get("/api/tessel/status", bob_).body["workspace"]["id"], team_);
  // Without the header the request works in the active workspace.
  EXPECT_EQ(titles({bob_.token, ""}), std::vector<std::string>{"team drop"});
}

TEST_F(IsolationTest, WorkspaceRolesGuardRenameAndDelete) {
  std::string team_path = "/api/tessel/workspaces/" + team_;
  // A member gets 403 on renaming or deleting the team, and the owner deleting their personal
  // workspace gets the unsupported error.
  EXPECT_EQ(client().send("PATCH", team_path, json{{"name", "Mine"}}, bob_).status, 403);
  EXPECT_EQ(client().send("DELETE", team_path, std::nullopt, bob_).status, 403);
  EXPECT_EQ(client()
                .send("DELETE", "/api/tessel/workspaces/" + ann_.workspace, std::nullopt, ann_)
                .error(),
            "unsupported");
  // The rename is trimmed, and the answer carries the caller's role in the workspace.
  Answer renamed = client().send("PATCH", team_path, json{{"name", " Studio "}}, ann_);
  EXPECT_EQ(renamed.body["name"], "Studio");
  EXPECT_EQ(renamed.body["role"], "owner");

  // Deleting the team sends members who had it active back to their own workspace.
  ASSERT_EQ(client()
                .send("PUT", "/api/tessel/workspaces/active", json{{"workspaceId", team_}}, bob_)
                .status,
            200);
  Answer deleted = client().send("DELETE", team_path, std::nullopt, ann_);
  // The delete answer gives the owner's active workspace, here their personal one; bob's list,
  // read without a header, shows his personal workspace active again and the team gone.
  EXPECT_EQ(deleted.body["activeId"], ann_.workspace);
  json bobs = client().get("/api/tessel/workspaces", {bob_.token, ""}).body;
  EXPECT_EQ(bobs["activeId"], bob_.workspace);
  EXPECT_EQ(bobs["workspaces"].size(), 1u);
}

TEST_F(IsolationTest, CreatingAWorkspaceCanClaimAWorkDomainOnce) {
  // Both users' addresses share one domain, so once the first user claims it for a workspace whose
  // slug comes from its name, the second user's claim gets 409 domain_taken.
  Answer made =
      client().post("/api/tessel/workspaces", {{"name", "Example"}, {"claimDomain", true}}, ann_);
  ASSERT_EQ(made.status, 200);
  EXPECT_EQ(made.body["personal"], false);
  EXPECT_EQ(made.body["slug"], "example");
  Answer taken =
      client().post("/api/tessel/workspaces", {{"name", "Again"}, {"claimDomain", true}}, bob_);
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.error(), "domain_taken");
}

}  // namespace
}  // namespace tessel::service::testing
