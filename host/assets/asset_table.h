#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tessel::assets {

// One file of the client build, brotli-compressed at build time.
struct EmbeddedAsset {
  std::string_view path;        // relative to the build's root, e.g. "assets/index-3f2a.js"
  std::string_view compressed;  // brotli stream
  std::size_t size;             // size once decompressed
};

// The table compiled into the program, sorted by path. Defined by the generated asset unit.
std::span<const EmbeddedAsset> embedded_assets();

}  // namespace tessel::assets
