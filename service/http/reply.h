#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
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

struct Reply;
// Work that goes on after the backend lock is released and answers in the reply's place. It may
// take the lock again for short steps of its own, and use the route's call, which lives until the
// answer is written (its `now` is the time the route ran).
using Continuation = std::function<Reply()>;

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
  // When set, the body is `size` bytes that `stream` writes (a file), sent with their length.
  std::optional<std::uint64_t> size;
  // When set, the answer is what this gives, run after the backend lock is released: for work
  // on bytes (storing an upload, joining its parts) that must never hold up other requests.
  Continuation then;

  Reply() = default;
  Reply(const ApiError& error);  // NOLINT: a refusal is an answer

  static Reply json(const nlohmann::json& value, int status = 200);
  // Already serialised JSON, for large answers assembled without a document tree.
  static Reply json_text(std::string text);
  static Reply no_content();
  static Reply html(std::string page, int status = 200);
  static Reply streamed(std::string content_type, StreamProducer producer);
  static Reply later(Continuation continuation);
};

}  // namespace tessel::service
