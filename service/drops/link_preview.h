#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tessel::service {

// The preview of a web address. The stand-in reads no pages, so what it knows is the address's
// own (platform, a picture of its host from the stand-in's media) with the fields `scripted` for
// it laid over; `existing_id` is the drop already saved with the address. Media paths are made
// absolute on `origin`.
nlohmann::json link_preview(const std::string& url, const std::string& origin,
                            const std::optional<nlohmann::json>& scripted,
                            const std::optional<std::string>& existing_id);

}  // namespace tessel::service
