#pragma once

#include <filesystem>
#include <string>

namespace tessel::bookmarks {

// How a browser keeps its bookmarks.
enum class StoreKind { chromium, firefox };

// One browser profile whose bookmark store exists.
struct Profile {
  std::string browser;  // chrome, edge, brave, arc or firefox
  std::string name;     // the display name the user gave it, or its folder name
  StoreKind kind;
  std::filesystem::path store;  // Bookmarks (Chromium) or places.sqlite (Firefox)
  friend bool operator==(const Profile&, const Profile&) = default;
};

}  // namespace tessel::bookmarks
