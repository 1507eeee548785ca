/*
 * Finds an account by e-mail address or makes one on first sign-in, along with a personal
 * workspace that becomes active, and puts addresses into stored form.
 */
#include "auth/accounts.h"

#include <regex>

#include "core/text.h"
#include "workspaces/workspace_store.h"

namespace tessel::service {

User find_or_create_account(Database& db, const std::string& email, Millis now,
                            std::optional<std::string> name, std::optional<std::string> image) {
  UserStore users(db);
  if (auto existing = users.by_email(email)) return *existing;
  User user = users.create(email, std::move(name), std::move(image), now);
  // The workspace needs the new user's id, so it is made after the user and then recorded as the
  // active one.
  user.active_workspace_id = WorkspaceStore(db).create("Personal", true, user.id, now);
  users.set_active_workspace(user.id, user.active_workspace_id);
  return user;
}

std::optional<std::string> normalised_email(std::string_view raw) {
  static const std::regex kShape(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  // Trimmed and lower-cased before measuring, so surrounding spaces never count toward the 254
  // limit.
  std::string email = to_lower(trim(raw));
  if (text_length(email) > 254 || !std::regex_match(email, kShape)) return std::nullopt;
  return email;
}

}  // namespace tessel::service
