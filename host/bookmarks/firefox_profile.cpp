#include "bookmarks/firefox_profile.h"

#include <system_error>

#include "bookmarks/firefox_entries.h"
#include "bookmarks/places_query.h"
#include "bookmarks/private_folder.h"

namespace tessel::bookmarks {

namespace fs = std::filesystem;

Result<std::vector<BookmarkEntry>> read_firefox_profile(const Profile& profile,
                                                        const Result<fs::path>& temp_root,
                                                        platform::Log& log) {
  if (!temp_root) return Failure{"temp dir: " + temp_root.error()};
  auto folder = PrivateFolder::create(temp_root.value(), "tessel-places-", log);
  if (!folder) return Failure{"temp dir: " + folder.error()};

  const auto copy = folder->path() / "places.sqlite";
  std::error_code error;
  fs::copy_file(profile.store, copy, error);
  if (error) return Failure{"copy " + profile.store.string() + ": " + error.message()};
  // The write-ahead log holds what the browser has not yet moved into the database. Without it
  // the copy is still a consistent, older database, so a failed copy only costs recent changes.
  auto wal = profile.store;
  wal += "-wal";
  auto wal_copy = copy;
  wal_copy += "-wal";
  if (fs::exists(wal, error)) fs::copy_file(wal, wal_copy, error);

  auto rows = query_places(copy);
  if (!rows) return Failure{rows.error()};
  return firefox_entries(rows.value(), profile);
}

}  // namespace tessel::bookmarks
