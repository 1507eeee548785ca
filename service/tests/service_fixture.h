#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/service.h"

namespace tessel::service::testing {

// An answer as a client sees it.
struct Answer {
  int status = 0;  // 0: no answer (the connection failed)
  nlohmann::json body;
  httplib::Headers headers;

  std::string header(const std::string& name) const;
  std::string error() const { return body.is_object() ? body.value("error", "") : ""; }
};

// Who is asking: a bearer token and, when set, the workspace header.
struct Caller {
  std::string token;
  std::string workspace;
};

// A fresh data folder, removed again at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Speaks HTTP to a service on 127.0.0.1.
class ServiceClient {
 public:
  explicit ServiceClient(int port) : port_(port) {}

  Answer send(const std::string& method, const std::string& path,
              const std::optional<nlohmann::json>& body = std::nullopt, const Caller& caller = {},
              const httplib::Headers& extra = {}) const;
  Answer get(const std::string& path, const Caller& caller = {}) const {
    return send("GET", path, std::nullopt, caller);
  }
  Answer post(const std::string& path, const nlohmann::json& body,
              const Caller& caller = {}) const {
    return send("POST", path, body, caller);
  }

  // Signs in with an e-mail code read from the test mailbox; the session token.
  std::string sign_in(const std::string& email) const;
  // Lays a scenario document through the test API; its answer.
  nlohmann::json seed(const nlohmann::json& scenario) const;
  // The caller of a seeded, signed-in user working in their active workspace.
  Caller caller_of(const std::string& token) const;

  int port() const { return port_; }

 private:
  int port_;
};

// A service with the test API on a free port, in this process, over real HTTP and a real
// database file.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const ServiceClient& client() const { return *client_; }
  const std::filesystem::path& data_folder() const { return folder_.path(); }
  // A signed-in user with an empty personal workspace, as the caller of its drops.
  Caller new_user(const std::string& email);
  // Drops laid in the caller's active workspace; their ids.
  std::vector<std::string> add_drops(const std::string& email, const nlohmann::json& drops);

 private:
  TempFolder folder_;
  std::unique_ptr<Service> service_;
  std::thread thread_;
  std::unique_ptr<ServiceClient> client_;
};

}  // namespace tessel::service::testing
