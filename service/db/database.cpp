#include "db/database.h"

#include <algorithm>
#include <stdexcept>

#include "db/schema.h"

namespace tessel::service {

Database::Database(const std::filesystem::path& file)
    : sql_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
  // The pragma answers the mode it could set; a file system without shared memory, for one,
  // keeps the old journal, and every guarantee about concurrent readers would be void.
  std::string mode = sql_.execAndGet("PRAGMA journal_mode = WAL").getString();
  if (mode != "wal") {
    throw std::runtime_error("the database " + file.string() +
                             " cannot use a write-ahead log (journal mode " + mode + ")");
  }
  // In WAL mode a process that is killed loses nothing committed; NORMAL only risks the last
  // commits on power loss, which a local stand-in can accept for much faster writes.
  sql_.exec("PRAGMA synchronous = NORMAL");
  sql_.exec("PRAGMA foreign_keys = ON");
  // One connection serves every request: a library of 100,000 drops is read whole by a tag
  // rename or a full list, and through the default 2 MB cache every such read goes to the file
  // page by page. Mapped, the pages are read where the system caches them.
  sql_.exec("PRAGMA cache_size = -65536");
  sql_.exec("PRAGMA mmap_size = 268435456");
  sql_.setBusyTimeout(5000);
  migrate(sql_);
  SQLite::Statement read(sql_, "SELECT value FROM meta WHERE key = 'change_clock'");
  last_change_ = read.executeStep() ? read.getColumn(0).getInt64() : 0;
}

StatementUse::~StatementUse() {
  statement_.tryReset();
}

StatementUse Database::statement(const std::string& text) {
  auto& slot = statements_[text];
  if (!slot) {
    slot = std::make_unique<SQLite::Statement>(sql_, text);
  } else {
    slot->clearBindings();
  }
  return StatementUse(*slot);
}

WriteTransaction::WriteTransaction(Database& db, Millis now)
    : db_(db), transaction_(db.sql(), SQLite::TransactionBehavior::IMMEDIATE), now_(now) {}

Millis WriteTransaction::stamp() {
  if (!stamp_) stamp_ = std::max(now_, db_.last_change_ + 1);
  return *stamp_;
}

void WriteTransaction::commit() {
  if (stamp_) {
    auto save = db_.statement("UPDATE meta SET value = ? WHERE key = 'change_clock'");
    save->bind(1, static_cast<int64_t>(*stamp_));
    save->exec();
  }
  transaction_.commit();
  if (stamp_) db_.last_change_ = *stamp_;
}

}  // namespace tessel::service
