/*
 * Turns Firefox places rows into bookmark entries: rows are indexed by id, each row with an
 * accepted web address climbs its parents for folder names, rows under the tags folder are left
 * out, and a blank title falls back to the page's title.
 */
#include "bookmarks/firefox_entries.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "bookmarks/web_address.h"
#include "common/strings.h"

namespace tessel::bookmarks {
namespace {

constexpr std::string_view kTagsGuid = "tags________";
// Reaching any of these ends the climb without adding its name.
constexpr std::array<std::string_view, 5> kTopFolderGuids{
    "root________", "menu________", "toolbar_____", "unfiled_____", "mobile______"};
// Bounds the climb, so that a parent cycle in a damaged database still ends.
constexpr std::size_t kMaxFolderDepth = 64;

using RowIndex = std::unordered_map<std::int64_t, const PlacesRow*>;

std::string trimmed(const std::optional<std::string>& text) {
  return text ? std::string(trim(*text)) : std::string();
}

// The folder names above `parent`, outermost first; none when the climb meets the tags folder.
std::optional<std::vector<std::string>> folder_path(std::int64_t parent, const RowIndex& rows) {
  std::vector<std::string> names;
  // The climb also ends when a parent id has no row.
  for (auto found = rows.find(parent); found != rows.end(); found = rows.find(parent)) {
    const auto& folder = *found->second;
    if (folder.guid == kTagsGuid) return std::nullopt;
    if (std::ranges::find(kTopFolderGuids, folder.guid) != kTopFolderGuids.end()) break;
    names.push_back(trimmed(folder.title));
    // The names are gathered innermost first, so a deeper chain keeps only the 64 nearest folders.
    if (names.size() == kMaxFolderDepth) break;
    parent = folder.parent;
  }
  std::ranges::reverse(names);
  return names;
}

}  // namespace

std::vector<BookmarkEntry> firefox_entries(const std::vector<PlacesRow>& rows,
                                           const Profile& profile) {
  RowIndex index;
  index.reserve(rows.size());
  // A repeated id keeps its first row.
  for (const auto& row : rows) index.emplace(row.id, &row);

  std::vector<BookmarkEntry> entries;
  for (const auto& row : rows) {
    if (!row.url) continue;
    const auto address = web_address(*row.url);
    if (!address) continue;
    auto folders = folder_path(row.parent, index);
    if (!folders) continue;
    auto title = trimmed(row.title);
    if (title.empty()) title = trimmed(row.place_title);
    // date_added is divided by 1000 with no epoch shift: 1655526400000000 gives 1655526400000;
    // zero or less gives none.
    entries.push_back({std::string(*address), std::move(title), std::move(*folders),
                       row.date_added > 0 ? std::optional(row.date_added / 1000) : std::nullopt,
                       profile.browser, profile.name});
  }
  return entries;
}

}  // namespace tessel::bookmarks
