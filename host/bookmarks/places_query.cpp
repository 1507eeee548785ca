/*
 * Reads every moz_bookmarks row, joined to the place it points at, from a places database through
 * the SQLite C API. The connection and the prepared statement are held in unique_ptrs with custom
 * deleters, so each return path closes them. Rows are stepped one by one into PlacesRow values,
 * and any step that ends other than with SQLITE_DONE fails the whole read.
 */
#include "bookmarks/places_query.h"

#include <memory>

#include <sqlite3.h>

namespace tessel::bookmarks {
namespace {

// The LEFT JOIN keeps folders and separators, which have no place, with a null URL. The ordering
// is what callers see as row order.
constexpr const char* kBookmarksQuery =
    "SELECT b.id, b.parent, b.type, b.title, b.dateAdded, b.guid, p.url, p.title\n"
    "             FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk\n"
    "             ORDER BY b.parent, b.position";

// The query's columns, in its order.
enum Column { kId, kParent, kType, kTitle, kDateAdded, kGuid, kUrl, kPlaceTitle };

struct CloseDatabase {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A SQL NULL gives nullopt. The text is fetched before its byte count, and that length is used
// rather than a terminator.
std::optional<std::string> text_column(sqlite3_stmt* statement, Column column) {
  const auto* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// A NULL guid becomes an empty string, and a NULL dateAdded reads as 0 through
// sqlite3_column_int64.
PlacesRow read_row(sqlite3_stmt* statement) {
  return {sqlite3_column_int64(statement, kId),
          sqlite3_column_int64(statement, kParent),
          text_column(statement, kTitle),
          sqlite3_column_int64(statement, kDateAdded),
          text_column(statement, kGuid).value_or(""),
          text_column(statement, kUrl),
          text_column(statement, kPlaceTitle)};
}

}  // namespace

Result<std::vector<PlacesRow>> query_places(const std::filesystem::path& database) {
  sqlite3* opened = nullptr;
  // Without a create flag, a missing file fails here instead of becoming a new empty database.
  const int status = sqlite3_open_v2(database.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
  const Database connection(opened);  // SQLite hands out a handle even when opening fails
  if (status != SQLITE_OK) {
    // The handle can be null, for instance when SQLite could not allocate one, and then only the
    // status code can be described.
    return Failure{"open places: " +
                   std::string(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(status))};
  }
  sqlite3_stmt* prepared = nullptr;
  const auto query_failure = [&] {
    return Failure{"query places: " + std::string(sqlite3_errmsg(connection.get()))};
  };
  if (sqlite3_prepare_v2(connection.get(), kBookmarksQuery, -1, &prepared, nullptr) != SQLITE_OK) {
    return query_failure();
  }
  // Declared after the connection, so it is destroyed first and the statement is finalised before
  // the database is closed.
  const Statement statement(prepared);
  std::vector<PlacesRow> rows;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(read_row(prepared));
  // A failing step discards every row read so far, instead of returning a partial list.
  if (step != SQLITE_DONE) return query_failure();
  return rows;
}

}  // namespace tessel::bookmarks
