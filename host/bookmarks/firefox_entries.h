#pragma once

#include <vector>

#include "bookmarks/bookmark_entry.h"
#include "bookmarks/places_query.h"
#include "bookmarks/profile.h"

namespace tessel::bookmarks {

// The web bookmarks among the rows, in row order, each with the folders above it up to the
// browser's own top folder. Rows filed under the tags folder are tags, not bookmarks.
std::vector<BookmarkEntry> firefox_entries(const std::vector<PlacesRow>& rows,
                                           const Profile& profile);

}  // namespace tessel::bookmarks
