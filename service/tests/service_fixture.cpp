/*
 * Implements the test fixture: each test runs a service bound to a free local port on its own
 * thread, with a fresh data folder under the system temp directory, and talks to it over plain
 * HTTP. ServiceClient::send carries every request; get, post, sign_in, seed and caller_of are
 * built on it, and new_user and add_drops are built on seed. SetUp binds before starting the
 * thread and the client, because the client needs the bound port. TearDown stops the service and
 * joins its thread; the folder is removed when the fixture is destroyed.
 */
#include "service_fixture.h"

#include "core/secrets.h"

namespace tessel::service::testing {

std::string Answer::header(const std::string& name) const {
  auto found = headers.find(name);
  // An empty string when the header is missing.
  return found == headers.end() ? std::string{} : found->second;
}

// The random token gives each fixture its own folder, so concurrent tests never share a database
// file.
TempFolder::TempFolder()
    : path_(std::filesystem::temp_directory_path() / ("tessel-service-" + new_token())) {
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // Errors are swallowed so the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Answer ServiceClient::send(const std::string& method, const std::string& path,
                           const std::optional<nlohmann::json>& body, const Caller& caller,
                           const httplib::Headers& extra) const {
  httplib::Client http("127.0.0.1", port_);
  http.set_read_timeout(30, 0);
  // The extra headers are kept, and the auth and workspace headers are added only when the caller
  // sets them.
  httplib::Headers headers = extra;
  if (!caller.token.empty()) headers.emplace("authorization", "Bearer " + caller.token);
  if (!caller.workspace.empty()) headers.emplace("x-tessel-workspace", caller.workspace);
  // With no body an empty text is sent.
  std::string text = body ? body->dump() : std::string{};
  const char* type = "application/json";
  // A method name not listed here falls back to OPTIONS.
  httplib::Result result = method == "GET"      ? http.Get(path, headers)
                           : method == "POST"   ? http.Post(path, headers, text, type)
                           : method == "PUT"    ? http.Put(path, headers, text, type)
                           : method == "PATCH"  ? http.Patch(path, headers, text, type)
                           : method == "DELETE" ? http.Delete(path, headers, text, type)
                                                : http.Options(path, headers);
  Answer answer;
  // A transport failure gives status 0 and an empty body.
  if (!result) return answer;
  answer.status = result->status;
  answer.headers = result->headers;
  // A body that isn't JSON is kept as a JSON string, so callers can still print it.
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  if (answer.body.is_discarded()) answer.body = result->body;
  return answer;
}

std::string ServiceClient::sign_in(const std::string& email) const {
  // Requests a sign-in code, reads it back from the test mailbox, then signs in with it.
  Answer sent =
      post("/api/auth/email-otp/send-verification-otp", {{"email", email}, {"type", "sign-in"}});
  EXPECT_EQ(sent.status, 200) << sent.body;
  Answer mail = get("/__test/mailbox?email=" + email);
  EXPECT_EQ(mail.status, 200) << mail.body;
  Answer signed_in =
      post("/api/auth/sign-in/email-otp", {{"email", email}, {"otp", mail.body.value("code", "")}});
  EXPECT_EQ(signed_in.status, 200) << signed_in.body;
  // The session token comes from the set-auth-token header, empty if it is missing.
  return signed_in.header("set-auth-token");
}

nlohmann::json ServiceClient::seed(const nlohmann::json& scenario) const {
  Answer answer = post("/__test/seed", scenario);
  EXPECT_EQ(answer.status, 200) << answer.body;
  return answer.body;
}

Caller ServiceClient::caller_of(const std::string& token) const {
  // An empty workspace sends no workspace header, so the list answers for the user's active
  // workspace.
  Answer list = get("/api/tessel/workspaces", {token, ""});
  return {token, list.body.value("activeId", "")};
}

void ServiceTest::SetUp() {
  ServiceOptions options;
  // Port 0 lets the system pick a free port, read back through port() once bound.
  options.port = 0;
  options.data_dir = folder_.path();
  options.test_api = true;
  service_ = std::make_unique<Service>(options);
  // Binding must succeed before run starts on its thread.
  ASSERT_TRUE(service_->bind());
  thread_ = std::thread([this] { service_->run(); });
  client_ = std::make_unique<ServiceClient>(service_->port());
}

void ServiceTest::TearDown() {
  // stop makes run return, so the join below finishes.
  service_->stop();
  if (thread_.joinable()) thread_.join();
}

Caller ServiceTest::new_user(const std::string& email) {
  // Seeding with signIn returns the new user's session token.
  nlohmann::json seeded = client().seed({{"users", {{{"email", email}, {"signIn", true}}}}});
  return client().caller_of(seeded["users"][0]["token"].get<std::string>());
}

std::vector<std::string> ServiceTest::add_drops(const std::string& email,
                                                const nlohmann::json& drops) {
  nlohmann::json seeded =
      client().seed({{"workspaces", {{{"personalOf", email}, {"drops", drops}}}}});
  // Tests index these ids by the position of each drop they gave.
  return seeded["workspaces"][0]["dropIds"].get<std::vector<std::string>>();
}

}  // namespace tessel::service::testing
