#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// The extension of a file name: after the last dot of the last path segment (either slash),
// lower-cased, when that dot is neither first nor last and 1 to 10 letters or digits follow it.
std::optional<std::string> file_extension(std::string_view name);

// The file's class (document, spreadsheet, presentation, image, video, audio, archive, code or
// other): from the extension first, then from the media type. The client derives it the same way.
std::string file_class(const std::optional<std::string>& ext, std::string_view mime);

}  // namespace tessel::service
