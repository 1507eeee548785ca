/*
 * Parses and orders Semantic Versioning strings. parse_version removes the build metadata after
 * the first '+', then the pre-release after the first '-' of what remains, and finally requires
 * exactly three numeric core parts. split, valid_identifiers and number enforce the grammar at
 * each step. operator<=> compares the core numbers, ranks a release above its pre-releases, then
 * compares pre-release identifiers in turn with compare_identifier.
 */
#include "update/semantic_version.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>

namespace tessel::update {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
  // '-' is allowed inside identifiers, so "x-y-z" and "--" are valid.
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Splits at `separator`, keeping empty pieces so that "1..2" is refused.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    // When end is npos, end - start is huge and substr clamps it to the rest of the text.
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

std::optional<std::uint64_t> number(std::string_view text) {
  // Refuses leading zeros such as "01" while allowing a lone "0".
  if (!all_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  // from_chars reports an out-of-range error above 2^64 - 1, so "18446744073709551616" is refused
  // rather than wrapped.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool valid_identifiers(const std::vector<std::string_view>& identifiers) {
  return std::all_of(identifiers.begin(), identifiers.end(), [](std::string_view identifier) {
    return !identifier.empty() &&
           std::all_of(identifier.begin(), identifier.end(), is_identifier_char);
  });
}

std::strong_ordering compare_identifier(const std::variant<std::uint64_t, std::string>& a,
                                        const std::variant<std::uint64_t, std::string>& b) {
  // Index 0 holds numbers, so a number ranks below any text identifier. Text compares byte by
  // byte, which is ASCII order.
  if (a.index() != b.index()) {
    return a.index() == 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  if (a.index() == 0) return std::get<0>(a) <=> std::get<0>(b);
  return std::get<1>(a).compare(std::get<1>(b)) <=> 0;
}

}  // namespace

Result<SemanticVersion> parse_version(std::string_view text) {
  const auto invalid = Failure{"not a semantic version: " + std::string(text)};
  SemanticVersion version;
  // '+' is handled first because build metadata may contain '-', as in "1.0.0+a-b". Cutting the
  // metadata off first keeps that dash out of the pre-release search.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    const auto build = text.substr(plus + 1);
    if (!valid_identifiers(split(build, '.'))) return invalid;
    version.build = std::string(build);
    text = text.substr(0, plus);
  }
  // Only the first '-' starts the pre-release, so later dashes belong to identifiers:
  // "1.0.0-x-y-z" has the single identifier "x-y-z".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    const auto identifiers = split(text.substr(dash + 1), '.');
    if (!valid_identifiers(identifiers)) return invalid;
    for (const auto identifier : identifiers) {
      // Digit-only identifiers become numbers and may not have a leading zero. "0A" contains a
      // letter, so it stays text and its zero is allowed.
      if (all_digits(identifier)) {
        const auto value = number(identifier);
        if (!value) return invalid;  // numeric identifiers have no leading zeros
        version.pre_release.emplace_back(*value);
      } else {
        version.pre_release.emplace_back(std::string(identifier));
      }
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return invalid;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return invalid;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (const auto order =
          std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
      order != 0) {
    return order;
  }
  // A version without a pre-release outranks one with it, so "1.0.0-rc.1" < "1.0.0".
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  // Identifiers compare in pairs. If all shared ones are equal, the shorter list is lower, so
  // "alpha" < "alpha.1".
  return std::lexicographical_compare_three_way(a.pre_release.begin(), a.pre_release.end(),
                                                b.pre_release.begin(), b.pre_release.end(),
                                                compare_identifier);
}

}  // namespace tessel::update
