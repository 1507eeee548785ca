#pragma once

#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessel::service {

// A new file whose SHA-256 is worked out as its bytes are written. It is removed again unless it
// is kept under its final name.
class HashedFile {
 public:
  explicit HashedFile(std::filesystem::path path);
  ~HashedFile();
  HashedFile(const HashedFile&) = delete;
  HashedFile& operator=(const HashedFile&) = delete;

  void write(std::string_view bytes);
  std::int64_t size() const { return size_; }
  // The digest of everything written, as lower-case hex; ends the writing.
  std::string finish();
  // Moves the finished file to `target`, replacing what is there.
  void keep_as(const std::filesystem::path& target);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, Closer> file_;
  crypto_hash_sha256_state hash_{};
  std::int64_t size_ = 0;
  bool kept_ = false;
};

}  // namespace tessel::service
