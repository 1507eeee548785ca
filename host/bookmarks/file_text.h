#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace tessel::bookmarks {

// The whole content of a file; the failure is the system's description of the error.
Result<std::string> read_file_text(const std::filesystem::path& file);

}  // namespace tessel::bookmarks
