/*
 * Registers the project endpoints. Each handler validates the body first, then opens a
 * WriteTransaction and works through ProjectStore and DropStore before commit. Project membership
 * lives in each drop's projectIds array. So deleting a project, or changing its drops, rewrites
 * those drops through DropStore::update inside the same write.
 */
#include "library/project_routes.h"

#include "drops/drop_requests.h"
#include "drops/drop_store.h"
#include "library/project_fields.h"
#include "library/project_store.h"

namespace tessel::service {
namespace {

const std::string kProjects = "/api/tessel/projects";
// The one capture group is what call.path_part(1) returns as the project id.
const std::string kProjectId = "/([^/]+)";

Reply list_projects(Call& call) {
  return Reply::json({{"projects", ProjectStore(call.db(), call.workspace_id()).list()}});
}

Reply create_project(Call& call) {
  // true selects the create rules: name is required and position is not accepted.
  auto fields = read_project_fields(call.body, true);
  if (!fields.ok()) return fields.error();
  WriteTransaction write(call.db(), call.now);
  nlohmann::json project = ProjectStore(call.db(), call.workspace_id()).create(fields.value());
  write.commit();
  return Reply::json(project);
}

Reply update_project(Call& call) {
  auto fields = read_project_fields(call.body, false);
  if (!fields.ok()) return fields.error();
  WriteTransaction write(call.db(), call.now);
  auto project =
      ProjectStore(call.db(), call.workspace_id()).update(call.path_part(1), fields.value());
  // An unknown id returns not_found before commit is reached.
  if (!project) return not_found();
  write.commit();
  return Reply::json(*project);
}

// A deleted project leaves the drops it held, those in the Trash too (restoring one must not
// bring back a project that is gone); they change, so deltas carry them.
Reply delete_project(Call& call) {
  std::string id = call.path_part(1);
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  if (!ProjectStore(call.db(), call.workspace_id()).remove(id)) return not_found();
  for (auto& drop : drops.in_project(id)) {
    auto& ids = drop["projectIds"];
    // Removes every copy of the id from the array, not only the first.
    ids.erase(std::remove(ids.begin(), ids.end(), nlohmann::json(id)), ids.end());
    drops.update(write, drop);
  }
  write.commit();
  return Reply::no_content();
}

Reply change_project_drops(Call& call, bool add) {
  auto ids = read_id_list(call.body, "dropIds");
  if (!ids.ok()) return ids.error();
  std::string project_id = call.path_part(1);
  // The project is looked up before the write opens, so an unknown project answers not_found
  // without touching any drop.
  if (!ProjectStore(call.db(), call.workspace_id()).find(project_id)) return not_found();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  nlohmann::json answer = nlohmann::json::array();
  for (const auto& id : ids.value()) {
    auto drop = drops.find(id);
    // Unknown ids and trashed drops are skipped silently and do not appear in the answer.
    if (!drop || DropStore::in_trash(*drop)) continue;
    auto& members = (*drop)["projectIds"];
    auto found = std::find(members.begin(), members.end(), nlohmann::json(project_id));
    bool has = found != members.end();
    // Adding a drop already in the project, or removing one not in it, writes nothing. That drop
    // still appears in the answer, which keeps request order.
    if (add && !has) {
      members.push_back(project_id);
      drops.update(write, *drop);
    } else if (!add && has) {
      members.erase(found);
      drops.update(write, *drop);
    }
    answer.push_back(std::move(*drop));
  }
  write.commit();
  return Reply::json({{"drops", answer}});
}

}  // namespace

void add_project_routes(Router& router) {
  router.get(kProjects, Access::InWorkspace, list_projects);
  router.post(kProjects, Access::InWorkspace, create_project);
  router.patch(kProjects + kProjectId, Access::InWorkspace, update_project);
  router.del(kProjects + kProjectId, Access::InWorkspace, delete_project);
  router.post(kProjects + kProjectId + "/drops", Access::InWorkspace,
              [](Call& call) { return change_project_drops(call, true); });
  router.del(kProjects + kProjectId + "/drops", Access::InWorkspace,
             [](Call& call) { return change_project_drops(call, false); });
}

}  // namespace tessel::service
