#pragma once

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
  // A stop request ends the transfer early with an error, so that quitting never waits for a
  // download.
  virtual std::variant<HttpResponse, HttpError> get(const std::string& url,
                                                    std::stop_token stop) = 0;
};

}  // namespace tessel::platform
