#include "drops/capture_routes.h"

#include "core/text.h"
#include "drops/drop_record.h"
#include "drops/drop_requests.h"
#include "drops/drop_store.h"
#include "drops/link_preview.h"
#include "drops/links.h"
#include "library/project_store.h"

namespace tessel::service {
namespace {

using nlohmann::json;

json text_or_null(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

bool is_blank(const json& text) {
  return !text.is_string() ||
         text.get_ref<const std::string&>().find_first_not_of(" \t\r\n") == std::string::npos;
}

// A new link drop, ready at once: the stand-in reads no pages.
json new_link_drop(const std::string& url, const Call& call) {
  json drop = make_drop_record("link", platform_of(url), call.now, added_by_record(*call.user));
  drop["url"] = url;
  return drop;
}

Reply create_drop(Call& call) {
  auto request = read_new_drop(call.body);
  if (!request.ok()) return request.error();
  NewDrop& fields = request.value();
  ProjectStore projects(call.db(), call.workspace_id());
  for (const auto& project_id : fields.project_ids) {
    if (!projects.find(project_id)) return not_found();
  }
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  if (fields.url) {
    if (auto existing = drops.find_by_url(*fields.url)) {
      return Reply::json({{"drop", *existing}, {"created", false}});
    }
  }
  json drop = fields.url ? new_link_drop(*fields.url, call)
                         : make_drop_record("note", "web", call.now, added_by_record(*call.user));
  drop["title"] = text_or_null(fields.title);
  drop["note"] = text_or_null(fields.note);
  drop["categories"] = fields.categories;
  drop["tags"] = fields.tags;
  drop["projectIds"] = fields.project_ids;
  settle_drop_record(drop);
  drops.insert(write, drop);
  write.commit();
  return Reply::json({{"drop", drop}, {"created", true}});
}

// Commits a draft: a text that is one address becomes a link drop (or gives way to the drop
// already saved with that address), any other text a note; a draft left blank is discarded.
// The answer of POST /new-drop/{id}/done.
json commit(DropStore& drops, WriteTransaction& write, json drop) {
  if (drop["status"] != "draft") {
    return {{"drop", drop}, {"created", false}, {"kind", drop["kind"]}};
  }
  if (is_blank(drop["note"]) && drop["title"].is_null()) {
    drops.purge(write, drop["id"].get<std::string>());
    return {{"created", false}};
  }
  std::optional<std::string> link =
      drop["note"].is_string() ? single_link(drop["note"].get<std::string>()) : std::nullopt;
  if (link) {
    if (auto existing = drops.find_by_url(*link)) {
      drops.purge(write, drop["id"].get<std::string>());
      return {{"drop", *existing}, {"created", false}, {"kind", "link"}};
    }
    drop["kind"] = "link";
    drop["url"] = *link;
    drop["platform"] = platform_of(*link);
    drop["note"] = nullptr;
  }
  drop["status"] = "ready";
  drops.update(write, drop);
  return {{"drop", drop}, {"created", true}, {"kind", drop["kind"]}};
}

// A draft whose page went away without committing it (a crash, a lost connection) is committed
// once it is stale, as its page would have done: what was typed is kept, a blank one goes.
void sweep_stale_drafts(Call& call, DropStore& drops, WriteTransaction& write) {
  if (!call.backend.draft_sweeps.due(call.workspace_id(), call.now)) return;
  for (auto& draft : drops.drafts_unchanged_since(call.now - DraftSweeps::kStaleAfter)) {
    commit(drops, write, std::move(draft));
  }
}

Reply create_draft(Call& call) {
  auto request = read_new_draft(call.body);
  if (!request.ok()) return request.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  sweep_stale_drafts(call, drops, write);
  json drop = make_drop_record("note", "web", call.now, added_by_record(*call.user));
  drop["note"] = text_or_null(request->note);
  drop["title"] = text_or_null(request->title);
  drop["status"] = "draft";
  drops.insert(write, drop);
  write.commit();
  return Reply::json({{"drop", drop}});
}

Reply commit_draft(Call& call) {
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  auto draft = drops.find(call.path_part(1));
  if (!draft || DropStore::in_trash(*draft)) return not_found();
  json answer = commit(drops, write, std::move(*draft));
  write.commit();
  return Reply::json(answer);
}

std::optional<std::string> as_web_link(std::string_view item) {
  std::string link = trim(item);
  if (link.empty() || text_length(link) > 2048 || !is_web_link(link)) return std::nullopt;
  return link;
}

Reply preview_link(Call& call) {
  RecordReader record(call.body, {"url"});
  auto url = record.required_text("url", {.min = 1, .max = 2048, .trim = true});
  if (record.failed()) return record.error();
  if (!is_web_link(*url)) return invalid_body("url");
  auto existing = DropStore(call.db(), call.workspace_id()).find_by_url(*url);
  return Reply::json(link_preview(
      *url, call.origin(), call.backend.previews.find(*url),
      existing ? std::optional<std::string>{(*existing)["id"].get<std::string>()} : std::nullopt));
}

// Saves the addresses found in a note as drops of their own; an address already saved answers
// the drop that holds it.
Reply save_note_links(Call& call) {
  RecordReader record(call.body, {"urls"});
  auto urls = record.required_list("urls", 1, 20, as_web_link);
  if (record.failed()) return record.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  auto note = drops.find(call.path_part(1));
  if (!note || DropStore::in_trash(*note)) return not_found();
  json links = json::array();
  for (const auto& url : *urls) {
    if (auto existing = drops.find_by_url(url)) {
      links.push_back({{"url", url}, {"dropId", (*existing)["id"]}, {"state", "existing"}});
      continue;
    }
    json drop = new_link_drop(url, call);
    drops.insert(write, drop);
    links.push_back({{"url", url}, {"dropId", drop["id"]}, {"state", "saved"}});
  }
  write.commit();
  return Reply::json({{"links", links}});
}

// The stand-in files nothing by itself, so a re-tag only tells whether there was a committed
// note to re-tag.
Reply retag_note(Call& call) {
  if (!call.body.is_null() && !(call.body.is_object() && call.body.empty())) {
    return invalid_body("body");
  }
  auto drop = DropStore(call.db(), call.workspace_id()).find(call.path_part(1));
  if (!drop || DropStore::in_trash(*drop)) return not_found();
  return Reply::json({{"retagged", (*drop)["status"] != "draft"}});
}

// A shared item is handed over once, to the user it was shared with; anyone else finds nothing.
Reply take_share(Call& call) {
  if (!call.body.is_null() && !(call.body.is_object() && call.body.empty())) {
    return invalid_body("body");
  }
  auto share = call.backend.shares.take(call.user->id, call.path_part(1));
  if (!share) return not_found();
  return Reply::json({{"share", *share}});
}

}  // namespace

void add_capture_routes(Router& router) {
  const std::string base = "/api/tessel/new-drop";
  router.post(base, Access::InWorkspace, create_drop);
  router.post(base + "/preview", Access::InWorkspace, preview_link);
  router.post(base + "/draft", Access::InWorkspace, create_draft);
  router.post(base + "/([^/]+)/done", Access::InWorkspace, commit_draft);
  router.post(base + "/([^/]+)/links", Access::InWorkspace, save_note_links);
  router.post(base + "/([^/]+)/retag", Access::InWorkspace, retag_note);
  router.post("/api/tessel/share/pending/([0-9a-f-]{36})", Access::Signed, take_share);
}

}  // namespace tessel::service
