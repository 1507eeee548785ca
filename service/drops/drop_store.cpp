/*
 * Keeps each workspace's drops in one SQLite table, one row per drop. Each row holds the
 * serialised record beside columns copied out of it (trash flag, saved and deleted times, url,
 * change stamp) for queries. Writes go through insert, update and purge, each stamped with the
 * WriteTransaction's stamp so deltas can find them; purge leaves a tombstone row so a delta can
 * still name a removed drop. List answers are assembled as text from the stored records with long
 * notes cut in SQL, while single lookups parse the record into JSON. Every query is scoped to the
 * workspace given at construction.
 */
#include "drops/drop_store.h"

#include "db/columns.h"

namespace tessel::service {
namespace {

// A stored record as a list carries it: a note longer than ?3 characters is cut there and the
// drop marked, so the record stays valid JSON. Queries around it number their own parameters
// ?1 and ?2.
constexpr const char* kListedDoc =
    "CASE WHEN length(doc) > ?3 AND length(json_extract(doc, '$.note')) > ?3 "
    "THEN json_set(doc, '$.note', substr(json_extract(doc, '$.note'), 1, ?3), "
    "'$.noteTruncated', json('true')) ELSE doc END";

// Builds SELECT with the listed-record expression, followed by the caller's FROM clause. Testing
// the whole record's length first skips json_extract for any record no longer than the limit,
// since its note cannot be longer. With a limit of 5, a note of 8 characters keeps its first 5 and
// gains noteTruncated: true.
std::string listed(const std::string& rest) {
  return std::string{"SELECT "} + kListedDoc + rest;
}

// Any non-string value, null and missing fields included, gives an empty optional.
std::optional<std::string> optional_text(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Parses column 0 of each remaining row in the statement's order. A record that is not valid JSON
// throws.
std::vector<nlohmann::json> parsed_docs(SQLite::Statement& docs) {
  std::vector<nlohmann::json> drops;
  while (docs.executeStep()) drops.push_back(nlohmann::json::parse(docs.getColumn(0).getString()));
  return drops;
}

}  // namespace

// Splices each row's bytes into the array untouched, separated by commas, giving
// {"drops":[...],"serverTime":...,"deletedIds":[...]}. serverTime is the database's last change
// formatted as a timestamp, and deletedIds is empty except in deltas.
std::string DropStore::list_answer(SQLite::Statement& docs,
                                   const std::vector<std::string>& deleted_ids) {
  // Stored records are already wire JSON: the answer is assembled without parsing them again.
  std::string out = "{\"drops\":[";
  bool first = true;
  while (docs.executeStep()) {
    if (!first) out.push_back(',');
    first = false;
    const SQLite::Column doc = docs.getColumn(0);
    out.append(static_cast<const char*>(doc.getBlob()), static_cast<std::size_t>(doc.size()));
  }
  out += "],\"serverTime\":";
  out += nlohmann::json(format_timestamp(db_.last_change())).dump();
  out += ",\"deletedIds\":";
  out += nlohmann::json(deleted_ids).dump();
  out += '}';
  return out;
}

// Only ?1 and ?3 are bound, since ?2 does not appear in this text. Newest saved comes first.
std::string DropStore::full_list(std::int64_t note_limit) {
  auto docs = db_.statement(
      listed(" FROM drops WHERE workspace_id = ?1 AND trashed = 0 ORDER BY saved_at DESC"));
  docs->bind(1, workspace_id_);
  docs->bind(3, static_cast<int64_t>(note_limit));
  return list_answer(*docs, {});
}

// A drop counts as changed when its change stamp is strictly greater than the cursor. Trashed
// drops go to deletedIds rather than drops, alongside the tombstones of purged ones, and UNION
// removes duplicate ids.
std::string DropStore::changes_since(Millis cursor, std::int64_t note_limit) {
  std::vector<std::string> deleted_ids;
  auto deleted = db_.statement(
      "SELECT id FROM drops INDEXED BY drops_by_change "
      "WHERE workspace_id = ?1 AND change_stamp > ?2 AND trashed = 1 "
      "UNION SELECT drop_id FROM drop_tombstones WHERE workspace_id = ?1 AND change_stamp > ?2");
  deleted->bind(1, workspace_id_);
  deleted->bind(2, static_cast<int64_t>(cursor));
  while (deleted->executeStep()) deleted_ids.push_back(deleted->getColumn(0).getString());

  // Pinned to the change index: ordering by saved_at would tempt the planner into walking the
  // whole workspace, and a delta's cost must follow the number of changes, not of drops.
  auto docs = db_.statement(listed(
      " FROM drops INDEXED BY drops_by_change "
      "WHERE workspace_id = ?1 AND change_stamp > ?2 AND trashed = 0 ORDER BY saved_at DESC"));
  docs->bind(1, workspace_id_);
  docs->bind(2, static_cast<int64_t>(cursor));
  docs->bind(3, static_cast<int64_t>(note_limit));
  return list_answer(*docs, deleted_ids);
}

// Ordered by deleted_at, so the most recently trashed come first.
std::string DropStore::trash_list(std::int64_t note_limit) {
  auto docs = db_.statement(
      listed(" FROM drops WHERE workspace_id = ?1 AND trashed = 1 ORDER BY deleted_at DESC"));
  docs->bind(1, workspace_id_);
  docs->bind(3, static_cast<int64_t>(note_limit));
  return list_answer(*docs, {});
}

// The Trash is not filtered here, so callers test in_trash themselves.
std::optional<nlohmann::json> DropStore::find(const std::string& id) {
  auto query = db_.statement("SELECT doc FROM drops WHERE id = ? AND workspace_id = ?");
  query->bind(1, id);
  query->bind(2, workspace_id_);
  if (!query->executeStep()) return std::nullopt;
  return nlohmann::json::parse(query->getColumn(0).getString());
}

// When several drops outside the Trash share the address, the earliest saved answers.
std::optional<nlohmann::json> DropStore::find_by_url(const std::string& url) {
  auto query = db_.statement(
      "SELECT doc FROM drops WHERE workspace_id = ? AND url = ? AND trashed = 0 "
      "ORDER BY saved_at LIMIT 1");
  query->bind(1, workspace_id_);
  query->bind(2, url);
  if (!query->executeStep()) return std::nullopt;
  return nlohmann::json::parse(query->getColumn(0).getString());
}

std::vector<nlohmann::json> DropStore::in_project(const std::string& project_id) {
  return holding({"projectIds"}, {project_id});
}

std::vector<nlohmann::json> DropStore::holding(const std::vector<std::string>& fields,
                                               const std::vector<std::string>& values) {
  // Empty fields or values answer no drops without running a query, because an empty OR group
  // would not be valid SQL.
  if (fields.empty() || values.empty()) return {};
  // The values travel as one bound JSON array, so the statement's text depends on the fields
  // alone and is kept for reuse.
  std::string text = "SELECT doc FROM drops WHERE workspace_id = ?1 AND (";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += " OR ";
    // Each field becomes one EXISTS test over the array at $.field, joined by OR. For example,
    // fields {"tags","categories"} give two tests, and values {"a","b"} are bound as the text
    // ["a","b"] and unpacked by json_each. Field names are spliced into the SQL text itself.
    text += "EXISTS (SELECT 1 FROM json_each(drops.doc, '$." + fields[i] +
            "') WHERE value IN (SELECT value FROM json_each(?2)))";
  }
  text += ")";
  auto query = db_.statement(text);
  query->bind(1, workspace_id_);
  query->bind(2, nlohmann::json(values).dump());
  return parsed_docs(*query);
}

// Joins the files table to the drops those files produced. Ties on saved_at fall back to id, so
// the order is stable.
std::vector<nlohmann::json> DropStore::attachments_of(const std::string& parent_id) {
  auto query = db_.statement(
      "SELECT drops.doc FROM files JOIN drops ON drops.id = files.drop_id "
      "WHERE files.parent_drop_id = ? AND files.workspace_id = ? AND drops.trashed = 0 "
      "ORDER BY drops.saved_at, drops.id");
  query->bind(1, parent_id);
  query->bind(2, workspace_id_);
  return parsed_docs(*query);
}

std::vector<nlohmann::json> DropStore::drafts_unchanged_since(Millis stamp) {
  // The stored record is compact JSON, where a key and its string value can only appear with
  // these bare quotes: a cheap filter before the exact test.
  auto query = db_.statement(
      "SELECT doc FROM drops WHERE workspace_id = ? AND change_stamp < ? "
      "AND instr(doc, '\"status\":\"draft\"') > 0 AND doc ->> '$.status' = 'draft'");
  // Strictly before: a draft stamped exactly at stamp is not returned.
  query->bind(1, workspace_id_);
  query->bind(2, static_cast<int64_t>(stamp));
  return parsed_docs(*query);
}

// Sets updatedAt to the transaction's stamp before serialising, so the stored record, the
// change_stamp column and the caller's object agree. id and savedAt must be strings, or get
// throws.
void DropStore::insert(WriteTransaction& write, nlohmann::json& drop) {
  drop["updatedAt"] = format_timestamp(write.stamp());
  auto insert = db_.statement(
      "INSERT INTO drops (id, workspace_id, change_stamp, trashed, saved_at, deleted_at, url, doc) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  insert->bind(1, drop["id"].get<std::string>());
  insert->bind(2, workspace_id_);
  insert->bind(3, static_cast<int64_t>(write.stamp()));
  insert->bind(4, in_trash(drop) ? 1 : 0);
  insert->bind(5, drop["savedAt"].get<std::string>());
  bind_optional(*insert, 6, optional_text(drop["deletedAt"]));
  bind_optional(*insert, 7, optional_text(drop["url"]));
  insert->bind(8, drop.dump());
  insert->exec();
}

// Rewrites the copied columns from the record, so setting or clearing deletedAt is what moves a
// drop in or out of the Trash. saved_at is not rewritten, and an id with no row in this workspace
// updates nothing.
void DropStore::update(WriteTransaction& write, nlohmann::json& drop) {
  drop["updatedAt"] = format_timestamp(write.stamp());
  auto update = db_.statement(
      "UPDATE drops SET change_stamp = ?, trashed = ?, deleted_at = ?, url = ?, doc = ? "
      "WHERE id = ? AND workspace_id = ?");
  update->bind(1, static_cast<int64_t>(write.stamp()));
  update->bind(2, in_trash(drop) ? 1 : 0);
  bind_optional(*update, 3, optional_text(drop["deletedAt"]));
  bind_optional(*update, 4, optional_text(drop["url"]));
  update->bind(5, drop.dump());
  update->bind(6, drop["id"].get<std::string>());
  update->bind(7, workspace_id_);
  update->exec();
}

void DropStore::purge(WriteTransaction& write, const std::string& id) {
  auto remove = db_.statement("DELETE FROM drops WHERE id = ? AND workspace_id = ?");
  remove->bind(1, id);
  remove->bind(2, workspace_id_);
  // An id with no row gets no tombstone, so purging twice reports nothing new to deltas.
  if (remove->exec() == 0) return;
  auto tombstone = db_.statement(
      "INSERT INTO drop_tombstones (workspace_id, drop_id, change_stamp) VALUES (?, ?, ?)");
  tombstone->bind(1, workspace_id_);
  tombstone->bind(2, id);
  tombstone->bind(3, static_cast<int64_t>(write.stamp()));
  // The tombstone carries the write's stamp, so any delta whose cursor is earlier lists the id in
  // deletedIds.
  tombstone->exec();
}

}  // namespace tessel::service
