/*
 * Recognises and reads the web's loose IPv4 forms. The host is split on dots, each part is read in
 * the radix its prefix selects, and the parts are packed into a 32-bit address, with the last part
 * filling every remaining byte. ends_in_a_number decides whether a host must be IPv4 at all;
 * parse_ipv4 then accepts or refuses it, and serialize_ipv4 prints the result as four decimal
 * bytes.
 */
#include "url/ipv4.h"

#include <algorithm>
#include <vector>

#include "url/code_points.h"

namespace tessel::url::detail {
namespace {

// Larger than any valid part, so that values beyond it can saturate without changing a verdict.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;

std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Empty parts are kept: "a..b" gives "a", "", "b", and "" gives one empty part.
  for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1) {
    parts.push_back(text.substr(start, dot - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  unsigned radix = 10;
  // A bare "0x" leaves nothing to read, so it yields 0. A lone "0" is too short for the octal
  // prefix and stays decimal.
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : part) {
    const bool digit = radix == 16   ? is_ascii_hex_digit(c)
                       : radix == 10 ? is_ascii_digit(c)
                                     : (c >= '0' && c <= '7');
    if (!digit) return std::nullopt;
    // Capping the value at kSaturated stops uint64 overflow on long inputs. Because 2^40 exceeds
    // every limit below, a capped part still fails the checks.
    value = std::min(value * radix + hex_value(c), kSaturated);
  }
  return value;
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  auto parts = split_on_dots(domain);
  // One trailing dot is ignored, but a host that is only "" is not a number.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const auto last = parts.back();
  bool all_digits = !last.empty();
  for (const char c : last) all_digits = all_digits && is_ascii_digit(c);
  // A label of plain digits counts as a number even when it fails to parse. For example, "09" is
  // octal with an invalid digit, so the host becomes invalid IPv4 rather than a domain.
  return all_digits || parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  auto parts = split_on_dots(text);
  // A trailing dot is dropped only if other parts remain.
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const auto part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The limit depends on the part count. Four parts allow the last part below 1<<8, two parts
  // allow it below 1<<24, and one part allows it below 1<<32.
  const std::uint64_t last_limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= last_limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  // Each leading part fills one byte from the top. For example, "1.65535" gives 65535 + (1 << 24),
  // which is 1.0.255.255.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // The most significant byte is printed first.
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out += '.';
  }
  return out;
}

}  // namespace tessel::url::detail
