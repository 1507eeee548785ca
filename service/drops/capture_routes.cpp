#include "drops/capture_routes.h"

#include "drops/drop_record.h"
#include "drops/drop_requests.h"
#include "drops/drop_store.h"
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
  json drop =
      make_drop_record(fields.url ? "link" : "note", fields.url ? platform_of(*fields.url) : "web",
                       call.now, added_by_record(*call.user));
  drop["url"] = text_or_null(fields.url);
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

Reply create_draft(Call& call) {
  auto request = read_new_draft(call.body);
  if (!request.ok()) return request.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  json drop = make_drop_record("note", "web", call.now, added_by_record(*call.user));
  drop["note"] = text_or_null(request->note);
  drop["title"] = text_or_null(request->title);
  drop["status"] = "draft";
  drops.insert(write, drop);
  write.commit();
  return Reply::json({{"drop", drop}});
}

// Commits a draft: a text that is one address becomes a link drop (or gives way to the drop
// already saved with that address), any other text a note; a draft left blank is discarded.
Reply commit_draft(Call& call) {
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  auto draft = drops.find(call.path_part(1));
  if (!draft || DropStore::in_trash(*draft)) return not_found();
  json& drop = *draft;
  if (drop["status"] != "draft") {
    return Reply::json({{"drop", drop}, {"created", false}, {"kind", drop["kind"]}});
  }
  if (is_blank(drop["note"]) && drop["title"].is_null()) {
    drops.purge(write, drop["id"].get<std::string>());
    write.commit();
    return Reply::json({{"created", false}});
  }
  std::optional<std::string> link =
      drop["note"].is_string() ? single_link(drop["note"].get<std::string>()) : std::nullopt;
  if (link) {
    if (auto existing = drops.find_by_url(*link)) {
      drops.purge(write, drop["id"].get<std::string>());
      write.commit();
      return Reply::json({{"drop", *existing}, {"created", false}, {"kind", "link"}});
    }
    drop["kind"] = "link";
    drop["url"] = *link;
    drop["platform"] = platform_of(*link);
    drop["note"] = nullptr;
  }
  drop["status"] = "ready";
  drops.update(write, drop);
  write.commit();
  return Reply::json({{"drop", drop}, {"created", true}, {"kind", drop["kind"]}});
}

}  // namespace

void add_capture_routes(Router& router) {
  router.post("/api/tessel/new-drop", Access::InWorkspace, create_drop);
  router.post("/api/tessel/new-drop/draft", Access::InWorkspace, create_draft);
  router.post("/api/tessel/new-drop/([^/]+)/done", Access::InWorkspace, commit_draft);
}

}  // namespace tessel::service
