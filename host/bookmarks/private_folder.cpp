#include "bookmarks/private_folder.h"

#include <cstdint>
#include <random>
#include <system_error>

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

// 8 random bytes as 16 lowercase hexadecimal digits.
std::string random_hex() {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::random_device source;
  std::string hex;
  for (int word = 0; word < 2; ++word) {
    auto bits = static_cast<std::uint32_t>(source());
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) hex.push_back(kDigits[bits & 0xF]);
  }
  return hex;
}

}  // namespace

Result<fs::path> system_temp_folder() {
  std::error_code error;
  auto folder = fs::temp_directory_path(error);
  if (error) return Failure{error.message()};
  return folder;
}

Result<PrivateFolder> PrivateFolder::create(const fs::path& parent, std::string_view prefix,
                                            platform::Log& log) {
  auto path = parent / (std::string(prefix) + random_hex());
  std::error_code error;
  // A folder that already exists under this name may be someone else's: never reuse it.
  if (!fs::create_directory(path, error)) {
    if (!error) error = std::make_error_code(std::errc::file_exists);
    return Failure{error.message()};
  }
  PrivateFolder folder(std::move(path), log);
  // The copies hold the user's browsing history: other users of the machine must not read them.
  fs::permissions(folder.path_, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) return Failure{error.message()};
  return folder;
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), log_(other.log_) {}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) {
    log_->warn(platform::target::bookmarks,
               "bookmarks: could not remove " + path_.string() + ": " + error.message());
  }
}

}  // namespace tessel::bookmarks
