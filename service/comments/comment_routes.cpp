/*
 * Serves a drop's comments. Each handler validates its input and scopes a CommentStore to the
 * caller's workspace. It then checks the drop or comment and the caller's right to act, writes
 * inside a WriteTransaction, and replies with the record read before commit.
 */
#include "comments/comment_routes.h"

#include "comments/comment_store.h"
#include "drops/drop_store.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

constexpr TextLimits kBodyLimits{1, 4000, true};

Outcome<std::string> read_comment(const nlohmann::json& body) {
  RecordReader reader(body, {"body"});
  auto text = reader.required_text("body", kBodyLimits);
  if (reader.failed()) return reader.error();
  return *text;
}

// The drop of the path when it is one of the workspace's; comments need no drop outside it.
bool drop_exists(Call& call, bool outside_trash) {
  auto drop = DropStore(call.db(), call.workspace_id()).find(call.path_part(1));
  // Listing passes false, so a trashed drop's comments stay readable; adding passes true, so a
  // trashed drop counts as missing.
  return drop && !(outside_trash && DropStore::in_trash(*drop));
}

Reply list_comments(Call& call) {
  if (!drop_exists(call, false)) return not_found();
  CommentStore comments(call.db(), call.workspace_id());
  return Reply::json({{"comments", comments.list(call.path_part(1), call.user->id)}});
}

Reply add_comment(Call& call) {
  auto body = read_comment(call.body);
  // The body is checked first, so a bad body sent to a missing drop gets the body error rather
  // than 404.
  if (!body.ok()) return body.error();
  if (!drop_exists(call, true)) return not_found();
  CommentStore comments(call.db(), call.workspace_id());
  WriteTransaction write(call.db(), call.now);
  std::string id = comments.add(write, call.path_part(1), call.user->id, body.value());
  // Read inside the transaction so the reply shows the stored row, with its author and timestamps.
  nlohmann::json record = comments.record(id, call.user->id);
  write.commit();
  return Reply::json(record);
}

// Only its author edits a comment.
Reply edit_comment(Call& call) {
  auto body = read_comment(call.body);
  if (!body.ok()) return body.error();
  CommentStore comments(call.db(), call.workspace_id());
  auto comment = comments.find(call.path_part(1));
  if (!comment) return not_found();
  // A comment whose author id is null matches no caller, so nobody can edit it.
  if (comment->author_id != call.user->id) return forbidden();
  WriteTransaction write(call.db(), call.now);
  comments.edit(write, comment->id, body.value());
  nlohmann::json record = comments.record(comment->id, call.user->id);
  write.commit();
  return Reply::json(record);
}

// Its author deletes a comment, and so do the workspace's owners and admins.
Reply delete_comment(Call& call) {
  CommentStore comments(call.db(), call.workspace_id());
  auto comment = comments.find(call.path_part(1));
  if (!comment) return not_found();
  const std::string& role = call.workspace->role;
  // Owners and admins can delete any comment, including one that has no author.
  if (comment->author_id != call.user->id && role != "owner" && role != "admin") {
    return forbidden();
  }
  WriteTransaction write(call.db(), call.now);
  comments.remove(comment->id);
  write.commit();
  return Reply::no_content();
}

}  // namespace

void add_comment_routes(Router& router) {
  // Every route needs workspace access; the id captured from the path is path part 1.
  router.get("/api/tessel/drops/([^/]+)/comments", Access::InWorkspace, list_comments);
  router.post("/api/tessel/drops/([^/]+)/comments", Access::InWorkspace, add_comment);
  router.patch("/api/tessel/comments/([^/]+)", Access::InWorkspace, edit_comment);
  router.del("/api/tessel/comments/([^/]+)", Access::InWorkspace, delete_comment);
}

}  // namespace tessel::service
