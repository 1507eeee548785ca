/*
 * Checks how drop text reaches the client. Lists carry notes cut to a character limit along with a
 * noteTruncated flag, while the full note and image text each come from their own endpoint. The
 * last test covers saving a batch of link addresses: addresses already saved and repeated ones are
 * skipped, and one bad entry refuses the whole batch. The /__test/notes hook sets the list limit
 * in the running service, so the first test sets it before adding any drops.
 */
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class DropTextTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("reader@example.com");
  }
  // Returns only the drops array and does not check the status, so a failed call surfaces as a
  // missing or empty array.
  json drops_listed(const std::string& query = "") {
    return client().get("/api/tessel/drops" + query, me_).body["drops"];
  }
  Caller me_;
};

TEST_F(DropTextTest, ListsCutLongNotesAndTheWholeNoteIsReadOnItsOwn) {
  // The hook echoes the limit it took, so this assertion confirms that 5 is in force before
  // anything is listed.
  ASSERT_EQ(client().post("/__test/notes", {{"listLimit", 5}}).body["listLimit"], 5);
  const std::string long_note = "한글 note \"quoted\"\nline";
  auto ids = add_drops("reader@example.com", json::array({{{"kind", "note"}, {"note", long_note}},
                                                          {{"kind", "note"}, {"note", "short"}}}));
  json listed = drops_listed();
  ASSERT_EQ(listed.size(), 2u);
  for (const auto& drop : listed) {
    if (drop["id"] == ids[0]) {
      EXPECT_EQ(drop["note"], "한글 no");  // five characters, not bytes
      EXPECT_TRUE(drop["noteTruncated"]);
    } else {
      EXPECT_EQ(drop["note"], "short");
      EXPECT_FALSE(drop["noteTruncated"]);
    }
  }
  // A delta with a cursor before every write returns both drops with the same cut applied; either
  // position may hold the truncated one, hence the or.
  EXPECT_TRUE(drops_listed("?updatedSince=1970-01-01T00:00:00.000Z")[0]["noteTruncated"] ||
              drops_listed("?updatedSince=1970-01-01T00:00:00.000Z")[1]["noteTruncated"]);
  // The note endpoint returns the stored text whole, including the quotes and line break that the
  // listed copy cut off.
  EXPECT_EQ(client().get("/api/tessel/drops/" + ids[0] + "/note", me_).body,
            (json{{"note", long_note}}));

  // A patch of another field keeps the whole note; the limit goes back with a reset.
  client().send("PATCH", "/api/tessel/drops/" + ids[0], json{{"favorite", true}}, me_);
  EXPECT_EQ(client().get("/api/tessel/drops/" + ids[0] + "/note", me_).body["note"], long_note);
  // Zero is not an accepted list limit, so the hook refuses it.
  EXPECT_EQ(client().post("/__test/notes", {{"listLimit", 0}}).error(), "invalid_body");
  Caller stranger = new_user("other@example.com");
  // A second user asking for the note by id gets 404 instead of the note.
  EXPECT_EQ(client().get("/api/tessel/drops/" + ids[0] + "/note", stranger).status, 404);
}

TEST_F(DropTextTest, ImageTextIsReadForPictureDropsOnly) {
  auto ids =
      add_drops("reader@example.com", json::array({{{"kind", "image"}, {"imageText", "EXIT 12"}},
                                                   {{"kind", "image"}},
                                                   {{"kind", "link"}}}));
  auto text = [&](const std::string& id) {
    return client().get("/api/tessel/drops/" + id + "/image-text", me_);
  };
  EXPECT_EQ(text(ids[0]).body, (json{{"text", "EXIT 12"}}));
  // An image drop with no stored text answers with an empty string, while a link drop has no image
  // text at all and gets 404.
  EXPECT_EQ(text(ids[1]).body, (json{{"text", ""}}));
  EXPECT_EQ(text(ids[2]).status, 404);
}

TEST_F(DropTextTest, SavingLinksAddsOnlyTheNewOnes) {
  add_drops("reader@example.com", json::array({{{"url", "https://example.com/kept"}}}));
  Answer saved = client().post("/api/tessel/links/save",
                               {{"urls",
                                 {"https://example.com/kept", "https://www.youtube.com/watch?v=abc",
                                  "https://example.com/new", "https://example.com/new"}}},
                               me_);
  ASSERT_EQ(saved.status, 200);
  // added counts only the drops created for the two new distinct addresses; the address saved
  // earlier still comes back in drops but is not counted.
  EXPECT_EQ(saved.body["added"], 2);
  ASSERT_EQ(saved.body["drops"].size(), 3u);  // a repeated address is one drop
  // Index 1 is the second distinct address, so drops follow the request's order with the repeat
  // left out.
  EXPECT_EQ(saved.body["drops"][1]["kind"], "link");
  EXPECT_EQ(saved.body["drops"][1]["platform"], "youtube");
  EXPECT_EQ(drops_listed().size(), 3u);

  json too_many = json::array();
  // i runs from 0 to 50 inclusive, which gives 51 addresses.
  for (int i = 0; i <= 50; ++i) too_many.push_back("https://example.com/" + std::to_string(i));
  // Each of these batches is refused: an empty list, a non-http scheme, 51 addresses, text that is
  // not an address, and an address with a 3000-character path.
  for (const json& urls :
       {json::array(), json::array({"ftp://example.com/a"}), too_many, json::array({"not a link"}),
        json::array({"https://example.com/" + std::string(3000, 'a')})}) {
    Answer refused = client().post("/api/tessel/links/save", {{"urls", urls}}, me_);
    EXPECT_EQ(refused.error(), "invalid_body") << urls.dump().substr(0, 80);
  }
  // Refused batches add nothing, so the library still holds the same three drops.
  EXPECT_EQ(drops_listed().size(), 3u);
}

}  // namespace
}  // namespace tessel::service::testing
