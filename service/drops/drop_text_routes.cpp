#include "drops/drop_text_routes.h"

#include "drops/drop_record.h"
#include "drops/drop_store.h"
#include "drops/image_texts.h"
#include "drops/links.h"

namespace tessel::service {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxLinksSaved = 50;
constexpr std::size_t kMaxLinkChars = 2048;

std::optional<std::string> as_web_link(std::string_view item) {
  if (item.size() > kMaxLinkChars || !is_web_link(item)) return std::nullopt;
  return std::string{item};
}

Reply full_note(Call& call) {
  auto drop = DropStore(call.db(), call.workspace_id()).find(call.path_part(1));
  if (!drop) return not_found();
  return Reply::json({{"note", (*drop)["note"]}});
}

// Only picture drops have text read from them; a picture with none read answers an empty text.
Reply image_text(Call& call) {
  std::string id = call.path_part(1);
  auto drop = DropStore(call.db(), call.workspace_id()).find(id);
  if (!drop || (*drop)["kind"] != "image") return not_found();
  return Reply::json({{"text", ImageTexts(call.db()).find(id).value_or("")}});
}

// Each link becomes a link drop unless one with that address is there already (the first such
// drop answers for it); `added` counts the new ones.
Reply save_links(Call& call) {
  RecordReader reader(call.body, {"urls"});
  auto urls = reader.required_list("urls", 1, kMaxLinksSaved, as_web_link);
  if (reader.failed()) return reader.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  json answer = json::array();
  int added = 0;
  for (const auto& url : *urls) {
    if (auto existing = drops.find_by_url(url)) {
      answer.push_back(std::move(*existing));
      continue;
    }
    json drop = make_drop_record("link", platform_of(url), call.now, added_by_record(*call.user));
    drop["url"] = url;
    settle_drop_record(drop);
    drops.insert(write, drop);
    answer.push_back(std::move(drop));
    ++added;
  }
  write.commit();
  return Reply::json({{"drops", answer}, {"added", added}});
}

}  // namespace

void add_drop_text_routes(Router& router) {
  router.get("/api/tessel/drops/([^/]+)/note", Access::InWorkspace, full_note);
  router.get("/api/tessel/drops/([^/]+)/image-text", Access::InWorkspace, image_text);
  router.post("/api/tessel/links/save", Access::InWorkspace, save_links);
}

}  // namespace tessel::service
