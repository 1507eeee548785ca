/*
 * Tests capturing drops through /api/tessel/new-drop: link previews from the address or from a
 * script laid through /__test/previews, links taken from a note, items shared through
 * /__test/shares, retagging, and the sweep of stale drafts. Each test runs as a fresh user made in
 * SetUp. The post, draft and list helpers all act as that user.
 */
#include <map>

#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class CaptureTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Every request below goes out as this caller unless a test replaces me_.
    me_ = new_user("capture@example.com");
  }
  Answer post(const std::string& path, const json& body) {
    return client().post("/api/tessel/new-drop" + path, body, me_);
  }
  // Answers only the drop object of the draft reply, so callers can read its id directly.
  json draft(const std::string& note) { return post("/draft", {{"note", note}}).body["drop"]; }
  json list() { return client().get("/api/tessel/drops", me_).body["drops"]; }
  Caller me_;
};

TEST_F(CaptureTest, PreviewsComeFromTheAddressOrFromTheTestScript) {
  std::string base = "http://127.0.0.1:" + std::to_string(client().port());
  // The surrounding spaces are trimmed and the host's case is kept. With no script, the preview is
  // a plain web link with no title and no saved drop.
  json plain = post("/preview", {{"url", " https://www.Example.com/a "}}).body;
  EXPECT_EQ(plain["url"], "https://www.Example.com/a");
  EXPECT_EQ(plain["platform"], "web");
  EXPECT_EQ(plain["kind"], "link");
  EXPECT_TRUE(plain["title"].is_null());
  EXPECT_TRUE(plain["existingId"].is_null());
  // The image is an absolute URL on this service. Stripping the base leaves a path the client can
  // fetch, and that fetch must answer 200.
  std::string image = plain["imageUrl"];
  ASSERT_TRUE(image.starts_with(base + "/media/")) << image;
  EXPECT_EQ(client().get(image.substr(base.size())).status, 200);

  ASSERT_EQ(client()
                .post("/__test/previews", {{"previews",
                                            {{{"url", "https://x.com/a/status/1"},
                                              {"title", "A post"},
                                              {"imageUrl", "/media/demo/post.svg"},
                                              {"author", {{"name", "Ann"}, {"handle", "@ann"}}}}}}})
                .status,
            204);
  // Saving the same address first makes the scripted preview report this drop as existingId.
  std::string saved =
      post("", {{"url", "https://x.com/a/status/1"}}).body["drop"]["id"].get<std::string>();
  json scripted = post("/preview", {{"url", "https://x.com/a/status/1"}}).body;
  EXPECT_EQ(scripted["title"], "A post");
  EXPECT_EQ(scripted["platform"], "x");
  // The scripted relative imageUrl comes back prefixed with the service's own base.
  EXPECT_EQ(scripted["imageUrl"], base + "/media/demo/post.svg");
  EXPECT_EQ(scripted["author"]["handle"], "@ann");
  EXPECT_EQ(scripted["existingId"], saved);

  // Refused bodies: a non-http scheme, an empty url, no url, an unknown field, and an address over
  // the length limit.
  for (const json& body : {json{{"url", "ftp://example.com"}}, json{{"url", ""}}, json::object(),
                           json{{"url", "https://a.example"}, {"extra", 1}},
                           json{{"url", "https://a.example/" + std::string(2100, 'a')}}}) {
    EXPECT_EQ(post("/preview", body).error(), "invalid_body") << body;
  }
  // Scripts refused with 400: a url that is no address, a file: image, a kind of post, and a body
  // without previews.
  for (const json& script :
       {json{{"previews", {{{"url", "nope"}}}}},
        json{{"previews", {{{"url", "https://a.b"}, {"imageUrl", "file:///x"}}}}},
        json{{"previews", {{{"url", "https://a.b"}, {"kind", "post"}}}}}, json::object()}) {
    EXPECT_EQ(client().post("/__test/previews", script).status, 400) << script;
  }
}

TEST_F(CaptureTest, NoteLinksBecomeDropsOnceAndAnswerTheDropsAlreadySaved) {
  // The note names two links. b.example is then saved on its own, so it already exists when the
  // links are taken.
  std::string note = draft("read https://a.example/1 and https://b.example")["id"];
  std::string existing =
      post("", {{"url", "https://b.example"}}).body["drop"]["id"].get<std::string>();
  // The repeated a.example/1 and the spaced b.example collapse to two links, in the order first
  // seen.
  json links =
      post("/" + note + "/links",
           {{"urls", {"https://a.example/1", " https://b.example", "https://a.example/1"}}})
          .body["links"];
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]["state"], "saved");
  EXPECT_EQ(links[1]["state"], "existing");
  EXPECT_EQ(links[1]["dropId"], existing);
  // Sending a link already taken answers the drop it made rather than making another.
  json again = post("/" + note + "/links", {{"urls", {"https://a.example/1"}}}).body["links"];
  EXPECT_EQ(again[0]["state"], "existing");
  EXPECT_EQ(again[0]["dropId"], links[0]["dropId"]);

  json too_many = json::array();
  // Twenty-one urls, which the route refuses along with an empty list, a mailto address and a lone
  // string.
  for (int i = 0; i < 21; ++i) too_many.push_back("https://a.example/" + std::to_string(i));
  for (const json& body : {json{{"urls", json::array()}}, json{{"urls", too_many}},
                           json{{"urls", {"mailto:a@b.c"}}}, json{{"urls", "https://a.example"}}}) {
    EXPECT_EQ(post("/" + note + "/links", body).error(), "invalid_body") << body;
  }
  // A note id that no drop has answers 404.
  EXPECT_EQ(
      post("/00000000-0000-4000-8000-000000000000/links", {{"urls", {"https://c.example"}}}).status,
      404);
}

TEST_F(CaptureTest, ASharedItemIsTakenOnceAndOnlyByItsUser) {
  Caller other = new_user("other@example.com");
  // The test route stands in for another application sharing an item with the capture user.
  auto share = [&](const json& body) { return client().post("/__test/shares", body); };
  std::string id =
      share(
          {{"email", "capture@example.com"}, {"url", "https://a.example/shared"}, {"text", "look"}})
          .body["id"];
  std::string path = "/api/tessel/share/pending/" + id;
  // Another user gets 404, and the share stays in place, as the later take by me_ shows.
  EXPECT_EQ(client().post(path, json::object(), other).status, 404);
  // A body with an unknown field is refused before the share is taken, since the next post still
  // receives it.
  EXPECT_EQ(client().post(path, {{"x", 1}}, me_).error(), "invalid_body");
  json taken = client().post(path, json::object(), me_).body["share"];
  EXPECT_EQ(taken, (json{{"url", "https://a.example/shared"},
                         {"text", "look"},
                         {"title", nullptr},
                         {"files", json::array()}}));
  // Taken once: a second take answers 404.
  EXPECT_EQ(client().post(path, json::object(), me_).status, 404);
  EXPECT_EQ(client().post("/api/tessel/share/pending/not-an-id", json::object(), me_).status, 404);
  // Without any caller the route answers 401.
  EXPECT_EQ(client().post(path, json::object()).status, 401);
  // Share bodies refused: an email with no user, an empty url, and no email at all.
  for (const json& body :
       {json{{"email", "nobody@example.com"}}, json{{"email", "capture@example.com"}, {"url", ""}},
        json{{"url", "x"}}}) {
    EXPECT_GE(share(body).status, 400) << body;
  }
}

TEST_F(CaptureTest, RetagAnswersWhetherACommittedNoteWasThere) {
  std::string note = draft("a long note")["id"];
  // Before done the note is still a draft, so retag reports false; after done it reports true.
  EXPECT_FALSE(post("/" + note + "/retag", json::object()).body["retagged"]);
  ASSERT_EQ(post("/" + note + "/done", json::object()).status, 200);
  EXPECT_TRUE(post("/" + note + "/retag", json::object()).body["retagged"]);
  EXPECT_EQ(post("/" + note + "/retag", {{"x", 1}}).error(), "invalid_body");
  EXPECT_EQ(post("/00000000-0000-4000-8000-000000000000/retag", json::object()).status, 404);
}

// A draft its page never committed is committed once a day has passed, so what was typed is
// kept; a blank one goes. A recent draft is left to its page.
TEST_F(CaptureTest, StaleDraftsAreCommittedOrDiscardedByTheNextDraft) {
  // Fixes the clock so the draft ages below are measured from a known start.
  ASSERT_EQ(client().post("/__test/clock", {{"now", "2030-01-01T00:00:00Z"}}).status, 200);
  me_ = new_user("later@example.com");  // a session of the clock's time
  std::string typed = draft("kept text")["id"];
  std::string blank = draft(" ")["id"];
  // After 23 hours, typed and blank are not yet a day old, so the draft made now leaves them
  // alone.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 23LL * 3600 * 1000}}).status, 200);
  std::string recent = draft("still open")["id"];
  // Two more hours bring typed and blank to 25 hours, past a day, while recent is only 2 hours
  // old. The next draft call then sweeps the old ones.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 2LL * 3600 * 1000}}).status, 200);
  draft("a new page");

  std::map<std::string, json> by_id;
  for (const auto& drop : list()) by_id[drop["id"]] = drop;
  ASSERT_TRUE(by_id.contains(typed));
  EXPECT_EQ(by_id[typed]["status"], "ready");
  EXPECT_EQ(by_id[typed]["note"], "kept text");
  // The blank stale draft is discarded, not committed.
  EXPECT_FALSE(by_id.contains(blank));
  EXPECT_EQ(by_id[recent]["status"], "draft");
}

}  // namespace
}  // namespace tessel::service::testing
