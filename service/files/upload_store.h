#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

// One upload as the service keeps it. A `put` upload is kept as one part of the whole size.
struct Upload {
  std::string id;
  std::string workspace_id;
  std::string user_id;
  std::string name;
  std::int64_t size = 0;
  std::string mime;
  std::optional<std::string> sha256;
  std::optional<std::string> replaces_drop_id;
  std::string method;      // put or multipart
  bool duplicate = false;  // the workspace already holds these bytes (by `sha256`)
  std::int64_t part_size = 0;
  int parts = 0;
  Millis expires_at = 0;
  std::optional<std::string> drop_id;  // set once complete

  // The size part `number` must have: `part_size` but for the last, which takes the rest.
  std::int64_t expected_size(int number) const;
};

struct ReceivedPart {
  int number = 0;
  std::int64_t size = 0;
  std::string etag;
};

class UploadStore {
 public:
  explicit UploadStore(Database& db) : db_(db) {}

  void insert(const Upload& upload);
  // An upload by id alone (storage URLs carry no caller), or of one user in one workspace.
  std::optional<Upload> find(const std::string& id);
  std::optional<Upload> find(const std::string& id, const std::string& user_id,
                             const std::string& workspace_id);
  // The parts received, by number.
  std::vector<ReceivedPart> parts(const std::string& id);
  void record_part(const std::string& id, const ReceivedPart& part);
  void set_drop(const std::string& id, const std::string& drop_id);
  void remove(const std::string& id);
  // Removes the uploads that expired before `now`; their ids.
  std::vector<std::string> remove_expired(Millis now);

 private:
  std::optional<Upload> read_one(SQLite::Statement& query);
  Database& db_;
};

}  // namespace tessel::service
