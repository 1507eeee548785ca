/*
 * Drives the tag and category organising endpoints of a running service over HTTP and checks what
 * they write back to drops. Each test seeds drops for the user made in SetUp and takes the
 * server's cursor from a listing. It then renames, deletes or saves, and reads back only the drops
 * changed since that cursor, plus the Trash listing. That way it checks both the rewritten lists
 * and that untouched drops keep their stamp. Every helper sends as that one caller, so all
 * requests act in the user's active workspace.
 */
#include <map>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class OrganiseTest : public ServiceTest {
 protected:
  // The base SetUp must run first: the service and client() only exist after it, and new_user
  // seeds through them.
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("organise@example.com");
  }
  // The serverTime of a full listing, used as the lower bound of a later updatedSince query;
  // taking it before a write puts that write's changes after it.
  std::string cursor() { return client().get("/api/tessel/drops", me_).body["serverTime"]; }
  // The drops changed after `since`, by id.
  std::map<std::string, json> changed_since(const std::string& since) {
    // Keyed by id, so a test can pick out each drop whatever order the service lists them in.
    json list = client().get("/api/tessel/drops?updatedSince=" + since, me_).body;
    std::map<std::string, json> drops;
    for (const auto& drop : list["drops"]) drops[drop["id"].get<std::string>()] = drop;
    return drops;
  }
  // Tests read element 0 because each seeds at most one trashed drop.
  json trash() { return client().get("/api/tessel/drops?deleted=1", me_).body["drops"]; }
  Caller me_;
};

TEST_F(OrganiseTest, RenamingOntoAnExistingTagMergesWithoutDuplicatesInOneStampedWrite) {
  auto ids = add_drops("organise@example.com",
                       json::array({{{"tags", {"a", "x", "b"}}, {"aiTags", {"a", "b"}}},
                                    {{"tags", {"x", "a"}}, {"aiTags", {"a"}}},
                                    {{"tags", {"x"}}},
                                    {{"tags", {"a"}}, {"deletedAt", "2025-01-01T00:00:00.000Z"}}}));
  std::string since = cursor();
  // "#A " must match the stored tag "a", so the hash, case and spaces are dropped from `from`; "B"
  // already exists on some drops, so this rename is a merge.
  Answer renamed = client().post("/api/tessel/tags/rename", {{"from", "#A "}, {"to", "B"}}, me_);
  ASSERT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body["drops"].size(), 3u);  // the Trash's drop too; the untagged one not

  auto changed = changed_since(since);
  // Only the two live drops carrying "a" are listed: the one with just "x" is untouched, and the
  // trashed drop, though rewritten, isn't in this listing.
  ASSERT_EQ(changed.size(), 2u);
  // Drop 0 had a, x, b: "a" becomes "b" in place, and the later duplicate "b" is dropped, leaving
  // b, x.
  EXPECT_EQ(changed[ids[0]]["tags"], json::array({"b", "x"}));
  EXPECT_EQ(changed[ids[0]]["aiTags"], json::array({"b"}));
  EXPECT_EQ(changed[ids[1]]["tags"], json::array({"x", "b"}));  // in the old tag's place
  EXPECT_EQ(changed[ids[1]]["aiTags"], json::array({"b"}));
  // A shared updatedAt shows the whole rename was written with one stamp.
  EXPECT_EQ(changed[ids[0]]["updatedAt"], changed[ids[1]]["updatedAt"]);
  EXPECT_EQ(trash()[0]["tags"], json::array({"b"}));

  // Renaming a tag onto itself, or one no drop carries, changes nothing.
  since = cursor();
  // "#b" normalises to "b", the same tag, so no drop is rewritten and the answer lists none.
  EXPECT_EQ(client().post("/api/tessel/tags/rename", {{"from", "b"}, {"to", "#b"}}, me_).body,
            json({{"drops", json::array()}}));
  EXPECT_EQ(client().post("/api/tessel/tags/rename", {{"from", "zz"}, {"to", "y"}}, me_).body,
            json({{"drops", json::array()}}));
  // An unchanged cursor proves neither request wrote anything.
  EXPECT_EQ(cursor(), since);
}

TEST_F(OrganiseTest, DeletingATagTakesItOffTagsAndAiTags) {
  auto ids = add_drops("organise@example.com",
                       json::array({{{"tags", {"a", "gone"}}, {"aiTags", {"gone"}}}}));
  std::string since = cursor();
  // "Gone" matches the stored "gone" regardless of case.
  Answer deleted = client().post("/api/tessel/tags/delete", {{"tag", "Gone"}}, me_);
  ASSERT_EQ(deleted.status, 200);
  ASSERT_EQ(deleted.body["drops"].size(), 1u);
  auto changed = changed_since(since);
  EXPECT_EQ(changed[ids[0]]["tags"], json::array({"a"}));
  // The list stays present as an empty array rather than being removed.
  EXPECT_EQ(changed[ids[0]]["aiTags"], json::array());
}

TEST_F(OrganiseTest, TagRequestsAreCheckedStrictly) {
  // Each body breaks one rule and must be refused as invalid_body: `to` missing, `to` only a hash
  // and spaces, `to` 49 characters long, an unknown key, a non-string tag, and a body that is not
  // an object.
  const std::pair<const char*, json> refused[] = {
      {"/api/tessel/tags/rename", {{"from", "a"}}},
      {"/api/tessel/tags/rename", {{"from", "a"}, {"to", "#  "}}},
      {"/api/tessel/tags/rename", {{"from", "a"}, {"to", std::string(49, 'x')}}},
      {"/api/tessel/tags/rename", {{"from", "a"}, {"to", "b"}, {"extra", 1}}},
      {"/api/tessel/tags/delete", {{"tag", 3}}},
      {"/api/tessel/tags/delete", json::array()},
  };
  for (const auto& [path, body] : refused) {
    Answer answer = client().post(path, body, me_);
    EXPECT_EQ(answer.status, 400) << body;
    EXPECT_EQ(answer.error(), "invalid_body") << body;
  }
}

TEST_F(OrganiseTest, SavingTheCategoriesTakesDeletedOnesOffEveryDrop) {
  json categories = client().get("/api/tessel/categories", me_).body["categories"];
  // The new user's default list begins with articles and then videos, which the seeded drops refer
  // to.
  ASSERT_EQ(categories[0]["slug"], "articles");
  ASSERT_EQ(categories[1]["slug"], "videos");
  auto ids = add_drops(
      "organise@example.com",
      json::array({{{"categories", {"articles", "videos"}}, {"aiCategories", {"articles"}}},
                   {{"categories", {"videos"}}},
                   {{"categories", {"articles"}}, {"deletedAt", "2025-01-01T00:00:00.000Z"}}}));
  std::string since = cursor();
  // Drops "articles" and renumbers the rest from 0 so the saved positions stay contiguous.
  categories.erase(0);
  for (std::size_t i = 0; i < categories.size(); ++i) categories[i]["position"] = i;
  ASSERT_EQ(
      client().send("PUT", "/api/tessel/categories", json{{"categories", categories}}, me_).status,
      200);

  auto changed = changed_since(since);
  // The drop holding only "videos" keeps its stamp; the trashed drop is checked through trash()
  // instead.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[ids[0]]["categories"], json::array({"videos"}));
  // The single `category` follows the first slug left in `categories`.
  EXPECT_EQ(changed[ids[0]]["category"], "videos");
  EXPECT_EQ(changed[ids[0]]["aiCategories"], json::array());
  EXPECT_EQ(trash()[0]["categories"], json::array());
  // With no category left, the trashed drop's `category` becomes null.
  EXPECT_TRUE(trash()[0]["category"].is_null());
  json all = client().get("/api/tessel/drops", me_).body;
  for (const auto& drop : all["drops"]) {
    for (const auto& slug : drop["categories"]) EXPECT_NE(slug, "articles");
  }
}

}  // namespace
}  // namespace tessel::service::testing
