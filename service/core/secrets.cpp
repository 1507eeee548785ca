/*
 * Makes the random and hashed values behind sign-in and records with libsodium: tokens, salts,
 * six-digit codes and version 4 UUIDs, and keyed BLAKE2b digests in hex for storing tokens and
 * codes. Each function that calls libsodium runs ensure_sodium first.
 */
#include "core/secrets.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace tessel::service {
namespace {

void ensure_sodium() {
  // The static runs sodium_init once per process; it answers 1 when already started and -1 on
  // failure, so only a failure throws, and it throws again on every later call.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // Two characters per byte, plus the terminator that sodium_bin2hex writes and pop_back removes:
  // 16 bytes give 32 characters.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::string digest(std::string_view key, std::string_view data) {
  ensure_sodium();
  std::array<unsigned char, crypto_generichash_BYTES> out{};
  // An empty key gives a plain BLAKE2b hash; salted_digest passes the salt as the key.
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
  return to_hex(out.data(), out.size());
}

}  // namespace

std::string new_token() {
  ensure_sodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string text(
      sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts a terminator, so cutting at the first NUL leaves 43 characters for
  // 32 bytes.
  text.resize(text.find('\0'));
  return text;
}

std::string token_digest(std::string_view token) {
  return digest({}, token);
}

std::string salted_digest(std::string_view salt, std::string_view secret) {
  return digest(salt, secret);
}

std::string new_salt() {
  ensure_sodium();
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return to_hex(bytes.data(), bytes.size());
}

std::string new_sign_in_code() {
  ensure_sodium();
  std::array<char, 8> text{};
  // randombytes_uniform draws 0 to 999999 without modulo bias, and %06u keeps leading zeros, so
  // 4821 becomes "004821".
  std::snprintf(text.data(), text.size(), "%06u", randombytes_uniform(1000000));
  return text.data();
}

std::string new_uuid() {
  ensure_sodium();
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // These set the version nibble to 4 and the top two bits of byte 8 to 10, the RFC 4122 variant.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string hex = to_hex(bytes.data(), bytes.size());
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' +
         hex.substr(16, 4) + '-' + hex.substr(20);
}

// Only the 8-4-4-4-12 hex layout is accepted, and capitals are lowered so both cases give one
// string; the version and variant bits are not checked.
std::optional<std::string> canonical_uuid(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_place) {
      if (c != '-') return std::nullopt;
    } else if (c >= 'A' && c <= 'F') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return std::nullopt;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace tessel::service
