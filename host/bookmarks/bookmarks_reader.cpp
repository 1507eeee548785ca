#include "bookmarks/bookmarks_reader.h"

#include <exception>
#include <iterator>

#include "bookmarks/chromium_bookmarks.h"
#include "bookmarks/firefox_profile.h"
#include "bookmarks/store_roots.h"

namespace tessel::bookmarks {
namespace {

Result<std::vector<BookmarkEntry>> read_profile(const Profile& profile,
                                                const Result<std::filesystem::path>& temp_root,
                                                platform::Log& log) {
  // Whatever one browser's files do to the reader, the other profiles are still read.
  try {
    if (profile.kind == StoreKind::firefox) return read_firefox_profile(profile, temp_root, log);
    return read_chromium_profile(profile);
  } catch (const std::exception& error) {
    return Failure{profile.store.string() + ": " + error.what()};
  }
}

}  // namespace

std::vector<BookmarkEntry> read_profiles(const std::vector<Profile>& profiles,
                                         const Result<std::filesystem::path>& temp_root,
                                         platform::Log& log) {
  std::vector<std::vector<BookmarkEntry>> parts;
  std::size_t total = 0;
  for (const auto& profile : profiles) {
    auto read = read_profile(profile, temp_root, log);
    if (!read) {
      log.warn(platform::target::bookmarks, "bookmarks: skipped a profile: " + read.error());
      continue;
    }
    total += read.value().size();
    parts.push_back(std::move(read).value());
  }
  // Gathered into one list of the final size, each part let go once moved: a list grown as the
  // parts come would hold its old and new storage at once, for every bookmark read so far.
  std::vector<BookmarkEntry> entries;
  entries.reserve(total);
  for (auto& part : parts) {
    entries.insert(entries.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    std::vector<BookmarkEntry>().swap(part);
  }
  return entries;
}

std::vector<BookmarkEntry> read_bookmarks(const UserFolders& folders, const BrowserFilter& browsers,
                                          const Result<std::filesystem::path>& temp_root,
                                          platform::Log& log) {
  return read_profiles(discover_profiles(store_roots(folders), browsers), temp_root, log);
}

}  // namespace tessel::bookmarks
