/*
 * Keeps file and version rows in the database, scoping most queries to the store's workspace by a
 * workspace_id filter or a join on files. add creates a file row with current_version 0 and at
 * once gives it a first version through add_version. add_version numbers each version by counting
 * the existing ones, then points current_version at it. Lookups return StoredFile or FileVersion
 * values. usage and used_bytes sum version sizes, so every version row counts in full even when
 * several share one blob.
 */
#include "files/file_store.h"

#include "db/columns.h"
#include "files/file_rules.h"

namespace tessel::service {

// Size is matched as well as the digest; one hit is enough, hence LIMIT 1.
bool FileStore::holds(const std::string& sha256, std::int64_t size) {
  auto query = db_.statement(
      "SELECT 1 FROM file_versions v JOIN files f ON f.id = v.file_id "
      "WHERE f.workspace_id = ? AND v.sha256 = ? AND v.size = ? LIMIT 1");
  query->bind(1, workspace_id_);
  query->bind(2, sha256);
  query->bind(3, static_cast<int64_t>(size));
  return query->executeStep();
}

void FileStore::add(const std::string& file_id, const std::string& drop_id,
                    const std::optional<std::string>& parent_drop_id, const FileVersion& first) {
  // The row holds current_version 0 only until add_version, called just below, sets it.
  StoredFile file{file_id, drop_id, 0};
  auto insert = db_.statement(
      "INSERT INTO files (id, workspace_id, drop_id, parent_drop_id, current_version) "
      "VALUES (?, ?, ?, ?, 0)");
  insert->bind(1, file.id);
  insert->bind(2, workspace_id_);
  insert->bind(3, drop_id);
  bind_optional(*insert, 4, parent_drop_id);
  insert->exec();
  add_version(file, first);
}

int FileStore::add_version(const StoredFile& file, FileVersion version) {
  // The caller's version number is overwritten: with two existing rows the new one is 3.
  version.version = version_count(file.id) + 1;
  auto insert = db_.statement(
      "INSERT INTO file_versions (file_id, version, sha256, name, mime, size, class, uploaded_by, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert->bind(1, file.id);
  insert->bind(2, version.version);
  insert->bind(3, version.sha256);
  insert->bind(4, version.name);
  insert->bind(5, version.mime);
  insert->bind(6, static_cast<int64_t>(version.size));
  insert->bind(7, version.file_class);
  bind_optional(*insert, 8, version.uploaded_by);
  insert->bind(9, static_cast<int64_t>(version.created_at));
  insert->exec();
  // Runs unconditionally, so the version just added always becomes current.
  auto current = db_.statement("UPDATE files SET current_version = ? WHERE id = ?");
  current->bind(1, version.version);
  current->bind(2, file.id);
  current->exec();
  return version.version;
}

// The column name is spliced into the SQL text, not bound; find and of_drop pass only "id" and
// "drop_id".
std::optional<StoredFile> FileStore::find_by(const std::string& column, const std::string& id) {
  auto query = db_.statement("SELECT id, drop_id, current_version FROM files WHERE " + column +
                             " = ? AND workspace_id = ?");
  query->bind(1, id);
  query->bind(2, workspace_id_);
  if (!query->executeStep()) return std::nullopt;
  return StoredFile{query->getColumn(0).getString(), query->getColumn(1).getString(),
                    query->getColumn(2).getInt()};
}

std::optional<StoredFile> FileStore::find(const std::string& file_id) {
  return find_by("id", file_id);
}

std::optional<StoredFile> FileStore::of_drop(const std::string& drop_id) {
  return find_by("drop_id", drop_id);
}

// The join on files hides another workspace's version even when its file id is known.
std::optional<FileVersion> FileStore::version(const std::string& file_id, int version) {
  auto query = db_.statement(
      "SELECT v.version, v.sha256, v.name, v.mime, v.class, v.size, v.uploaded_by, v.created_at "
      "FROM file_versions v JOIN files f ON f.id = v.file_id "
      "WHERE v.file_id = ? AND v.version = ? AND f.workspace_id = ?");
  query->bind(1, file_id);
  query->bind(2, version);
  query->bind(3, workspace_id_);
  if (!query->executeStep()) return std::nullopt;
  FileVersion found;
  found.version = query->getColumn(0).getInt();
  found.sha256 = query->getColumn(1).getString();
  found.name = query->getColumn(2).getString();
  found.mime = query->getColumn(3).getString();
  found.file_class = query->getColumn(4).getString();
  found.size = query->getColumn(5).getInt64();
  found.uploaded_by = optional_text(query->getColumn(6));
  found.created_at = query->getColumn(7).getInt64();
  return found;
}

int FileStore::version_count(const std::string& file_id) {
  auto query = db_.statement("SELECT count(*) FROM file_versions WHERE file_id = ?");
  query->bind(1, file_id);
  // count(*) always yields one row, so the step's result need not be checked.
  query->executeStep();
  return query->getColumn(0).getInt();
}

int FileStore::attachment_count(const std::string& parent_drop_id) {
  auto query =
      db_.statement("SELECT count(*) FROM files WHERE parent_drop_id = ? AND workspace_id = ?");
  query->bind(1, parent_drop_id);
  query->bind(2, workspace_id_);
  query->executeStep();
  return query->getColumn(0).getInt();
}

nlohmann::json FileStore::usage(const std::string& user_id) {
  // Numbered parameters bind the user id once for the CASE. The inner join on drops leaves out a
  // file whose drop row is absent.
  auto query = db_.statement(
      "SELECT v.class, sum(v.size), "
      "sum(CASE WHEN v.uploaded_by = ?2 THEN v.size ELSE 0 END), "
      "sum(CASE WHEN d.trashed = 1 THEN v.size ELSE 0 END) "
      "FROM file_versions v JOIN files f ON f.id = v.file_id JOIN drops d ON d.id = f.drop_id "
      "WHERE f.workspace_id = ?1 GROUP BY v.class");
  query->bind(1, workspace_id_);
  query->bind(2, user_id);
  std::int64_t used = 0;
  std::int64_t mine = 0;
  std::int64_t trash = 0;
  nlohmann::json by_class = nlohmann::json::object();
  while (query->executeStep()) {
    std::int64_t bytes = query->getColumn(1).getInt64();
    // Each class row gives its total; usedBytes is their sum, so image 300 plus document 200 gives
    // 500. mineBytes and trashBytes add up across classes.
    by_class[query->getColumn(0).getString()] = {{"bytes", bytes}};
    used += bytes;
    mine += query->getColumn(2).getInt64();
    trash += query->getColumn(3).getInt64();
  }
  return {{"usedBytes", used}, {"byClass", by_class}, {"mineBytes", mine}, {"trashBytes", trash}};
}

std::int64_t FileStore::used_bytes() {
  // coalesce turns the NULL sum of a workspace with no files into 0.
  auto query = db_.statement(
      "SELECT coalesce(sum(v.size), 0) FROM file_versions v JOIN files f ON f.id = v.file_id "
      "WHERE f.workspace_id = ?");
  query->bind(1, workspace_id_);
  query->executeStep();
  return query->getColumn(0).getInt64();
}

nlohmann::json file_record(const std::string& file_id, const FileVersion& current, int versions) {
  std::optional<std::string> ext = file_extension(current.name);
  // ext is empty text when the name has none; state and textStatus are fixed values here.
  return {{"id", file_id},        {"name", current.name}, {"ext", ext.value_or("")},
          {"mime", current.mime}, {"size", current.size}, {"class", current.file_class},
          {"state", "ready"},     {"textStatus", "none"}, {"version", current.version},
          {"versions", versions}};
}

}  // namespace tessel::service
