#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/api_error.h"

namespace tessel::service {

// Sends one piece of a streamed answer at once; false when the peer has gone.
using StreamWriter = std::function<bool(std::string_view piece)>;
// Writes a whole streamed answer, piece by piece.
using StreamProducer = std::function<void(const StreamWriter& write)>;

// What a route answers; written to the wire by the router.
struct Reply {
  int status = 200;
  std::string content_type = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // When set, the body is produced by it after the backend lock is released, so a long answer
  // never holds up other requests.
  StreamProducer stream;
  // A wait before answering, also outside the lock (scripted by the test API).
  int wait_ms = 0;

  Reply() = default;
  Reply(const ApiError& error);  // NOLINT: a refusal is an answer

  static Reply json(const nlohmann::json& value, int status = 200);
  // Already serialised JSON, for large answers assembled without a document tree.
  static Reply json_text(std::string text);
  static Reply no_content();
  static Reply html(std::string page, int status = 200);
  static Reply streamed(std::string content_type, StreamProducer producer);
};

}  // namespace tessel::service
