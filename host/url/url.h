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
  std::optional<std::string> host;  // serialised host: domain, IPv4, [IPv6] or opaque host
  std::optional<std::uint16_t> port;  // none for the scheme's default port
  std::string path;  // serialised path: "/a/b", or the opaque path of e.g. mailto:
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

struct ParseError {
  std::string message;
};

// Parses `input` against an optional base URL. Hosts that need IDNA (non-ASCII domains or
// punycode labels) are refused with a ParseError.
std::variant<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

// The default port of a special scheme, none for others.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace tessel::url
