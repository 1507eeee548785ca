#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bookmarks/profile.h"
#include "bookmarks/user_folders.h"

namespace tessel::bookmarks {

// A folder that holds one browser's profile folders.
struct StoreRoot {
  std::string browser;
  StoreKind kind;
  std::filesystem::path folder;
  friend bool operator==(const StoreRoot&, const StoreRoot&) = default;
};

// The roots to look in, browsers in the order chrome, edge, brave, arc, firefox. Roots need not
// exist; Arc's are found by listing its package folders, in name order.
std::vector<StoreRoot> store_roots(const UserFolders& folders);

}  // namespace tessel::bookmarks
