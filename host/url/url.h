#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessel::url {

// A URL record as the WHATWG URL standard defines it, for the schemes the host parses:
// the special schemes (http, https, ws, wss, ftp, file) and any other scheme, with opaque paths.
struct Url {
  std::string scheme;  // lower-case, without ':'
  std::string username;
  std::string password;
  std::optional<std::string> host;    // serialised host: domain, IPv4, [IPv6] or opaque host
  std::optional<std::uint16_t> port;  // none for the scheme's default port
  // The serialised path as `pathname` shows it: "/a/b", "" for none, or an opaque path such as
  // mailto:'s "someone@example.com".
  std::string path;
  bool opaque_path = false;
  std::optional<std::string> query;     // without '?'
  std::optional<std::string> fragment;  // without '#'

  bool special() const;
  // The whole URL serialised.
  std::string href() const;
  // The ASCII serialisation of the origin: "scheme://host[:port]", or "null" for opaque origins.
  std::string origin() const;
  // The same pieces as the web platform's URL object exposes them.
  std::string protocol() const;  // "https:"
  std::string hostname() const;
  std::string host_with_port() const;
  std::string port_text() const;
  std::string search() const;  // "" or "?q"
  std::string hash() const;    // "" or "#f"
};

// Why a text is not a URL.
enum class ParseErrorCode {
  missing_scheme,  // a relative reference with no base, or a base that cannot take one
  missing_host,    // a special scheme's empty host, or credentials with no host after them
  invalid_port,    // a port that is not a number or is above 65535
  invalid_domain,  // a domain with a forbidden code point
  invalid_host,    // a non-special scheme's host with a forbidden code point
  invalid_ipv4,    // a host that ends in a number but is no IPv4 address
  invalid_ipv6,    // a bracketed host that is no IPv6 address
  invalid_idna,    // a domain that IDNA refuses (UTS #46), with the reason in the message
};

struct ParseError {
  std::string message;  // short English text for logs and start-up messages
  ParseErrorCode code = ParseErrorCode::missing_scheme;
};

// Parses `input` against an optional base URL. Input is UTF-8; byte sequences that are not
// UTF-8 count as U+FFFD, as a browser reads them. Domains that are not plain ASCII, or that hold
// a punycode label, go through IDNA (url/idna.h) and come out in their ASCII form.
std::variant<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

// The default port of a special scheme, none for others (file has none either).
std::optional<std::uint16_t> default_port(std::string_view scheme);

// http, https, ws, wss, ftp and file: the schemes whose URLs always have a host and a path.
bool is_special_scheme(std::string_view scheme);

}  // namespace tessel::url
