#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bookmarks/profile.h"
#include "bookmarks/store_roots.h"

namespace tessel::bookmarks {

// Browser names to read (exact, case-sensitive); none reads every browser.
using BrowserFilter = std::optional<std::vector<std::string>>;

// The profiles with a bookmark store, roots in the given order, profile folders in byte order
// within a root.
std::vector<Profile> discover_profiles(const std::vector<StoreRoot>& roots,
                                       const BrowserFilter& browsers);

// The part of a Firefox profile folder's name after its first dot ("x1y2z3.default-release"
// is "default-release"), or the whole name when nothing follows a dot.
std::string firefox_profile_name(const std::string& folder);

}  // namespace tessel::bookmarks
