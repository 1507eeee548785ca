#include "bookmarks/chromium_bookmarks.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "bookmarks/file_text.h"
#include "bookmarks/web_address.h"
#include "common/strings.h"

namespace tessel::bookmarks {
namespace {

using nlohmann::json;

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kWindowsToUnixEpochMs = 11'644'473'600'000;

std::optional<std::int64_t> parse_decimal(std::string_view text) {
  // An optional sign, then digits; from_chars takes a minus sign but not a plus sign.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> integer_value(const json& value) {
  if (value.is_string()) return parse_decimal(value.get_ref<const std::string&>());
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::string_view string_member(const json& item, std::string_view key) {
  const auto found = item.find(key);
  if (found == item.end() || !found->is_string()) return {};
  return found->get_ref<const std::string&>();
}

const json* array_member(const json& item, std::string_view key) {
  const auto found = item.find(key);
  return found != item.end() && found->is_array() ? &*found : nullptr;
}

// Walks one root's children without recursion, so that a hostile nesting depth cannot exhaust
// the worker's stack.
void walk_root(const json& children, const Profile& profile, std::vector<BookmarkEntry>& out) {
  struct Level {
    const json* children;
    std::size_t next;
  };
  std::vector<Level> levels{{&children, 0}};
  std::vector<std::string> folder_path;  // one name per level below the root
  while (!levels.empty()) {
    auto& level = levels.back();
    if (level.next == level.children->size()) {
      levels.pop_back();
      if (!levels.empty()) folder_path.pop_back();
      continue;
    }
    const json& item = (*level.children)[level.next++];
    if (!item.is_object()) continue;
    const auto type = string_member(item, "type");
    if (type == "folder") {
      if (const auto* nested = array_member(item, "children")) {
        folder_path.emplace_back(trim(string_member(item, "name")));
        levels.push_back({nested, 0});
      }
    } else if (type == "url") {
      const auto address = web_address(string_member(item, "url"));
      if (!address) continue;
      const auto date = item.find("date_added");
      out.push_back({std::string(*address), std::string(trim(string_member(item, "name"))),
                     folder_path, date == item.end() ? std::nullopt : chromium_added_at(*date),
                     profile.browser, profile.name});
    }
  }
}

}  // namespace

std::optional<std::int64_t> chromium_added_at(const json& date_added) {
  const auto microseconds = integer_value(date_added);
  if (!microseconds || *microseconds < 1) return std::nullopt;
  return *microseconds / 1000 - kWindowsToUnixEpochMs;
}

std::vector<BookmarkEntry> chromium_entries(const json& document, const Profile& profile) {
  std::vector<BookmarkEntry> entries;
  if (!document.is_object()) return entries;
  const auto roots = document.find("roots");
  if (roots == document.end() || !roots->is_object()) return entries;
  // nlohmann::json keeps object members sorted by key, which is the order the roots are read in.
  for (const auto& root : *roots) {
    if (!root.is_object()) continue;
    if (const auto* children = array_member(root, "children"))
      walk_root(*children, profile, entries);
  }
  return entries;
}

Result<std::vector<BookmarkEntry>> read_chromium_profile(const Profile& profile) {
  const auto path = profile.store.string();
  auto text = read_file_text(profile.store);
  if (!text) return Failure{"read " + path + ": " + text.error()};
  json document;
  try {
    document = json::parse(text.value());
  } catch (const json::parse_error& error) {
    return Failure{"parse " + path + ": " + error.what()};
  }
  return chromium_entries(document, profile);
}

}  // namespace tessel::bookmarks
