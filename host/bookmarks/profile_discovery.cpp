/*
 * Turns store roots into the profiles that have a bookmark store, filtered by browser name. Roots
 * are visited in the given order and each root's subfolders in byte order. A subfolder counts only
 * when its store file exists. Chromium profiles take their name from the map
 * chromium_profile_names returns for the root, falling back to the folder name. Firefox profiles
 * take the part of the folder name after the first dot.
 */
#include "bookmarks/profile_discovery.h"

#include <algorithm>
#include <system_error>

#include "bookmarks/chromium_profile_names.h"
#include "bookmarks/sorted_subfolders.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

// No filter at all reads every browser, while an empty list matches none.
bool wanted(const std::string& browser, const BrowserFilter& browsers) {
  return !browsers || std::ranges::find(*browsers, browser) != browsers->end();
}

bool store_exists(const fs::path& store) {
  std::error_code unreachable;  // a store that cannot even be looked at counts as absent
  return fs::exists(store, unreachable);
}

void add_chromium_profiles(const StoreRoot& root, std::vector<Profile>& profiles) {
  const auto subfolders = sorted_subfolders(root.folder);
  // With no subfolders there is nothing to name, so the names are never loaded.
  if (subfolders.empty()) return;
  const auto names = chromium_profile_names(root.folder);
  for (const auto& folder : subfolders) {
    auto store = root.folder / folder / "Bookmarks";
    if (!store_exists(store)) continue;
    const auto named = names.find(folder);
    // A folder missing from the names map keeps its folder name, as "Profile 1" does.
    profiles.push_back({root.browser, named != names.end() ? named->second : folder,
                        StoreKind::chromium, std::move(store)});
  }
}

void add_firefox_profiles(const StoreRoot& root, std::vector<Profile>& profiles) {
  for (const auto& folder : sorted_subfolders(root.folder)) {
    auto store = root.folder / folder / "places.sqlite";
    if (!store_exists(store)) continue;
    profiles.push_back(
        {root.browser, firefox_profile_name(folder), StoreKind::firefox, std::move(store)});
  }
}

}  // namespace

std::string firefox_profile_name(const std::string& folder) {
  const auto dot = folder.find('.');
  // "trailing." has nothing after its dot and stays whole, while ".hidden" becomes "hidden" and
  // "a.b.c" becomes "b.c".
  if (dot == std::string::npos || dot + 1 == folder.size()) return folder;
  return folder.substr(dot + 1);
}

std::vector<Profile> discover_profiles(const std::vector<StoreRoot>& roots,
                                       const BrowserFilter& browsers) {
  std::vector<Profile> profiles;
  for (const auto& root : roots) {
    if (!wanted(root.browser, browsers)) continue;
    switch (root.kind) {
      case StoreKind::chromium:
        add_chromium_profiles(root, profiles);
        break;
      case StoreKind::firefox:
        add_firefox_profiles(root, profiles);
        break;
    }
  }
  return profiles;
}

}  // namespace tessel::bookmarks
