/*
 * HTTP handlers for listing, activating, creating, renaming and deleting workspaces, registered by
 * add_workspace_routes for signed-in callers. Each handler reads its body with RecordReader and
 * returns its error before touching the store, then looks up the caller's membership, so a
 * workspace the caller is not in answers 404 just like one that does not exist. Role checks
 * follow, and writes happen inside a WriteTransaction committed before the reply is built.
 */
#include "workspaces/workspace_routes.h"

#include "http/record_reader.h"
#include "workspaces/workspace_store.h"

namespace tessel::service {
namespace {

const std::string kWorkspaces = "/api/tessel/workspaces";
constexpr TextLimits kName{.min = 1, .max = 64, .trim = true};

// Owners and admins may rename; deleting needs the owner alone.
bool manages(const Membership& membership) {
  return membership.role == "owner" || membership.role == "admin";
}

Reply list_workspaces(Call& call) {
  WorkspaceStore workspaces(call.db());
  std::string active = workspaces.active(*call.user).workspace_id;
  return Reply::json({{"workspaces", workspaces.list(*call.user)}, {"activeId", active}});
}

Reply set_active(Call& call) {
  RecordReader record(call.body, {"workspaceId"});
  auto id = record.required_text("workspaceId", {.min = 1, .max = 64});
  if (record.failed()) return record.error();
  WorkspaceStore workspaces(call.db());
  // Only a workspace the caller belongs to can become active; any other id answers 404.
  if (!workspaces.membership(call.user->id, *id)) return not_found();
  WriteTransaction write(call.db(), call.now);
  UserStore(call.db()).set_active_workspace(call.user->id, *id);
  write.commit();
  return Reply::json({{"activeId", *id}});
}

Reply create_workspace(Call& call) {
  RecordReader record(call.body, {"name", "claimDomain"});
  auto name = record.required_text("name", kName);
  auto claim = record.optional_flag("claimDomain");
  if (record.failed()) return record.error();
  WorkspaceStore workspaces(call.db());
  // The claim is checked before the transaction opens, so a refused domain writes nothing.
  if (claim.value_or(false)) {
    if (auto refused = workspaces.check_domain_claim(call.user->email)) return *refused;
  }
  WriteTransaction write(call.db(), call.now);
  // The creator becomes owner of a non-personal workspace, and the record is answered with that
  // role.
  std::string id = workspaces.create(*name, false, call.user->id, call.now);
  if (claim.value_or(false)) workspaces.claim_domain(id, call.user->email);
  write.commit();
  return Reply::json(workspaces.record(id, "owner"));
}

Reply rename_workspace(Call& call) {
  RecordReader record(call.body, {"name"});
  auto name = record.required_text("name", kName);
  if (record.failed()) return record.error();
  WorkspaceStore workspaces(call.db());
  auto membership = workspaces.membership(call.user->id, call.path_part(1));
  if (!membership) return not_found();
  if (!manages(*membership)) return forbidden();
  WriteTransaction write(call.db(), call.now);
  workspaces.rename(membership->workspace_id, *name);
  write.commit();
  return Reply::json(workspaces.record(membership->workspace_id, membership->role));
}

// Only the owner deletes a team workspace; a personal workspace stays as long as its account.
Reply delete_workspace(Call& call) {
  WorkspaceStore workspaces(call.db());
  auto membership = workspaces.membership(call.user->id, call.path_part(1));
  if (!membership) return not_found();
  if (membership->personal) return ApiError{400, "unsupported"};
  if (membership->role != "owner") return forbidden();
  WriteTransaction write(call.db(), call.now);
  workspaces.remove(membership->workspace_id);
  write.commit();
  // The user is read again because remove may have moved their active workspace, and call.user
  // still holds the old id.
  User user = *UserStore(call.db()).by_id(call.user->id);
  return Reply::json({{"activeId", workspaces.active(user).workspace_id}});
}

}  // namespace

void add_workspace_routes(Router& router) {
  router.get(kWorkspaces, Access::Signed, list_workspaces);
  router.put(kWorkspaces + "/active", Access::Signed, set_active);
  router.post(kWorkspaces, Access::Signed, create_workspace);
  // The captured id is what path_part(1) returns to the handler.
  router.patch(kWorkspaces + "/([^/]+)", Access::Signed, rename_workspace);
  router.del(kWorkspaces + "/([^/]+)", Access::Signed, delete_workspace);
}

}  // namespace tessel::service
