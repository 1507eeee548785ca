#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace tessel::service {

// The drops of one workspace. Each drop is stored as its wire record; every write stamps it with
// the transaction's change stamp, which is also its `updatedAt`.
class DropStore {
 public:
  DropStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  // The drop list answers, serialised: all drops outside the Trash; the changes after a cursor
  // (changed drops outside the Trash, and the ids of drops trashed or purged since); the Trash.
  // Notes longer than `note_limit` characters are cut and marked `noteTruncated`.
  std::string full_list(std::int64_t note_limit);
  std::string changes_since(Millis cursor, std::int64_t note_limit);
  std::string trash_list(std::int64_t note_limit);

  // A drop of this workspace, in or out of the Trash.
  std::optional<nlohmann::json> find(const std::string& id);
  // A drop outside the Trash saved with exactly this address.
  std::optional<nlohmann::json> find_by_url(const std::string& url);
  // Drops that belong to the project, the Trash included.
  std::vector<nlohmann::json> in_project(const std::string& project_id);
  // Drops, the Trash included, whose list under any of `fields` (wire names fixed by the caller,
  // never outside text) holds one of `values`.
  std::vector<nlohmann::json> holding(const std::vector<std::string>& fields,
                                      const std::vector<std::string>& values);
  // Drops outside the Trash whose files were attached to the drop, oldest first.
  std::vector<nlohmann::json> attachments_of(const std::string& parent_id);
  // Drafts left unchanged since before the stamp.
  std::vector<nlohmann::json> drafts_unchanged_since(Millis stamp);

  void insert(WriteTransaction& write, nlohmann::json& drop);
  // Saves a changed drop; `deletedAt` decides whether it is in the Trash.
  void update(WriteTransaction& write, nlohmann::json& drop);
  // Deletes a drop for good, leaving a tombstone for deltas.
  void purge(WriteTransaction& write, const std::string& id);

  static bool in_trash(const nlohmann::json& drop) { return !drop["deletedAt"].is_null(); }

 private:
  std::string list_answer(SQLite::Statement& docs, const std::vector<std::string>& deleted_ids);
  Database& db_;
  std::string workspace_id_;
};

}  // namespace tessel::service
