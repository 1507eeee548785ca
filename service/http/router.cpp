#include "http/router.h"

#include <SQLiteCpp/Exception.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "auth/sessions.h"
#include "testapi/drop_connection.h"

namespace tessel::service {
namespace {

void sleep_for(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void write(const Reply& reply, httplib::Response& response) {
  if (reply.wait_ms > 0) sleep_for(reply.wait_ms);
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (reply.stream) {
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
          sink.done();
          return true;
        });
  } else if (!reply.content_type.empty()) {
    response.set_content(reply.body, reply.content_type);
  }
}

}  // namespace

void Call::stall_inside_write() const {
  if (stall_ms > 0) sleep_for(stall_ms);
}

void Router::get(const std::string& pattern, Access access, Handler handler) {
  server_.Get(pattern, wrap(access, std::move(handler)));
}
void Router::post(const std::string& pattern, Access access, Handler handler) {
  server_.Post(pattern, wrap(access, std::move(handler)));
}
void Router::put(const std::string& pattern, Access access, Handler handler) {
  server_.Put(pattern, wrap(access, std::move(handler)));
}
void Router::patch(const std::string& pattern, Access access, Handler handler) {
  server_.Patch(pattern, wrap(access, std::move(handler)));
}
void Router::del(const std::string& pattern, Access access, Handler handler) {
  server_.Delete(pattern, wrap(access, std::move(handler)));
}

// The handler outlives the router that registered it: it holds only the backend.
httplib::Server::Handler Router::wrap(Access access, Handler handler) {
  return [&backend = backend_, access, handler = std::move(handler)](
             const httplib::Request& request, httplib::Response& response) {
    if (backend.options.test_api) backend.requests.count(request.method, request.path);
    std::optional<Fault> fault =
        backend.options.test_api ? backend.faults.take(request.method, request.path) : std::nullopt;
    if (fault && fault->delay_ms > 0) sleep_for(fault->delay_ms);
    if (fault && fault->drop) {
      drop_connection(request);
      return;
    }
    if (fault && fault->status > 0) {
      write(Reply(ApiError{fault->status, fault->error}), response);
      return;
    }
    Reply reply;
    {
      std::lock_guard lock(backend.lock);
      reply = run(backend, request, access, handler, fault ? fault->stall_ms : 0);
    }
    write(reply, response);
  };
}

Reply Router::run(Backend& backend, const httplib::Request& request, Access access,
                  const Handler& handler, int stall_ms) {
  try {
    Call call{backend, request, backend.clock.now(), nullptr, {}, {}, {}, stall_ms};
    if (access != Access::Page && !request.body.empty()) {
      call.body = nlohmann::json::parse(request.body, nullptr, false);
      if (call.body.is_discarded()) return invalid_body("body");
    }
    if (access == Access::Signed || access == Access::InWorkspace) {
      call.token = bearer_token(request.get_header_value("authorization"));
      auto session =
          call.token ? SessionStore(call.db()).find(*call.token, call.now) : std::nullopt;
      if (session) call.user = UserStore(call.db()).by_id(session->user_id);
      if (!call.user) return unauthorized();
    }
    if (access == Access::InWorkspace) {
      auto workspace = WorkspaceStore(call.db()).for_request(
          *call.user, request.get_header_value("x-tessel-workspace"));
      if (!workspace.ok()) return workspace.error();
      call.workspace = std::move(workspace).value();
    }
    return handler(call);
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

}  // namespace tessel::service
