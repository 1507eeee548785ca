/*
 * Serves the drop endpoints of a workspace through DropStore. Each handler reads its request,
 * looks drops up by id within the caller's workspace and, for changes, opens one WriteTransaction,
 * updates the drops it touches and commits once at the end. Bodies are read and refused before any
 * transaction opens. Patch, reprocess, attachments and bulk update treat trashed drops as absent,
 * while restore changes and purge deletes only drops in the Trash. The bulk loops skip unknown ids
 * instead of failing.
 */
#include "drops/drop_routes.h"

#include "drops/drop_record.h"
#include "drops/drop_requests.h"
#include "drops/drop_store.h"
#include "library/project_store.h"

namespace tessel::service {
namespace {

constexpr const char* kBase = "/api/tessel/drops";
const std::string kDropId = "/([^/]+)";

// The query picks the list. deleted=1 gives the Trash and any other deleted value is refused.
// updatedSince gives a delta, and with neither parameter the full list is answered. deleted wins
// when both are present, and every list cuts notes at the backend's current limit.
Reply list_drops(Call& call) {
  DropStore drops(call.db(), call.workspace_id());
  const std::int64_t note_limit = call.backend.list_note_limit.chars();
  const auto& request = call.request;
  if (request.has_param("deleted")) {
    if (request.get_param_value("deleted") != "1") return invalid_body("deleted");
    return Reply::json_text(drops.trash_list(note_limit));
  }
  if (request.has_param("updatedSince")) {
    // A timestamp that does not parse is refused as an invalid body rather than falling back to a
    // full list.
    auto cursor = parse_timestamp(request.get_param_value("updatedSince"));
    if (!cursor) return invalid_body("updatedSince");
    return Reply::json_text(drops.changes_since(*cursor, note_limit));
  }
  return Reply::json_text(drops.full_list(note_limit));
}

// The patch is read before the transaction opens, so a bad body costs no write. A patch that
// changes nothing still answers the drop, but only a change is stored, which gives it a new
// updatedAt.
Reply patch_drop(Call& call) {
  auto patch = read_drop_patch(call.body);
  if (!patch.ok()) return patch.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  auto drop = drops.find(call.path_part(1));
  if (!drop || DropStore::in_trash(*drop)) return not_found();
  if (apply_patch(*drop, patch.value(), format_timestamp(call.now))) drops.update(write, *drop);
  write.commit();
  return Reply::json(*drop);
}

Reply list_attachments(Call& call) {
  DropStore drops(call.db(), call.workspace_id());
  std::string id = call.path_part(1);
  auto parent = drops.find(id);
  if (!parent || DropStore::in_trash(*parent)) return not_found();
  return Reply::json({{"drops", drops.attachments_of(id)}});
}

// Moves the listed drops that are outside the Trash into it, in one write.
void trash_drops(Call& call, const std::vector<std::string>& ids) {
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // stall_inside_write is called once, at the middle index: with five ids before the third, with
    // one id before the first, and never for an empty list.
    if (i == ids.size() / 2) call.stall_inside_write();
    auto drop = drops.find(ids[i]);
    // Unknown and already trashed ids are skipped, so trashing again never moves an existing
    // deletedAt.
    if (!drop || DropStore::in_trash(*drop)) continue;
    (*drop)["deletedAt"] = format_timestamp(call.now);
    drops.update(write, *drop);
  }
  write.commit();
}

Reply delete_drop(Call& call) {
  std::string id = call.path_part(1);
  // Existence is checked whether or not the drop is in the Trash. Deleting an already trashed drop
  // answers no content, while an unknown id answers not found.
  if (!DropStore(call.db(), call.workspace_id()).find(id)) return not_found();
  trash_drops(call, {id});
  return Reply::no_content();
}

// A drop may carry no more than a single write could give it: a bulk addition that would take
// any listed drop past the limit is refused whole, with nothing written.
std::optional<ApiError> over_limit(const nlohmann::json& drop) {
  // Counts are taken after the patch was applied, so existing entries plus the additions are what
  // the limits bound.
  if (drop["tags"].size() > kMaxTagsPerDrop) return invalid_body("addTags");
  if (drop["categories"].size() > kMaxCategoriesPerDrop) return invalid_body("addCategories");
  return std::nullopt;
}

Reply bulk_update(Call& call) {
  auto update = read_bulk_update(call.body);
  if (!update.ok()) return update.error();
  const BulkPatch& patch = update->patch;
  ProjectStore projects(call.db(), call.workspace_id());
  // Both named projects must exist before any drop is touched. A missing one refuses the whole
  // request before the transaction opens.
  for (const auto& project : {patch.add_to_project, patch.remove_from_project}) {
    if (project && !projects.find(*project)) return not_found();
  }
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  std::string now = format_timestamp(call.now);
  nlohmann::json answer = nlohmann::json::array();
  const auto& ids = update->ids;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i == ids.size() / 2) call.stall_inside_write();
    auto drop = drops.find(ids[i]);
    // Ids that are not found or are in the Trash are left out of the answer. Drops the patch
    // leaves unchanged are answered without being stored.
    if (!drop || DropStore::in_trash(*drop)) continue;
    if (apply_patch(*drop, patch, now)) {
      // The refusal returns before write.commit() is reached.
      if (auto refused = over_limit(*drop)) return *refused;
      drops.update(write, *drop);
    }
    answer.push_back(std::move(*drop));
  }
  write.commit();
  return Reply::json({{"drops", answer}});
}

// The stand-in reads no pages: the drop is read again at once (what it had read stays, and a
// failed read is cleared), unless the test API holds it in reading, where it stays until the test
// finishes it. A draft is not read yet.
Reply reprocess_drop(Call& call) {
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  auto drop = drops.find(call.path_part(1));
  // Drafts answer not found just as missing or trashed drops do.
  if (!drop || DropStore::in_trash(*drop) || (*drop)["status"] == "draft") return not_found();
  (*drop)["status"] = call.backend.readings.holds(call.path_part(1)) ? "reading" : "ready";
  (*drop)["error"] = nullptr;
  // A drop the test API holds becomes reading and any other becomes ready, in the same write that
  // clears an earlier error.
  drops.update(write, *drop);
  write.commit();
  return Reply::json(*drop);
}

Reply bulk_delete(Call& call) {
  // read_id_list promises a non-empty list of at most kMaxIdsPerRequest ids, so the bulk endpoints
  // check no count of their own.
  auto ids = read_id_list(call.body, "ids");
  if (!ids.ok()) return ids.error();
  trash_drops(call, ids.value());
  return Reply::no_content();
}

Reply bulk_restore(Call& call) {
  auto ids = read_id_list(call.body, "ids");
  if (!ids.ok()) return ids.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  nlohmann::json answer = nlohmann::json::array();
  for (const auto& id : ids.value()) {
    auto drop = drops.find(id);
    // Unknown ids are skipped. Drops outside the Trash are answered as they are, unwritten, so
    // restoring twice gives the same answer.
    if (!drop) continue;
    if (DropStore::in_trash(*drop)) {
      (*drop)["deletedAt"] = nullptr;
      drops.update(write, *drop);
    }
    answer.push_back(std::move(*drop));
  }
  write.commit();
  return Reply::json({{"drops", answer}});
}

// Only drops already in the Trash can be deleted for good.
Reply bulk_purge(Call& call) {
  auto ids = read_id_list(call.body, "ids");
  if (!ids.ok()) return ids.error();
  DropStore drops(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  for (const auto& id : ids.value()) {
    auto drop = drops.find(id);
    // Unknown ids and drops outside the Trash are ignored without error.
    if (drop && DropStore::in_trash(*drop)) drops.purge(write, id);
  }
  write.commit();
  return Reply::no_content();
}

}  // namespace

// Every route requires Access::InWorkspace. Each id route captures one path segment with kDropId.
void add_drop_routes(Router& router) {
  const std::string base = kBase;
  router.get(base, Access::InWorkspace, list_drops);
  router.patch(base + kDropId, Access::InWorkspace, patch_drop);
  router.del(base + kDropId, Access::InWorkspace, delete_drop);
  router.post(base + kDropId + "/reprocess", Access::InWorkspace, reprocess_drop);
  router.get(base + kDropId + "/attachments", Access::InWorkspace, list_attachments);
  router.post(base + "/bulk", Access::InWorkspace, bulk_update);
  router.post(base + "/bulk-delete", Access::InWorkspace, bulk_delete);
  router.post(base + "/bulk-restore", Access::InWorkspace, bulk_restore);
  router.post(base + "/bulk-purge", Access::InWorkspace, bulk_purge);
}

}  // namespace tessel::service
