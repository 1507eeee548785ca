#pragma once

#include <map>
#include <string>

#include "core/clock.h"

namespace tessel::service {

// When each workspace's drafts were last swept for stale ones. Finding them walks the
// workspace's drops, so a workspace is swept at most once per interval. Used under the backend
// lock.
class DraftSweeps {
 public:
  static constexpr Millis kInterval = 60LL * 60 * 1000;
  // Drafts left unchanged this long are stale.
  static constexpr Millis kStaleAfter = 24LL * 60 * 60 * 1000;

  // True when the workspace is due a sweep at `now`, which then counts as its last.
  bool due(const std::string& workspace_id, Millis now);
  void clear() { last_.clear(); }

 private:
  std::map<std::string, Millis> last_;
};

}  // namespace tessel::service
