#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessel::bookmarks {

// The names of the folders directly inside `folder`, in byte order. None when `folder` is missing
// or cannot be listed: a browser that is not installed is no failure.
std::vector<std::string> sorted_subfolders(const std::filesystem::path& folder);

}  // namespace tessel::bookmarks
