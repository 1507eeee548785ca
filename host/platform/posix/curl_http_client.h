#pragma once

#include <string>

#include "platform/http_client.h"

namespace tessel::platform::posix {

// libcurl with the system's certificate store (or `ca_file`'s certificates alone, for tests):
// http and https only, redirects followed but never out of https.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(std::string ca_file = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::variant<HttpResponse, HttpError> get(const std::string& url, std::size_t max_bytes,
                                            std::stop_token stop) override;

 private:
  std::string ca_file_;
};

}  // namespace tessel::platform::posix
