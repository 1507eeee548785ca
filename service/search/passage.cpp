/*
 * Builds the snippet shown for a search hit. It maps the byte ranges of matches to code-point
 * indexes and picks a window around the earliest match, counted in code points. It then rewrites
 * that window with white space collapsed, recording each code point's UTF-16 offset so matches can
 * be reported in the client's units. merged() runs at each conversion because a conversion can
 * make ranges overlap or touch.
 */
#include "search/passage.h"

#include <algorithm>

#include "core/text.h"

namespace tessel::service {
namespace {

constexpr std::size_t kBefore = 40;
constexpr std::size_t kLength = 200;

struct CodePoint {
  char32_t value;
  std::size_t byte;
};

std::vector<CodePoint> code_points(std::string_view text) {
  std::vector<CodePoint> points;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t byte = at;
    points.push_back({next_code_point(text, at), byte});
  }
  return points;
}

// The index of the code point that holds `byte` (the count of code points for the end).
std::size_t point_at(const std::vector<CodePoint>& points, std::size_t byte) {
  auto found = std::upper_bound(
      points.begin(), points.end(), byte,
      [](std::size_t value, const CodePoint& point) { return value < point.byte; });
  // Finds the first point that starts after byte and steps back one, so a byte inside a multi-byte
  // character maps to that character: with points at bytes 0, 1 and 4, byte 2 gives index 1. An
  // empty list gives 0.
  return static_cast<std::size_t>(found - points.begin()) - (found == points.begin() ? 0 : 1);
}

// Sorts the spans, drops empty or inverted ones and joins those that overlap or touch: [0,3],
// [3,4], [5,9] become [0,4], [5,9].
std::vector<Span> merged(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end());
  std::vector<Span> out;
  for (const Span& span : spans) {
    if (span.first >= span.second) continue;
    if (!out.empty() && span.first <= out.back().second) {
      out.back().second = std::max(out.back().second, span.second);
    } else {
      out.push_back(span);
    }
  }
  return out;
}

}  // namespace

Passage make_passage(std::string_view text, std::vector<Span> matches) {
  const std::vector<CodePoint> points = code_points(text);
  std::vector<Span> spans;  // matches as code-point indexes
  for (const Span& match : merged(std::move(matches))) {
    if (match.first >= text.size()) continue;
    std::size_t end = match.second >= text.size() ? points.size() : point_at(points, match.second);
    spans.push_back({point_at(points, match.first), end});
  }
  spans = merged(std::move(spans));

  std::size_t first = spans.empty() ? 0 : spans.front().first;
  std::size_t first_end = spans.empty() ? 0 : spans.front().second;
  // Example: a first match at code point 100 puts begin at 60, and a space at 63 moves it to 64,
  // so the snippet does not open mid-word.
  std::size_t begin = first > kBefore ? first - kBefore : 0;
  if (begin > 0) {
    for (std::size_t i = begin; i < first; ++i) {
      if (is_white_space(points[i].value)) {
        begin = i + 1;
        break;
      }
    }
  }
  // The window grows past 200 when the first match is longer, and the backward search stops at the
  // match's end, so the first match is never cut.
  std::size_t end = std::min(points.size(), std::max(begin + kLength, first_end));
  if (end < points.size()) {
    for (std::size_t i = end; i > first_end; --i) {
      if (is_white_space(points[i - 1].value)) {
        end = i - 1;
        break;
      }
    }
  }

  // Where a match may start and end at each code point of the window, in UTF-16 units: a run of
  // white space becomes one space, written only before the next character.
  Passage passage;
  std::vector<std::size_t> starts(end - begin + 1, 0);
  std::vector<std::size_t> ends(end - begin + 1, 0);
  std::size_t units = 0;
  bool pending_space = false;
  for (std::size_t i = begin; i < end; ++i) {
    char32_t value = points[i].value;
    ends[i - begin] = units;
    if (is_white_space(value)) {
      // Leading white space is dropped, and trailing white space is never written, because the
      // space waits for a following character.
      pending_space = !passage.snippet.empty();
      starts[i - begin] = units;
      continue;
    }
    if (pending_space) {
      passage.snippet.push_back(' ');
      ++units;
      pending_space = false;
    }
    starts[i - begin] = units;
    append_utf8(passage.snippet, value);
    units += value >= 0x10000 ? 2 : 1;
  }
  starts[end - begin] = units;
  ends[end - begin] = units;
  for (const Span& span : spans) {
    // Clamping makes a span outside the window empty, and the from < to test then drops it.
    std::size_t from = starts[std::clamp(span.first, begin, end) - begin];
    std::size_t to = ends[std::clamp(span.second, begin, end) - begin];
    if (from < to) passage.highlights.push_back({from, to});
  }
  passage.highlights = merged(std::move(passage.highlights));
  return passage;
}

}  // namespace tessel::service
