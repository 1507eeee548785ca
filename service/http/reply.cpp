/*
 * Builds route answers: JSON, raw JSON text, empty, HTML, streamed and deferred. Each starts from
 * the defaults of a plain 200 JSON reply and changes only what it needs.
 */
#include "http/reply.h"

namespace tessel::service {

// A refusal becomes a JSON answer carrying its own status and error body.
Reply::Reply(const ApiError& error) : status(error.status), body(error.body().dump()) {}

Reply Reply::json(const nlohmann::json& value, int status) {
  Reply reply;
  reply.status = status;
  reply.body = value.dump();
  return reply;
}

// Status stays 200 and the JSON content type is kept, so the text is sent as written.
Reply Reply::json_text(std::string text) {
  Reply reply;
  reply.body = std::move(text);
  return reply;
}

Reply Reply::no_content() {
  Reply reply;
  reply.status = 204;
  // An empty content type tells the router's write to set no body at all.
  reply.content_type.clear();
  return reply;
}

Reply Reply::html(std::string page, int status) {
  Reply reply;
  reply.status = status;
  reply.content_type = "text/html; charset=utf-8";
  reply.body = std::move(page);
  // Sign-in pages carry codes and tokens: never kept by a cache.
  reply.headers.emplace_back("cache-control", "no-store");
  return reply;
}

Reply Reply::streamed(std::string content_type, StreamProducer producer) {
  Reply reply;
  reply.content_type = std::move(content_type);
  reply.stream = std::move(producer);
  return reply;
}

Reply Reply::later(Continuation continuation) {
  Reply reply;
  reply.then = std::move(continuation);
  return reply;
}

}  // namespace tessel::service
