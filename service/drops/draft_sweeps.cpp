/*
 * Says whether a workspace's draft sweep is due; a first sighting or a clock gone backwards counts
 * as due.
 */
#include "drops/draft_sweeps.h"

namespace tessel::service {

bool DraftSweeps::due(const std::string& workspace_id, Millis now) {
  auto [entry, inserted] = last_.try_emplace(workspace_id, now);
  if (inserted) return true;
  if (now >= entry->second && now - entry->second < kInterval) return false;
  entry->second = now;
  return true;
}

}  // namespace tessel::service
