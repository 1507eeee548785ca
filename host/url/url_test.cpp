// What the recorded corpora do not pin down: the parser's own error codes, input that is not
// UTF-8, and the app's own link forms.

#include "url/url.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel::url {
namespace {

// Each input must be refused with a ParseError whose code matches the table. The message must not
// be empty. The ASSERT_NE ends the test at the first input that parses, because the error pointer
// it checks would be null there.
TEST(UrlParse, RefusalsCarryTheirCode) {
  const struct {
    std::string input;
    ParseErrorCode code;
  } cases[] = {
      {"signin?token=abc", ParseErrorCode::missing_scheme},
      {"https://", ParseErrorCode::missing_host},
      {"https://user@/path", ParseErrorCode::missing_host},
      {"https://example.com:65536/", ParseErrorCode::invalid_port},
      {"https://example.com:8o/", ParseErrorCode::invalid_port},
      {"https://exa%25mple.com/", ParseErrorCode::invalid_domain},
      {"tessel://sign in", ParseErrorCode::invalid_host},
      {"https://1.2.3.256/", ParseErrorCode::invalid_ipv4},
      {"https://[::1/", ParseErrorCode::invalid_ipv6},
      {"https://[1::2::3]/", ParseErrorCode::invalid_ipv6},
      {"https://b\u00fccher\u200d.example/",
       ParseErrorCode::invalid_idna},                            // a joiner out of place
      {"https://xn--a.example/", ParseErrorCode::invalid_idna},  // not Punycode
  };
  // Each case is refused independently. A failing EXPECT still lets the remaining inputs run, so
  // one run reports every code that differs.
  for (const auto& [input, code] : cases) {
    const auto result = parse(input);
    const auto* error = std::get_if<ParseError>(&result);
    ASSERT_NE(error, nullptr) << input << " parsed";
    // The parser's own message is printed next to the input, so a wrong code shows what the parser
    // thought was wrong.
    EXPECT_EQ(error->code, code) << input << ": " << error->message;
    EXPECT_FALSE(error->message.empty()) << input;
  }
}

// Every input must parse, and its domain labels must serialise in ASCII form. The inputs cover
// uppercase, percent-encoded and already-ASCII spellings of one domain, which must give the same
// href. In the mailto case no host is mapped, so the text stays percent-encoded instead.
TEST(UrlParse, InternationalDomainsComeOutInTheirAsciiForm) {
  const struct {
    std::string input;
    std::string href;
  } cases[] = {
      {"https://b\u00fccher.example/", "https://xn--bcher-kva.example/"},
      {"https://B\u00dcCHER.Example/", "https://xn--bcher-kva.example/"},
      {"https://b%C3%BCcher.example/", "https://xn--bcher-kva.example/"},
      {"https://xn--bcher-kva.example/", "https://xn--bcher-kva.example/"},
      {"https://\ud55c\uad6d.\ud55c\uad6d/", "https://xn--3e0b707e.xn--3e0b707e/"},
      {"mailto:a@b\u00fccher.example", "mailto:a@b%C3%BCcher.example"},  // no host to map
      {"https://\u2603.example/", "https://xn--n3h.example/"},  // a symbol IDNA2008 disallows
      // ASCII beyond letters, digits and hyphens beside other text, and back (found by fuzzing).
      {"ws://E5,\u0503Q/", "ws://xn--e5,q-dze/"},
      {"ws://xn--e5,q-dze/", "ws://xn--e5,q-dze/"},
      // Both kinds in one domain, each label in either form (found by fuzzing).
      {"wss://;\u01441.nx\u263d/", "wss://xn--;1-3qa.xn--nx-fxx/"},
      {"wss://xn--;1-3qa.xn--nx-fxx/", "wss://xn--;1-3qa.xn--nx-fxx/"},
      {"wss://x.xn--;1-3qa.nx\u263d./", "wss://x.xn--;1-3qa.xn--nx-fxx./"},
  };
  for (const auto& [input, href] : cases) {
    const auto result = parse(input);
    // Google Test evaluates the streamed failure message only when the assertion fails. So
    // std::get<ParseError> runs only when the result really holds a ParseError.
    ASSERT_TRUE(std::holds_alternative<Url>(result))
        << input << ": " << std::get<ParseError>(result).message;
    EXPECT_EQ(std::get<Url>(result).href(), href);
  }
}

// Each ill-formed sequence must come out as %EF%BF%BD, the percent-encoded UTF-8 of U+FFFD. The
// counts follow to_well_formed_utf8: ED A0 80 gives three, because A0 is above ED's limit of 9F
// and the two bytes after it are then read as stray leads. C0 AF gives two, because C0 is never a
// lead.
TEST(UrlParse, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
  const struct {
    std::string input;
    std::string href;
  } cases[] = {
      {"https://example.com/\xFF", "https://example.com/%EF%BF%BD"},
      // A truncated three-byte sequence is one replacement character, not two.
      {"https://example.com/\xE2\x82?q", "https://example.com/%EF%BF%BD?q"},
      {"https://example.com/#\xED\xA0\x80", "https://example.com/#%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
      {"tessel:\xC0\xAF", "tessel:%EF%BF%BD%EF%BF%BD"},
  };
  for (const auto& [input, href] : cases) {
    const auto result = parse(input);
    // The expected href is printed, because the message held by a refusal is not reached here.
    ASSERT_TRUE(std::holds_alternative<Url>(result)) << href;
    EXPECT_EQ(std::get<Url>(result).href(), href);
  }
}

TEST(UrlParse, AppLinksKeepTheirHostPathAndQuery) {
  // The leading spaces and trailing newline must be stripped. The raw space in the query must be
  // encoded as %20, and the %20 already there must be kept as it is.
  const auto result = parse("  tessel://SignIn/?token=a%20b c&next=/home#top\n");
  ASSERT_TRUE(std::holds_alternative<Url>(result));
  const auto& link = std::get<Url>(result);
  EXPECT_EQ(link.href(), "tessel://SignIn/?token=a%20b%20c&next=/home#top");
  EXPECT_EQ(link.hostname(), "SignIn");  // opaque hosts keep their case
  EXPECT_EQ(link.path, "/");
  EXPECT_EQ(link.search(), "?token=a%20b%20c&next=/home");
  // For this scheme the origin is the string "null", not a scheme-and-host pair.
  EXPECT_EQ(link.origin(), "null");

  // With no slash after the host, the path stays empty and the href gets no slash added.
  const auto bare = parse("tessel://signin?token=abc");
  ASSERT_TRUE(std::holds_alternative<Url>(bare));
  EXPECT_EQ(std::get<Url>(bare).host, "signin");
  EXPECT_EQ(std::get<Url>(bare).path, "");
  EXPECT_EQ(std::get<Url>(bare).href(), "tessel://signin?token=abc");
}

// The base path is /v1/drops/. "../" climbs to /v1/ and "./" drops out, which gives /v1/users/me.
// The base's query and fragment are not carried over, but its port is, so the origin is unchanged.
TEST(UrlParse, ResolvesAgainstABaseAndKeepsTheBaseOrigin) {
  const auto base = parse("https://api.example.com:8443/v1/drops/?page=2#list");
  ASSERT_TRUE(std::holds_alternative<Url>(base));
  const auto result = parse("../users/./me?x=1", &std::get<Url>(base));
  ASSERT_TRUE(std::holds_alternative<Url>(result));
  EXPECT_EQ(std::get<Url>(result).href(), "https://api.example.com:8443/v1/users/me?x=1");
  EXPECT_EQ(std::get<Url>(result).origin(), "https://api.example.com:8443");
}

}  // namespace
}  // namespace tessel::url
