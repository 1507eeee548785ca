#include "bookmarks/bookmark_entry.h"

#include <nlohmann/json.hpp>

namespace tessel::bookmarks {

std::string entries_json(const std::vector<BookmarkEntry>& entries) {
  auto answer = nlohmann::ordered_json::array();
  for (const auto& entry : entries) {
    nlohmann::ordered_json item;
    item["url"] = entry.url;
    item["title"] = entry.title;
    item["folderPath"] = entry.folder_path;
    item["addedAt"] = entry.added_at ? nlohmann::ordered_json(*entry.added_at) : nullptr;
    item["browser"] = entry.browser;
    item["profile"] = entry.profile;
    answer.push_back(std::move(item));
  }
  // A browser database may hold titles that are not UTF-8; they must not sink the whole answer.
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tessel::bookmarks
