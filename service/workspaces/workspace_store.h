#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auth/users.h"
#include "core/clock.h"
#include "db/database.h"
#include "http/api_error.h"

namespace tessel::service {

// A user's place in one workspace.
struct Membership {
  std::string workspace_id;
  std::string name;
  std::string role;  // owner, admin or member
  bool personal = false;
};

class WorkspaceStore {
 public:
  explicit WorkspaceStore(Database& db) : db_(db) {}

  // Makes a workspace with its owner and the starting categories; returns its id.
  std::string create(const std::string& name, bool personal, const std::string& owner_id,
                     Millis now);
  void add_member(const std::string& workspace_id, const std::string& user_id,
                  const std::string& role, Millis now);

  std::optional<Membership> membership(std::string_view user_id, std::string_view workspace_id);
  std::optional<std::string> personal_workspace(std::string_view user_id);

  // The workspace the service considers active for the user. A user who lost the active one
  // (deleted, or removed from it) is moved to their personal workspace.
  Membership active(const User& user);

  // The workspace a request works in: the active one. A request that names another one in its
  // workspace header is refused with 409 `workspace_changed` and the active id, so the client
  // switches instead of writing into a workspace it no longer looks at.
  Outcome<Membership> for_request(const User& user, std::string_view header);

  // Workspace records of the user, in the order they joined.
  nlohmann::json list(const User& user);
  nlohmann::json record(std::string_view workspace_id, std::string_view role);

  void rename(std::string_view workspace_id, const std::string& name);
  // Deletes the workspace with everything in it; members who had it active go to their own.
  void remove(std::string_view workspace_id);

  // Claims the domain of an address for a workspace: `public_domain` or `domain_taken` refuse.
  std::optional<ApiError> check_domain_claim(std::string_view email);
  void claim_domain(std::string_view workspace_id, std::string_view email);

 private:
  std::string unique_slug(const std::string& name);
  Database& db_;
};

}  // namespace tessel::service
