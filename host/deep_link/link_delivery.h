#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deep_link/deep_links.h"
#include "platform/log.h"

namespace tessel::deep_link {

// Sends the deep-link event to the client; an error text when it cannot be delivered.
using EmitLink = std::function<std::optional<std::string>(const std::string& link)>;

// Links the running app received from the system or a second copy: each is normalised (or
// dropped with a warning), handed over, emitted when the page is ready, and the window is
// brought forward.
void deliver_running_links(const std::vector<std::string>& links, DeepLinks& deep_links,
                           const EmitLink& emit, const std::function<void()>& bring_forward,
                           platform::Log& log);

// Links the process was started with: nothing is ready yet, so the last good one waits.
// Rejected links are dropped without a log line.
void take_launch_links(const std::vector<std::string>& links, DeepLinks& deep_links);

}  // namespace tessel::deep_link
