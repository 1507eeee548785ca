#pragma once

#include "platform/http_client.h"

namespace tessel::platform::posix {

// libcurl with the system's certificate store: http and https only, redirects followed.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::variant<HttpResponse, HttpError> get(const std::string& url, std::stop_token stop) override;
};

}  // namespace tessel::platform::posix
