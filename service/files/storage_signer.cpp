/*
 * Signs storage URLs with HMAC-SHA-256 and checks the signatures handed back. The constructor
 * fixes the key once: it is either random or the BLAKE2b digest of a key file's bytes. url and
 * verify both rebuild the same signed text through mac_of, so a signature verifies only if the
 * upload id, part number and expiry all match what was signed.
 */
#include "files/storage_signer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tessel::service {
namespace {

constexpr std::size_t kMinKeyFileBytes = 32;

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

// The signed text is the method, the path and the expiry, with a newline before the expiry; for
// example, "PUT /storage/uploads/u1/3\n5000".
std::string signed_text(const StorageGrant& grant) {
  return "PUT " + storage_path(grant.upload_id, grant.part_number) + "\n" +
         std::to_string(grant.expires);
}

Mac mac_of(const std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>& key,
           const StorageGrant& grant) {
  std::string text = signed_text(grant);
  Mac mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(text.data()),
                         text.size(), key.data());
  return mac;
}

}  // namespace

std::string storage_path(std::string_view upload_id, int part_number) {
  return "/storage/uploads/" + std::string{upload_id} + "/" + std::to_string(part_number);
}

StorageSigner::StorageSigner(const std::optional<std::filesystem::path>& key_file) {
  // Every libsodium call below needs sodium_init to have succeeded, and calling it again is
  // harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  if (!key_file) {
    // With no key file the key exists only in memory.
    crypto_auth_hmacsha256_keygen(key_.data());
    return;
  }
  std::ifstream in(*key_file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the storage key file " + key_file->string());
  std::vector<unsigned char> secret((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  // The secret is wiped before the throw as well as after use.
  if (secret.size() < kMinKeyFileBytes) {
    sodium_memzero(secret.data(), secret.size());
    throw std::runtime_error("the storage key file holds fewer than 32 bytes");
  }
  // Hashing to exactly the key length turns a secret of any length of 32 bytes or more into the
  // HMAC key.
  crypto_generichash(key_.data(), key_.size(), secret.data(), secret.size(), nullptr, 0);
  sodium_memzero(secret.data(), secret.size());
}

std::string StorageSigner::url(std::string_view origin, const StorageGrant& grant) const {
  Mac mac = mac_of(key_, grant);
  // sodium_bin2hex writes a terminating NUL, so the buffer gets one extra byte and pop_back drops
  // it; a 32-byte MAC gives 64 hex characters.
  std::string hex(mac.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  hex.pop_back();
  return std::string{origin} + storage_path(grant.upload_id, grant.part_number) +
         "?expires=" + std::to_string(grant.expires) + "&signature=" + hex;
}

bool StorageSigner::verify(const StorageGrant& grant, std::string_view signature) const {
  Mac given{};
  std::size_t length = 0;
  // Only exactly 64 hex characters that decode to 32 bytes are taken, and anything else is refused
  // before any MAC is computed.
  if (signature.size() != given.size() * 2 ||
      sodium_hex2bin(given.data(), given.size(), signature.data(), signature.size(), nullptr,
                     &length, nullptr) != 0 ||
      length != given.size()) {
    return false;
  }
  Mac expected = mac_of(key_, grant);
  // sodium_memcmp takes the same time wherever the bytes differ.
  return sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace tessel::service
