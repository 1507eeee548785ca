#include "core/service.h"

#include "auth/auth_routes.h"
#include "auth/browser_sign_in.h"
#include "auth/users.h"
#include "comments/comment_routes.h"
#include "drops/capture_routes.h"
#include "drops/drop_routes.h"
#include "drops/drop_text_routes.h"
#include "files/file_routes.h"
#include "files/storage_routes.h"
#include "files/upload_routes.h"
#include "files/upload_settings.h"
#include "http/router.h"
#include "library/category_routes.h"
#include "library/project_routes.h"
#include "library/settings_routes.h"
#include "library/status_routes.h"
#include "library/tag_routes.h"
#include "search/search_routes.h"
#include "seed/demo_data.h"
#include "seed/demo_media_routes.h"
#include "seed/scenario.h"
#include "testapi/test_routes.h"
#include "workspaces/workspace_routes.h"

namespace tessel::service {
namespace {

// Requests served at once. A connection holds its thread while it lasts: two uploads of three
// parts each (6), the library's polling (1), a search stream and a chat stream (2), and file
// content or a sign-in page beside them; the rest is room for a second window.
constexpr std::size_t kServerThreads = 16;

// Paths whose answers carry data: a browser origin that is not admitted gets none of them.
bool is_api_path(const std::string& path) {
  return path.starts_with("/api/") || path.starts_with("/__test/") || path.starts_with("/storage/");
}

// CORS for admitted origins only. API calls from any other browser origin are refused outright;
// pages and pictures of the web origin are left to the browser's own rules.
httplib::Server::HandlerResponse apply_cors(const CorsPolicy& cors, const httplib::Request& request,
                                            httplib::Response& response) {
  if (!request.has_header("Origin")) return httplib::Server::HandlerResponse::Unhandled;
  std::string origin = request.get_header_value("Origin");
  bool admitted = cors.allows(origin);
  bool preflight = request.method == "OPTIONS";
  if (admitted) {
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
    // `etag` answers a storage PUT; `content-range` a part of a file's content.
    response.set_header("Access-Control-Expose-Headers", "set-auth-token, etag, content-range");
  }
  if (preflight) {
    if (admitted) {
      response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE");
      response.set_header("Access-Control-Allow-Headers",
                          "authorization, content-type, x-tessel-workspace");
      response.set_header("Access-Control-Max-Age", "600");
    }
    response.status = admitted ? 204 : 403;
    return httplib::Server::HandlerResponse::Handled;
  }
  if (!admitted && is_api_path(request.path)) {
    response.status = 403;
    response.set_content(ApiError{403, "forbidden_origin"}.body().dump(),
                         "application/json; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

// Answers the library's own refusals (no route, body too large, unreadable request) as the
// service's error bodies.
httplib::Server::HandlerResponse error_body(const httplib::Request&, httplib::Response& response) {
  if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
  std::string code = response.status == 404                             ? "not_found"
                     : response.status == 405                           ? "not_found"
                     : response.status == 413 || response.status == 400 ? "invalid_body"
                                                                        : "internal";
  response.set_content(ApiError{response.status, code}.body().dump(),
                       "application/json; charset=utf-8");
  return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

Service::Service(ServiceOptions options)
    : backend_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server_->set_keep_alive_timeout(1);
  // Answers go out in several writes (headers, body); without this, Nagle's algorithm holds the
  // last one back for the peer's delayed acknowledgement, tens of milliseconds per request.
  server_->set_tcp_nodelay(true);
  // The largest storage PUT; the router holds JSON bodies to their own, smaller limit.
  server_->set_payload_max_length(static_cast<std::size_t>(kMaxStoragePutBytes));
  server_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        return apply_cors(backend_.cors, request, response);
      });
  server_->set_error_handler(httplib::Server::HandlerWithResponse(error_body));
  add_routes();
}

void Service::add_routes() {
  Router router(*server_, backend_);
  add_auth_routes(router);
  add_browser_sign_in_routes(router);
  add_workspace_routes(router);
  add_status_routes(router);
  add_drop_routes(router);
  add_capture_routes(router);
  add_drop_text_routes(router);
  add_comment_routes(router);
  add_category_routes(router);
  add_project_routes(router);
  add_tag_routes(router);
  add_settings_routes(router);
  add_search_routes(router);
  add_upload_routes(router);
  add_file_routes(router);
  add_storage_routes(router);
  add_demo_media_routes(router);
  if (backend_.options.test_api) add_test_routes(router);
}

bool Service::bind() {
  const int port = backend_.options.port;
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                    : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  return port_ > 0;
}

std::string Service::prepare_demo() {
  if (!backend_.options.seed_demo) return {};
  std::lock_guard lock(backend_.lock);
  const std::string& email = backend_.options.demo_email;
  if (!UserStore(backend_.db).by_email(email)) {
    Millis now = backend_.clock.now();
    auto laid = apply_scenario(
        backend_.db, demo_scenario(email, "http://127.0.0.1:" + std::to_string(port_), now), now);
    if (!laid.ok()) return "demo data could not be laid: " + laid.error().code + "\n";
  }
  return "demo account: " + email + "\n" +
         (backend_.options.test_api
              ? "  its sign-in code is in the test mailbox: GET /__test/mailbox?email=" + email
              : "  sign in with this address; the sign-in code is printed here") +
         "\n";
}

void Service::run() {
  server_->listen_after_bind();
}

void Service::stop() {
  server_->stop();
}

}  // namespace tessel::service
