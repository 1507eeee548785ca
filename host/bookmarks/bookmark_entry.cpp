#include "bookmarks/bookmark_entry.h"

#include <nlohmann/json.hpp>

namespace tessel::bookmarks {

std::string entries_json(const std::vector<BookmarkEntry>& entries) {
  // Written entry by entry: a document of every entry at once would cost several times the
  // memory of the entries themselves.
  std::string answer = "[";
  for (const auto& entry : entries) {
    nlohmann::ordered_json item;
    item["url"] = entry.url;
    item["title"] = entry.title;
    item["folderPath"] = entry.folder_path;
    item["addedAt"] = entry.added_at ? nlohmann::ordered_json(*entry.added_at) : nullptr;
    item["browser"] = entry.browser;
    item["profile"] = entry.profile;
    if (answer.size() > 1) answer += ',';
    // A browser database may hold titles that are not UTF-8; they must not sink the whole answer.
    answer += item.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  return answer + "]";
}

}  // namespace tessel::bookmarks
