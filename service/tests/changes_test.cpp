/*
 * Tests drop changes: reprocessing with and without a hold laid through /__test/reading, bulk tag
 * and category additions against per-drop limits, and the request tally kept by /__test/requests.
 * Each test runs as one user made in SetUp and seeds its drops with add_drops.
 */
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class ChangesTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("changes@example.com");
  }
  // Looks the drop up in the full list and answers null when it is absent, so each call reflects
  // stored state rather than a route's reply.
  json drop(const std::string& id) {
    const json drops = client().get("/api/tessel/drops", me_).body["drops"];
    for (const auto& listed : drops) {
      if (listed["id"] == id) return listed;
    }
    return nullptr;
  }
  Answer reprocess(const std::string& id) {
    return client().post("/api/tessel/drops/" + id + "/reprocess", json::object(), me_);
  }
  Caller me_;
};

TEST_F(ChangesTest, ReadingAgainIsDoneAtOnceUnlessTheTestHoldsTheDrop) {
  // The first drop starts failed so reprocessing has an error to clear; the second starts ready.
  std::vector<std::string> ids = add_drops(
      "changes@example.com", json::array({{{"status", "failed"}, {"error", "socialcrawl_failed"}},
                                          {{"status", "ready"}}}));
  Answer again = reprocess(ids[0]);
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["status"], "ready");
  EXPECT_TRUE(again.body["error"].is_null());
  // updatedAt must be a non-empty string after the reprocess.
  EXPECT_GT(again.body["updatedAt"].get<std::string>(), "");

  // Held: reading again leaves it reading until the test finishes it.
  ASSERT_EQ(client().post("/__test/reading", {{"dropId", ids[1]}, {"hold", true}}).status, 200);
  EXPECT_EQ(drop(ids[1])["status"], "reading");
  // While the hold lasts, reprocess leaves the drop reading.
  EXPECT_EQ(reprocess(ids[1]).body["status"], "reading");
  Answer failed = client().post("/__test/reading", {{"dropId", ids[1]}, {"finish", "failed"}});
  EXPECT_EQ(failed.body["status"], "failed");
  // A failed finish without an error field stores socialcrawl_failed.
  EXPECT_EQ(drop(ids[1])["error"], "socialcrawl_failed");
  // Finishing released the hold, so reprocessing now completes at once.
  EXPECT_EQ(reprocess(ids[1]).body["status"], "ready");

  ASSERT_EQ(client().post("/__test/reading", {{"dropId", ids[1]}, {"hold", true}}).status, 200);
  EXPECT_EQ(
      client().post("/__test/reading", {{"dropId", ids[1]}, {"finish", "ready"}}).body["status"],
      "ready");

  EXPECT_EQ(reprocess("00000000-0000-4000-8000-000000000000").status, 404);
  // A body with neither hold nor finish is refused, and so is a finish other than ready or failed.
  EXPECT_EQ(client().post("/__test/reading", {{"dropId", ids[1]}}).status, 400);
  EXPECT_EQ(client().post("/__test/reading", {{"dropId", ids[1]}, {"finish", "done"}}).status, 400);
}

TEST_F(ChangesTest, BulkAdditionsKeepEachDropWithinItsLimits) {
  json tags = json::array();
  // Nineteen tags and nine categories leave room for exactly one more of each on the second drop,
  // bringing it to 20 and 10.
  for (int n = 0; n < 19; ++n) tags.push_back("t" + std::to_string(n));
  json categories = json::array();
  for (int n = 0; n < 9; ++n) categories.push_back("c" + std::to_string(n));
  std::vector<std::string> ids =
      add_drops("changes@example.com",
                json::array({{{"title", "small"}}, {{"tags", tags}, {"categories", categories}}}));
  auto bulk = [&](const json& patch) {
    return client().post("/api/tessel/drops/bulk", {{"ids", ids}, {"patch", patch}}, me_);
  };
  // The 20th tag and the 10th category still fit.
  ASSERT_EQ(bulk({{"addTags", {"t19"}}, {"addCategories", {"c9"}}}).status, 200);
  EXPECT_EQ(drop(ids[1])["tags"].size(), 20u);

  struct Case {
    json patch;
    const char* field;
  };
  // Each case adds one more item to the now full second drop, and the answer must name the
  // offending field.
  for (const Case& refused : {Case{{{"addTags", {"one-more"}}}, "addTags"},
                              Case{{{"addCategories", {"one-more"}}}, "addCategories"}}) {
    Answer answer = bulk(refused.patch);
    EXPECT_EQ(answer.status, 400) << refused.field;
    EXPECT_EQ(answer.error(), "invalid_body");
    EXPECT_EQ(answer.body["field"], refused.field);
    // Refused whole: the drop that had room got nothing either.
    EXPECT_EQ(drop(ids[0])["tags"], json::array({"t19"}));
    EXPECT_EQ(drop(ids[0])["categories"], json::array({"c9"}));
  }
  // Adding what a full drop already has is no addition.
  EXPECT_EQ(bulk({{"addTags", {"t0"}}}).status, 200);
}

TEST_F(ChangesTest, TheTallySaysWhatWasSent) {
  std::vector<std::string> ids = add_drops("changes@example.com", json::array({json::object()}));
  // Clears first so the tally holds only the two deletes below. The second delete counts as sent
  // even though its drops are already gone.
  client().get("/__test/requests?clear=1");
  client().post("/api/tessel/drops/bulk-delete", {{"ids", ids}}, me_);
  client().post("/api/tessel/drops/bulk-delete", {{"ids", ids}}, me_);
  // clear=1 answers the counts taken before clearing, so the next read is empty.
  json counts = client().get("/__test/requests?clear=1").body["counts"];
  EXPECT_EQ(counts, json({{"POST /api/tessel/drops/bulk-delete", 2}}));
  EXPECT_EQ(client().get("/__test/requests").body["counts"], json::object());
}

}  // namespace
}  // namespace tessel::service::testing
