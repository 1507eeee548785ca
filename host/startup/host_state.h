#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "deep_link/deep_links.h"
#include "update/pending_update.h"

namespace tessel::startup {

// What the client learns about the host through app_info.
struct AppInfo {
  std::string version;
  std::string api_url;
  std::string web_url;
  bool e2e = false;
};

inline nlohmann::json to_json(const AppInfo& info) {
  return {{"version", info.version},
          {"apiUrl", info.api_url},
          {"webUrl", info.web_url},
          {"e2e", info.e2e}};
}

// State shared by every command and event handler, created before the event loop starts.
// Each lock-guarded member has its own lock and no handler holds two at once.
struct HostState {
  update::PendingUpdate pending;
  std::atomic<bool> quitting{false};
  deep_link::DeepLinks deep_links;
  std::string vault_service;  // the credential store's service name: the app identifier
  AppInfo app_info;
  std::vector<std::string> app_origins;  // origins the client's own pages are served from
};

}  // namespace tessel::startup
