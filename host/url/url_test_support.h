#pragma once

// Helpers shared by the URL tests that compare the parser with recorded results.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "url/url.h"

namespace tessel::url::testing {

inline std::string read_testdata(std::string_view name) {
  const std::string path =
      std::string(TESSEL_SOURCE_DIR) + "/host/url/testdata/" + std::string(name);
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// JSON text as a web page's URL object receives it: JavaScript strings may hold unpaired
// surrogates, which the conversion to a URL's input turns into U+FFFD. Rewrites those escapes
// so that the JSON reader (which insists on pairs) accepts the document.
inline std::string replace_unpaired_surrogate_escapes(std::string_view json) {
  const auto escape_at = [&](std::size_t i) -> int {
    if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u') return -1;
    return std::stoi(std::string(json.substr(i + 2, 4)), nullptr, 16);
  };
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size();) {
    if (json[i] != '\\') {
      out += json[i++];
      continue;
    }
    const int unit = escape_at(i);
    if (unit < 0) {  // some other escape: copy it whole, so an escaped backslash stays one
      out += json.substr(i, 2);
      i += 2;
      continue;
    }
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high) {
      const int next = escape_at(i + 6);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        out += json.substr(i, 12);
        i += 12;
        continue;
      }
    }
    out += (high || low) ? std::string_view("\\uFFFD") : json.substr(i, 6);
    i += 6;
  }
  return out;
}

// The web platform's view of a parsed URL, under the names its URL object uses.
inline nlohmann::json components(const Url& url) {
  return {{"href", url.href()},         {"origin", url.origin()},   {"protocol", url.protocol()},
          {"username", url.username},   {"password", url.password}, {"host", url.host_with_port()},
          {"hostname", url.hostname()}, {"port", url.port_text()},  {"pathname", url.path},
          {"search", url.search()},     {"hash", url.hash()}};
}

// Compares every component that `expected` records; returns the differences, one per line.
inline std::string differences(const nlohmann::json& expected, const Url& url) {
  std::string report;
  const auto actual_components = components(url);
  for (const auto& [name, actual] : actual_components.items()) {
    if (expected.contains(name) && expected[name] != actual) {
      report +=
          "  " + name + ": expected " + expected[name].dump() + ", got " + actual.dump() + "\n";
    }
  }
  return report;
}

// Parses `base` (if any) and then `input` against it, as `new URL(input, base)` does.
inline std::variant<Url, ParseError> parse_against(const std::string& input,
                                                   const nlohmann::json& base) {
  if (base.is_null()) return parse(input);
  auto parsed_base = parse(base.get<std::string>());
  if (const auto* base_url = std::get_if<Url>(&parsed_base)) return parse(input, base_url);
  return parsed_base;
}

}  // namespace tessel::url::testing
