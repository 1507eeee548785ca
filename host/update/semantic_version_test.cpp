/*
 * Tests parse_version and precedence in three ways. An ascending chain is checked pairwise from
 * both sides, equality is shown to ignore build metadata, and a list of texts the grammar refuses
 * is checked, each with its exact error message.
 */
#include "update/semantic_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel::update {
namespace {

// An unparsable text records a test failure but still returns a default version, so the caller's
// comparison runs and reports.
SemanticVersion version(const std::string& text) {
  auto parsed = parse_version(text);
  EXPECT_TRUE(parsed) << text;
  return parsed ? *parsed : SemanticVersion{};
}

TEST(SemanticVersion, PrecedenceFollowsTheStandardsOwnChain) {
  const std::vector<std::string> ascending{
      "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
      "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
      "1.0.0-rc.1",  "1.0.0",         "1.0.1",
      "1.1.0-0",     "1.1.0",         "1.9.0",
      "1.10.0",      "2.0.0",         "10.0.0",
  };
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    // Both EXPECT_LT and EXPECT_GT run, so operator<=> is checked with its arguments in each
    // order.
    EXPECT_LT(version(ascending[i]), version(ascending[i + 1]))
        << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(version(ascending[i + 1]), version(ascending[i]));
  }
}

TEST(SemanticVersion, BuildMetadataPlaysNoPart) {
  EXPECT_EQ(version("3.6.0+build.7"), version("3.6.0"));
  EXPECT_EQ(version("3.6.0-rc.1+exp.sha.5114f85"), version("3.6.0-rc.1"));
  EXPECT_EQ(version("3.6.0+build.7").build, "build.7");
}

TEST(SemanticVersion, TextOutsideTheGrammarIsRefused) {
  for (const std::string text :
       {"", "3", "3.6", "3.6.0.1", "v3.6.0", " 3.6.0", "3.6.0 ", "03.6.0", "3.06.0", "3.6.00",
        "3.6.0-", "3.6.0-01", "3.6.0-rc..1", "3.6.0+", "3.6.0+a..b", "3.6.0-rc_1", "-1.0.0",
        "1.0.x", "18446744073709551616.0.0"}) {
    const auto parsed = parse_version(text);
    ASSERT_FALSE(parsed) << '"' << text << '"';
    EXPECT_EQ(parsed.error(), "not a semantic version: " + text);
  }
  EXPECT_TRUE(parse_version("1.0.0-0A.is.legal"));
  EXPECT_TRUE(parse_version("1.0.0-x-y-z.--"));
  // The largest uint64_t value parses; the value one above it, in the refused list, overflows.
  EXPECT_TRUE(parse_version("18446744073709551615.0.0"));
}

}  // namespace
}  // namespace tessel::update
