/*
 * Drives the upload flow end to end over HTTP through the UploadTest fixture: begin announces a
 * file and answers either one PUT URL or a multipart plan, the bytes then go straight to storage
 * URLs, and complete turns what was stored into a drop. Each test calls set_limits before the
 * begin it should affect. The tests cover part order, the checks complete makes, repeated
 * completes, deduplication inside one workspace, new versions and attachments, refused requests
 * and quota, and expiry and abort.
 */
#include "upload_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

// Builds a begin request whose size and sha256 match the given bytes, so the whole-file check at
// complete passes when exactly these bytes are stored; tests change single fields of it to provoke
// refusals.
json begin_body(const std::string& bytes) {
  return {{"name", "notes.txt"},
          {"size", bytes.size()},
          {"mime", "text/plain"},
          {"sha256", sha256(bytes)}};
}

TEST_F(UploadTest, ASmallFileGoesInOnePutAndBecomesAFileDrop) {
  const std::string bytes = sample_bytes(1000);
  Answer started = begin(begin_body(bytes));
  ASSERT_EQ(started.status, 200) << started.body;
  EXPECT_EQ(started.body["method"], "put");
  EXPECT_EQ(started.body["duplicate"], false);
  EXPECT_EQ(started.body["headers"]["content-type"], "text/plain");
  EXPECT_TRUE(started.body["expiresAt"].is_string());
  const std::string id = started.body["uploadId"];

  Answer stored = put(started.body["url"], bytes);
  ASSERT_EQ(stored.status, 200);
  const std::string etag = stored.header("ETag");
  // 34 is 32 characters between two quote marks.
  EXPECT_EQ(etag.size(), 34u);  // quoted
  // The status lists the single part as done, with the same ETag that the storage PUT answered.
  json status = files_get("/uploads/" + id).body;
  EXPECT_EQ(status["method"], "put");
  EXPECT_EQ(status["size"], 1000);
  EXPECT_EQ(status["parts"], 1);
  EXPECT_EQ(status["done"], json::array({{{"partNumber", 1}, {"size", 1000}, {"etag", etag}}}));

  // The tag "#Reading" comes back as "reading": the leading # is dropped and the text lower-cased.
  Answer done = complete(id, {{"tags", {"#Reading"}}, {"note", "for later"}});
  ASSERT_EQ(done.status, 200) << done.body;
  json drop = done.body["drop"];
  EXPECT_EQ(drop["kind"], "file");
  EXPECT_EQ(drop["platform"], "upload");
  EXPECT_EQ(drop["status"], "ready");
  EXPECT_EQ(drop["tags"], json::array({"reading"}));
  EXPECT_EQ(drop["note"], "for later");
  EXPECT_EQ(drop["file"]["name"], "notes.txt");
  EXPECT_EQ(drop["file"]["ext"], "txt");
  EXPECT_EQ(drop["file"]["class"], "document");
  EXPECT_EQ(drop["file"]["size"], 1000);
  EXPECT_EQ(drop["file"]["version"], 1);
  EXPECT_EQ(drop["file"]["state"], "ready");

  json list = client().get("/api/tessel/drops", me_).body;
  ASSERT_EQ(list["drops"].size(), 1u);
  EXPECT_EQ(list["drops"][0]["id"], drop["id"]);
  Answer content = files_get("/" + drop["file"]["id"].get<std::string>() + "/content");
  EXPECT_EQ(content.status, 200);
  EXPECT_EQ(content.body, bytes);
}

TEST_F(UploadTest, ALargerFileGoesInPartsThatMayArriveInAnyOrder) {
  // Threshold 100 with part size 40: a 100-byte file stays one PUT, while 101 bytes goes multipart
  // in three parts of 40, 40 and 21 bytes.
  set_limits({{"methodThreshold", 100}, {"partSize", 40}});
  const std::string bytes = sample_bytes(100);
  Answer started = begin({{"name", "photo.JPG"}, {"size", 100}, {"mime", "image/jpeg"}});
  ASSERT_EQ(started.status, 200);
  EXPECT_EQ(started.body["method"], "put");  // at the threshold: one PUT
  started = begin({{"name", "photo.JPG"}, {"size", 101}, {"mime", "image/jpeg"}});
  EXPECT_EQ(started.body["method"], "multipart");
  EXPECT_EQ(started.body["partSize"], 40);
  EXPECT_EQ(started.body["parts"], 3);
  EXPECT_FALSE(started.body.contains("url"));

  // Only the threshold changes here; part size 40 is kept from the call before, as the three parts
  // below show, so every upload now goes multipart.
  set_limits({{"methodThreshold", 0}});
  started = begin({{"name", "photo.JPG"}, {"size", 100}, {"mime", "image/jpeg"}});
  ASSERT_EQ(started.body["parts"], 3);
  const std::string id = started.body["uploadId"];
  std::vector<std::string> urls = part_urls(id, 3);
  ASSERT_EQ(urls.size(), 3u);
  json parts = json::array({nullptr, nullptr, nullptr});
  // Parts are sent in the order 3, 1, 2; the slices are bytes 0–39, 40–79 and 80–99, because
  // substr stops at the end of the 100 bytes.
  for (int index : {2, 0, 1}) {
    Answer stored = put(urls[index], bytes.substr(index * 40, 40));
    ASSERT_EQ(stored.status, 200);
    parts[index] = {{"partNumber", index + 1}, {"etag", stored.header("ETag")}};
  }
  // done[2] is the 20-byte part 3, so the status lists parts by number, not by arrival.
  json done = files_get("/uploads/" + id).body["done"];
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[2]["size"], 20);  // the last part takes the rest

  // The parts array is filled by index, so complete sees the parts in part-number order.
  json drop = complete(id, {{"parts", parts}}).body["drop"];
  // The kind comes out as image and the extension "JPG" is lower-cased.
  EXPECT_EQ(drop["kind"], "image");
  EXPECT_EQ(drop["file"]["ext"], "jpg");
  EXPECT_EQ(files_get("/" + drop["file"]["id"].get<std::string>() + "/content").body, bytes);
}

TEST_F(UploadTest, CompleteChecksEveryPartAndTheWholeFile) {
  // 25 bytes with part size 10 gives three parts: 10, 10 and 5 bytes.
  set_limits({{"methodThreshold", 0}, {"partSize", 10}});
  const std::string bytes = sample_bytes(25);
  json request = begin_body(bytes);
  // An empty mime is accepted; the drop made at the end keeps "" and is classed as a document.
  request["mime"] = "";
  const std::string id = begin(request).body["uploadId"];
  std::vector<std::string> urls = part_urls(id, 3);
  std::vector<std::string> etags;
  for (int i = 0; i < 2; ++i)
    etags.push_back(put(urls[i], bytes.substr(i * 10, 10)).header("ETag"));
  // Numbers the given ETags from 1 in the order given, as the parts body of complete.
  auto listed = [&](std::vector<std::string> tags) {
    json parts = json::array();
    for (std::size_t i = 0; i < tags.size(); ++i) {
      parts.push_back({{"partNumber", i + 1}, {"etag", tags[i]}});
    }
    return json{{"parts", parts}};
  };
  // Part 3 never arrived.
  Answer refused = complete(id, listed({etags[0], etags[1], "\"x\""}));
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.error(), "upload_incomplete");
  EXPECT_EQ(refused.body["partNumber"], 3);

  // A part shorter than its number calls for is kept, but does not complete the file.
  std::string short_etag = put(urls[2], bytes.substr(20, 3)).header("ETag");
  // Storage took only 3 of part 3's 5 bytes, so complete still names part 3.
  EXPECT_EQ(complete(id, listed({etags[0], etags[1], short_etag})).body["partNumber"], 3);
  // A part longer than that is refused outright.
  EXPECT_EQ(put(urls[2], bytes.substr(20) + "zz").status, 413);
  std::string last_etag = put(urls[2], bytes.substr(20)).header("ETag");

  // A wrong ETag for part 2 names part 2; leaving part 3 out of the list names part 3.
  EXPECT_EQ(complete(id, listed({etags[0], "\"other\"", last_etag})).body["partNumber"], 2);
  EXPECT_EQ(complete(id, listed({etags[0], etags[1]})).body["partNumber"], 3);
  json backwards = listed({etags[0], etags[1], last_etag});
  std::swap(backwards["parts"][0], backwards["parts"][1]);
  // Parts out of number order are a malformed body, not an incomplete upload.
  EXPECT_EQ(complete(id, backwards).body, json({{"error", "invalid_body"}, {"field", "parts"}}));
  // Part 4 does not exist in a three-part upload.
  EXPECT_EQ(files_post("/uploads/" + id + "/parts", {{"partNumbers", {4}}}).status, 400);

  // Parts that do not make the file announced at the start.
  json other = begin_body(bytes);
  // A second upload announces the hash of other bytes; every part is stored, but the whole file
  // does not match, so complete refuses with reason "content" and no drop is made.
  other["sha256"] = sha256("something else");
  const std::string wrong = begin(other).body["uploadId"];
  std::vector<std::string> wrong_urls = part_urls(wrong, 3);
  std::vector<std::string> wrong_etags;
  for (int i = 0; i < 3; ++i) {
    wrong_etags.push_back(put(wrong_urls[i], bytes.substr(i * 10, 10)).header("ETag"));
  }
  refused = complete(wrong, listed(wrong_etags));
  EXPECT_EQ(refused.error(), "upload_incomplete");
  EXPECT_EQ(refused.body["reason"], "content");
  EXPECT_EQ(client().get("/api/tessel/drops", me_).body["drops"].size(), 0u);

  // The refused attempts left the first upload open, and it still completes with the right ETags.
  Answer done = complete(id, listed({etags[0], etags[1], last_etag}));
  ASSERT_EQ(done.status, 200) << done.body;
  EXPECT_EQ(done.body["drop"]["file"]["mime"], "");
  EXPECT_EQ(done.body["drop"]["file"]["class"], "document");
}

// A second complete answers the first drop unchanged: its tags stay empty, and no second drop
// appears in the list.
TEST_F(UploadTest, CompletingAgainAnswersTheSameDrop) {
  const std::string bytes = sample_bytes(64);
  Answer started = begin(begin_body(bytes));
  const std::string id = started.body["uploadId"];
  ASSERT_EQ(put(started.body["url"], bytes).status, 200);
  json first = complete(id, json::object()).body["drop"];
  Answer again = complete(id, {{"tags", {"ignored"}}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["drop"]["id"], first["id"]);
  EXPECT_EQ(again.body["drop"]["tags"], json::array());
  EXPECT_EQ(client().get("/api/tessel/drops", me_).body["drops"].size(), 1u);
  // The upload is finished: no more bytes go to it.
  EXPECT_EQ(put(started.body["url"], bytes).status, 404);
}

// Announcing the same hash again inside this workspace gives duplicate true and no URL to upload
// to.
TEST_F(UploadTest, TheSameBytesAgainAreADuplicateWithinTheWorkspaceOnly) {
  const std::string bytes = sample_bytes(300);
  json first = upload("a.bin", bytes).body["drop"];
  Answer started = begin({{"name", "b.bin"},
                          {"size", bytes.size()},
                          {"mime", "application/octet-stream"},
                          {"sha256", sha256(bytes)}});
  EXPECT_EQ(started.body["duplicate"], true);
  EXPECT_FALSE(started.body.contains("url"));
  // Nothing is sent: the drop is made from the bytes already held.
  EXPECT_EQ(complete(started.body["uploadId"],
                     {{"parts", json::array({{{"partNumber", 1}, {"etag", "\"x\""}}})}})
                .error(),
            "invalid_body");
  // An empty complete makes a new drop with its own name over the bytes already held; the test
  // endpoint counts only the first upload's one storage PUT.
  json second = complete(started.body["uploadId"], json::object()).body["drop"];
  EXPECT_NE(second["id"], first["id"]);
  EXPECT_EQ(second["file"]["name"], "b.bin");
  EXPECT_EQ(files_get("/" + second["file"]["id"].get<std::string>() + "/content").body, bytes);
  json puts = client().get("/__test/uploads/puts").body;
  EXPECT_EQ(puts["count"], 1);

  // Another account cannot learn that these bytes are stored here.
  Caller other = new_user("other@example.com");
  Answer elsewhere = client().post(
      "/api/tessel/files/uploads",
      {{"name", "c.bin"}, {"size", bytes.size()}, {"mime", ""}, {"sha256", sha256(bytes)}}, other);
  EXPECT_EQ(elsewhere.body["duplicate"], false);
  EXPECT_EQ(
      client()
          .get("/api/tessel/files/uploads/" + started.body["uploadId"].get<std::string>(), other)
          .status,
      404);
}

TEST_F(UploadTest, ANewVersionReplacesTheFileOfItsDrop) {
  json drop = upload("plan.md", "# one\n").body["drop"];
  const std::string drop_id = drop["id"];
  const std::string file_id = drop["file"]["id"];
  // Passing dropId at begin keeps both the drop id and the file id; the file moves to version 2
  // and gets the new name.
  Answer replaced = upload("plan-v2.md", "# two\n", {{"dropId", drop_id}});
  ASSERT_EQ(replaced.status, 200) << replaced.body;
  json updated = replaced.body["drop"];
  EXPECT_EQ(updated["id"], drop_id);
  EXPECT_EQ(updated["file"]["id"], file_id);
  EXPECT_EQ(updated["file"]["name"], "plan-v2.md");
  EXPECT_EQ(updated["file"]["version"], 2);
  EXPECT_EQ(updated["file"]["versions"], 2);
  EXPECT_GT(updated["updatedAt"].get<std::string>(), drop["updatedAt"].get<std::string>());
  EXPECT_EQ(files_get("/" + file_id + "/content").body, "# two\n");
  // Older versions stay readable by number; an unknown version answers 404, and a non-number is
  // refused as invalid_body.
  EXPECT_EQ(files_get("/" + file_id + "/content?version=1").body, "# one\n");
  EXPECT_EQ(files_get("/" + file_id + "/content?version=3").status, 404);
  EXPECT_EQ(files_get("/" + file_id + "/content?version=x").error(), "invalid_body");

  json note =
      client().post("/api/tessel/new-drop/draft", {{"note", "see files"}}, me_).body["drop"];
  // parentDropId given at complete attaches the new drop to the note: the note counts one
  // attachment, and the attachment itself has none.
  json attached =
      upload("scan.png", "png bytes", json::object(), {{"parentDropId", note["id"]}}).body["drop"];
  EXPECT_EQ(attached["kind"], "image");
  json delta = client().get("/api/tessel/drops", me_).body["drops"];
  auto parent = std::find_if(delta.begin(), delta.end(),
                             [&](const json& each) { return each["id"] == note["id"]; });
  ASSERT_NE(parent, delta.end());
  EXPECT_EQ((*parent)["attachments"]["count"], 1);
  std::string attachments = "/api/tessel/drops/" + note["id"].get<std::string>() + "/attachments";
  json listed = client().get(attachments, me_).body["drops"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["id"], attached["id"]);
  EXPECT_EQ(client()
                .get("/api/tessel/drops/" + attached["id"].get<std::string>() + "/attachments", me_)
                .body["drops"],
            json::array());

  // Only a file drop of this workspace outside the Trash takes a new version.
  EXPECT_EQ(begin({{"name", "x"}, {"size", 1}, {"mime", ""}, {"dropId", note["id"]}}).error(),
            "unsupported");
  ASSERT_EQ(client().send("DELETE", "/api/tessel/drops/" + drop_id, std::nullopt, me_).status, 204);
  EXPECT_EQ(begin({{"name", "x"}, {"size", 1}, {"mime", ""}, {"dropId", drop_id}}).status, 404);
  EXPECT_EQ(upload("y.txt", "y", json::object(), {{"parentDropId", drop_id}}).status, 404);
}

TEST_F(UploadTest, RequestsOutsideTheLimitsAreRefused) {
  struct Case {
    json body;
    int status;
    std::string error;
    std::string field;
  };
  const json good = {{"name", "a.txt"}, {"size", 10}, {"mime", "text/plain"}};
  // Each case differs from the good body in one field, merged in with json::update.
  auto with = [&](const json& change) {
    json body = good;
    body.update(change);
    return body;
  };
  json without_size = good;
  without_size.erase("size");
  for (const Case& test : std::vector<Case>{
           {with({{"name", "   "}}), 400, "invalid_body", "name"},
           {with({{"name", std::string(256, 'n')}}), 400, "invalid_body", "name"},
           {with({{"size", 0}}), 400, "invalid_body", "size"},
           {with({{"size", 1.5}}), 400, "invalid_body", "size"},
           {without_size, 400, "invalid_body", "size"},
           {with({{"mime", "text/plain\r\nx: y"}}), 400, "invalid_body", "mime"},
           {with({{"sha256", std::string(64, 'A')}}), 400, "invalid_body", "sha256"},
           {with({{"dropId", "not-a-drop"}}), 400, "invalid_body", "dropId"},
           {with({{"owner", "me"}}), 400, "invalid_body", "owner"},
           {with({{"size", 6LL * 1024 * 1024 * 1024}}), 413, "file_too_large", ""},
       }) {
    Answer answer = begin(test.body);
    EXPECT_EQ(answer.status, test.status) << test.body;
    EXPECT_EQ(answer.error(), test.error) << test.body;
    if (!test.field.empty()) {
      EXPECT_EQ(answer.body["field"], test.field) << test.body;
    }
  }

  // The part size bounds the file: no more than 10,000 parts.
  set_limits({{"partSize", 1}});
  // With part size 1 and at most 10,000 parts, 10,001 bytes cannot be split and 10,000 can.
  EXPECT_EQ(begin(with({{"size", 10001}})).error(), "file_too_large");
  EXPECT_EQ(begin(with({{"size", 10000}})).status, 200);

  set_limits({{"quotaBytes", 100}});
  ASSERT_EQ(upload("a.bin", sample_bytes(60)).status, 200);
  // 60 bytes are already stored under a 100-byte quota, so 41 more would make 101 and is refused
  // with 507.
  EXPECT_EQ(begin(with({{"size", 41}})).status, 507);
  EXPECT_EQ(begin(with({{"size", 41}})).error(), "storage_quota");
  json usage = files_get("/usage").body;
  EXPECT_EQ(usage["usedBytes"], 60);
  EXPECT_EQ(usage["mineBytes"], 60);
  EXPECT_EQ(usage["trashBytes"], 0);
  EXPECT_EQ(usage["byClass"], json({{"other", {{"bytes", 60}}}}));
  EXPECT_EQ(usage["uploads"], true);
  EXPECT_EQ(usage["quotaBytes"], 100);
}

TEST_F(UploadTest, AnUploadExpiresAndCanBeAborted) {
  // 8 bytes in parts of 4 gives two parts; after the abort the status and the unsent part both
  // answer 404.
  set_limits({{"methodThreshold", 0}, {"partSize", 4}});
  const std::string id = begin({{"name", "a"}, {"size", 8}, {"mime", ""}}).body["uploadId"];
  std::vector<std::string> urls = part_urls(id, 2);
  ASSERT_EQ(put(urls[0], "abcd").status, 200);
  EXPECT_EQ(client().send("DELETE", "/api/tessel/files/uploads/" + id, std::nullopt, me_).status,
            204);
  EXPECT_EQ(files_get("/uploads/" + id).status, 404);
  EXPECT_EQ(put(urls[1], "efgh").status, 404);

  const std::string late = begin({{"name", "b"}, {"size", 8}, {"mime", ""}}).body["uploadId"];
  // Moving the test clock 25 hours ahead makes the open upload answer 410 upload_expired, both for
  // its status and for complete.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 25LL * 3600 * 1000}}).status, 200);
  EXPECT_EQ(files_get("/uploads/" + late).status, 410);
  EXPECT_EQ(files_get("/uploads/" + late).error(), "upload_expired");
  EXPECT_EQ(complete(late, json::object()).error(), "upload_expired");
  // A later upload sweeps it away.
  begin({{"name", "c"}, {"size", 8}, {"mime", ""}});
  EXPECT_EQ(files_get("/uploads/" + late).status, 404);
}

}  // namespace
}  // namespace tessel::service::testing
