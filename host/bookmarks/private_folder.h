#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "platform/log.h"

namespace tessel::bookmarks {

// The system's temporary folder; the failure is the system's description of why there is none.
Result<std::filesystem::path> system_temp_folder();

// A fresh folder that only this user can enter, named `prefix` and 16 random hexadecimal digits,
// removed with all it holds when the object goes. A removal that fails is logged.
class PrivateFolder {
 public:
  static Result<PrivateFolder> create(const std::filesystem::path& parent, std::string_view prefix,
                                      platform::Log& log);
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  PrivateFolder(std::filesystem::path path, platform::Log& log)
      : path_(std::move(path)), log_(&log) {}

  std::filesystem::path path_;  // empty once moved from
  platform::Log* log_;
};

}  // namespace tessel::bookmarks
