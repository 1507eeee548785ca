/*
 * Tests signed-URL uploads into the service's storage routes on top of UploadTest's helpers. The
 * start helper forces a multipart upload with 4-byte parts, so an upload of n parts is exactly 4·n
 * bytes and its URLs are predictable. Tests check that only an intact, unexpired signature lets a
 * part in, that app origins may PUT and read the ETag, how injected faults look to a client, that
 * stalled parts do not block other requests, and how file content is served whole or by range.
 * Injected faults and the clock are set through /__test routes before the requests they are meant
 * to affect.
 */
#include <atomic>
#include <future>

#include "upload_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

class StoragePutTest : public UploadTest {
 protected:
  // A multipart upload of `parts` parts of 4 bytes; its id and part URLs.
  std::pair<std::string, std::vector<std::string>> start(int parts) {
    // A threshold of 0 makes every upload multipart; with 4-byte parts, start(2) begins an 8-byte
    // upload split into parts 1 and 2.
    set_limits({{"methodThreshold", 0}, {"partSize", 4}});
    Answer started = begin({{"name", "a.bin"}, {"size", 4 * parts}, {"mime", ""}});
    EXPECT_EQ(started.status, 200) << started.body;
    std::string id = started.body["uploadId"];
    return {id, part_urls(id, parts)};
  }
};

// Swaps the value of one query key, keeping anything after the next '&'; for example key "a" with
// value "9" turns "?a=1&b=2" into "?a=9&b=2", and a key at the end simply gets its new value.
std::string with_query(const std::string& url, const std::string& key, const std::string& value) {
  std::size_t at = url.find(key + "=");
  std::size_t end = url.find('&', at);
  return url.substr(0, at) + key + "=" + value + (end == std::string::npos ? "" : url.substr(end));
}

TEST_F(StoragePutTest, OnlyAnIntactUnexpiredSignatureLetsAPartIn) {
  auto [id, urls] = start(2);
  // Everything after "signature=" is taken as the signature, so this relies on it being the last
  // parameter of the URL.
  std::string signature = urls[0].substr(urls[0].find("signature=") + 10);
  std::string flipped = signature;
  // Changes exactly one character of the signature, so the result differs from the original
  // whatever that character was.
  flipped[5] = flipped[5] == 'a' ? 'b' : 'a';
  std::string expires = urls[0].substr(urls[0].find("expires=") + 8, 13);
  const std::string part_two_path = "/storage/uploads/" + id + "/2";
  std::string other_part = urls[0];
  // Reuses part 1's query string on part 2's path, so the signature must cover the part number to
  // be refused.
  other_part.replace(other_part.find("/1?"), 3, "/2?");
  // Five tampered URLs: changed signature, expiry moved by 1, empty signature, non-numeric expiry,
  // another part. Moving the expiry gives forbidden rather than url_expired, so the expiry is
  // covered by the signature.
  for (const std::string& url :
       {with_query(urls[0], "signature", flipped),
        with_query(urls[0], "expires", std::to_string(std::stoll(expires) + 1)),
        with_query(urls[0], "signature", ""), with_query(urls[0], "expires", "soon"), other_part}) {
    Answer refused = put(url, "abcd");
    EXPECT_EQ(refused.status, 403) << url;
    EXPECT_EQ(refused.error(), "forbidden") << url;
  }
  // No refused PUT may leave a part recorded.
  EXPECT_EQ(files_get("/uploads/" + id).body["done"], json::array());

  // Storage needs no token: the signature is the permission.
  EXPECT_EQ(put(urls[0], "abcd").status, 200);
  // Advancing the clock by one hour and 1 ms expires URLs issued at start, so the default lifetime
  // is no longer than an hour.
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 3600 * 1000 + 1}}).status, 200);
  Answer expired = put(urls[1], "efgh");
  EXPECT_EQ(expired.status, 403);
  EXPECT_EQ(expired.error(), "url_expired");
  // A fresh URL for the same part works again.
  EXPECT_EQ(put(part_urls(id, 2)[1], "efgh").status, 200);

  // A shorter lifetime applies to URLs issued after it is set: 1001 ms later this one is already
  // expired.
  set_limits({{"urlLifetimeMs", 1000}});
  std::string short_lived = part_urls(id, 1)[0];
  ASSERT_EQ(client().post("/__test/clock", {{"advanceMs", 1001}}).status, 200);
  EXPECT_EQ(put(short_lived, "abcd").error(), "url_expired");

  json puts = client().get("/__test/uploads/puts?uploadId=" + id).body;
  // Nine PUTs were logged: five refused, then the accepted part 1 at index 5, the expired part 2,
  // the fresh part 2 and the expired short-lived URL.
  EXPECT_EQ(puts["count"], 9);
  EXPECT_EQ(puts["puts"][0]["status"], 403);
  EXPECT_EQ(puts["puts"][5]["status"], 200);
  EXPECT_EQ(puts["puts"][5]["partNumber"], 1);
  EXPECT_EQ(puts["puts"][5]["bytes"], 4);
}

TEST_F(StoragePutTest, BrowsersOfTheAppMayPutAndReadTheEtag) {
  auto [id, urls] = start(1);
  const std::string path = urls[0].substr(urls[0].find("/storage/"));
  // The app's own origin gets a 204 preflight that allows PUT on the storage path.
  Answer preflight = client().send("OPTIONS", path, std::nullopt, {},
                                   {{"Origin", "tessel-app://app"},
                                    {"Access-Control-Request-Method", "PUT"},
                                    {"Access-Control-Request-Headers", "content-type"}});
  EXPECT_EQ(preflight.status, 204);
  EXPECT_NE(preflight.header("Access-Control-Allow-Methods").find("PUT"), std::string::npos);
  Answer stored = put(urls[0], "abcd", {{"Origin", "http://127.0.0.1:5173"}});
  EXPECT_EQ(stored.status, 200);
  // A loopback origin is echoed back and may read the ETag; any other origin is refused with
  // forbidden_origin.
  EXPECT_EQ(stored.header("Access-Control-Allow-Origin"), "http://127.0.0.1:5173");
  EXPECT_NE(stored.header("Access-Control-Expose-Headers").find("etag"), std::string::npos);
  EXPECT_EQ(put(urls[0], "abcd", {{"Origin", "https://evil.example"}}).error(), "forbidden_origin");
}

TEST_F(StoragePutTest, FaultsAnswerWithoutAnEtagOrCutThePutHalfway) {
  auto [id, urls] = start(2);
  // Part 1's PUT is answered without an ETag, while part 2's request is dropped with no answer;
  // put reports that as status 0.
  ASSERT_EQ(
      client()
          .post("/__test/faults",
                {{"faults",
                  {{{"route", "^/storage/uploads/.*/1$"}, {"method", "PUT"}, {"noEtag", true}},
                   {{"route", "^/storage/uploads/.*/2$"}, {"drop", true}}}}})
          .status,
      204);
  Answer bare = put(urls[0], "abcd");
  EXPECT_EQ(bare.status, 200);
  EXPECT_EQ(bare.header("ETag"), "");
  EXPECT_EQ(put(urls[1], "efgh").status, 0);  // no answer at all
  json done = files_get("/uploads/" + id).body["done"];
  // Only part 1 is recorded as done, because the dropped part was not kept.
  ASSERT_EQ(done.size(), 1u);  // the cut part was not kept
  EXPECT_EQ(done[0]["partNumber"], 1);
  json puts = client().get("/__test/uploads/puts").body["puts"];
  // Both attempts are logged, the dropped one with status 0.
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(puts[1]["status"], 0);

  // The new rules have no count; the next PUT gets the injected 503 and the one after it is
  // stored, so each rule here hits one matching request.
  ASSERT_EQ(client()
                .post("/__test/faults",
                      {{"faults", {{{"route", "^/storage/"}, {"status", 503}, {"error", "busy"}}}}})
                .status,
            204);
  Answer busy = put(urls[1], "efgh");
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.error(), "busy");
  EXPECT_EQ(put(urls[1], "efgh").status, 200);
}

// Parts held halfway through their bytes hold up nothing else: polling and other parts go on.
TEST_F(StoragePutTest, PartsArriveInParallelOutsideTheServiceLock) {
  auto [id, urls] = start(6);
  // Each of the six part PUTs is stalled for five seconds partway through its body.
  ASSERT_EQ(client()
                .post("/__test/faults",
                      {{"faults", {{{"route", "^/storage/"}, {"stallMs", 5000}, {"count", 6}}}}})
                .status,
            204);
  std::atomic<int> finished = 0;
  std::vector<std::future<int>> puts;
  for (const std::string& url : urls) {
    // Each part is sent on its own thread; the lambda copies the URL so the loop variable can move
    // on.
    puts.push_back(std::async(std::launch::async, [&, url] {
      int status = put(url, "abcd").status;
      ++finished;
      return status;
    }));
  }
  // Once the parts are inside their bodies, ask what polling asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  Answer polled = client().get("/api/tessel/drops", me_);
  Answer status = files_get("/uploads/" + id);
  EXPECT_EQ(polled.status, 200);
  EXPECT_EQ(status.status, 200);
  // The poll and the upload status were answered while no part had finished, so stalled bodies
  // hold no lock those requests need.
  EXPECT_EQ(finished.load(), 0);  // all six were still held while those were answered
  for (auto& each : puts) EXPECT_EQ(each.get(), 200);
  EXPECT_EQ(files_get("/uploads/" + id).body["done"].size(), 6u);
}

// Content is served as an attachment with nosniff and a sandbox policy, and advertises byte
// ranges.
TEST_F(StoragePutTest, ContentIsServedWholeOrByOneRange) {
  const std::string bytes = sample_bytes(100);
  json drop = upload("page.html", bytes).body["drop"];
  const std::string path = "/" + drop["file"]["id"].get<std::string>() + "/content";
  Answer whole = files_get(path);
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.header("Content-Length"), "100");
  EXPECT_EQ(whole.header("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(whole.header("Content-Security-Policy"), "sandbox");
  EXPECT_EQ(whole.header("Content-Disposition"), "attachment; filename*=UTF-8''page.html");
  EXPECT_EQ(whole.header("Accept-Ranges"), "bytes");

  struct Case {
    std::string range;
    int status;
    std::string content_range;
    std::string body;
  };
  for (const Case& test : std::vector<Case>{
           {"bytes=0-9", 206, "bytes 0-9/100", bytes.substr(0, 10)},
           {"bytes=90-", 206, "bytes 90-99/100", bytes.substr(90)},
           {"bytes=-5", 206, "bytes 95-99/100", bytes.substr(95)},
           {"bytes=50-524287", 206, "bytes 50-99/100", bytes.substr(50)},
           {"bytes=100-", 416, "bytes */100", ""},
           {"bytes=0-1,5-6", 416, "bytes */100", ""},
       }) {
    Answer part = files_get(path, {{"Range", test.range}});
    EXPECT_EQ(part.status, test.status) << test.range;
    EXPECT_EQ(part.header("Content-Range"), test.content_range) << test.range;
    if (test.status == 206) {
      EXPECT_EQ(part.body, test.body) << test.range;
    }
  }
  // Without a token the content is refused with 401, and another user gets 404 rather than the
  // file.
  EXPECT_EQ(client().get("/api/tessel/files" + path).status, 401);
  Caller other = new_user("other@example.com");
  EXPECT_EQ(client().get("/api/tessel/files" + path, other).status, 404);
}

}  // namespace
}  // namespace tessel::service::testing
