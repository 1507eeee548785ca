/*
 * Registers routes on the httplib server and runs every request through one path. First it counts
 * the request and takes any planned test fault. Then, under the backend lock, it parses and
 * authorises the request and runs the handler. Any continuations run outside the lock, and finally
 * the reply is written. `guarded` turns thrown database errors and other exceptions into 500
 * answers at each step, and `write` chooses between a sized stream, a chunked stream and a plain
 * body.
 */
#include "http/router.h"

#include <SQLiteCpp/Exception.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "auth/sessions.h"
#include "testapi/drop_connection.h"

namespace tessel::service {
namespace {

// Checked in `run` against the body already read; a larger body answers 413 before any parsing.
constexpr std::size_t kMaxJsonBodyBytes = 4 * 1024 * 1024;

void sleep_for(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Runs one step of a route, turning what it throws into the service's failure answers.
template <typename Step>
Reply guarded(const httplib::Request& request, Step&& step) {
  try {
    return step();
  } catch (const SQLite::Exception& error) {
    std::cerr << "database failure on " << request.method << ' ' << request.path << ": "
              << error.what() << std::endl;
    return ApiError{500, "database_failed"};
  } catch (const std::exception& error) {
    std::cerr << "failure on " << request.method << ' ' << request.path << ": " << error.what()
              << std::endl;
    return ApiError{500, "internal"};
  }
}

void write(const Reply& reply, httplib::Response& response) {
  // The scripted wait happens here, after the lock has been released, so it delays only this
  // answer.
  if (reply.wait_ms > 0) sleep_for(reply.wait_ms);
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  // With a size, the answer is sent with its length; without one, it is sent chunked.
  if (reply.stream && reply.size) {
    response.set_content_provider(
        *reply.size, reply.content_type,
        [stream = reply.stream](std::size_t, std::size_t, httplib::DataSink& sink) {
          try {
            stream(
                [&sink](std::string_view piece) { return sink.write(piece.data(), piece.size()); });
          } catch (const std::exception& error) {
            std::cerr << "sized answer failed: " << error.what() << std::endl;
            // Returning false makes httplib abandon the answer instead of finishing it.
            return false;
          }
          return true;
        });
  } else if (reply.stream) {
    // Each piece goes out as one chunk when it is written.
    response.set_chunked_content_provider(
        reply.content_type, [stream = reply.stream](std::size_t, httplib::DataSink& sink) {
          try {
            stream(
                [&sink](std::string_view piece) { return sink.write(piece.data(), piece.size()); });
          } catch (const std::exception& error) {
            std::cerr << "streamed answer failed: " << error.what() << std::endl;
            return false;
          }
          // done() ends the chunked answer; without it, the peer would keep waiting for more
          // chunks.
          sink.done();
          return true;
        });
  } else if (!reply.content_type.empty()) {
    response.set_content(reply.body, reply.content_type);
  }
}

}  // namespace

void Call::stall_inside_write() const {
  if (fault.stall_ms > 0) sleep_for(fault.stall_ms);
}

namespace {

template <typename Wrapped>
httplib::Server::Handler without_reader(Wrapped wrapped) {
  return
      [wrapped = std::move(wrapped)](const httplib::Request& request, httplib::Response& response) {
        // Routes that do not take their body in pieces get a null reader, which `wrap` uses to
        // tell them apart from `put_body` routes.
        wrapped(request, response, nullptr);
      };
}

}  // namespace

void Router::get(const std::string& pattern, Access access, Handler handler) {
  server_.Get(pattern, without_reader(wrap(access, std::move(handler))));
}
void Router::post(const std::string& pattern, Access access, Handler handler) {
  server_.Post(pattern, without_reader(wrap(access, std::move(handler))));
}
void Router::put(const std::string& pattern, Access access, Handler handler) {
  server_.Put(pattern, without_reader(wrap(access, std::move(handler))));
}
void Router::patch(const std::string& pattern, Access access, Handler handler) {
  server_.Patch(pattern, without_reader(wrap(access, std::move(handler))));
}
void Router::del(const std::string& pattern, Access access, Handler handler) {
  server_.Delete(pattern, without_reader(wrap(access, std::move(handler))));
}
void Router::put_body(const std::string& pattern, Access access, Handler handler) {
  server_.Put(pattern,
              [wrapped = wrap(access, std::move(handler))](
                  const httplib::Request& request, httplib::Response& response,
                  const httplib::ContentReader& reader) { wrapped(request, response, &reader); });
}

// The handler outlives the router that registered it: it holds only the backend.
Router::Wrapped Router::wrap(Access access, Handler handler) {
  return [&backend = backend_, access, handler = std::move(handler)](
             const httplib::Request& request, httplib::Response& response,
             const httplib::ContentReader* body_reader) {
    // A route that serves ranges reads the header itself; the library would cut any answer by it,
    // past the end of a file and even through a refusal.
    const_cast<httplib::Request&>(request).ranges.clear();
    // Counting and faults apply only when the test API is on; otherwise the fault is empty and
    // every fault check below is skipped.
    if (backend.options.test_api) backend.requests.count(request.method, request.path);
    Fault fault = backend.options.test_api
                      ? backend.faults.take(request.method, request.path).value_or(Fault{})
                      : Fault{};
    if (fault.delay_ms > 0) sleep_for(fault.delay_ms);
    if (fault.drop && !body_reader) {
      drop_connection(request);
      return;
    }
    // A planned status answers at once, without taking the lock or reaching the handler.
    if (fault.status > 0 && !body_reader) {
      write(Reply(ApiError{fault.status, fault.error}), response);
      return;
    }
    // The call outlives the lock: what a reply continues with may use it.
    Call call{backend, request, backend.clock.now(), nullptr, {}, {}, {}, fault, body_reader};
    Reply reply;
    {
      std::lock_guard lock(backend.lock);
      // `now` is taken again once the lock is held, so it is the time the route ran, not the time
      // the request arrived and began waiting.
      call.now = backend.clock.now();
      reply = guarded(request, [&] { return run(call, access, handler); });
    }
    // A continuation may return a reply with another `then`. They run in turn, each guarded, until
    // one gives a plain answer.
    while (reply.then) {
      Continuation next = std::move(reply.then);
      reply = guarded(request, next);
    }
    write(reply, response);
  };
}

Reply Router::run(Call& call, Access access, const Handler& handler) {
  const httplib::Request& request = call.request;
  // The checks run in order: size, then JSON, then token, then workspace, and each failure returns
  // before the next check runs.
  if (request.body.size() > kMaxJsonBodyBytes) return ApiError{413, "invalid_body"};
  if (access != Access::Page && !request.body.empty()) {
    // Parsing without exceptions leaves a discarded value on bad JSON. An empty body keeps `body`
    // null, and Page routes never parse their form posts.
    call.body = nlohmann::json::parse(request.body, nullptr, false);
    if (call.body.is_discarded()) return invalid_body("body");
  }
  if (access == Access::Signed || access == Access::InWorkspace) {
    call.token = bearer_token(request.get_header_value("authorization"));
    // A missing token, a token with no session at `now`, or a session whose user is not found all
    // end in the same 401.
    auto session = call.token ? SessionStore(call.db()).find(*call.token, call.now) : std::nullopt;
    if (session) call.user = UserStore(call.db()).by_id(session->user_id);
    if (!call.user) return unauthorized();
  }
  if (access == Access::InWorkspace) {
    // The workspace header is resolved against the signed-in user, and any refusal from that is
    // returned as it is.
    auto workspace = WorkspaceStore(call.db()).for_request(
        *call.user, request.get_header_value("x-tessel-workspace"));
    if (!workspace.ok()) return workspace.error();
    call.workspace = std::move(workspace).value();
  }
  return handler(call);
}

}  // namespace tessel::service
