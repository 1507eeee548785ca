#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "auth/users.h"
#include "core/clock.h"
#include "drops/drop_requests.h"

namespace tessel::service {

// A new drop record with every wire field present and empty. Callers fill in what they know.
nlohmann::json make_drop_record(const std::string& kind, const std::string& platform,
                                Millis saved_at, const nlohmann::json& added_by);

// The `addedBy` record of a member.
nlohmann::json added_by_record(const User& user);

// Keeps `category` equal to the first category and the AI marks within the drop's own lists.
void settle_drop_record(nlohmann::json& drop);

// Apply a patch to a drop record; true when anything changed. `now` is an ISO timestamp.
bool apply_patch(nlohmann::json& drop, const DropPatch& patch, const std::string& now);
bool apply_patch(nlohmann::json& drop, const BulkPatch& patch, const std::string& now);

// Puts `to` where `from` stood in the drop's tags and AI tags, or takes `from` off when there is
// no `to`; each list keeps every tag once. True when anything changed.
bool rename_tag(nlohmann::json& drop, const std::string& from,
                const std::optional<std::string>& to);

// Takes the categories off the drop (its main category follows); true when anything changed.
bool remove_categories(nlohmann::json& drop, const std::vector<std::string>& slugs);

}  // namespace tessel::service
