#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// The bytes of uploads under the data folder. Parts of open uploads live in
// uploads/<uploadId>/<partNumber>; finished files in files/<ab>/<sha256>, named by their content,
// so a file stored twice takes its room once. Ids reach here only once checked as UUIDs.
class BlobStore {
 public:
  explicit BlobStore(const std::filesystem::path& data_dir);

  std::filesystem::path part(std::string_view upload_id, int part_number) const;
  // A fresh name among the upload's parts for bytes still arriving.
  std::filesystem::path draft(std::string_view upload_id) const;
  std::filesystem::path blob(std::string_view sha256) const;

  struct Joined {
    std::string sha256;
    std::int64_t size = 0;
  };
  // Joins parts 1 to `parts` of an upload into the store, under the digest of what was joined,
  // when that has the expected size and, if one is given, the expected digest; else keeps
  // nothing.
  std::optional<Joined> join(std::string_view upload_id, int parts, std::int64_t size,
                             const std::optional<std::string>& sha256) const;

  // Removes what is left of an upload's parts.
  void forget(std::string_view upload_id) const;
  // Removes every part and every file (the test API's reset).
  void clear() const;

 private:
  std::filesystem::path uploads_;
  std::filesystem::path files_;
};

}  // namespace tessel::service
