#include "comments/mentions.h"

#include <optional>

namespace tessel::service {
namespace {

constexpr std::string_view kOpen = "@[";
constexpr std::string_view kMiddle = "](user:";
// Longer than any member's name; bounds each look-ahead, so a text of many "@[" stays linear.
constexpr std::size_t kMaxNameBytes = 512;

bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

struct Found {
  Mention mention;
  std::size_t end = 0;  // just past the closing parenthesis
};

// The mention that starts at `at` (on "@["), read by a plain scan.
std::optional<Found> mention_at(std::string_view text, std::size_t at) {
  std::size_t name_start = at + kOpen.size();
  const std::string_view window = text.substr(name_start, kMaxNameBytes);
  const std::size_t name_length = window.find_first_of("]\r\n");
  if (name_length == std::string_view::npos || name_length == 0 || window[name_length] != ']') {
    return std::nullopt;
  }
  const std::size_t name_end = name_start + name_length;
  if (text.substr(name_end, kMiddle.size()) != kMiddle) return std::nullopt;
  std::size_t id_start = name_end + kMiddle.size();
  std::size_t id_end = id_start;
  while (id_end < text.size() && is_id_char(text[id_end])) ++id_end;
  if (id_end == id_start || id_end >= text.size() || text[id_end] != ')') return std::nullopt;
  return Found{{std::string{text.substr(name_start, name_end - name_start)},
                std::string{text.substr(id_start, id_end - id_start)}},
               id_end + 1};
}

// Walks the text, handing each plain run and each mention to the callbacks.
template <typename Plain, typename Named>
void walk(std::string_view text, Plain plain, Named named) {
  std::size_t from = 0;
  std::size_t at = text.find(kOpen);
  while (at != std::string_view::npos) {
    if (auto found = mention_at(text, at)) {
      plain(text.substr(from, at - from));
      named(found->mention);
      from = found->end;
      at = text.find(kOpen, from);
    } else {
      at = text.find(kOpen, at + 1);
    }
  }
  plain(text.substr(from));
}

}  // namespace

std::vector<Mention> mentions_in(std::string_view text) {
  std::vector<Mention> found;
  walk(
      text, [](std::string_view) {}, [&](const Mention& mention) { found.push_back(mention); });
  return found;
}

std::string readable_text(std::string_view text) {
  std::string out;
  walk(
      text, [&](std::string_view run) { out.append(run); },
      [&](const Mention& mention) { out.append("@").append(mention.name); });
  return out;
}

}  // namespace tessel::service
