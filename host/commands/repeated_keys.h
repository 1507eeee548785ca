#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::commands {

// A key that one object of a JSON text gives twice. Parsing into a JSON value keeps only one of
// the two silently, so whoever must refuse such a text looks at the text itself.
struct RepeatedKey {
  std::vector<std::string> path;  // from the root to the object: keys, and indexes of arrays
  std::string key;
  friend bool operator==(const RepeatedKey&, const RepeatedKey&) = default;
};

// Every repeated key of `json_text`, in text order; those read before a syntax error when the
// text is not JSON.
std::vector<RepeatedKey> find_repeated_keys(std::string_view json_text);

// The repeats inside the value at `key` of the top-level object, with paths from that value.
std::vector<RepeatedKey> repeats_inside(const std::vector<RepeatedKey>& repeats,
                                        std::string_view key);

}  // namespace tessel::commands
