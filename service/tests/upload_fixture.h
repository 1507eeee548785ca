#pragma once

#include <string>

#include "service_fixture.h"

namespace tessel::service::testing {

// A signed-in user with helpers for every step of an upload, over real HTTP.
class UploadTest : public ServiceTest {
 protected:
  void SetUp() override;

  // Changes the service's upload limits through the test API.
  void set_limits(const nlohmann::json& limits);
  Answer begin(const nlohmann::json& body) { return files_post("/uploads", body); }
  Answer files_post(const std::string& path, const nlohmann::json& body);
  Answer files_get(const std::string& path, const httplib::Headers& headers = {});
  // The URLs of parts of a multipart upload, by part number (index 0 is part 1).
  std::vector<std::string> part_urls(const std::string& upload_id, int parts);
  // PUTs bytes to an absolute storage URL, with no token and no workspace header.
  Answer put(const std::string& url, const std::string& bytes,
             const httplib::Headers& headers = {}) const;
  Answer complete(const std::string& upload_id, const nlohmann::json& body);
  // Uploads a file from begin to complete; the answer of complete.
  Answer upload(const std::string& name, const std::string& bytes,
                const nlohmann::json& begin_extra = nlohmann::json::object(),
                const nlohmann::json& complete_extra = nlohmann::json::object());

  Caller me_;
};

// The SHA-256 of bytes, as lower-case hex.
std::string sha256(const std::string& bytes);

// Bytes that differ from place to place, so a part out of place shows.
std::string sample_bytes(std::size_t size, char seed = 'a');

}  // namespace tessel::service::testing
