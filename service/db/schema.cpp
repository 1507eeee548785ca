/*
 * Holds the schema as an ordered list of SQL scripts and brings a database file up to the newest
 * one. The file's user_version counts how many scripts it has run, so migrate runs only the ones
 * past that count, all in one write transaction, and then records the new count. The scripts build
 * the core tables, then a full-text search index that triggers on drops keep in step, then a
 * workspace word in that index, then uploads and stored file versions. Database's constructor
 * calls migrate before it reads the change_clock row that the first script inserts.
 */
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
    R"sql(
-- What search reads of each drop outside the Trash, under a row number of its own: full-text
-- rows are addressed by integers, and a drop's implicit rowid may change when the file is
-- vacuumed. Kept by the triggers on drops, in the same transaction as every drop write.
CREATE TABLE search_texts (
  row INTEGER PRIMARY KEY,
  drop_id TEXT NOT NULL UNIQUE,
  workspace_id TEXT NOT NULL,
  title TEXT,
  note TEXT,
  summary TEXT,
  text TEXT
);
CREATE INDEX search_texts_by_workspace ON search_texts (workspace_id);

-- Words, case and accents folded, with prefixes of up to 8 characters indexed on their own so a
-- prefix query reads one list; and trigrams, which find any inner substring of three characters
-- or more. Both read their text from search_texts.
CREATE VIRTUAL TABLE search_words USING fts5 (
  title, note, summary, text, content = 'search_texts', content_rowid = 'row',
  tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3 4 5 6 7 8');
CREATE VIRTUAL TABLE search_trigrams USING fts5 (
  title, note, summary, text, content = 'search_texts', content_rowid = 'row',
  tokenize = 'trigram');

CREATE TRIGGER search_texts_inserted AFTER INSERT ON search_texts BEGIN
  INSERT INTO search_words (rowid, title, note, summary, text)
    VALUES (new.row, new.title, new.note, new.summary, new.text);
  INSERT INTO search_trigrams (rowid, title, note, summary, text)
    VALUES (new.row, new.title, new.note, new.summary, new.text);
END;
CREATE TRIGGER search_texts_deleted AFTER DELETE ON search_texts BEGIN
  INSERT INTO search_words (search_words, rowid, title, note, summary, text)
    VALUES ('delete', old.row, old.title, old.note, old.summary, old.text);
  INSERT INTO search_trigrams (search_trigrams, rowid, title, note, summary, text)
    VALUES ('delete', old.row, old.title, old.note, old.summary, old.text);
END;

CREATE TRIGGER drops_inserted_search AFTER INSERT ON drops WHEN new.trashed = 0 BEGIN
  INSERT INTO search_texts (drop_id, workspace_id, title, note, summary, text)
    VALUES (new.id, new.workspace_id, new.doc ->> '$.title', new.doc ->> '$.note',
            new.doc ->> '$.summary', new.doc ->> '$.text');
END;
-- Only a move into or out of the Trash, or a change of the searched fields, touches the index.
CREATE TRIGGER drops_updated_search AFTER UPDATE ON drops
WHEN old.trashed IS NOT new.trashed
  OR old.doc ->> '$.title' IS NOT new.doc ->> '$.title'
  OR old.doc ->> '$.note' IS NOT new.doc ->> '$.note'
  OR old.doc ->> '$.summary' IS NOT new.doc ->> '$.summary'
  OR old.doc ->> '$.text' IS NOT new.doc ->> '$.text'
BEGIN
  DELETE FROM search_texts WHERE drop_id = old.id;
  INSERT INTO search_texts (drop_id, workspace_id, title, note, summary, text)
    SELECT new.id, new.workspace_id, new.doc ->> '$.title', new.doc ->> '$.note',
           new.doc ->> '$.summary', new.doc ->> '$.text'
    WHERE new.trashed = 0;
END;
CREATE TRIGGER drops_deleted_search AFTER DELETE ON drops BEGIN
  DELETE FROM search_texts WHERE drop_id = old.id;
END;

INSERT INTO search_texts (drop_id, workspace_id, title, note, summary, text)
  SELECT id, workspace_id, doc ->> '$.title', doc ->> '$.note', doc ->> '$.summary',
         doc ->> '$.text'
  FROM drops WHERE trashed = 0;
)sql",
    R"sql(
-- The workspace becomes a word of the word index, so a query names it and never walks another
-- workspace's matches.
ALTER TABLE search_texts ADD COLUMN
  workspace_key TEXT GENERATED ALWAYS AS (replace(workspace_id, '-', '')) VIRTUAL;
DROP TRIGGER search_texts_inserted;
DROP TRIGGER search_texts_deleted;
DROP TABLE search_words;
CREATE VIRTUAL TABLE search_words USING fts5 (
  title, note, summary, text, workspace_key, content = 'search_texts', content_rowid = 'row',
  tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3 4 5 6 7 8');
CREATE TRIGGER search_texts_inserted AFTER INSERT ON search_texts BEGIN
  INSERT INTO search_words (rowid, title, note, summary, text, workspace_key)
    VALUES (new.row, new.title, new.note, new.summary, new.text, new.workspace_key);
  INSERT INTO search_trigrams (rowid, title, note, summary, text)
    VALUES (new.row, new.title, new.note, new.summary, new.text);
END;
CREATE TRIGGER search_texts_deleted AFTER DELETE ON search_texts BEGIN
  INSERT INTO search_words (search_words, rowid, title, note, summary, text, workspace_key)
    VALUES ('delete', old.row, old.title, old.note, old.summary, old.text, old.workspace_key);
  INSERT INTO search_trigrams (search_trigrams, rowid, title, note, summary, text)
    VALUES ('delete', old.row, old.title, old.note, old.summary, old.text);
END;
INSERT INTO search_words (search_words) VALUES ('rebuild');
)sql",
    R"sql(
-- Uploads under way: what the client declared, how the service cut the file, and the drop it
-- became once complete (kept until it expires, so completing again answers the same drop).
CREATE TABLE uploads (
  id TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  mime TEXT NOT NULL,
  sha256 TEXT,
  replaces_drop_id TEXT,
  method TEXT NOT NULL CHECK (method IN ('put', 'multipart')),
  duplicate INTEGER NOT NULL,
  part_size INTEGER NOT NULL,
  parts INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  drop_id TEXT
) STRICT;
CREATE INDEX uploads_by_expiry ON uploads (expires_at);

CREATE TABLE upload_parts (
  upload_id TEXT NOT NULL REFERENCES uploads (id) ON DELETE CASCADE,
  part_number INTEGER NOT NULL,
  size INTEGER NOT NULL,
  etag TEXT NOT NULL,
  PRIMARY KEY (upload_id, part_number)
) STRICT, WITHOUT ROWID;

-- The file of a file or image drop, and its versions; a version names its bytes by their SHA-256
-- in the content-addressed folder. A file goes with its drop.
CREATE TABLE files (
  id TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  drop_id TEXT NOT NULL UNIQUE REFERENCES drops (id) ON DELETE CASCADE,
  parent_drop_id TEXT,
  current_version INTEGER NOT NULL
) STRICT;
CREATE INDEX files_by_workspace ON files (workspace_id);
CREATE INDEX files_by_parent ON files (parent_drop_id) WHERE parent_drop_id IS NOT NULL;

CREATE TABLE file_versions (
  file_id TEXT NOT NULL REFERENCES files (id) ON DELETE CASCADE,
  version INTEGER NOT NULL,
  sha256 TEXT NOT NULL,
  name TEXT NOT NULL,
  mime TEXT NOT NULL,
  size INTEGER NOT NULL,
  class TEXT NOT NULL,
  uploaded_by TEXT,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (file_id, version)
) STRICT;
CREATE INDEX file_versions_by_content ON file_versions (sha256);
)sql",
};

}  // namespace

// Runs each time the file is opened. Worked, with four scripts: a new file reads 0, runs all four
// and records 4; a file at 2 runs the third and fourth and records 4; a file at 4 runs none and
// writes nothing, so the commit ends an empty transaction. A file whose count is above four also
// runs nothing and keeps its count.
void migrate(SQLite::Database& sql) {
  // IMMEDIATE takes the write lock before the count is read, so a second process opening the same
  // file waits within the busy timeout instead of reading the same count and running the same
  // scripts twice. SQLite's schema changes and user_version are both transactional, so a script
  // that throws leaves this uncommitted, and the Transaction rolls back every script already run
  // in this call, leaving the count unchanged.
  SQLite::Transaction transaction(sql, SQLite::TransactionBehavior::IMMEDIATE);
  // A new SQLite file reads 0 here, so the loop starts at the first script.
  int version = sql.execAndGet("PRAGMA user_version").getInt();
  // The count indexes straight into the list, so a new script can only be appended; inserting or
  // reordering before an applied script would make existing files skip it or run another twice.
  for (std::size_t step = static_cast<std::size_t>(version); step < kSteps.size(); ++step) {
    // exec hands the whole script to SQLite, which runs its statements in order. The order inside
    // a script matters: the second creates its triggers before the INSERT that fills search_texts
    // from drops, so that insert fires search_texts_inserted and fills both full-text tables. The
    // third drops the triggers that write to search_words before it drops that table, then
    // rebuilds the new table from search_texts, including the generated workspace_key.
    sql.exec(kSteps[step]);
  }
  // Skipped when no script ran, so a file already current, or one with a higher count, is not
  // written to.
  if (static_cast<std::size_t>(version) < kSteps.size()) {
    sql.exec("PRAGMA user_version = " + std::to_string(kSteps.size()));
  }
  // The scripts and the new count become visible together only here; a process killed before this
  // line leaves the file as it was.
  transaction.commit();
}

}  // namespace tessel::service
