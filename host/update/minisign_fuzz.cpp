// Fuzzes the minisign readers and the check with what a manifest, a download or the configuration
// may carry: any text must be read as a key or a signature, or refused, without fault, and no
// signature read from it verifies a file with a key it was not made with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::update;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto key = parse_public_key(input);
  const auto signature = parse_signature(input);
  if (key && signature) {
    // A key and a signature that are one text can only hold a forged signature.
    if (verify(*key, *signature, input)) std::abort();
  }
  if (signature) {
    const MinisignPublicKey zero_key{};
    if (verify(zero_key, *signature, input)) std::abort();
  }
  return 0;
}
