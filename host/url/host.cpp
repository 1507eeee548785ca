/*
 * Turns an authority's host text into its serialised form. Bracketed input is parsed and
 * re-serialised as IPv6. An opaque host is checked for forbidden code points and then
 * percent-encoded. Any other host is percent-decoded and mapped to a lower-case ASCII domain,
 * through IDNA only when the domain is non-ASCII or has an "xn--" label. A domain whose last label
 * is a number must then parse as IPv4.
 */
#include "url/host.h"

#include <algorithm>

#include "url/code_points.h"
#include "url/idna.h"
#include "url/ipv4.h"
#include "url/ipv6.h"
#include "url/parse_error.h"
#include "url/percent_encoding.h"

namespace tessel::url::detail {
namespace {

// The length is given explicitly because the literal starts with NUL. Built from the pointer
// alone, the view would stop at that first NUL and be empty.
constexpr std::string_view kForbiddenHostCodePoints{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_forbidden_host_code_point(unsigned char c) {
  return kForbiddenHostCodePoints.find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || is_c0_control(c) || c == '%' || c == 0x7F;
}

bool starts_with_punycode_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// Pure ASCII without punycode labels needs no IDNA: UTS #46 processing (not strict) amounts to
// lower-casing it.
bool needs_idna(std::string_view domain) {
  if (std::any_of(domain.begin(), domain.end(), [](unsigned char c) { return c > 0x7F; })) {
    return true;
  }
  // The `<=` bound visits the final label even when it is empty. When no dot is left, `dot`
  // becomes the size, so `start` ends one past it. For example, "a.Xn--b" checks "a" and then
  // "Xn--b".
  for (std::size_t start = 0; start <= domain.size();) {
    const auto dot = std::min(domain.find('.', start), domain.size());
    if (starts_with_punycode_prefix(domain.substr(start, dot - start))) return true;
    start = dot + 1;
  }
  return false;
}

std::variant<std::string, ParseError> ascii_domain(std::string_view domain) {
  std::string ascii;
  if (needs_idna(domain)) {
    auto mapped = domain_to_ascii(domain);
    if (const auto* failure = std::get_if<IdnaFailure>(&mapped)) {
      auto error = make_error(ParseErrorCode::invalid_idna);
      error.message += ": " + failure->reason;
      return error;
    }
    ascii = std::get<std::string>(std::move(mapped));
  } else {
    ascii = domain;
    std::transform(ascii.begin(), ascii.end(), ascii.begin(), ascii_lower);
  }
  // The check runs on the mapped result, so what IDNA produces is also refused when it is empty or
  // holds a forbidden code point.
  if (ascii.empty() || std::any_of(ascii.begin(), ascii.end(), is_forbidden_domain_code_point)) {
    return make_error(ParseErrorCode::invalid_domain);
  }
  return ascii;
}

std::variant<std::string, ParseError> parse_opaque_host(std::string_view input) {
  if (std::any_of(input.begin(), input.end(), is_forbidden_host_code_point)) {
    return make_error(ParseErrorCode::invalid_host);
  }
  std::string out;
  percent_encode_append(out, input, EncodeSet::c0_control);
  return out;
}

}  // namespace

std::variant<std::string, ParseError> parse_host(std::string_view input, bool opaque) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']') || input.size() < 2) return make_error(ParseErrorCode::invalid_ipv6);
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return make_error(ParseErrorCode::invalid_ipv6);
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (opaque) return parse_opaque_host(input);
  auto ascii = ascii_domain(percent_decode(input));
  if (const auto* domain = std::get_if<std::string>(&ascii); domain && ends_in_a_number(*domain)) {
    const auto address = parse_ipv4(*domain);
    if (!address) return make_error(ParseErrorCode::invalid_ipv4);
    return serialize_ipv4(*address);
  }
  // This returns either the lower-case domain or the error from ascii_domain.
  return ascii;
}

}  // namespace tessel::url::detail
