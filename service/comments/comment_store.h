#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

struct StoredComment {
  std::string id;
  std::string drop_id;
  std::optional<std::string> author_id;
};

// The comments of one workspace's drops, and the mentions they make.
class CommentStore {
 public:
  CommentStore(Database& db, std::string workspace_id)
      : db_(db), workspace_id_(std::move(workspace_id)) {}

  // The drop's comments, oldest first, as `viewer_id` reads them.
  nlohmann::json list(const std::string& drop_id, const std::string& viewer_id);
  std::optional<StoredComment> find(const std::string& comment_id);
  // The comment's record as `viewer_id` reads it.
  nlohmann::json record(const std::string& comment_id, const std::string& viewer_id);

  std::string add(WriteTransaction& write, const std::string& drop_id, const std::string& author_id,
                  const std::string& body);
  void edit(WriteTransaction& write, const std::string& comment_id, const std::string& body);
  void remove(const std::string& comment_id);

 private:
  // Keeps an inbox item for each member of the workspace the body names, but its author, once
  // per comment.
  void note_mentions(WriteTransaction& write, const StoredComment& comment,
                     const std::string& body);

  Database& db_;
  std::string workspace_id_;
};

}  // namespace tessel::service
