#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::service {

// A [begin, end) range.
using Span = std::pair<std::size_t, std::size_t>;

// A passage of a text as a search hit shows it: the snippet, and the matched words in it as
// ranges of UTF-16 code units (what the client's strings index).
struct Passage {
  std::string snippet;
  std::vector<Span> highlights;
};

// The passage around the first match: from up to 40 characters before it (starting after a white
// space when one is there) to at most 200 characters in all (ending before a white space when one
// is there), white-space runs read as one space. `matches` are byte ranges of `text`; the snippet
// is cut on code-point boundaries only, and every match inside it is highlighted.
Passage make_passage(std::string_view text, std::vector<Span> matches);

}  // namespace tessel::service
