/*
 * Tests manifest reading for a linux-x86_64 executable target. It covers which download is picked,
 * the exact failure text for each malformed document, and placeholder filling in the manifest
 * address.
 */
#include "update/manifest.h"

#include <gtest/gtest.h>

namespace tessel::update {
namespace {

const platform::UpdateTarget kLinux{"linux", "x86_64", "executable"};

TEST(Manifest, ThePlatformEntryWinsOverTheTopLevelDownload) {
  // notes and pub_date are ignored, and the top-level url and signature lose to the linux-x86_64
  // entry.
  const auto manifest = parse_manifest(R"({
    "version": "3.7.0", "notes": "Faster search", "pub_date": "2025-05-01T10:00:00Z",
    "url": "https://downloads.example/generic", "signature": "generic-signature",
    "platforms": {
      "windows-x86_64": {"url": "https://downloads.example/setup.exe", "signature": "w"},
      "linux-x86_64": {"url": "https://downloads.example/tessel", "signature": "l"}
    }})",
                                       kLinux);
  // Streaming error() shows why the read was refused if it unexpectedly fails.
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version, "3.7.0");
  EXPECT_EQ(manifest->url, "https://downloads.example/tessel");
  EXPECT_EQ(manifest->signature, "l");
}

TEST(Manifest, WithoutAnEntryForThisPlatformTheTopLevelDownloadIsUsed) {
  // Only a windows-x86_64 entry exists, so the top-level fields are read.
  const auto manifest = parse_manifest(R"({"version": "3.7.0",
    "url": "https://downloads.example/tessel", "signature": "s",
    "platforms": {"windows-x86_64": {"url": "https://downloads.example/setup.exe",
                                     "signature": "w"}}})",
                                       kLinux);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->url, "https://downloads.example/tessel");
  EXPECT_EQ(manifest->signature, "s");
}

TEST(Manifest, MissingOrMistypedKeysAreNamed) {
  // A numeric version fails like a missing one, since both fail the string check. With no matching
  // platforms entry, the missing top-level url is what gets reported. A string in place of an
  // entry object is refused rather than skipped.
  const struct {
    std::string document;
    std::string error;
  } cases[] = {
      {"<html>", "the manifest is not JSON"},
      {"[]", "the manifest is not a JSON object"},
      {R"({"url": "u", "signature": "s"})", "the manifest has no version string"},
      {R"({"version": 3, "url": "u", "signature": "s"})", "the manifest has no version string"},
      {R"({"version": "3.7.0"})",
       "the manifest has no url string and no platforms entry for linux-x86_64"},
      {R"({"version": "3.7.0", "platforms": {"windows-x86_64": {"url": "u", "signature": "s"}}})",
       "the manifest has no url string and no platforms entry for linux-x86_64"},
      {R"({"version": "3.7.0", "platforms": {"linux-x86_64": "u"}})",
       "the manifest's entry for linux-x86_64 is not an object"},
      {R"({"version": "3.7.0", "platforms": {"linux-x86_64": {"url": "u"}}})",
       "the manifest has no signature string in its platforms entry for linux-x86_64"},
  };
  for (const auto& [document, error] : cases) {
    const auto manifest = parse_manifest(document, kLinux);
    // ASSERT stops at the first case that unexpectedly reads, printing that document.
    ASSERT_FALSE(manifest) << document;
    EXPECT_EQ(manifest.error(), error) << document;
  }
}

TEST(Manifest, PlaceholdersInTheAddressAreFilledEverywhere) {
  // {{current_version}} appears twice and both occurrences are filled. A literal address passes
  // through unchanged, and {{unknown}} is left untouched.
  EXPECT_EQ(manifest_address("https://d.example/{{target}}/{{arch}}/{{bundle_type}}/"
                             "{{current_version}}.json?from={{current_version}}",
                             "3.6.0", kLinux),
            "https://d.example/linux/x86_64/executable/3.6.0.json?from=3.6.0");
  EXPECT_EQ(manifest_address("https://d.example/latest.json", "3.6.0", kLinux),
            "https://d.example/latest.json");
  EXPECT_EQ(manifest_address("https://d.example/{{unknown}}", "3.6.0", kLinux),
            "https://d.example/{{unknown}}");
}

}  // namespace
}  // namespace tessel::update
