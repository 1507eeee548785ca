/*
 * Lists and sorts a folder's subfolder names, stopping at the first listing error and skipping
 * entries whose type cannot be read.
 */
#include "bookmarks/sorted_subfolders.h"

#include <algorithm>
#include <system_error>

namespace tessel::bookmarks {

std::vector<std::string> sorted_subfolders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // A listing error ends the loop but keeps the names gathered so far.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code not_a_folder;
    if (entries->is_directory(not_a_folder)) names.push_back(entries->path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace tessel::bookmarks
