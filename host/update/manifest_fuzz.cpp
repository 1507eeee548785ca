// Fuzzes the update manifest reader with whatever an update server may answer: any document must
// be read or refused without fault, and a manifest that reads names a version and a download.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::update;
  const tessel::platform::UpdateTarget target{"linux", "x86_64", "executable"};
  const auto manifest =
      parse_manifest(std::string_view(reinterpret_cast<const char*>(data), size), target);
  if (manifest && (manifest->version.empty() || manifest->url.empty())) std::abort();
  return 0;
}
