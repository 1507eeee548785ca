/*
 * Covers the drop and library endpoints beyond the change feed: patches that keep derived fields
 * in step with the fields they follow, reprocessing, bulk updates, new drops and drafts, projects,
 * categories, settings and status. Each test works in the personal workspace of the user made in
 * SetUp and goes through the HTTP client. The one exception is the last test, which opens the
 * service's SQLite file directly to store settings the API would refuse, then checks that reads
 * fall back to defaults. The test clock hook moves time forward where a timestamp must stay fixed
 * across later calls.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class DropsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("drops@example.com");
  }
  Answer patch(const std::string& id, const json& body) {
    return client().send("PATCH", "/api/tessel/drops/" + id, body, me_);
  }
  Caller me_;
};

TEST_F(DropsTest, PatchKeepsDerivedFieldsConsistent) {
  std::string id = add_drops("drops@example.com", json::array({{{"categories", {"tools", "videos"}},
                                                                {"aiCategories", {"videos"}},
                                                                {"tags", {"rust", "ai"}},
                                                                {"aiTags", {"ai"}}}}))[0];
  // Tags are trimmed, stripped of a leading #, and lowercased. aiTags keeps marks only for tags
  // that are still present, and when categories shrinks to one entry, that entry becomes the main
  // category.
  json drop = patch(id, {{"tags", {"  #Rust ", "CSS"}}, {"categories", {"videos"}}}).body;
  EXPECT_EQ(drop["tags"], json::array({"rust", "css"}));
  EXPECT_EQ(drop["aiTags"], json::array());  // "ai" is gone, so is its mark
  EXPECT_EQ(drop["category"], "videos");
  // aiCategories still names videos because videos remained in categories.
  EXPECT_EQ(drop["aiCategories"], json::array({"videos"}));

  // Setting category puts the new slug first in categories, ahead of the one already there.
  drop = patch(id, {{"category", "articles"}}).body;
  EXPECT_EQ(drop["categories"], json::array({"articles", "videos"}));
  // A null category empties the whole categories list, not just its first entry.
  drop = patch(id, {{"category", nullptr}}).body;
  EXPECT_EQ(drop["categories"], json::array());
  EXPECT_TRUE(drop["category"].is_null());

  drop = patch(id, {{"pinned", true}, {"reviewed", true}, {"title", "   "}}).body;
  // pinnedAt is kept so it can be compared after the clock moves forward a minute.
  std::string pinned_at = drop["pinnedAt"];
  EXPECT_TRUE(drop["reviewedAt"].is_string());
  EXPECT_TRUE(drop["title"].is_null());  // a blank title is no title
  // Advancing the test clock by 60000 ms means any restamp on the next pin would produce a
  // different pinnedAt.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 60000}}).status, 200);
  EXPECT_EQ(patch(id, {{"pinned", true}}).body["pinnedAt"], pinned_at);  // pinning again keeps it
  drop = patch(id, {{"pinned", false}, {"reviewed", false}}).body;
  EXPECT_TRUE(drop["pinnedAt"].is_null());
  EXPECT_TRUE(drop["reviewedAt"].is_null());
}

TEST_F(DropsTest, ReadingAgainLeavesAReadyDropAndRefusesDraftsAndTheTrash) {
  // The three fixtures are a failed drop carrying an error code, a draft, and a drop already in
  // the Trash through its deletedAt.
  auto ids = add_drops("drops@example.com",
                       json::array({{{"status", "failed"}, {"error", "socialcrawl_failed"}},
                                    {{"status", "draft"}},
                                    {{"deletedAt", "2025-01-01T00:00:00.000Z"}}}));
  auto reprocess = [&](const std::string& id) {
    return client().send("POST", "/api/tessel/drops/" + id + "/reprocess", json::object(), me_);
  };
  // Reprocessing a failed drop leaves it ready with error cleared; drafts, trashed drops and
  // unknown ids all get 404.
  Answer read = reprocess(ids[0]);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.body["status"], "ready");
  EXPECT_TRUE(read.body["error"].is_null());
  EXPECT_EQ(reprocess(ids[1]).status, 404);
  EXPECT_EQ(reprocess(ids[2]).status, 404);
  EXPECT_EQ(reprocess("no-such-drop").status, 404);
}

TEST_F(DropsTest, BulkUpdateAppliesToEveryListedDropInOneWrite) {
  json project = client().post("/api/tessel/projects", {{"name", "Trip"}}, me_).body;
  std::vector<std::string> ids = add_drops(
      "drops@example.com", json::array({{{"tags", {"keep"}}}, {{"tags", {"keep", "old"}}}}));
  // One bulk call applies every patch field to each listed id. addTags is normalised as in a
  // single patch, removeTags takes out old, addCategories sets the main category when none was
  // set, and addToProject adds the new project.
  json answer = client()
                    .post("/api/tessel/drops/bulk",
                          {{"ids", ids},
                           {"patch",
                            {{"favorite", true},
                             {"addTags", {"#New"}},
                             {"removeTags", {"old"}},
                             {"addCategories", {"tools"}},
                             {"addToProject", project["id"]}}}},
                          me_)
                    .body;
  ASSERT_EQ(answer["drops"].size(), 2u);
  for (const auto& drop : answer["drops"]) {
    EXPECT_TRUE(drop["favorite"]);
    EXPECT_EQ(drop["tags"], json::array({"keep", "new"}));
    EXPECT_EQ(drop["category"], "tools");
    EXPECT_EQ(drop["projectIds"], json::array({project["id"]}));
  }
  // An empty patch is refused with its own error code, not accepted as a no-op.
  Answer empty =
      client().post("/api/tessel/drops/bulk", {{"ids", ids}, {"patch", json::object()}}, me_);
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(empty.error(), "empty_patch");
  Answer unknown_project = client().post(
      "/api/tessel/drops/bulk",
      {{"ids", ids}, {"patch", {{"addToProject", "00000000-0000-4000-8000-000000000000"}}}}, me_);
  EXPECT_EQ(unknown_project.status, 404);
}

TEST_F(DropsTest, NewDropsAndDrafts) {
  json created = client()
                     .post("/api/tessel/new-drop",
                           {{"url", "https://x.com/someone/status/1"}, {"tags", {"AI"}}}, me_)
                     .body;
  EXPECT_TRUE(created["created"]);
  // The platform comes from the address's host, and tags are lowercased as they are in patches.
  EXPECT_EQ(created["drop"]["platform"], "x");
  EXPECT_EQ(created["drop"]["kind"], "link");
  EXPECT_EQ(created["drop"]["tags"], json::array({"ai"}));
  // Saving the same address again returns the existing drop with created false instead of making a
  // second copy.
  json again =
      client().post("/api/tessel/new-drop", {{"url", "https://x.com/someone/status/1"}}, me_).body;
  EXPECT_FALSE(again["created"]);
  EXPECT_EQ(again["drop"]["id"], created["drop"]["id"]);
  // A note of only spaces and an address with a non-http scheme are both refused with 400.
  EXPECT_EQ(client().post("/api/tessel/new-drop", {{"note", "  "}}, me_).status, 400);
  EXPECT_EQ(client().post("/api/tessel/new-drop", {{"url", "ftp://example.com"}}, me_).status, 400);

  // A draft holding only an address already saved gives way to the saved drop.
  json draft =
      client()
          .post("/api/tessel/new-drop/draft", {{"note", "<https://x.com/someone/status/1>"}}, me_)
          .body["drop"];
  EXPECT_EQ(draft["status"], "draft");
  // The draft's note holds nothing but the address saved above, in angle brackets, so committing
  // it answers with that saved drop and created false.
  json commit = client()
                    .post("/api/tessel/new-drop/" + draft["id"].get<std::string>() + "/done",
                          json::object(), me_)
                    .body;
  EXPECT_FALSE(commit["created"]);
  EXPECT_EQ(commit["drop"]["id"], created["drop"]["id"]);

  // A note draft becomes a note; committing twice changes nothing.
  json note = client().post("/api/tessel/new-drop/draft", {{"note", nullptr}}, me_).body["drop"];
  std::string path = "/api/tessel/new-drop/" + note["id"].get<std::string>() + "/done";
  // The draft starts with a null note and is filled by an ordinary drop patch before the commit.
  ASSERT_EQ(patch(note["id"], {{"note", "Buy [milk](https://shop.example) and eggs"}}).status, 200);
  json committed = client().post(path, json::object(), me_).body;
  EXPECT_TRUE(committed["created"]);
  // The commit answer carries kind at its top level as well as settling the drop's status to
  // ready.
  EXPECT_EQ(committed["kind"], "note");
  EXPECT_EQ(committed["drop"]["status"], "ready");
  // A second commit of the same draft reports created false.
  EXPECT_FALSE(client().post(path, json::object(), me_).body["created"]);

  // A blank draft is discarded on commit and leaves the library.
  json blank = client().post("/api/tessel/new-drop/draft", {{"note", ""}}, me_).body["drop"];
  json discarded = client()
                       .post("/api/tessel/new-drop/" + blank["id"].get<std::string>() + "/done",
                             json::object(), me_)
                       .body;
  // Committing a blank draft gives an answer without a drop field, and the plain list no longer
  // contains its id.
  EXPECT_FALSE(discarded.contains("drop"));
  json list = client().get("/api/tessel/drops", me_).body;
  for (const auto& drop : list["drops"]) {
    EXPECT_NE(drop["id"], blank["id"]);
  }
}

TEST_F(DropsTest, ProjectsOwnTheirDropsAndDeletingOneReleasesThem) {
  json a = client()
               .post("/api/tessel/projects",
                     {{"name", "A"}, {"icon", "ph:house"}, {"color", "#AABBCC"}}, me_)
               .body;
  json b = client().post("/api/tessel/projects", {{"name", "B"}, {"color", "brown"}}, me_).body;
  // Colours are stored lowercased, an unrecognised colour name is replaced by teal, and the second
  // project gets position 1.
  EXPECT_EQ(a["color"], "#aabbcc");
  EXPECT_EQ(b["color"], "teal");
  EXPECT_EQ(b["position"], 1);
  std::vector<std::string> ids =
      add_drops("drops@example.com", json::array({json::object(), json::object()}));
  // A reference into ids, so trashed names the second drop for the rest of the test.
  const std::string& trashed = ids[1];
  std::string path_a = "/api/tessel/projects/" + a["id"].get<std::string>();
  // Both drops join project A, then the second goes to the Trash while still a member.
  ASSERT_EQ(client().post(path_a + "/drops", {{"dropIds", ids}}, me_).status, 200);
  ASSERT_EQ(client().send("DELETE", "/api/tessel/drops/" + trashed, std::nullopt, me_).status, 204);

  json moved = client()
                   .send("PATCH", "/api/tessel/projects/" + b["id"].get<std::string>(),
                         json{{"position", 0}}, me_)
                   .body;
  EXPECT_EQ(moved["position"], 0);
  // Moving B to position 0 pushes A to index 1 in the project list.
  EXPECT_EQ(client().get("/api/tessel/projects", me_).body["projects"][1]["id"], a["id"]);

  // The cursor is taken before A is deleted, so the delta shows exactly which drops the project
  // delete touched.
  std::string cursor = client().get("/api/tessel/drops", me_).body["serverTime"];
  ASSERT_EQ(client().send("DELETE", path_a, std::nullopt, me_).status, 204);
  json changes = client().get("/api/tessel/drops?updatedSince=" + cursor, me_).body;
  // Only the live drop comes back changed, now with empty projectIds; the trashed member does not
  // appear in the delta.
  ASSERT_EQ(changes["drops"].size(), 1u);
  EXPECT_EQ(changes["drops"][0]["id"], ids[0]);
  EXPECT_EQ(changes["drops"][0]["projectIds"], json::array());
  EXPECT_EQ(client().get("/api/tessel/projects", me_).body["projects"].size(), 1u);
  // A drop restored from the Trash does not bring the deleted project back.
  json restored = client().post("/api/tessel/drops/bulk-restore", {{"ids", {trashed}}}, me_).body;
  ASSERT_EQ(restored["drops"].size(), 1u);
  EXPECT_EQ(restored["drops"][0]["projectIds"], json::array());
}

TEST_F(DropsTest, CategoriesSettingsAndStatus) {
  json categories = client().get("/api/tessel/categories", me_).body["categories"];
  ASSERT_FALSE(categories.empty());
  json made = client().post("/api/tessel/categories", {{"name", "Tools"}}, me_).body;
  EXPECT_EQ(made["slug"], "tools-2");  // the starting list already has "tools"
  // PUT replaces the whole category list: names are trimmed, entries come back ordered by
  // position, and only these two remain.
  json reordered = json::array(
      {{{"slug", "b"}, {"name", "B"}, {"description", ""}, {"position", 1}, {"autoArchive", false}},
       {{"slug", "a"},
        {"name", " A "},
        {"description", "x"},
        {"position", 0},
        {"autoArchive", true}}});
  json saved = client()
                   .send("PUT", "/api/tessel/categories", json{{"categories", reordered}}, me_)
                   .body["categories"];
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["slug"], "a");
  EXPECT_EQ(saved[0]["name"], "A");
  EXPECT_EQ(saved[1]["position"], 1);
  // Setting the second entry's slug to b duplicates the first entry's slug, and a list with a
  // duplicate slug is refused with 400.
  reordered[1]["slug"] = "b";
  EXPECT_EQ(
      client().send("PUT", "/api/tessel/categories", json{{"categories", reordered}}, me_).status,
      400);

  // autoOrganize starts true; a PATCH both answers with the new value and stores it for the next
  // GET.
  EXPECT_TRUE(client().get("/api/tessel/settings", me_).body["autoOrganize"]);
  json settings =
      client().send("PATCH", "/api/tessel/settings", json{{"autoOrganize", false}}, me_).body;
  EXPECT_FALSE(settings["autoOrganize"]);
  EXPECT_FALSE(client().get("/api/tessel/settings", me_).body["autoOrganize"]);

  json status = client().get("/api/tessel/status", me_).body;
  // status names the caller's workspace, and lastSyncAt stays null until a sync call, whose answer
  // carries the updated status.
  EXPECT_EQ(status["workspace"]["id"], me_.workspace);
  EXPECT_TRUE(status["sync"]["lastSyncAt"].is_null());
  json synced = client().post("/api/tessel/sync", json::object(), me_).body;
  EXPECT_TRUE(synced["status"]["sync"]["lastSyncAt"].is_string());
}

TEST_F(DropsTest, SettingsOfTheWrongTypeAreRefusedAndNeverBreakReads) {
  // The seed refuses settings that are not an object, that give a field the wrong type, or that
  // carry a field it does not accept.
  for (const json& settings : {json("off"), json::array(), json{{"autoOrganize", "no"}},
                               json{{"autoSummaries", nullptr}}, json{{"theme", "dark"}}}) {
    Answer seeded = client().post(
        "/__test/seed",
        {{"workspaces", {{{"personalOf", "drops@example.com"}, {"settings", settings}}}}});
    EXPECT_EQ(seeded.status, 400) << settings;
    EXPECT_EQ(seeded.error(), "invalid_body") << settings;
  }

  // A document stored before it was checked reads as the defaults with its booleans kept.
  SQLite::Database file((data_folder() / "tessel.db").string(), SQLite::OPEN_READWRITE);
  for (const char* stored :
       {"not json", "[1]", R"({"autoOrganize": "no", "autoSummaries": false})"}) {
    SQLite::Statement damage(file, "UPDATE workspaces SET settings = ? WHERE id = ?");
    damage.bind(1, stored);
    damage.bind(2, me_.workspace);
    // Exactly one row must change, which confirms the caller's workspace row was the one damaged.
    ASSERT_EQ(damage.exec(), 1);
    Answer read = client().get("/api/tessel/settings", me_);
    ASSERT_EQ(read.status, 200) << stored;
    EXPECT_TRUE(read.body["autoOrganize"]) << stored;
    // autoSummaries is expected true unless the stored text contains false. That is only the third
    // document, whose valid boolean survives while its mistyped autoOrganize falls back to true.
    EXPECT_EQ(read.body["autoSummaries"], std::string(stored).find("false") == std::string::npos)
        << stored;
    // A PATCH on top of a damaged document still succeeds and stores the new value.
    Answer patched =
        client().send("PATCH", "/api/tessel/settings", json{{"autoOrganize", false}}, me_);
    ASSERT_EQ(patched.status, 200) << stored;
    EXPECT_FALSE(patched.body["autoOrganize"]) << stored;
  }
}

}  // namespace
}  // namespace tessel::service::testing
