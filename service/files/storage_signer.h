#pragma once

#include <sodium.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"

namespace tessel::service {

// What a storage URL allows: one PUT of one part of one upload, until `expires` on the service
// clock.
struct StorageGrant {
  std::string upload_id;
  int part_number = 0;
  Millis expires = 0;
};

// Signs and checks storage URLs with HMAC-SHA-256. The key comes from a file (its BLAKE2b digest,
// so any secret of at least 32 bytes serves), or is made at start and never written anywhere:
// URLs handed out before a restart then stop working, and the client asks for fresh ones.
class StorageSigner {
 public:
  explicit StorageSigner(const std::optional<std::filesystem::path>& key_file);

  // The path and query of the URL for a grant, below `origin` (http://127.0.0.1:port).
  std::string url(std::string_view origin, const StorageGrant& grant) const;
  // Whether `signature` (hex) is this service's signature of the grant.
  bool verify(const StorageGrant& grant, std::string_view signature) const;

 private:
  std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES> key_{};
};

// The path of a part's storage URL, without its query.
std::string storage_path(std::string_view upload_id, int part_number);

}  // namespace tessel::service
