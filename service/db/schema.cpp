#include "db/schema.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <array>

namespace tessel::service {
namespace {

// Each entry moves the schema one version up; entries are never edited once released.
constexpr std::array kSteps = {
    R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT;
INSERT INTO meta (key, value) VALUES ('change_clock', 0);

CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT,
  image TEXT,
  active_workspace_id TEXT,
  created_at INTEGER NOT NULL
) STRICT;

CREATE TABLE sessions (
  token_digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
) STRICT;
CREATE INDEX sessions_by_user ON sessions (user_id);

CREATE TABLE one_time_tokens (
  token_digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
) STRICT;

CREATE TABLE sign_in_codes (
  email TEXT PRIMARY KEY,
  salt TEXT NOT NULL,
  code_digest TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  failed_tries INTEGER NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE code_sends (email TEXT NOT NULL, sent_at INTEGER NOT NULL) STRICT;
CREATE INDEX code_sends_by_email ON code_sends (email, sent_at);

CREATE TABLE workspaces (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  logo TEXT,
  personal INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  last_sync_at INTEGER,
  settings TEXT NOT NULL DEFAULT '{}'
) STRICT;

CREATE TABLE memberships (
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('owner', 'admin', 'member')),
  joined_at INTEGER NOT NULL,
  PRIMARY KEY (workspace_id, user_id)
) STRICT;
CREATE INDEX memberships_by_user ON memberships (user_id);

CREATE TABLE workspace_domains (
  domain TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  join_mode TEXT NOT NULL CHECK (join_mode IN ('auto', 'request'))
) STRICT;

CREATE TABLE categories (
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  slug TEXT NOT NULL,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  position INTEGER NOT NULL,
  auto_archive INTEGER NOT NULL,
  PRIMARY KEY (workspace_id, slug)
) STRICT;

CREATE TABLE projects (
  id TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  icon TEXT,
  color TEXT,
  position INTEGER NOT NULL
) STRICT;
CREATE INDEX projects_by_workspace ON projects (workspace_id, position);

-- A drop is kept as its wire record (doc) plus the columns that lists and lookups need.
CREATE TABLE drops (
  id TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  change_stamp INTEGER NOT NULL,
  trashed INTEGER NOT NULL,
  saved_at TEXT NOT NULL,
  deleted_at TEXT,
  url TEXT,
  doc TEXT NOT NULL
) STRICT;
CREATE INDEX drops_by_change ON drops (workspace_id, change_stamp);
CREATE INDEX drops_by_saved ON drops (workspace_id, trashed, saved_at);
CREATE INDEX drops_by_url ON drops (workspace_id, url) WHERE url IS NOT NULL;

-- Drops deleted for good, so that a delta can still name them in deletedIds.
CREATE TABLE drop_tombstones (
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  drop_id TEXT NOT NULL,
  change_stamp INTEGER NOT NULL
) STRICT;
CREATE INDEX drop_tombstones_by_change ON drop_tombstones (workspace_id, change_stamp);
)sql",
};

}  // namespace

void migrate(SQLite::Database& sql) {
  SQLite::Transaction transaction(sql, SQLite::TransactionBehavior::IMMEDIATE);
  int version = sql.execAndGet("PRAGMA user_version").getInt();
  for (std::size_t step = static_cast<std::size_t>(version); step < kSteps.size(); ++step) {
    sql.exec(kSteps[step]);
  }
  if (static_cast<std::size_t>(version) < kSteps.size()) {
    sql.exec("PRAGMA user_version = " + std::to_string(kSteps.size()));
  }
  transaction.commit();
}

}  // namespace tessel::service
