/*
 * Declares the User record, the reads and writes UserStore makes on the users table, and the JSON
 * a session returns for a user.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

struct User {
  std::string id;
  std::string email;
  std::optional<std::string> name;
  std::optional<std::string> image;
  // Empty when the user has no active workspace.
  std::string active_workspace_id;
};

// The session user record: id, email, name and image (null when unknown).
nlohmann::json session_user_record(const User& user);

class UserStore {
 public:
  explicit UserStore(Database& db) : db_(db) {}

  std::optional<User> by_id(std::string_view id);
  std::optional<User> by_email(std::string_view email);
  User create(const std::string& email, std::optional<std::string> name,
              std::optional<std::string> image, Millis now);
  void set_active_workspace(std::string_view user_id, std::string_view workspace_id);

 private:
  // Steps the given query once; both lookups share it.
  std::optional<User> read_one(SQLite::Statement& query);
  Database& db_;
};

}  // namespace tessel::service
