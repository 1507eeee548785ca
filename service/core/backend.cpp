/*
 * Builds the Backend from its options: it opens the database file under the data directory and
 * derives the mailbox and CORS settings.
 */
#include "core/backend.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessel::service {
namespace {

std::vector<std::string> admitted_origins(const ServiceOptions& options) {
  std::vector<std::string> origins = options.allowed_origins;
  origins.emplace_back(kAppOrigin);
  return origins;
}

std::filesystem::path database_file(const ServiceOptions& options) {
  std::filesystem::create_directories(options.data_dir);
  return options.data_dir / "tessel.db";
}

}  // namespace

// options is declared first in Backend, so it is filled before the later members read it; db and
// search_readers open the same file.
Backend::Backend(ServiceOptions service_options)
    : options(std::move(service_options)),
      db(database_file(options)),
      search_readers(database_file(options)),
      mailbox(!options.test_api),
      cors(admitted_origins(options), options.test_api),
      storage_signer(options.storage_key_file),
      blobs(options.data_dir) {}

}  // namespace tessel::service
