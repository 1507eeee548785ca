/*
 * Lays out uploaded parts under uploads/<upload id>/<part number> and finished files under
 * files/<first two hash characters>/<hash>. join streams the parts in order through a HashedFile,
 * checks the size and the optional hash, and only then keeps the result at its blob path.
 */
#include "files/blob_store.h"

#include <array>
#include <fstream>
#include <system_error>

#include "core/secrets.h"
#include "files/hashed_file.h"

namespace tessel::service {
namespace {

constexpr std::size_t kReadBuffer = 1024 * 1024;

// Copies in reads of 1 MiB, and the last short read still writes its gcount bytes. A file that
// cannot be opened, such as a missing part, throws.
void copy_into(const std::filesystem::path& from, HashedFile& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "cannot read " + from.string());
  std::string buffer(kReadBuffer, '\0');
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    to.write(std::string_view{buffer.data(), static_cast<std::size_t>(in.gcount())});
  }
  if (in.bad()) throw std::runtime_error("cannot read " + from.string());
}

}  // namespace

BlobStore::BlobStore(const std::filesystem::path& data_dir)
    : uploads_(data_dir / "uploads"), files_(data_dir / "files") {
  std::filesystem::create_directories(uploads_);
  std::filesystem::create_directories(files_);
}

std::filesystem::path BlobStore::part(std::string_view upload_id, int part_number) const {
  return uploads_ / upload_id / std::to_string(part_number);
}

std::filesystem::path BlobStore::draft(std::string_view upload_id) const {
  std::filesystem::create_directories(uploads_ / upload_id);
  // Each call names a fresh file in the upload's folder, creating the folder first.
  return uploads_ / upload_id / (new_token() + ".arriving");
}

std::filesystem::path BlobStore::blob(std::string_view sha256) const {
  return files_ / sha256.substr(0, 2) / sha256;
}

std::optional<BlobStore::Joined> BlobStore::join(std::string_view upload_id, int parts,
                                                 std::int64_t size,
                                                 const std::optional<std::string>& sha256) const {
  HashedFile joined(files_ / (new_token() + ".joining"));
  // Parts are numbered from 1, so with parts at 0 nothing is copied.
  for (int number = 1; number <= parts; ++number) copy_into(part(upload_id, number), joined);
  Joined result{joined.finish(), joined.size()};
  // A size or hash mismatch answers empty and keeps nothing at a blob path.
  if (result.size != size || (sha256 && *sha256 != result.sha256)) return std::nullopt;
  std::filesystem::path target = blob(result.sha256);
  std::filesystem::create_directories(target.parent_path());
  joined.keep_as(target);
  return result;
}

void BlobStore::forget(std::string_view upload_id) const {
  std::error_code ignored;
  // Errors, including a folder that does not exist, are ignored.
  std::filesystem::remove_all(uploads_ / upload_id, ignored);
}

void BlobStore::clear() const {
  // Empties both folders but keeps the folders themselves.
  for (const auto& folder : {uploads_, files_}) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace tessel::service
