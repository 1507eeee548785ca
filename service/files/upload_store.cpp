/*
 * Keeps uploads and the parts they have received in SQLite. Each upload is one row in `uploads`,
 * and each part is one row in `upload_parts` per part number, keyed by the upload id. `insert`
 * writes rows, either `find` reads them back through the shared `read_one` mapper, `set_drop`
 * marks an upload complete, and `remove` or `remove_expired` drops them; `remove_expired` also
 * hands back the ids it dropped. `kColumns` fixes one column order that both the INSERT
 * placeholders and the column indexes in `read_one` follow.
 */
#include "files/upload_store.h"

#include "db/columns.h"

namespace tessel::service {
namespace {

// The order matters: the bind positions 1 to 14 in `insert` and the getColumn indexes 0 to 13 in
// `read_one` both follow it, so adding or moving a column means changing all three together.
constexpr const char* kColumns =
    "id, workspace_id, user_id, name, size, mime, sha256, replaces_drop_id, method, duplicate, "
    "part_size, parts, expires_at, drop_id";

}  // namespace

std::int64_t Upload::expected_size(int number) const {
  // Every part numbered below `parts` must be exactly `part_size`, and the last one takes the
  // remainder. For size 10, part_size 4 and parts 3, parts 1 and 2 expect 4, and part 3 expects 10
  // - 4 * (3 - 1) = 2.
  return number < parts ? part_size : size - part_size * (parts - 1);
}

void UploadStore::insert(const Upload& upload) {
  auto insert = db_.statement(std::string{"INSERT INTO uploads ("} + kColumns +
                              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert->bind(1, upload.id);
  insert->bind(2, upload.workspace_id);
  insert->bind(3, upload.user_id);
  insert->bind(4, upload.name);
  insert->bind(5, static_cast<int64_t>(upload.size));
  insert->bind(6, upload.mime);
  bind_optional(*insert, 7, upload.sha256);
  bind_optional(*insert, 8, upload.replaces_drop_id);
  insert->bind(9, upload.method);
  // Stored as 0 or 1; `read_one` turns any nonzero value back into true.
  insert->bind(10, upload.duplicate ? 1 : 0);
  insert->bind(11, static_cast<int64_t>(upload.part_size));
  insert->bind(12, upload.parts);
  insert->bind(13, static_cast<int64_t>(upload.expires_at));
  bind_optional(*insert, 14, upload.drop_id);
  insert->exec();
}

std::optional<Upload> UploadStore::read_one(SQLite::Statement& query) {
  // Steps only once, so the result is the first matching row, or nothing when no row matched. The
  // caller's statement must select `kColumns` in their order.
  if (!query.executeStep()) return std::nullopt;
  Upload upload;
  upload.id = query.getColumn(0).getString();
  upload.workspace_id = query.getColumn(1).getString();
  upload.user_id = query.getColumn(2).getString();
  upload.name = query.getColumn(3).getString();
  upload.size = query.getColumn(4).getInt64();
  upload.mime = query.getColumn(5).getString();
  upload.sha256 = optional_text(query.getColumn(6));
  upload.replaces_drop_id = optional_text(query.getColumn(7));
  upload.method = query.getColumn(8).getString();
  upload.duplicate = query.getColumn(9).getInt() != 0;
  upload.part_size = query.getColumn(10).getInt64();
  upload.parts = query.getColumn(11).getInt();
  upload.expires_at = query.getColumn(12).getInt64();
  upload.drop_id = optional_text(query.getColumn(13));
  return upload;
}

std::optional<Upload> UploadStore::find(const std::string& id) {
  auto query = db_.statement(std::string{"SELECT "} + kColumns + " FROM uploads WHERE id = ?");
  query->bind(1, id);
  return read_one(*query);
}

std::optional<Upload> UploadStore::find(const std::string& id, const std::string& user_id,
                                        const std::string& workspace_id) {
  // Matches only when the user and the workspace also agree, so another caller's upload looks the
  // same as a missing one.
  auto query = db_.statement(std::string{"SELECT "} + kColumns +
                             " FROM uploads WHERE id = ? AND user_id = ? AND workspace_id = ?");
  query->bind(1, id);
  query->bind(2, user_id);
  query->bind(3, workspace_id);
  return read_one(*query);
}

std::vector<ReceivedPart> UploadStore::parts(const std::string& id) {
  auto query = db_.statement(
      "SELECT part_number, size, etag FROM upload_parts WHERE upload_id = ? ORDER BY part_number");
  query->bind(1, id);
  std::vector<ReceivedPart> parts;
  while (query->executeStep()) {
    parts.push_back({query->getColumn(0).getInt(), query->getColumn(1).getInt64(),
                     query->getColumn(2).getString()});
  }
  return parts;
}

void UploadStore::record_part(const std::string& id, const ReceivedPart& part) {
  // The upsert keeps one row per upload and number. Sending a part again replaces its size and
  // etag instead of failing or adding a second row.
  auto upsert = db_.statement(
      "INSERT INTO upload_parts (upload_id, part_number, size, etag) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (upload_id, part_number) DO UPDATE SET size = excluded.size, "
      "etag = excluded.etag");
  upsert->bind(1, id);
  upsert->bind(2, part.number);
  upsert->bind(3, static_cast<int64_t>(part.size));
  upsert->bind(4, part.etag);
  upsert->exec();
}

void UploadStore::set_drop(const std::string& id, const std::string& drop_id) {
  auto update = db_.statement("UPDATE uploads SET drop_id = ? WHERE id = ?");
  update->bind(1, drop_id);
  update->bind(2, id);
  update->exec();
}

void UploadStore::remove(const std::string& id) {
  auto remove = db_.statement("DELETE FROM uploads WHERE id = ?");
  remove->bind(1, id);
  remove->exec();
}

std::vector<std::string> UploadStore::remove_expired(Millis now) {
  std::vector<std::string> ids;
  {
    // The ids are read first, in their own scope, so the select statement is gone before the
    // delete below runs with the same cutoff. The comparison is strict: an upload whose expires_at
    // equals `now` is kept.
    auto query = db_.statement("SELECT id FROM uploads WHERE expires_at < ?");
    query->bind(1, static_cast<int64_t>(now));
    while (query->executeStep()) ids.push_back(query->getColumn(0).getString());
  }
  auto remove = db_.statement("DELETE FROM uploads WHERE expires_at < ?");
  remove->bind(1, static_cast<int64_t>(now));
  remove->exec();
  return ids;
}

}  // namespace tessel::service
