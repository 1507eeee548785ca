/*
 * Maps rows of the users table to User values and back. by_id and by_email share read_one, create
 * inserts a user with a generated id, and session_user_record turns a User into JSON.
 */
#include "auth/users.h"

#include "core/secrets.h"
#include "db/columns.h"

namespace tessel::service {
namespace {

nlohmann::json or_null(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json session_user_record(const User& user) {
  return {{"id", user.id},
          {"email", user.email},
          {"name", or_null(user.name)},
          {"image", or_null(user.image)}};
}

// Expects the columns in the order id, email, name, image, active_workspace_id and reads only the
// first row; a null active workspace becomes an empty string.
std::optional<User> UserStore::read_one(SQLite::Statement& query) {
  if (!query.executeStep()) return std::nullopt;
  return User{query.getColumn(0).getString(), query.getColumn(1).getString(),
              optional_text(query.getColumn(2)), optional_text(query.getColumn(3)),
              query.getColumn(4).isNull() ? std::string{} : query.getColumn(4).getString()};
}

std::optional<User> UserStore::by_id(std::string_view id) {
  auto query =
      db_.statement("SELECT id, email, name, image, active_workspace_id FROM users WHERE id = ?");
  query->bind(1, std::string{id});
  return read_one(*query);
}

std::optional<User> UserStore::by_email(std::string_view email) {
  auto query = db_.statement(
      "SELECT id, email, name, image, active_workspace_id FROM users WHERE email = ?");
  query->bind(1, std::string{email});
  return read_one(*query);
}

User UserStore::create(const std::string& email, std::optional<std::string> name,
                       std::optional<std::string> image, Millis now) {
  // The id is "usr_" plus up to the first 20 characters of a new token; the active workspace
  // starts empty and is not inserted.
  User user{"usr_" + new_token().substr(0, 20), email, std::move(name), std::move(image), {}};
  auto insert = db_.statement(
      "INSERT INTO users (id, email, name, image, created_at) VALUES (?, ?, ?, ?, ?)");
  insert->bind(1, user.id);
  insert->bind(2, user.email);
  // An unknown name or image leaves its parameter unbound, which SQLite stores as NULL.
  if (user.name) insert->bind(3, *user.name);
  if (user.image) insert->bind(4, *user.image);
  insert->bind(5, static_cast<int64_t>(now));
  insert->exec();
  return user;
}

void UserStore::set_active_workspace(std::string_view user_id, std::string_view workspace_id) {
  // An id that matches no user changes nothing and reports nothing.
  auto update = db_.statement("UPDATE users SET active_workspace_id = ? WHERE id = ?");
  update->bind(1, std::string{workspace_id});
  update->bind(2, std::string{user_id});
  update->exec();
}

}  // namespace tessel::service
