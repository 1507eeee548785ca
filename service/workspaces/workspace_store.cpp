/*
 * SQL-backed store for workspaces, memberships and claimed mail domains. create inserts the
 * workspace with a unique slug, adds the creator as owner and lays the default categories.
 * membership and personal_workspace are the lookups that active and for_request build on, and
 * active writes its fallback back to the user. remove re-points users who had the deleted
 * workspace active, and a domain is checked with check_domain_claim before claim_domain inserts
 * it.
 */
#include "workspaces/workspace_store.h"

#include <array>
#include <stdexcept>

#include "core/secrets.h"
#include "core/text.h"
#include "library/category_store.h"

namespace tessel::service {
namespace {

// Mail providers whose domain no workspace may claim.
constexpr std::array<std::string_view, 16> kPublicDomains = {
    "gmail.com",  "googlemail.com", "outlook.com", "hotmail.com", "live.com",       "yahoo.com",
    "icloud.com", "me.com",         "aol.com",     "proton.me",   "protonmail.com", "naver.com",
    "daum.net",   "hanmail.net",    "qq.com",      "163.com"};

std::string domain_of(std::string_view email) {
  auto at = email.rfind('@');
  return at == std::string_view::npos ? std::string{} : std::string{email.substr(at + 1)};
}

}  // namespace

// Tries base, then base-2, base-3 and so on, reusing one statement, until no workspace has the
// slug; a name that slugifies to nothing starts from "workspace".
std::string WorkspaceStore::unique_slug(const std::string& name) {
  std::string base = slugify(name);
  if (base.empty()) base = "workspace";
  auto taken = db_.statement("SELECT 1 FROM workspaces WHERE slug = ?");
  for (int n = 1;; ++n) {
    std::string slug = n == 1 ? base : base + "-" + std::to_string(n);
    taken->reset();
    taken->bind(1, slug);
    if (!taken->executeStep()) return slug;
  }
}

std::string WorkspaceStore::create(const std::string& name, bool personal,
                                   const std::string& owner_id, Millis now) {
  // The id is "ws_" followed by the first 20 characters of a new token.
  std::string id = "ws_" + new_token().substr(0, 20);
  auto insert = db_.statement(
      "INSERT INTO workspaces (id, name, slug, personal, created_at) VALUES (?, ?, ?, ?, ?)");
  insert->bind(1, id);
  insert->bind(2, name);
  insert->bind(3, unique_slug(name));
  insert->bind(4, personal ? 1 : 0);
  insert->bind(5, static_cast<int64_t>(now));
  insert->exec();
  // Because of INSERT OR REPLACE, adding an existing member again replaces their role and
  // joined_at.
  add_member(id, owner_id, "owner", now);
  CategoryStore(db_, id).lay_defaults();
  return id;
}

void WorkspaceStore::add_member(const std::string& workspace_id, const std::string& user_id,
                                const std::string& role, Millis now) {
  auto insert = db_.statement(
      "INSERT OR REPLACE INTO memberships (workspace_id, user_id, role, joined_at) "
      "VALUES (?, ?, ?, ?)");
  insert->bind(1, workspace_id);
  insert->bind(2, user_id);
  insert->bind(3, role);
  insert->bind(4, static_cast<int64_t>(now));
  insert->exec();
}

std::optional<Membership> WorkspaceStore::membership(std::string_view user_id,
                                                     std::string_view workspace_id) {
  auto query = db_.statement(
      "SELECT w.id, w.name, m.role, w.personal FROM memberships m "
      "JOIN workspaces w ON w.id = m.workspace_id WHERE m.user_id = ? AND m.workspace_id = ?");
  query->bind(1, std::string{user_id});
  query->bind(2, std::string{workspace_id});
  // No row means the user is not a member or the workspace is gone; both give nullopt.
  if (!query->executeStep()) return std::nullopt;
  return Membership{query->getColumn(0).getString(), query->getColumn(1).getString(),
                    query->getColumn(2).getString(), query->getColumn(3).getInt() != 0};
}

std::optional<std::string> WorkspaceStore::personal_workspace(std::string_view user_id) {
  auto query = db_.statement(
      "SELECT w.id FROM memberships m JOIN workspaces w ON w.id = m.workspace_id "
      "WHERE m.user_id = ? AND w.personal = 1 AND m.role = 'owner' LIMIT 1");
  query->bind(1, std::string{user_id});
  if (!query->executeStep()) return std::nullopt;
  return query->getColumn(0).getString();
}

Membership WorkspaceStore::active(const User& user) {
  // The stored active id is used while the membership still exists; otherwise the personal
  // workspace becomes active and is saved, and an account without one throws logic_error.
  if (auto current = membership(user.id, user.active_workspace_id)) return *current;
  std::optional<std::string> fallback = personal_workspace(user.id);
  if (!fallback) throw std::logic_error("account " + user.id + " has no personal workspace");
  UserStore(db_).set_active_workspace(user.id, *fallback);
  return *membership(user.id, *fallback);
}

Outcome<Membership> WorkspaceStore::for_request(const User& user, std::string_view header) {
  Membership current = active(user);
  // An empty header is taken as agreement with the active workspace.
  if (!header.empty() && header != current.workspace_id) {
    return ApiError{409, "workspace_changed", {{"activeId", current.workspace_id}}};
  }
  return current;
}

nlohmann::json WorkspaceStore::record(std::string_view workspace_id, std::string_view role) {
  auto query = db_.statement("SELECT id, name, slug, logo, personal FROM workspaces WHERE id = ?");
  query->bind(1, std::string{workspace_id});
  // An unknown id gives JSON null, not an error.
  if (!query->executeStep()) return nullptr;
  return {{"id", query->getColumn(0).getString()},
          {"name", query->getColumn(1).getString()},
          {"slug", query->getColumn(2).getString()},
          {"logo", query->getColumn(3).isNull() ? nlohmann::json(nullptr)
                                                : nlohmann::json(query->getColumn(3).getString())},
          {"personal", query->getColumn(4).getInt() != 0},
          {"role", role}};
}

nlohmann::json WorkspaceStore::list(const User& user) {
  std::vector<std::pair<std::string, std::string>> memberships;
  auto query = db_.statement(
      "SELECT workspace_id, role FROM memberships WHERE user_id = ? ORDER BY joined_at, rowid");
  query->bind(1, user.id);
  while (query->executeStep()) {
    memberships.emplace_back(query->getColumn(0).getString(), query->getColumn(1).getString());
  }
  nlohmann::json records = nlohmann::json::array();
  for (const auto& [id, role] : memberships) records.push_back(record(id, role));
  return records;
}

void WorkspaceStore::rename(std::string_view workspace_id, const std::string& name) {
  auto update = db_.statement("UPDATE workspaces SET name = ? WHERE id = ?");
  update->bind(1, name);
  update->bind(2, std::string{workspace_id});
  update->exec();
}

void WorkspaceStore::remove(std::string_view workspace_id) {
  std::vector<std::string> stranded;
  // Users who had the workspace active are found before it is deleted; any of them without a
  // personal workspace keeps the old id.
  auto query = db_.statement("SELECT id FROM users WHERE active_workspace_id = ?");
  query->bind(1, std::string{workspace_id});
  while (query->executeStep()) stranded.push_back(query->getColumn(0).getString());

  auto remove = db_.statement("DELETE FROM workspaces WHERE id = ?");
  remove->bind(1, std::string{workspace_id});
  remove->exec();

  UserStore users(db_);
  for (const std::string& user_id : stranded) {
    if (auto personal = personal_workspace(user_id)) users.set_active_workspace(user_id, *personal);
  }
}

std::optional<ApiError> WorkspaceStore::check_domain_claim(std::string_view email) {
  std::string domain = domain_of(email);
  // Public providers are refused with 400 before the taken check with 409; an address without '@'
  // gives an empty domain that matches no public provider and goes on to the lookup.
  for (std::string_view common : kPublicDomains) {
    if (domain == common) return ApiError{400, "public_domain"};
  }
  auto taken = db_.statement("SELECT 1 FROM workspace_domains WHERE domain = ?");
  taken->bind(1, domain);
  if (taken->executeStep()) return ApiError{409, "domain_taken"};
  return std::nullopt;
}

void WorkspaceStore::claim_domain(std::string_view workspace_id, std::string_view email) {
  auto insert = db_.statement(
      "INSERT INTO workspace_domains (domain, workspace_id, join_mode) VALUES (?, ?, 'auto')");
  insert->bind(1, domain_of(email));
  insert->bind(2, std::string{workspace_id});
  insert->exec();
}

}  // namespace tessel::service
