#pragma once

#include <filesystem>
#include <vector>

#include "bookmarks/bookmark_entry.h"
#include "bookmarks/profile.h"
#include "bookmarks/profile_discovery.h"
#include "bookmarks/user_folders.h"
#include "common/result.h"
#include "platform/log.h"

namespace tessel::bookmarks {

// The entries of every profile, profile after profile. A profile that cannot be read adds
// nothing: it is logged as skipped and the others are still read.
std::vector<BookmarkEntry> read_profiles(const std::vector<Profile>& profiles,
                                         const Result<std::filesystem::path>& temp_root,
                                         platform::Log& log);

// Everything bookmarks_read answers: the profiles below `folders`, narrowed to `browsers`.
std::vector<BookmarkEntry> read_bookmarks(const UserFolders& folders, const BrowserFilter& browsers,
                                          const Result<std::filesystem::path>& temp_root,
                                          platform::Log& log);

}  // namespace tessel::bookmarks
