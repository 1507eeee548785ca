/*
 * Reads and writes one workspace's comments, and every query filters by the store's workspace id.
 * list and record share one joined row query and turn each row into JSON for a given viewer. add
 * and edit write inside the caller's WriteTransaction, then record mentions with an excerpt of the
 * readable text.
 */
#include "comments/comment_store.h"

#include <set>

#include "comments/mentions.h"
#include "core/secrets.h"
#include "core/text.h"
#include "db/columns.h"

namespace tessel::service {
namespace {

// How much of a comment an inbox item shows.
constexpr std::size_t kExcerptChars = 200;

// The author as members see them: gone from the workspace (or deleted) reads as a former member.
constexpr const char* kCommentRows =
    "SELECT c.id, c.body, c.created_at, c.edited_at, c.author_id, u.name, u.email, u.image, "
    "m.user_id IS NOT NULL FROM comments c LEFT JOIN users u ON u.id = c.author_id "
    "LEFT JOIN memberships m ON m.workspace_id = c.workspace_id AND m.user_id = c.author_id ";

// The where text is appended after the base query's trailing space; the result yields columns 0 to
// 8: id, body, created_at, edited_at, author_id, name, email, image and a membership flag.
std::string comment_rows(std::string_view where) {
  std::string sql = kCommentRows;
  sql.append(where);
  return sql;
}

nlohmann::json row_record(SQLite::Statement& row, const std::string& viewer_id) {
  const auto author_id = optional_text(row.getColumn(4));
  nlohmann::json author = nullptr;
  // The author is shown only when its id is set and a membership row matched; otherwise author is
  // null.
  if (author_id && row.getColumn(8).getInt() != 0) {
    const auto name = optional_text(row.getColumn(5));
    const auto image = optional_text(row.getColumn(7));
    // A user with no name is shown by e-mail.
    author = {{"name", name.value_or(row.getColumn(6).getString())},
              {"image", image ? nlohmann::json(*image) : nlohmann::json(nullptr)}};
  }
  const auto edited = row.getColumn(3);
  // mine compares the optional author id, so a comment with no author is never mine.
  return {{"id", row.getColumn(0).getString()},
          {"body", row.getColumn(1).getString()},
          {"author", author},
          {"createdAt", format_timestamp(row.getColumn(2).getInt64())},
          {"editedAt", edited.isNull() ? nlohmann::json(nullptr)
                                       : nlohmann::json(format_timestamp(edited.getInt64()))},
          {"mine", author_id == viewer_id}};
}

std::string excerpt_of(const std::string& body) {
  const std::string text = readable_text(body);
  std::string out;
  std::size_t at = 0;
  // Counts code points, not bytes, so a multi-byte character is never cut in half.
  for (std::size_t count = 0; at < text.size() && count < kExcerptChars; ++count) {
    append_utf8(out, next_code_point(text, at));
  }
  // A 250-code-point text keeps its first 200 and gains an ellipsis; a text of exactly 200 comes
  // back whole.
  return at < text.size() ? out + "…" : out;
}

}  // namespace

nlohmann::json CommentStore::list(const std::string& drop_id, const std::string& viewer_id) {
  auto rows = db_.statement(
      comment_rows("WHERE c.drop_id = ? AND c.workspace_id = ? ORDER BY c.created_at, c.rowid"));
  rows->bind(1, drop_id);
  rows->bind(2, workspace_id_);
  nlohmann::json comments = nlohmann::json::array();
  while (rows->executeStep()) comments.push_back(row_record(*rows, viewer_id));
  return comments;
}

std::optional<StoredComment> CommentStore::find(const std::string& comment_id) {
  auto row = db_.statement(
      "SELECT id, drop_id, author_id FROM comments WHERE id = ? AND workspace_id = ?");
  row->bind(1, comment_id);
  row->bind(2, workspace_id_);
  if (!row->executeStep()) return std::nullopt;
  return StoredComment{row->getColumn(0).getString(), row->getColumn(1).getString(),
                       optional_text(row->getColumn(2))};
}

nlohmann::json CommentStore::record(const std::string& comment_id, const std::string& viewer_id) {
  auto row = db_.statement(comment_rows("WHERE c.id = ? AND c.workspace_id = ?"));
  row->bind(1, comment_id);
  row->bind(2, workspace_id_);
  // The step's result is unchecked, so the comment must exist; the routes call this right after
  // add or edit.
  row->executeStep();
  return row_record(*row, viewer_id);
}

std::string CommentStore::add(WriteTransaction& write, const std::string& drop_id,
                              const std::string& author_id, const std::string& body) {
  StoredComment comment{new_uuid(), drop_id, author_id};
  auto insert = db_.statement(
      "INSERT INTO comments (id, workspace_id, drop_id, author_id, body, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  insert->bind(1, comment.id);
  insert->bind(2, workspace_id_);
  insert->bind(3, drop_id);
  insert->bind(4, author_id);
  insert->bind(5, body);
  insert->bind(6, static_cast<int64_t>(write.now()));
  insert->exec();
  // Mentions are recorded in the same transaction as the comment.
  note_mentions(write, comment, body);
  return comment.id;
}

void CommentStore::edit(WriteTransaction& write, const std::string& comment_id,
                        const std::string& body) {
  auto update = db_.statement(
      "UPDATE comments SET body = ?, edited_at = ? WHERE id = ? AND workspace_id = ?");
  update->bind(1, body);
  update->bind(2, static_cast<int64_t>(write.now()));
  update->bind(3, comment_id);
  update->bind(4, workspace_id_);
  update->exec();
  // The comment is read again to get its drop and author for the mentions.
  if (auto comment = find(comment_id)) note_mentions(write, *comment, body);
}

void CommentStore::remove(const std::string& comment_id) {
  auto remove = db_.statement("DELETE FROM comments WHERE id = ? AND workspace_id = ?");
  remove->bind(1, comment_id);
  remove->bind(2, workspace_id_);
  remove->exec();
}

void CommentStore::note_mentions(WriteTransaction& write, const StoredComment& comment,
                                 const std::string& body) {
  std::set<std::string> named;
  // The set drops repeated names, and an author who names themself is not told.
  for (const auto& mention : mentions_in(body)) named.insert(mention.member_id);
  if (comment.author_id) named.erase(*comment.author_id);
  // Only members are told; an edit that names someone again tells them nothing new.
  auto insert = db_.statement(
      "INSERT OR IGNORE INTO mentions (id, workspace_id, user_id, author_id, drop_id, comment_id, "
      "excerpt, created_at) SELECT ?, ?, m.user_id, ?, ?, ?, ?, ? FROM memberships m "
      "WHERE m.workspace_id = ? AND m.user_id = ?");
  // The excerpt is computed once and shared by every member's row.
  const std::string excerpt = excerpt_of(body);
  for (const auto& member_id : named) {
    insert->bind(1, new_uuid());
    insert->bind(2, workspace_id_);
    bind_optional(*insert, 3, comment.author_id);
    insert->bind(4, comment.drop_id);
    insert->bind(5, comment.id);
    insert->bind(6, excerpt);
    insert->bind(7, static_cast<int64_t>(write.now()));
    insert->bind(8, workspace_id_);
    // The SELECT from memberships yields no row for a non-member, so that person gets no item.
    insert->bind(9, member_id);
    insert->exec();
    // Reset lets the prepared insert be bound again, with a fresh id, for the next member.
    insert->reset();
  }
}

}  // namespace tessel::service
