#pragma once

#include <optional>
#include <stop_token>
#include <string_view>

#include "common/result.h"
#include "platform/http_client.h"
#include "platform/installer.h"
#include "platform/log.h"
#include "update/pending_update.h"
#include "update/update_source.h"

namespace tessel::update {

// One check, start to end, on the calling thread: fetch the manifest, compare its version with
// the running one, and when it is newer download the file and verify its signature. Answers the
// verified download, none when the running version is current (or newer), or why it failed.
Result<std::optional<DownloadedUpdate>> check_for_update(const UpdateSource& source,
                                                         std::string_view running_version,
                                                         const platform::UpdateTarget& target,
                                                         platform::HttpClient& http,
                                                         platform::Log& log, std::stop_token stop);

}  // namespace tessel::update
