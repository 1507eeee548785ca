/*
 * Unit tests for the service's text, time and link helpers, called directly with no service
 * running. They pin character counting by code point, trimming and tag normalisation, slugs,
 * timestamps in and out of UTC, and which texts count as one link and from which platform. The
 * last test feeds very long bracketed notes to the link matcher.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/text.h"
#include "drops/links.h"

namespace tessel::service {
namespace {

TEST(TextTest, LengthsTrimAndTags) {
  // Lengths count code points, not bytes: three-byte and four-byte sequences each count as one.
  EXPECT_EQ(text_length("abc"), 3u);
  EXPECT_EQ(text_length("\xED\x95\x9C"), 1u);      // 한
  EXPECT_EQ(text_length("\xF0\x9F\x98\x80"), 1u);  // an emoji outside the basic plane
  EXPECT_EQ(trim("\xC2\xA0 x y\t\n"), "x y");      // no-break space trims like JavaScript
  // Tags lose surrounding space and every leading '#' and are lower-cased; a tag that is empty
  // after that, or 49 characters long, gives nullopt.
  EXPECT_EQ(normalise_tag("  ##Rust "), "rust");
  EXPECT_EQ(normalise_tag("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");  // ÉTÉ lower-cased
  EXPECT_EQ(normalise_tag("#"), std::nullopt);
  EXPECT_EQ(normalise_tag(std::string(49, 'a')), std::nullopt);
  // Runs of punctuation and space become one hyphen with none left at the ends; letters outside
  // ASCII are dropped, which can leave an empty slug.
  EXPECT_EQ(slugify(" Hello, World! "), "hello-world");
  EXPECT_EQ(slugify("\xED\x95\x9C\xEA\xB8\x80"), "");
}

TEST(TextTest, TimestampsRoundTrip) {
  EXPECT_EQ(format_timestamp(0), "1970-01-01T00:00:00.000Z");
  // The offset form is converted to UTC: 18:30 at +09:00 is 09:30Z, the same instant less the 250
  // ms fraction.
  EXPECT_EQ(parse_timestamp("2024-05-01T09:30:00.250Z"), 1714555800250);
  EXPECT_EQ(parse_timestamp("2024-05-01T18:30:00+09:00"), 1714555800000);
  EXPECT_EQ(parse_timestamp(format_timestamp(1714555800250)), 1714555800250);
  // A date with no time, or trailing text after the zone, is refused.
  EXPECT_EQ(parse_timestamp("2024-05-01"), std::nullopt);
  EXPECT_EQ(parse_timestamp("2024-05-01T09:30:00.250Zjunk"), std::nullopt);
}

TEST(LinksTest, SingleLinksAndPlatforms) {
  struct Case {
    std::string text;
    std::optional<std::string> link;
  };
  // Only a whole trimmed text that is one http or https link counts, given bare, in angle brackets
  // or as a Markdown link. Surrounding words, an empty host, other schemes, a label over two
  // lines, brackets or spaces inside the URL, an empty target, or a space between the brackets all
  // give nullopt.
  for (const Case& test : std::vector<Case>{
           {" https://example.com/a?b=c ", "https://example.com/a?b=c"},
           {"<http://example.com>", "http://example.com"},
           {"[a page](https://example.com/p)", "https://example.com/p"},
           {"see https://example.com", std::nullopt},
           {"https://", std::nullopt},
           {"ftp://example.com", std::nullopt},
           {"[two\nlines](https://example.com/p)", std::nullopt},
           {"[a](https://example.com/(p))", std::nullopt},
           {"[a](https://example.com/p q)", std::nullopt},
           {"[a]()", std::nullopt},
           {"[a] (https://example.com/p)", std::nullopt},
       }) {
    EXPECT_EQ(single_link(test.text), test.link) << test.text;
  }
  EXPECT_EQ(platform_of("https://www.youtube.com/watch?v=x"), "youtube");
  EXPECT_EQ(platform_of("https://old.reddit.com/r/cpp"), "reddit");
  EXPECT_EQ(platform_of("https://notx.com/a"), "web");
  EXPECT_EQ(host_of("HTTPS://user@WWW.Example.com:8080/x"), "example.com");
}

// A long one-line note is scanned in one pass: a matcher that recursed per character would
// overflow the stack on these.
TEST(LinksTest, LongOneLineNotesStartingWithABracket) {
  const std::string label(100000, 'a');
  // An unclosed bracket and a closed label with no link both give nullopt; only the well-formed
  // link is returned.
  EXPECT_EQ(single_link("[" + label), std::nullopt);
  EXPECT_EQ(single_link("[" + label + "] and more"), std::nullopt);
  EXPECT_EQ(single_link("[" + label + "](https://example.com/p)"), "https://example.com/p");
}

}  // namespace
}  // namespace tessel::service
