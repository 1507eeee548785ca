/*
 * Checks the status route and the /__test/status route, which lets a test override what status
 * reports for one workspace. StatusTest's SetUp creates a user and records its active workspace,
 * and drive stamps that workspace id into every override body. Tests move the status from idle
 * through driven phases back to idle, show that overrides belong to one workspace and are
 * forgotten on reset, and show that malformed overrides are refused like any stored record.
 */
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class StatusTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("status@example.com");
    workspace_ = client().get("/api/tessel/workspaces", me_).body["activeId"];
  }

  // Returns the body so callers can index it; EXPECT is used because ASSERT cannot appear in a
  // function that returns a value.
  json status() {
    Answer answer = client().get("/api/tessel/status", me_);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body;
  }
  // Takes the overrides by value so the workspace id can be added without touching the caller's
  // JSON.
  Answer drive(json overrides) {
    overrides["workspaceId"] = workspace_;
    return client().post("/__test/status", overrides);
  }

  Caller me_;
  std::string workspace_;
};

TEST_F(StatusTest, AnIdleSyncFinishesAtOnceWhenAsked) {
  json idle = status();
  EXPECT_EQ(idle["workspace"]["id"], workspace_);
  EXPECT_EQ(idle["sync"]["running"], false);
  EXPECT_EQ(idle["sync"]["phase"], "idle");
  EXPECT_TRUE(idle["sync"]["lastSyncAt"].is_null());
  // With nothing driven, no chat integration is configured, so the slack section is null.
  EXPECT_TRUE(idle["slack"].is_null());

  // Asking an idle sync to run completes it within the request: the answer's status already
  // carries a lastSyncAt string, and the status route then reports the same time.
  Answer synced = client().post("/api/tessel/sync", json::object(), me_);
  ASSERT_EQ(synced.status, 200) << synced.body;
  EXPECT_TRUE(synced.body["status"]["sync"]["lastSyncAt"].is_string());
  EXPECT_EQ(status()["sync"]["lastSyncAt"], synced.body["status"]["sync"]["lastSyncAt"]);
}

TEST_F(StatusTest, ATestDrivesTheSyncThroughItsPhasesAndBackToIdle) {
  ASSERT_EQ(
      drive({{"sync", {{"running", true}, {"phase", "reading-links"}, {"done", 2}, {"total", 5}}},
             {"slack", {{"backfillDone", false}}},
             {"pending", 3}})
          .status,
      204);
  json running = status();
  EXPECT_EQ(running["sync"]["running"], true);
  EXPECT_EQ(running["sync"]["phase"], "reading-links");
  EXPECT_EQ(running["sync"]["done"], 2);
  EXPECT_EQ(running["sync"]["lastSyncAt"], nullptr);
  // Only backfillDone was given for slack, yet state, channel and configured.slackApp are filled
  // in, so fields absent from the override take the service's defaults.
  EXPECT_EQ(running["slack"]["state"], "active");
  EXPECT_EQ(running["slack"]["channel"], "C0TESSEL");
  EXPECT_EQ(running["slack"]["backfill"]["done"], false);
  EXPECT_EQ(running["pending"], 3);
  EXPECT_EQ(running["configured"]["slackApp"], true);
  // The sync's own answer reports the same.
  EXPECT_EQ(client().post("/api/tessel/sync", json::object(), me_).body["status"]["sync"]["phase"],
            "reading-links");

  // This override leaves out running, and the status shows false afterwards, so each drive
  // replaces the previous override rather than merging with it.
  ASSERT_EQ(drive({{"sync", {{"lastError", "budget_reached"}}},
                   {"slack", {{"state", "needs_channel"}, {"channel", nullptr}}}})
                .status,
            204);
  json paused = status();
  EXPECT_EQ(paused["sync"]["running"], false);
  EXPECT_EQ(paused["sync"]["lastError"], "budget_reached");
  EXPECT_EQ(paused["slack"]["channel"], nullptr);
  // With no channel chosen, channels is reported as an empty array, not null.
  EXPECT_EQ(paused["slack"]["channels"], json::array());

  // An empty override clears everything: the phase is back to idle and slack is null again.
  ASSERT_EQ(drive(json::object()).status, 204);
  EXPECT_EQ(status()["sync"]["phase"], "idle");
  EXPECT_TRUE(status()["slack"].is_null());
}

TEST_F(StatusTest, OverridesBelongToOneWorkspaceAndAResetForgetsThem) {
  Caller other = new_user("other@example.com");
  ASSERT_EQ(drive({{"sync", {{"running", true}}}}).status, 204);
  // The override set on this workspace does not leak into another user's workspace.
  EXPECT_EQ(client().get("/api/tessel/status", other).body["sync"]["running"], false);
  EXPECT_EQ(status()["sync"]["running"], true);

  // Reset wipes users as well as overrides, so the user is created again and its new workspace id
  // recorded before status is read.
  ASSERT_EQ(client().post("/__test/reset", json::object()).status, 204);
  me_ = new_user("status@example.com");
  workspace_ = client().get("/api/tessel/workspaces", me_).body["activeId"];
  EXPECT_EQ(status()["sync"]["running"], false);
}

// Unknown phases and slack states, a malformed time, a negative count, an unknown field and a
// non-numeric pending count are each refused with invalid_body.
TEST_F(StatusTest, ADrivenStatusIsCheckedLikeAnyRecord) {
  for (const json& bad :
       {json{{"sync", {{"phase", "dreaming"}}}}, json{{"sync", {{"lastSyncAt", "yesterday"}}}},
        json{{"sync", {{"done", -1}}}}, json{{"slack", {{"state", "odd"}}}},
        json{{"slack", {{"colour", "red"}}}}, json{{"pending", "many"}}}) {
    Answer answer = drive(bad);
    EXPECT_EQ(answer.status, 400) << bad;
    EXPECT_EQ(answer.error(), "invalid_body") << bad;
  }
  // Posted without drive, the body has no workspace id and is refused too; none of the refused
  // overrides changed the status.
  EXPECT_EQ(client().post("/__test/status", json{{"sync", json::object()}}).status, 400);
  EXPECT_EQ(status()["sync"]["phase"], "idle");
}

}  // namespace
}  // namespace tessel::service::testing
