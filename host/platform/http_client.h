#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <variant>

namespace tessel::platform {

struct HttpResponse {
  long status = 0;
  std::string body;
};

struct HttpError {
  std::string message;
};

// Blocking HTTP(S) GET; called from worker threads only.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // A body longer than `max_bytes` ends the transfer with an error, however the server sends it.
  // Redirects are followed, but never from https to anything else. A stop request ends the
  // transfer early with an error, so that quitting never waits for a download.
  virtual std::variant<HttpResponse, HttpError> get(const std::string& url, std::size_t max_bytes,
                                                    std::stop_token stop) = 0;
};

}  // namespace tessel::platform
