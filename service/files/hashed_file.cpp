/*
 * Writes a new file while feeding the same bytes into a libsodium SHA-256 state. The constructor
 * creates the file and write appends and hashes. finish flushes and returns the hex digest, and
 * keep_as closes the file and renames it into place. If keep_as never completes, the destructor
 * closes the file and deletes it.
 */
#include "files/hashed_file.h"

#include <array>
#include <stdexcept>
#include <system_error>

namespace tessel::service {
namespace {

// Pieces arrive a few kilobytes at a time; the disk sees them a mebibyte at a time.
constexpr std::size_t kWriteBuffer = 1024 * 1024;

}  // namespace

HashedFile::HashedFile(std::filesystem::path path) : path_(std::move(path)) {
  // The "x" mode makes fopen fail when the path already exists, so a draft never overwrites
  // another file.
  file_.reset(std::fopen(path_.c_str(), "wbx"));
  if (!file_) {
    throw std::system_error(errno, std::generic_category(), "cannot create " + path_.string());
  }
  std::setvbuf(file_.get(), nullptr, _IOFBF, kWriteBuffer);
  crypto_hash_sha256_init(&hash_);
}

HashedFile::~HashedFile() {
  file_.reset();
  if (!kept_) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

void HashedFile::write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
  }
  crypto_hash_sha256_update(&hash_, reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size());
  size_ += static_cast<std::int64_t>(bytes.size());
}

std::string HashedFile::finish() {
  if (std::fflush(file_.get()) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
  }
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&hash_, digest.data());
  // sodium_bin2hex writes a closing NUL, so the buffer has one spare byte; popping it leaves 64
  // hex characters.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

void HashedFile::keep_as(const std::filesystem::path& target) {
  if (std::fclose(file_.release()) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot close " + path_.string());
  }
  // kept_ is set only after the rename succeeds; if rename throws, the destructor still removes
  // the draft.
  std::filesystem::rename(path_, target);
  kept_ = true;
}

}  // namespace tessel::service
