/*
 * Tests text for Windows drive letters and dot segments, and converts a serialised path to and
 * from its segment list. The parser's path states use the tests on each segment it finishes and on
 * the input still ahead of it. split_path and join_path are inverses for paths that begin with
 * '/', and they let relative resolution work on segments.
 */
#include "url/path_segments.h"

#include "url/code_points.h"

namespace tessel::url::detail {
namespace {

bool is_encoded_dot(std::string_view text) {
  // The first two bytes are matched exactly and only the last is folded to lower case, so "%2e"
  // and "%2E" match but "%2x" does not.
  return text.size() == 3 && text[0] == '%' && text[1] == '2' && ascii_lower(text[2]) == 'e';
}

}  // namespace

bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
  return is_windows_drive_letter(text) && text[1] == ':';
}

bool starts_with_windows_drive_letter(std::string_view text) {
  // "C:" on its own or "C:/x" counts, but "C:x" does not, because a letter after the colon makes
  // it an ordinary segment.
  if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) return false;
  if (text.size() == 2) return true;
  const char next = text[2];
  return next == '/' || next == '\\' || next == '?' || next == '#';
}

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || is_encoded_dot(segment);
}

bool is_double_dot_segment(std::string_view segment) {
  if (segment == "..") return true;
  if (segment.size() == 4) {  // ".%2e" or "%2e."
    return (segment[0] == '.' && is_encoded_dot(segment.substr(1))) ||
           (segment[3] == '.' && is_encoded_dot(segment.substr(0, 3)));
  }
  // Both dots encoded, as in "%2e%2E".
  return segment.size() == 6 && is_encoded_dot(segment.substr(0, 3)) &&
         is_encoded_dot(segment.substr(3));
}

std::vector<std::string> split_path(std::string_view serialized) {
  std::vector<std::string> segments;
  if (serialized.empty()) return segments;
  // Assumes a leading '/': "/a/" gives "a" and "", and "/" gives one empty segment.
  std::size_t start = 1;  // past the leading '/'
  for (std::size_t slash; (slash = serialized.find('/', start)) != std::string_view::npos;
       start = slash + 1) {
    segments.emplace_back(serialized.substr(start, slash - start));
  }
  // The text after the last slash is always a segment, even when it is empty.
  segments.emplace_back(serialized.substr(start));
  return segments;
}

std::string join_path(const std::vector<std::string>& segments) {
  std::string out;
  for (const auto& segment : segments) {
    // Each segment is prefixed by '/', so an empty list joins to "" and one empty segment joins to
    // "/".
    out += '/';
    out += segment;
  }
  return out;
}

}  // namespace tessel::url::detail
