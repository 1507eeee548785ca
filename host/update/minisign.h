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

// Whether the trusted comment names `version`: the version stands in it on its own, not as part
// of a longer version ("3.7.0" is named by "tessel 3.7.0" and "file:tessel-3.7.0.bin", not by
// "13.7.0", "3.7.01", "3.7.0.1" or "3.7.0-beta").
bool names_version(std::string_view trusted_comment, std::string_view version);

}  // namespace tessel::update
