/*
 * Reads minisign public keys and signature files and checks signatures with libsodium's Ed25519
 * and BLAKE2b routines. file_text accepts the file's text or one base64 layer of it, and lines
 * splits it into lines. fixed_bytes decodes one line into an exact number of bytes, from which
 * parse_public_key and parse_signature slice the algorithm tag, key id and key or signature.
 * verify takes both parsed values: it compares key ids, checks the signature over the file or its
 * hash, then checks the global signature over the signature bytes plus the trusted comment.
 * names_version stands apart and looks for a version standing on its own in a trusted comment.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/strings.h"

namespace tessel::update {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
// The trailing space is part of the label, so the stored trusted comment starts at the first
// character after it.
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// Uses the original, padded alphabet. `ignored` lists characters libsodium skips, and nullptr
// makes any whitespace a failure. The result is nullopt unless every input character was consumed,
// so trailing junk after a valid prefix is refused.
std::optional<std::string> base64_decode(std::string_view text, const char* ignored) {
  std::string bytes(text.size(), '\0');  // decoding only ever shrinks
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), ignored, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  // The buffer is cut down to the number of bytes actually decoded.
  bytes.resize(length);
  return bytes;
}

// The file's text, whether given as it is or base64-encoded as a whole (line breaks allowed).
Result<std::string> file_text(std::string_view text, std::string_view what) {
  // Surrounding whitespace is dropped in both forms. A plain file is recognised only by its text
  // starting with the untrusted comment label.
  const auto trimmed = trim(text);
  if (trimmed.starts_with(kUntrustedPrefix)) return std::string(trimmed);
  // Whitespace inside the base64 is skipped, so a wrapped block decodes. The decoded text must
  // itself start with the label, which refuses arbitrary base64 such as an encoded "hello".
  if (auto decoded = base64_decode(trimmed, " \t\r\n")) {
    if (std::string_view(*decoded).starts_with(kUntrustedPrefix)) return *std::move(decoded);
  }
  return Failure{std::string(what) + " is neither minisign text nor base64 of it"};
}

// Splits on '\n' and drops one '\r' from each line end, so CRLF files read the same. A final
// newline adds no empty line, but blank lines in between stay as empty views. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    result.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

// A line of the file holding exactly `size` bytes in strict base64.
std::optional<std::string> fixed_bytes(std::string_view line, std::size_t size) {
  // nullptr for the ignored set means no whitespace is tolerated, so a line with a trailing space
  // fails.
  auto bytes = base64_decode(line, nullptr);
  if (!bytes || bytes->size() != size) return std::nullopt;
  return bytes;
}

// Copies exactly N bytes; callers must pass a view at least N long, which the fixed sizes checked
// by fixed_bytes provide.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& target, std::string_view bytes) {
  std::copy_n(bytes.begin(), N, target.begin());
}

// As minisign prints key ids: the eight bytes as one little-endian number in hex.
std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
  std::string text;
  // Walks the bytes from last to first, so the most significant byte of the little-endian number
  // prints first; eight bytes give sixteen upper-case hex digits.
  for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
    char digits[3];
    // Three chars hold the two hex digits and the terminator.
    std::snprintf(digits, sizeof digits, "%02X", *byte);
    text += digits;
  }
  return text;
}

const unsigned char* bytes_of(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

Result<MinisignPublicKey> parse_public_key(std::string_view text) {
  auto file = file_text(text, "the public key");
  if (!file) return Failure{file.error()};
  const auto file_lines = lines(*file);
  // The second line must decode to 42 bytes: the two-byte tag "Ed", an 8-byte key id at offset 2
  // and the 32-byte key at offset 10 (2 + 8 + 32). Any lines after the second are ignored.
  const auto bytes = file_lines.size() >= 2 ? fixed_bytes(file_lines[1], 42) : std::nullopt;
  if (!bytes || !bytes->starts_with("Ed")) {
    return Failure{"the public key is not an Ed25519 minisign key"};
  }
  MinisignPublicKey key;
  copy_into(key.key_id, std::string_view(*bytes).substr(2, 8));
  copy_into(key.key, std::string_view(*bytes).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_signature(std::string_view text) {
  auto file = file_text(text, "the signature");
  if (!file) return Failure{file.error()};
  const auto file_lines = lines(*file);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature. With fewer lines, parsing fails before anything is decoded.
  if (file_lines.size() < 4) return Failure{"the signature has fewer than four lines"};
  // The signature line decodes to 74 bytes: the tag, an 8-byte id at offset 2 and a 64-byte
  // signature at offset 10. The tag "Ed" marks a signature over the file itself and "ED" a
  // signature over its hash.
  const auto signature_bytes = fixed_bytes(file_lines[1], 74);
  if (!signature_bytes ||
      !(signature_bytes->starts_with("Ed") || signature_bytes->starts_with("ED"))) {
    return Failure{"the signature is not an Ed25519 minisign signature"};
  }
  if (!file_lines[2].starts_with(kTrustedPrefix)) {
    return Failure{"the signature has no trusted comment"};
  }
  const auto global_bytes = fixed_bytes(file_lines[3], 64);
  if (!global_bytes) return Failure{"the signature's global signature is malformed"};

  MinisignSignature signature;
  signature.prehashed = signature_bytes->starts_with("ED");
  copy_into(signature.key_id, std::string_view(*signature_bytes).substr(2, 8));
  copy_into(signature.signature, std::string_view(*signature_bytes).substr(10, 64));
  // Only the text after the label is kept, and verify signs exactly this text, without the label,
  // in the global message.
  signature.trusted_comment = std::string(file_lines[2].substr(kTrustedPrefix.size()));
  copy_into(signature.global_signature, *global_bytes);
  return signature;
}

Status verify(const MinisignPublicKey& key, const MinisignSignature& signature,
              std::string_view file) {
  // sodium_init may be called repeatedly; only a negative result means the library is unusable.
  if (sodium_init() < 0) return Failure{"libsodium could not start"};
  // Mismatched ids fail before any cryptography, and the message shows both ids in hex.
  if (signature.key_id != key.key_id) {
    return Failure{"the signature was made with key " + key_id_text(signature.key_id) +
                   ", not with the trusted key " + key_id_text(key.key_id)};
  }
  // crypto_generichash_BYTES_MAX is 64, so this asks for the full-length BLAKE2b hash.
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  std::string_view message = file;
  if (signature.prehashed) {
    // This is an unkeyed hash (null key, length 0) of the whole file, and the 64-byte result then
    // replaces the file as the signed message.
    crypto_generichash(hash.data(), hash.size(), bytes_of(file), file.size(), nullptr, 0);
    message = std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size());
  }
  if (crypto_sign_verify_detached(signature.signature.data(), bytes_of(message), message.size(),
                                  key.key.data()) != 0) {
    return Failure{"the signature does not match the downloaded file"};
  }
  // The global message is the 64 signature bytes followed directly by the comment text, with no
  // separator. Editing the comment therefore fails here even when the file check passed.
  std::string global_message(signature.signature.begin(), signature.signature.end());
  global_message += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(), bytes_of(global_message),
                                  global_message.size(), key.key.data()) != 0) {
    return Failure{"the signature's trusted comment has been altered"};
  }
  return done();
}

bool names_version(std::string_view trusted_comment, std::string_view version) {
  // An empty version would be found at every position, so it never counts as named.
  if (version.empty()) return false;
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // Every occurrence is tried, restarting one past the last start so overlapping matches are
  // found. The first occurrence whose neighbours do not extend it wins.
  for (auto at = trusted_comment.find(version); at != std::string_view::npos;
       at = trusted_comment.find(version, at + 1)) {
    // The start and end of the comment act as a space, which extends nothing.
    const auto before = at == 0 ? ' ' : trusted_comment[at - 1];
    const auto rest = trusted_comment.substr(at + version.size());
    const auto after = rest.empty() ? ' ' : rest[0];
    // A digit or dot before means a longer version, as in "13.7.0". A letter before is allowed, so
    // "v3.7.0" counts.
    const bool longer_before = is_digit(before) || before == '.';
    // A pre-release, build, further number or letter would make it another version; a file
    // extension after a dot does not.
    const bool longer_after = is_digit(after) || is_letter(after) || after == '-' || after == '+' ||
                              (after == '.' && rest.size() > 1 && is_digit(rest[1]));
    if (!longer_before && !longer_after) return true;
  }
  return false;
}

}  // namespace tessel::update
