/*
 * Exercises the drop list's change feed: a full list returns a serverTime cursor, and listing with
 * updatedSince set to that cursor returns only the drops written after it plus the ids deleted
 * after it. The fixture signs in one user and seeds three drops, which the tests address only by
 * index through ids_. The helpers list, delta, ids_of and patch wrap the HTTP client, so each test
 * reads as a chain of cursors in which every answer's serverTime becomes the next call's cursor.
 * One test freezes the test clock to check that writes within a single millisecond still get
 * distinct stamps.
 */
#include <algorithm>
#include <set>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class DeltaTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("delta@example.com");
    ids_ = add_drops("delta@example.com",
                     json::array({{{"title", "one"}}, {{"title", "two"}}, {{"title", "three"}}}));
  }

  // Each list call checks for 200 itself but still returns the body, so a failed call shows up
  // here and again in whatever the later checks make of the body.
  json list(const std::string& query = "") {
    Answer answer = client().get("/api/tessel/drops" + query, me_);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body;
  }
  // A delta is the plain list with an updatedSince cursor, so it shares the list's status check
  // and answer shape.
  json delta(const std::string& cursor) { return list("?updatedSince=" + cursor); }
  static std::vector<std::string> ids_of(const json& answer) {
    std::vector<std::string> ids;
    for (const auto& drop : answer["drops"]) ids.push_back(drop["id"]);
    return ids;
  }
  Answer patch(const std::string& id, const json& body) {
    return client().send("PATCH", "/api/tessel/drops/" + id, body, me_);
  }

  Caller me_;
  std::vector<std::string> ids_;
};

TEST_F(DeltaTest, AChangedDropAppearsExactlyOnceAndADeletedOneInDeletedIds) {
  json full = list();
  ASSERT_EQ(full["drops"].size(), 3u);
  EXPECT_TRUE(full["deletedIds"].empty());
  // The full list's serverTime is the cursor, so only writes made after this answer may appear in
  // the delta.
  std::string cursor = full["serverTime"];

  // One drop is changed and another goes to the Trash, so the delta must report them in different
  // arrays: the change in drops and the deletion in deletedIds.
  ASSERT_EQ(patch(ids_[0], {{"favorite", true}}).status, 200);
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-delete", {{"ids", {ids_[1]}}}, me_).status, 204);

  json first = delta(cursor);
  EXPECT_EQ(ids_of(first), std::vector<std::string>{ids_[0]});
  EXPECT_EQ(first["deletedIds"], json::array({ids_[1]}));
  EXPECT_TRUE(first["drops"][0]["favorite"]);

  // Passing the first delta's serverTime back gives an empty answer, so each change is reported
  // once and not again on the next poll.
  json second = delta(first["serverTime"]);
  EXPECT_TRUE(second["drops"].empty());
  EXPECT_TRUE(second["deletedIds"].empty());

  // Restoring brings the drop back as a change; deleting it for good names it again.
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-restore", {{"ids", {ids_[1]}}}, me_).status, 200);
  json restored = delta(second["serverTime"]);
  EXPECT_EQ(ids_of(restored), std::vector<std::string>{ids_[1]});
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-delete", {{"ids", {ids_[1]}}}, me_).status, 204);
  // A delete followed by a purge inside one cursor window still yields the id once in deletedIds,
  // and the trash list no longer holds it.
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-purge", {{"ids", {ids_[1]}}}, me_).status, 204);
  json purged = delta(restored["serverTime"]);
  EXPECT_TRUE(purged["drops"].empty());
  EXPECT_EQ(purged["deletedIds"], json::array({ids_[1]}));
  EXPECT_EQ(list("?deleted=1")["drops"].size(), 0u);
}

TEST_F(DeltaTest, TwoWritesInTheSameMillisecondAreBothSeen) {
  // Posting an empty object to the test clock reads its current time, and posting that time back
  // with frozen set stops the clock there, so every write below shares one wall-clock millisecond.
  std::string now = client().post("/__test/clock", json::object()).body["now"];
  ASSERT_EQ(client().post("/__test/clock", {{"now", now}, {"frozen", true}}).status, 200);
  std::string cursor = list()["serverTime"];
  json a = patch(ids_[0], {{"title", "first"}}).body;
  json b = patch(ids_[1], {{"title", "second"}}).body;
  json again = patch(ids_[0], {{"title", "first, again"}}).body;
  // Same wall-clock millisecond, yet every write carries its own stamp.
  EXPECT_NE(a["updatedAt"], b["updatedAt"]);
  EXPECT_NE(a["updatedAt"], again["updatedAt"]);

  json changes = delta(cursor);
  std::vector<std::string> seen = ids_of(changes);
  // Three writes touched two drops; sorting both sides compares them as sets, so the delta's order
  // does not matter, but ids_[0] must appear only once.
  std::sort(seen.begin(), seen.end());
  std::vector<std::string> expected = {ids_[0], ids_[1]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  // The drop written twice comes back with its last write, not its first.
  for (const auto& drop : changes["drops"]) {
    if (drop["id"] == ids_[0]) {
      EXPECT_EQ(drop["title"], "first, again");
    }
  }
  // A write after that answer is still caught by its cursor.
  std::string next = changes["serverTime"];
  ASSERT_EQ(patch(ids_[2], {{"archived", true}}).status, 200);
  EXPECT_EQ(ids_of(delta(next)), std::vector<std::string>{ids_[2]});
}

TEST_F(DeltaTest, AWriteThatChangesNothingIsNotAChange) {
  std::string cursor = list()["serverTime"];
  // Setting the title to the value it already holds is answered normally, but it leaves no entry
  // in the delta.
  json before = patch(ids_[0], {{"title", "one"}}).body;
  EXPECT_TRUE(delta(cursor)["drops"].empty());
  EXPECT_EQ(before["title"], "one");
}

TEST_F(DeltaTest, CursorMustBeATimestamp) {
  // Plain words, a bare digit string and a timestamp whose month is out of range are all refused
  // with invalid_body.
  for (const char* bad : {"yesterday", "1700000000000", "2024-13-01T00:00:00Z"}) {
    Answer answer = client().get(std::string{"/api/tessel/drops?updatedSince="} + bad, me_);
    EXPECT_EQ(answer.status, 400) << bad;
    EXPECT_EQ(answer.error(), "invalid_body");
  }
  // Offsets other than Z are read as the same instant.
  EXPECT_EQ(client().get("/api/tessel/drops?updatedSince=2024-01-01T09:00:00%2B09:00", me_).status,
            200);
}

TEST_F(DeltaTest, TrashListCarriesDeletedAtAndFullListLeavesTrashOut) {
  // DELETE on a single drop moves it to the Trash: it shows under ?deleted=1 with a deletedAt
  // string and drops out of the plain list.
  ASSERT_EQ(client().send("DELETE", "/api/tessel/drops/" + ids_[2], std::nullopt, me_).status, 204);
  json trash = list("?deleted=1");
  ASSERT_EQ(trash["drops"].size(), 1u);
  EXPECT_TRUE(trash["drops"][0]["deletedAt"].is_string());
  EXPECT_EQ(list()["drops"].size(), 2u);
  // A drop in the Trash cannot be patched, and deleting an unknown drop is a 404.
  EXPECT_EQ(patch(ids_[2], {{"favorite", true}}).status, 404);
  EXPECT_EQ(client()
                .send("DELETE", "/api/tessel/drops/00000000-0000-4000-8000-000000000000",
                      std::nullopt, me_)
                .status,
            404);
}

}  // namespace
}  // namespace tessel::service::testing
