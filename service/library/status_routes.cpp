#include "library/status_routes.h"

namespace tessel::service {
namespace {

// This stand-in reads from no outside source, so its sync is idle and finishes at once, unless
// the test API lays a sync in progress, an error or a Slack connection over it.
nlohmann::json status_record(Call& call, const Membership& workspace) {
  auto query = call.db().statement("SELECT last_sync_at FROM workspaces WHERE id = ?");
  query->bind(1, workspace.workspace_id);
  nlohmann::json last_sync = nullptr;
  if (query->executeStep() && !query->getColumn(0).isNull()) {
    last_sync = format_timestamp(query->getColumn(0).getInt64());
  }
  nlohmann::json status = {
      {"workspace", {{"id", workspace.workspace_id}, {"name", workspace.name}}},
      {"sync",
       {{"running", false},
        {"phase", "idle"},
        {"done", 0},
        {"total", 0},
        {"lastError", nullptr},
        {"lastSyncAt", last_sync}}},
      {"slack", nullptr},
      {"configured", {{"slackApp", false}, {"agents", false}}},
      {"pending", 0}};
  call.backend.status_overrides.apply(workspace.workspace_id, status);
  return status;
}

Reply get_status(Call& call) {
  return Reply::json(status_record(call, WorkspaceStore(call.db()).active(*call.user)));
}

Reply sync_now(Call& call) {
  WriteTransaction write(call.db(), call.now);
  auto update = call.db().statement("UPDATE workspaces SET last_sync_at = ? WHERE id = ?");
  update->bind(1, static_cast<int64_t>(call.now));
  update->bind(2, call.workspace_id());
  update->exec();
  write.commit();
  return Reply::json({{"status", status_record(call, *call.workspace)}});
}

}  // namespace

void add_status_routes(Router& router) {
  router.get("/api/tessel/status", Access::Signed, get_status);
  router.post("/api/tessel/sync", Access::InWorkspace, sync_now);
}

}  // namespace tessel::service
