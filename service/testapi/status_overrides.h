#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

#include "http/api_error.h"

namespace tessel::service {

// What the test API says a workspace's status reports, over what the stand-in knows itself: it
// reads from no outside source, so a running sync, its phases, errors and a Slack connection
// exist only as a test lays them. Used under the backend lock, like every route.
class StatusOverrides {
 public:
  // {"workspaceId", "sync"?: {running?, phase?, done?, total?, lastError?, lastSyncAt?},
  //  "slack"?: null | {state?, teamName?, channel?, channels?, backfillDone?, lastSyncAt?},
  //  "pending"?} replaces the workspace's overrides; the workspace id alone removes them.
  std::optional<ApiError> set(const nlohmann::json& body);
  void clear() { overrides_.clear(); }
  // Lays the workspace's overrides over its status record.
  void apply(const std::string& workspace_id, nlohmann::json& status) const;

 private:
  std::map<std::string, nlohmann::json> overrides_;
};

}  // namespace tessel::service
