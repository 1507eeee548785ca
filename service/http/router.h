#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "auth/users.h"
#include "core/backend.h"
#include "http/reply.h"
#include "testapi/faults.h"
#include "workspaces/workspace_store.h"

namespace tessel::service {

enum class Access {
  Page,         // a web page for the browser: form posts, no JSON body, no token
  Public,       // JSON, no token needed
  Signed,       // JSON, a live bearer token
  InWorkspace,  // JSON, a live token, working in the active workspace (header checked)
};

// One request as a route sees it, with its caller resolved.
struct Call {
  Backend& backend;
  const httplib::Request& request;
  Millis now = 0;
  nlohmann::json body;  // null when the request carries none
  std::optional<std::string> token;
  std::optional<User> user;
  std::optional<Membership> workspace;
  Fault fault;  // what the test API planned for this request (nothing by default)
  // The request's body as it arrives, for routes that take it in pieces (`put_body`); it can be
  // read until the answer is written, also after the backend lock is released.
  const httplib::ContentReader* body_reader = nullptr;

  Database& db() const { return backend.db; }
  std::string path_part(std::size_t index) const { return request.matches[index].str(); }
  const std::string& workspace_id() const { return workspace->workspace_id; }
  // The stand-in's own origin, for the addresses it hands out (storage, media).
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(request.local_port); }
  // Where the test API planned a stall for this request, waits inside the open write.
  void stall_inside_write() const;
};

using Handler = std::function<Reply(Call&)>;

// Registers routes on the HTTP server. Every call runs under the backend lock, and what its reply
// continues with runs after it; refusals become {"error": code} answers; a database failure
// answers 500 `database_failed`. JSON bodies are taken up to 4 MiB.
class Router {
 public:
  Router(httplib::Server& server, Backend& backend) : server_(server), backend_(backend) {}

  void get(const std::string& pattern, Access access, Handler handler);
  void post(const std::string& pattern, Access access, Handler handler);
  void put(const std::string& pattern, Access access, Handler handler);
  void patch(const std::string& pattern, Access access, Handler handler);
  void del(const std::string& pattern, Access access, Handler handler);
  // A PUT whose body is not read before the handler: the call's `body_reader` takes it, in
  // pieces, as the handler's continuation needs it. `status` and `drop` faults are left to the
  // handler, which knows how much of the body to take first.
  void put_body(const std::string& pattern, Access access, Handler handler);

 private:
  using Wrapped = std::function<void(const httplib::Request&, httplib::Response&,
                                     const httplib::ContentReader*)>;
  Wrapped wrap(Access access, Handler handler);
  static Reply run(Call& call, Access access, const Handler& handler);

  httplib::Server& server_;
  Backend& backend_;
};

}  // namespace tessel::service
