/*
 * Implements UploadTest's helpers, which drive the file-upload API as one fixture user over HTTP.
 * SetUp creates that user; files_post and files_get add the files prefix and authenticate as it,
 * while put sends raw bytes to a signed storage URL with no token. upload chains the flow: begin
 * with a size and SHA-256, store the bytes by one PUT or by multipart parts, then complete. The
 * free functions sha256 and sample_bytes give the digest the service checks and repeatable test
 * content.
 */
#include "upload_fixture.h"

#include <sodium.h>

#include <array>

namespace tessel::service::testing {

using nlohmann::json;

void UploadTest::SetUp() {
  ServiceTest::SetUp();
  me_ = new_user("files@example.com");
}

// ASSERT fits here because this helper returns void; a failure stops the calling test.
void UploadTest::set_limits(const json& limits) {
  Answer answer = client().post("/__test/uploads", limits);
  ASSERT_EQ(answer.status, 200) << answer.body;
}

Answer UploadTest::files_post(const std::string& path, const json& body) {
  return client().post("/api/tessel/files" + path, body, me_);
}

Answer UploadTest::files_get(const std::string& path, const httplib::Headers& headers) {
  return client().send("GET", "/api/tessel/files" + path, std::nullopt, me_, headers);
}

// Asks for signed URLs for parts 1 to parts, in order, and returns them in the answer's order.
std::vector<std::string> UploadTest::part_urls(const std::string& upload_id, int parts) {
  json numbers = json::array();
  for (int number = 1; number <= parts; ++number) numbers.push_back(number);
  Answer answer = files_post("/uploads/" + upload_id + "/parts", {{"partNumbers", numbers}});
  EXPECT_EQ(answer.status, 200) << answer.body;
  std::vector<std::string> urls;
  for (const auto& part : answer.body["parts"]) urls.push_back(part["url"]);
  return urls;
}

Answer UploadTest::put(const std::string& url, const std::string& bytes,
                       const httplib::Headers& headers) const {
  // Signed URLs are absolute on the service's loopback origin; the origin is checked and stripped
  // so the path can be sent to a plain httplib client.
  const std::string origin = "http://127.0.0.1:" + std::to_string(client().port());
  EXPECT_TRUE(url.starts_with(origin)) << url;
  httplib::Client http("127.0.0.1", client().port());
  // The thirty-second read timeout outlasts the five-second stalls injected in the tests.
  http.set_read_timeout(30, 0);
  httplib::Result result =
      http.Put(url.substr(origin.size()), headers, bytes, "application/octet-stream");
  Answer answer;
  // When no answer arrives, as with a dropped request, the default Answer is returned, which tests
  // read as status 0.
  if (!result) return answer;
  answer.status = result->status;
  answer.headers = result->headers;
  // Parsing with exceptions off means a non-JSON body yields a discarded value instead of
  // throwing.
  answer.body = json::parse(result->body, nullptr, false);
  return answer;
}

Answer UploadTest::complete(const std::string& upload_id, const json& body) {
  return files_post("/uploads/" + upload_id + "/complete", body);
}

Answer UploadTest::upload(const std::string& name, const std::string& bytes,
                          const json& begin_extra, const json& complete_extra) {
  json request = {{"name", name},
                  {"size", bytes.size()},
                  {"mime", "application/octet-stream"},
                  {"sha256", sha256(bytes)}};
  // Extra fields for begin override the defaults of the same name.
  request.update(begin_extra);
  Answer started = begin(request);
  EXPECT_EQ(started.status, 200) << started.body;
  const std::string id = started.body["uploadId"];
  json finish = complete_extra;
  // A duplicate single-PUT upload needs no bytes sent, so it goes straight to completion.
  if (started.body["method"] == "put" && !started.body["duplicate"].get<bool>()) {
    EXPECT_EQ(put(started.body["url"], bytes).status, 200);
  } else if (started.body["method"] == "multipart") {
    // Bytes are cut into partSize slices and the last slice is shorter: 10 bytes with partSize 4
    // gives parts of 4, 4 and 2. Each part number is paired with the ETag its PUT returned.
    auto part_size = started.body["partSize"].get<std::size_t>();
    std::vector<std::string> urls = part_urls(id, started.body["parts"]);
    json parts = json::array();
    for (std::size_t i = 0; i < urls.size(); ++i) {
      Answer stored = put(urls[i], bytes.substr(i * part_size, part_size));
      EXPECT_EQ(stored.status, 200);
      parts.push_back({{"partNumber", i + 1}, {"etag", stored.header("ETag")}});
    }
    finish["parts"] = parts;
  }
  return complete(id, finish);
}

std::string sha256(const std::string& bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size());
  // sodium_bin2hex writes a terminating NUL, so the buffer has one extra byte, which pop_back
  // removes to leave 64 hex characters.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

std::string sample_bytes(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // Byte i is seed + i % 23 + (i / 23) % 3, so the sequence repeats every 69 bytes; for example
    // i = 24 gives seed + 2.
    bytes[i] = static_cast<char>(seed + static_cast<char>(i % 23) + static_cast<char>(i / 23 % 3));
  }
  return bytes;
}

}  // namespace tessel::service::testing
