#include "library/settings_routes.h"

#include "http/record_reader.h"

namespace tessel::service {
namespace {

// The settings record with every field present; stored values override the defaults.
nlohmann::json read_settings(Database& db, const std::string& workspace_id) {
  nlohmann::json settings = {{"autoOrganize", true}, {"autoSummaries", true}};
  auto query = db.statement("SELECT settings FROM workspaces WHERE id = ?");
  query->bind(1, workspace_id);
  if (query->executeStep()) settings.update(nlohmann::json::parse(query->getColumn(0).getString()));
  return settings;
}

Reply get_settings(Call& call) {
  return Reply::json(read_settings(call.db(), call.workspace_id()));
}

Reply patch_settings(Call& call) {
  RecordReader record(call.body, {"autoOrganize", "autoSummaries"});
  auto auto_organize = record.optional_flag("autoOrganize");
  auto auto_summaries = record.optional_flag("autoSummaries");
  if (record.failed()) return record.error();
  WriteTransaction write(call.db(), call.now);
  nlohmann::json settings = read_settings(call.db(), call.workspace_id());
  if (auto_organize) settings["autoOrganize"] = *auto_organize;
  if (auto_summaries) settings["autoSummaries"] = *auto_summaries;
  auto save = call.db().statement("UPDATE workspaces SET settings = ? WHERE id = ?");
  save->bind(1, settings.dump());
  save->bind(2, call.workspace_id());
  save->exec();
  write.commit();
  return Reply::json(settings);
}

}  // namespace

void add_settings_routes(Router& router) {
  router.get("/api/tessel/settings", Access::InWorkspace, get_settings);
  router.patch("/api/tessel/settings", Access::InWorkspace, patch_settings);
}

}  // namespace tessel::service
