#pragma once

#include <string_view>

namespace tessel::assets {

// The content type for a file name's extension; unknown extensions are served as bytes.
std::string_view content_type_for(std::string_view path);

}  // namespace tessel::assets
