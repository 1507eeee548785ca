#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

// One version of a stored file; its bytes are the content-addressed file named by `sha256`.
struct FileVersion {
  int version = 1;
  std::string sha256;
  std::string name;
  std::string mime;
  std::string file_class;
  std::int64_t size = 0;
  std::optional<std::string> uploaded_by;  // user id
  Millis created_at = 0;
};

struct StoredFile {
  std::string id;
  std::string drop_id;
  int current_version = 1;
};

// The files of one workspace's drops, each with its versions.
class FileStore {
 public:
  FileStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  // Whether a file of the workspace already has exactly these bytes.
  bool holds(const std::string& sha256, std::int64_t size);
  // A new file of a drop (attached to `parent_drop_id`, if any) with its first version.
  void add(const std::string& file_id, const std::string& drop_id,
           const std::optional<std::string>& parent_drop_id, const FileVersion& first);
  // Adds the next version and makes it current; its number.
  int add_version(const StoredFile& file, FileVersion version);

  std::optional<StoredFile> find(const std::string& file_id);
  std::optional<StoredFile> of_drop(const std::string& drop_id);
  std::optional<FileVersion> version(const std::string& file_id, int version);
  int version_count(const std::string& file_id);
  // How many files are attached to a drop.
  int attachment_count(const std::string& parent_drop_id);

  // Bytes held: every version of every file; `trashBytes` those of drops in the Trash, and
  // `mineBytes` those the user uploaded.
  nlohmann::json usage(const std::string& user_id);
  std::int64_t used_bytes();

 private:
  // `column` is one of this class's own names, never outside text.
  std::optional<StoredFile> find_by(const std::string& column, const std::string& id);
  Database& db_;
  std::string workspace_id_;
};

// The `file` record of a drop.
nlohmann::json file_record(const std::string& file_id, const FileVersion& current, int versions);

}  // namespace tessel::service
