#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tessel::update {

// An Ed25519 public key in the minisign format, with the id that ties signatures to it.
struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// One minisign signature file.
struct MinisignSignature {
  bool prehashed = false;  // signs the BLAKE2b-512 hash of the file rather than the file itself
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};  // over signature || trusted comment
};

// Both the key and the signature are accepted as their file's text or as that text encoded as
// base64 once more (the form configuration and manifests carry, since it fits on one line).
Result<MinisignPublicKey> parse_public_key(std::string_view text);
Result<MinisignSignature> parse_signature(std::string_view text);

// Checks that `signature` was made over `file` by `key`, trusted comment included. The key id is
// compared first, so that a file signed with another key says so.
Status verify(const MinisignPublicKey& key, const MinisignSignature& signature,
              std::string_view file);

}  // namespace tessel::update
