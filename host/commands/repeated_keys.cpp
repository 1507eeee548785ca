/*
 * Finds doubled object keys by reading the JSON text as a stream of SAX events rather than
 * building a value. RepeatFinder keeps a stack with one entry per open object or array. Keys are
 * recorded per object, and each array element advances its array's index, so a repeat's path is
 * read off the stack at the moment the second key appears. repeats_inside then keeps the repeats
 * under one top-level key and strips that key from their paths.
 */
#include "commands/repeated_keys.h"

#include <set>

#include <nlohmann/json.hpp>

namespace tessel::commands {
namespace {

// Follows the text's nesting: for each open container, the keys seen so far (objects) or the
// index of the current element (arrays).
class RepeatFinder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<RepeatedKey> found;

  // Every scalar is a value event: inside an array it advances the element index, and inside an
  // object it does nothing more.
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& key) override {
    auto& object = open_.back();
    if (!object.keys.insert(key).second) found.push_back({path(), key});
    object.current = key;
    return true;
  }
  // Returning false stops the parse; the repeats found so far stay in `found`.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Container {
    bool object = false;
    std::set<std::string> keys;
    std::string current;  // the key being read, or the index of the current element
    std::size_t elements = 0;
  };

  bool value() {
    if (!open_.empty() && !open_.back().object) {
      // Example: in [5,{}] the 5 sets current to "0" and elements to 1, then the object sets
      // current to "1".
      open_.back().current = std::to_string(open_.back().elements++);
    }
    return true;
  }
  bool open(bool object) {
    // A container is itself a value of its parent, so opening one first advances the parent's
    // array index.
    value();
    open_.push_back({object, {}, {}, 0});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
  // The path to the innermost open container.
  std::vector<std::string> path() const {
    std::vector<std::string> steps;
    // The innermost container is left out, because the path names where the object holding the
    // repeat sits. Example: for {"a":{"b":1,"b":2}} the root's current is "a", giving the path
    // {"a"}.
    for (std::size_t depth = 0; depth + 1 < open_.size(); ++depth) {
      steps.push_back(open_[depth].current);
    }
    return steps;
  }

  std::vector<Container> open_;
};

}  // namespace

std::vector<RepeatedKey> find_repeated_keys(std::string_view json_text) {
  RepeatFinder finder;
  // With strict off, nothing after the first complete value is examined.
  nlohmann::json::sax_parse(json_text, &finder, nlohmann::json::input_format_t::json, false);
  return std::move(finder.found);
}

std::vector<RepeatedKey> repeats_inside(const std::vector<RepeatedKey>& repeats,
                                        std::string_view key) {
  std::vector<RepeatedKey> inside;
  for (const auto& repeat : repeats) {
    // A repeat with an empty path is the doubled top-level key itself, not something inside its
    // value, so it is skipped.
    if (repeat.path.empty() || repeat.path.front() != key) continue;
    inside.push_back({{repeat.path.begin() + 1, repeat.path.end()}, repeat.key});
  }
  return inside;
}

}  // namespace tessel::commands
