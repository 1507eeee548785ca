#pragma once

#include <SQLiteCpp/Database.h>

namespace tessel::service {

// Brings the database to the current schema, each pending step in one transaction.
void migrate(SQLite::Database& sql);

}  // namespace tessel::service
