#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tessel::bookmarks {

// Profile folder name to the name the user gave the profile, from the root's `Local State`.
// Empty when the file is missing, unreadable or not JSON: the folder names stand in then.
std::map<std::string, std::string> chromium_profile_names(const std::filesystem::path& root);

}  // namespace tessel::bookmarks
