#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/clock.h"

namespace tessel::service {

// One use of a prepared statement that the database keeps. The end of the use resets it: a
// statement left stepped part way holds its read transaction open, and while the connection
// keeps reading, the write-ahead log can never start over and grows with every write.
class StatementUse {
 public:
  explicit StatementUse(SQLite::Statement& statement) : statement_(statement) {}
  ~StatementUse();
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  SQLite::Statement* operator->() const { return &statement_; }
  SQLite::Statement& operator*() const { return statement_; }

 private:
  SQLite::Statement& statement_;
};

// The service's one SQLite connection (WAL). Callers serialise access to it (the service lock).
class Database {
 public:
  explicit Database(const std::filesystem::path& file);

  SQLite::Database& sql() { return sql_; }

  // A prepared statement kept for reuse, unbound, for one use. Never hold two uses of one text at
  // once.
  StatementUse statement(const std::string& text);

  // The change stamp of the last committed change: what the drop lists answer as `serverTime`.
  Millis last_change() const { return last_change_; }

 private:
  friend class WriteTransaction;

  SQLite::Database sql_;
  std::map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
  Millis last_change_ = 0;
};

// One atomic write. Every change made in it carries the same change stamp, which follows the
// clock but is strictly greater than any stamp committed before, so two writes in the same
// millisecond still differ and a reader's cursor never skips a change.
class WriteTransaction {
 public:
  WriteTransaction(Database& db, Millis now);

  Millis stamp();
  Millis now() const { return now_; }
  void commit();

 private:
  Database& db_;
  SQLite::Transaction transaction_;
  Millis now_;
  std::optional<Millis> stamp_;
};

}  // namespace tessel::service
