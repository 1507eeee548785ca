#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "db/database.h"
#include "http/api_error.h"

namespace tessel::service {

// A change to a workspace's settings: the fields given.
struct SettingsPatch {
  std::optional<bool> auto_organize;
  std::optional<bool> auto_summaries;
};

// Reads `{autoOrganize?, autoSummaries?}` strictly: booleans and no other key.
Outcome<SettingsPatch> read_settings_patch(const nlohmann::json& body);

// The settings of one workspace, stored as one JSON document.
class SettingsStore {
 public:
  SettingsStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  // The record with every field: the defaults, overridden by each stored field that is a boolean,
  // so a stored document of the wrong shape never makes the settings unreadable.
  nlohmann::json read();
  // Applies the patch and saves the whole record; the new record.
  nlohmann::json apply(const SettingsPatch& patch);

 private:
  Database& db_;
  std::string workspace_id_;
};

}  // namespace tessel::service
