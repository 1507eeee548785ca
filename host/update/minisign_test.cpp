// Signatures made by Debian's minisign verify, in both of its formats; any changed byte fails.

#include "update/minisign.h"

#include <gtest/gtest.h>

#include <memory>

#include "update/update_test_support.h"

namespace tessel::update {
namespace {

using testing::MinisignKeys;
using testing::TempDir;

// The temporary folder and both key pairs are made once per suite and held as statics, so every
// MinisignTest test shares them.
class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    // The two key pairs are given separate subfolders of the one folder.
    keys_ = std::make_unique<MinisignKeys>(folder_->path() / "keys");
    other_keys_ = std::make_unique<MinisignKeys>(folder_->path() / "other");
  }
  // Resets in the reverse order of SetUpTestSuite, with the folder last.
  static void TearDownTestSuite() {
    other_keys_.reset();
    keys_.reset();
    folder_.reset();
  }

  // Runs the chain a caller runs: parse key, parse signature, verify. The first failure's message
  // is passed on unchanged, so tests can compare error text.
  static Status check(const std::string& key_text, const std::string& signature_text,
                      const std::string& file) {
    auto key = parse_public_key(key_text);
    if (!key) return Failure{key.error()};
    auto signature = parse_signature(signature_text);
    if (!signature) return Failure{signature.error()};
    return verify(*key, *signature, file);
  }

  static inline std::unique_ptr<TempDir> folder_;
  static inline std::unique_ptr<MinisignKeys> keys_;
  static inline std::unique_ptr<MinisignKeys> other_keys_;
};

// Flips one bit of the byte at `at` of the base64 payload on line `line` of a minisign file,
// keeping the line valid base64.
std::string flip_in_line(const std::string& text, int line, std::size_t at) {
  std::size_t start = 0;
  // Each step moves past the next '\n'. Lines count from zero, so 1 is the second line.
  for (int i = 0; i < line; ++i) start = text.find('\n', start) + 1;
  const auto end = text.find('\n', start);
  std::string bytes;
  // Four base64 characters decode to at most three bytes, which sizes the buffer; length then
  // holds the true count.
  bytes.resize((end - start) / 4 * 3);
  std::size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                    text.data() + start, end - start, nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  bytes.resize(length);
  // Toggles the lowest bit; `at` must lie inside the decoded bytes.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  // Re-encodes the whole line rather than editing one character, so the line stays strict base64
  // and only the chosen byte differs.
  return text.substr(0, start) + testing::base64(bytes) + text.substr(end);
}

TEST_F(MinisignTest, BothFormatsOfTheToolVerifyInEitherEncoding) {
  const std::string file = "#!/bin/sh\necho new version\n" + std::string(100'000, '\x7f');
  for (const bool legacy : {false, true}) {
    const auto signature = keys_->sign(file, "tessel test release", legacy);
    // legacy selects the tool's older format, which signs the file directly. The other format
    // signs its hash, so prehashed must be the opposite of legacy.
    ASSERT_EQ(parse_signature(signature)->prehashed, !legacy);
    // The key as configuration carries it and as its file; the signature as its file and base64.
    for (const auto& key : {keys_->public_key_config(), keys_->public_key_text()}) {
      EXPECT_TRUE(check(key, signature, file)) << "legacy " << legacy;
      // Base64 of the whole signature file takes the decoding path in file_text.
      const auto verified = check(key, testing::base64(signature), file);
      EXPECT_TRUE(verified) << "legacy " << legacy << ": " << (verified ? "" : verified.error());
    }
  }
}

TEST_F(MinisignTest, AnyChangedByteFails) {
  const std::string file = "the release";
  for (const bool legacy : {false, true}) {
    const auto signature = keys_->sign(file, "tessel test release", legacy);
    const auto key = keys_->public_key_text();
    std::string changed_file = file;
    // XOR with 0x20 turns the space at index 3 into a NUL byte, a one-byte change.
    changed_file[3] ^= 0x20;
    EXPECT_FALSE(check(key, signature, changed_file)) << "file, legacy " << legacy;
    // Past the algorithm and key id: the signature itself, then the global signature.
    EXPECT_FALSE(check(key, flip_in_line(signature, 1, 40), file)) << "signature, " << legacy;
    EXPECT_FALSE(check(key, flip_in_line(signature, 3, 5), file)) << "global, " << legacy;
    // Past the algorithm and key id: the key's own bytes.
    EXPECT_FALSE(check(flip_in_line(key, 1, 20), signature, file)) << "key, legacy " << legacy;

    auto trusted = signature;
    // "evil  " has the same six characters' length as "tessel", so the comment changes but keeps
    // its length. The file signature still verifies, and only the global check fails, which the
    // exact message confirms.
    trusted.replace(trusted.find("tessel test release"), 6, "evil  ");
    const auto altered = check(key, trusted, file);
    ASSERT_FALSE(altered);
    EXPECT_EQ(altered.error(), "the signature's trusted comment has been altered");
  }
}

TEST_F(MinisignTest, AnotherKeyIsRefusedByItsKeyId) {
  const auto signature = other_keys_->sign("the release");
  const auto result = check(keys_->public_key_config(), signature, "the release");
  ASSERT_FALSE(result);
  // The expected text is the key-id mismatch message, so the refusal must come from the id
  // comparison and not from a signature check.
  EXPECT_NE(result.error().find("not with the trusted key"), std::string::npos) << result.error();
}

// Each expected message pins which check refused the input. Empty text, text that is not base64
// and base64 without the label all fail in file_text; a label with no valid second line fails the
// Ed25519 check.
TEST(MinisignParse, MalformedTextIsRefusedWithAReason) {
  const struct {
    std::string text;
    std::string error;
  } keys[] = {
      {"", "the public key is neither minisign text nor base64 of it"},
      {"not base64 at all!", "the public key is neither minisign text nor base64 of it"},
      {testing::base64("hello"), "the public key is neither minisign text nor base64 of it"},
      {"untrusted comment: k\n", "the public key is not an Ed25519 minisign key"},
      {"untrusted comment: k\nRWQ=\n", "the public key is not an Ed25519 minisign key"},
  };
  for (const auto& [text, error] : keys) {
    const auto key = parse_public_key(text);
    ASSERT_FALSE(key) << text;
    EXPECT_EQ(key.error(), error) << text;
  }
  const struct {
    std::string text;
    std::string error;
  } signatures[] = {
      {"untrusted comment: s\nRUQ=\n", "the signature has fewer than four lines"},
      {"untrusted comment: s\nRUQ=\ntrusted comment: t\nAAAA\n",
       "the signature is not an Ed25519 minisign signature"},
  };
  // The second case has four lines, so the line count passes, and its second line is far too short
  // for 74 bytes.
  for (const auto& [text, error] : signatures) {
    const auto signature = parse_signature(text);
    ASSERT_FALSE(signature) << text;
    EXPECT_EQ(signature.error(), error) << text;
  }
}

}  // namespace
}  // namespace tessel::update

namespace tessel::update {
namespace {

TEST(MinisignVersion, TheTrustedCommentMustNameTheVersionOnItsOwn) {
  const struct {
    std::string_view comment;
    bool names;
  } cases[] = {
      {"tessel 3.7.0", true},
      {"timestamp:1746093600\tfile:tessel-3.7.0.bin\thashed", true},
      {"v3.7.0", true},
      {"3.7.0", true},
      {"tessel 3.6.9", false},
      {"tessel 13.7.0", false},
      {"tessel 3.7.01", false},
      {"tessel 3.7.0.1", false},
      {"tessel 3.7.0-beta", false},
      {"tessel 3.7.0+build", false},
      {"tessel 3.7.0rc", false},
      {"tessel 3.7.0-beta, then 3.7.0", true},
      {"", false},
  };
  // "3.7.0-beta, then 3.7.0" is named because the search moves past the refused first match to the
  // later standalone one.
  for (const auto& [comment, names] : cases) {
    EXPECT_EQ(names_version(comment, "3.7.0"), names) << comment;
  }
}

}  // namespace
}  // namespace tessel::update
