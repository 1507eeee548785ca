// UTS #46 processing is libidn2's, in its non-transitional mode and with the STD3 rules off. It
// runs IDNA2008's rules over each label it maps as well, which are stricter than UTS #46 in two
// ways the URL standard does not share:
// - a label holding a symbol IDNA2008 disallows but UTS #46 keeps (U+2603 SNOWMAN, most emoji)
//   is refused as "disallowed". Such a domain is tried again with each non-ASCII label given as
//   its A-label (ASCII lower-cased, Punycode from libidn), which libidn2 then checks by UTS #46
//   alone: the standard's result for every label that needs no mapping beyond ASCII case;
// - its Punycode decoder takes only letters, digits and hyphens as the ASCII of an A-label, where
//   RFC 3492 and UTS #46 take any ASCII (with the STD3 rules off, "xn--a{b-dma" is "a{b\u00e9").
//   Such a label is decoded by libidn and mapped again: it is valid when that gives the label back.
//   A domain with labels of both kinds is taken label by label;
// - CheckHyphens is always on, and labels longer than 63 or domains longer than 253 bytes are
//   refused. These stay refused: no such name resolves anyway.

#include "url/idna.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <idn2.h>
#include <punycode.h>

#include "url/code_points.h"
#include "url/utf8.h"

namespace tessel::url::detail {
namespace {

struct Free {
  void operator()(char* text) const { idn2_free(text); }
};

std::variant<std::string, IdnaFailure> to_ascii(const std::string& domain, int flags) {
  char* raw = nullptr;
  // No round trip of the A-labels it makes: UTS #46's ToASCII has none, and libidn2's own
  // decoder refuses what its encoder gives for labels with ASCII beyond the STD3 rules ("a{b").
  const int status = idn2_to_ascii_8z(domain.c_str(), &raw,
                                      IDN2_NONTRANSITIONAL | IDN2_NO_ALABEL_ROUNDTRIP | flags);
  const std::unique_ptr<char, Free> ascii(raw);
  if (status != IDN2_OK) return IdnaFailure{idn2_strerror(status)};
  return std::string(ascii.get());
}

// The code points of well-formed UTF-8 `text`.
std::vector<std::uint32_t> code_points(std::string_view text) {
  std::vector<std::uint32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    points.push_back(value);
    at += length;
  }
  return points;
}

// "xn--" and the Punycode of `label` with its ASCII lower-cased; none when it cannot be encoded.
std::optional<std::string> a_label(std::string_view label) {
  auto points = code_points(label);
  for (auto& point : points) {
    if (point < 0x80) point = static_cast<std::uint32_t>(ascii_lower(static_cast<char>(point)));
  }
  std::string encoded(4 * points.size() + 16, '\0');
  std::size_t length = encoded.size();
  if (punycode_encode(points.size(), points.data(), nullptr, &length, encoded.data()) !=
      PUNYCODE_SUCCESS) {
    return std::nullopt;
  }
  encoded.resize(length);
  return "xn--" + encoded;
}

// The dots UTS #46 maps to U+002E: full stop, ideographic, fullwidth and halfwidth ideographic.
constexpr std::string_view kDots[] = {".", "\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"};

std::vector<std::string_view> labels(std::string_view domain) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  for (std::size_t at = 0; at < domain.size();) {
    const auto dot = std::find_if(std::begin(kDots), std::end(kDots), [&](std::string_view d) {
      return domain.substr(at).starts_with(d);
    });
    if (dot == std::end(kDots)) {
      ++at;
      continue;
    }
    found.push_back(domain.substr(start, at - start));
    at += dot->size();
    start = at;
  }
  found.push_back(domain.substr(start));
  return found;
}

// Each non-ASCII label as its A-label, so that libidn2 checks it by UTS #46 alone.
std::variant<std::string, IdnaFailure> with_a_labels(const std::string& domain) {
  std::string joined;
  const auto parts = labels(domain);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const auto label = parts[index];
    if (index > 0) joined += '.';
    const bool ascii =
        std::all_of(label.begin(), label.end(), [](unsigned char c) { return c < 0x80; });
    if (ascii) {
      joined += label;
      continue;
    }
    const auto encoded = a_label(label);
    if (!encoded) return IdnaFailure{"a label cannot be encoded"};
    joined += *encoded;
  }
  return to_ascii(joined, 0);
}

// Mapping and validation, with the IDNA2008 refusals UTS #46 does not share taken back.
std::variant<std::string, IdnaFailure> mapped(const std::string& text) {
  auto ascii = to_ascii(text, 0);
  if (const auto* failure = std::get_if<IdnaFailure>(&ascii);
      failure && failure->reason == idn2_strerror(IDN2_DISALLOWED)) {
    if (auto again = with_a_labels(text); std::holds_alternative<std::string>(again)) return again;
  }
  return ascii;
}

void append_utf8(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The U-label of an A-label ("xn--" and Punycode), by RFC 3492; none when it does not decode to
// Unicode scalar values.
std::optional<std::string> u_label(std::string_view a_label) {
  const auto encoded = a_label.substr(4);
  std::vector<punycode_uint> points(encoded.size() + 1);
  std::size_t count = points.size();
  if (punycode_decode(encoded.size(), encoded.data(), &count, points.data(), nullptr) !=
      PUNYCODE_SUCCESS) {
    return std::nullopt;
  }
  std::string text;
  for (std::size_t at = 0; at < count; ++at) {
    if (points[at] > 0x10FFFF || (points[at] >= 0xD800 && points[at] <= 0xDFFF)) return {};
    append_utf8(text, points[at]);
  }
  return text;
}

bool is_a_label(std::string_view label) {
  return label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' &&
         label[2] == '-' && label[3] == '-' &&
         std::all_of(label.begin(), label.end(), [](unsigned char c) { return c < 0x80; });
}

// Each A-label libidn2 cannot decode as its U-label, mapped again; valid only when every such
// label comes back as it was given (ASCII case aside).
std::variant<std::string, IdnaFailure> with_u_labels(const std::string& domain) {
  std::string joined;
  std::vector<std::pair<std::size_t, std::string>> given;  // label index and A-label
  const auto parts = labels(domain);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) joined += '.';
    if (!is_a_label(parts[index])) {
      joined += parts[index];
      continue;
    }
    std::string lowered(parts[index]);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ascii_lower);
    const auto decoded = u_label(lowered);
    if (!decoded) return IdnaFailure{"a label is not Punycode"};
    joined += *decoded;
    given.emplace_back(index, std::move(lowered));
  }
  auto ascii = mapped(joined);
  if (const auto* result = std::get_if<std::string>(&ascii)) {
    const auto out = labels(*result);
    for (const auto& [index, label] : given) {
      if (index >= out.size() || out[index] != label) return IdnaFailure{"an A-label is not valid"};
    }
  }
  return ascii;
}

// The whole pipeline for one domain, or one label of it.
std::variant<std::string, IdnaFailure> processed(const std::string& text) {
  auto ascii = mapped(text);
  if (const auto* failure = std::get_if<IdnaFailure>(&ascii);
      failure && failure->reason == idn2_strerror(IDN2_PUNYCODE_BAD_INPUT)) {
    ascii = with_u_labels(text);
  }
  return ascii;
}

bool is_idna2008_refusal(const IdnaFailure& failure) {
  return failure.reason == idn2_strerror(IDN2_DISALLOWED) ||
         failure.reason == idn2_strerror(IDN2_PUNYCODE_BAD_INPUT) ||
         failure.reason == "an A-label is not valid";
}

// A domain that holds both kinds of label above (ASCII beyond the STD3 rules in one, a symbol
// IDNA2008 disallows in another) trips each workaround over the other's refusal, so its labels
// are taken one at a time. UTS #46 validates labels on their own anyway.
std::variant<std::string, IdnaFailure> label_by_label(const std::string& text) {
  constexpr std::size_t kMaxDomainBytes = 253;
  std::string joined;
  const auto parts = labels(text);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) joined += '.';
    if (parts[index].empty()) continue;
    auto ascii = processed(std::string(parts[index]));
    if (const auto* failure = std::get_if<IdnaFailure>(&ascii)) return *failure;
    joined += std::get<std::string>(ascii);
  }
  if (joined.size() > kMaxDomainBytes) return IdnaFailure{"a domain longer than 253 bytes"};
  return joined;
}

}  // namespace

std::variant<std::string, IdnaFailure> domain_to_ascii(std::string_view domain) {
  const auto text = to_well_formed_utf8(domain);
  // libidn2 reads a C string; a NUL is no domain code point in any case.
  if (text.find('\0') != std::string::npos) return IdnaFailure{"a NUL character"};
  auto ascii = processed(text);
  if (const auto* failure = std::get_if<IdnaFailure>(&ascii);
      failure && is_idna2008_refusal(*failure) && labels(text).size() > 1) {
    if (auto again = label_by_label(text); std::holds_alternative<std::string>(again)) {
      ascii = std::move(again);
    }
  }
  if (const auto* result = std::get_if<std::string>(&ascii); result && result->empty()) {
    return IdnaFailure{"an empty domain"};
  }
  return ascii;
}

}  // namespace tessel::url::detail
