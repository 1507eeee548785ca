#include "bookmarks/file_text.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace tessel::bookmarks {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

Failure system_error_text() {
  return Failure{std::generic_category().message(errno)};
}

}  // namespace

Result<std::string> read_file_text(const std::filesystem::path& file) {
  // stdio rather than a stream: its errno names the cause (a folder, a lock, a missing file).
  std::unique_ptr<std::FILE, CloseFile> handle(std::fopen(file.c_str(), "rb"));
  if (!handle) return system_error_text();
  std::string text;
  std::error_code unknown_size;  // the size only saves reallocations
  const auto size = std::filesystem::file_size(file, unknown_size);
  if (!unknown_size) text.reserve(size);
  char buffer[1 << 16];
  while (const auto count = std::fread(buffer, 1, sizeof buffer, handle.get())) {
    text.append(buffer, count);
  }
  if (std::ferror(handle.get())) return system_error_text();
  return text;
}

}  // namespace tessel::bookmarks
