/*
 * Registers GET and PATCH for the workspace settings. A patch is validated with
 * read_settings_patch before any write opens. SettingsStore::apply then reads, merges and saves
 * inside one WriteTransaction, and the merged record is returned.
 */
#include "library/settings_routes.h"

#include "library/settings_store.h"

namespace tessel::service {
namespace {

Reply get_settings(Call& call) {
  return Reply::json(SettingsStore(call.db(), call.workspace_id()).read());
}

Reply patch_settings(Call& call) {
  auto patch = read_settings_patch(call.body);
  if (!patch.ok()) return patch.error();
  WriteTransaction write(call.db(), call.now);
  nlohmann::json settings = SettingsStore(call.db(), call.workspace_id()).apply(patch.value());
  write.commit();
  return Reply::json(settings);
}

}  // namespace

void add_settings_routes(Router& router) {
  router.get("/api/tessel/settings", Access::InWorkspace, get_settings);
  router.patch("/api/tessel/settings", Access::InWorkspace, patch_settings);
}

}  // namespace tessel::service
