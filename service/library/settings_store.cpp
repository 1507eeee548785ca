/*
 * Reads and writes a workspace's settings as one JSON object in its workspaces row.
 * read_settings_patch turns a request body into a SettingsPatch. apply merges that patch over read
 * and saves the result.
 */
#include "library/settings_store.h"

#include "http/record_reader.h"

namespace tessel::service {
namespace {

constexpr const char* kAutoOrganize = "autoOrganize";
constexpr const char* kAutoSummaries = "autoSummaries";

}  // namespace

Outcome<SettingsPatch> read_settings_patch(const nlohmann::json& body) {
  RecordReader record(body, {kAutoOrganize, kAutoSummaries});
  SettingsPatch patch{record.optional_flag(kAutoOrganize), record.optional_flag(kAutoSummaries)};
  if (record.failed()) return record.error();
  return patch;
}

nlohmann::json SettingsStore::read() {
  nlohmann::json settings = {{kAutoOrganize, true}, {kAutoSummaries, true}};
  auto query = db_.statement("SELECT settings FROM workspaces WHERE id = ?");
  query->bind(1, workspace_id_);
  // A missing workspace row, JSON that does not parse, or a value that is not an object all yield
  // the defaults, both true.
  if (!query->executeStep()) return settings;
  auto stored = nlohmann::json::parse(query->getColumn(0).getString(), nullptr, false);
  if (!stored.is_object()) return settings;
  for (auto& [key, value] : settings.items()) {
    auto found = stored.find(key);
    if (found != stored.end() && found->is_boolean()) value = *found;
  }
  return settings;
}

nlohmann::json SettingsStore::apply(const SettingsPatch& patch) {
  nlohmann::json settings = read();
  if (patch.auto_organize) settings[kAutoOrganize] = *patch.auto_organize;
  if (patch.auto_summaries) settings[kAutoSummaries] = *patch.auto_summaries;
  // The saved object holds only the two known keys, because it is built from the defaults; any
  // other stored keys are not written back.
  auto save = db_.statement("UPDATE workspaces SET settings = ? WHERE id = ?");
  save->bind(1, settings.dump());
  save->bind(2, workspace_id_);
  save->exec();
  return settings;
}

}  // namespace tessel::service
