#pragma once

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
  virtual std::variant<HttpResponse, HttpError> get(const std::string& url) = 0;
};

}  // namespace tessel::platform
