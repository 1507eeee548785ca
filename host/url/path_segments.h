#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::url::detail {

// "C:" or "C|": a drive letter, which file URLs keep at the root of their path.
bool is_windows_drive_letter(std::string_view text);
// "C:" only: the form a drive letter takes once it is in a path.
bool is_normalized_windows_drive_letter(std::string_view text);
// A drive letter followed by the end or by one of "/\?#".
bool starts_with_windows_drive_letter(std::string_view text);

// ".", or "%2e" in either case.
bool is_single_dot_segment(std::string_view segment);
// "..", with either dot possibly written "%2e" in either case.
bool is_double_dot_segment(std::string_view segment);

// A serialised path and its list of segments: "" is no segment, "/" one empty segment, and
// "/a/b" the segments "a" and "b". Segments never hold '/', so the two forms map one to one.
std::vector<std::string> split_path(std::string_view serialized);
std::string join_path(const std::vector<std::string>& segments);

}  // namespace tessel::url::detail
