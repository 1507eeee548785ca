#include "bookmarks/chromium_bookmarks.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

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

// Walks a Bookmarks document as the parser reads it, without building it: a file of tens of
// thousands of bookmarks would otherwise be held whole, several times its size, while only the
// entries are wanted.
//
// It gives what walking the whole document would: the roots in ascending key order, each walked
// depth-first in the file's order, a key given twice counting by its last value, items of
// unexpected shape passed over. Since an item's keys come in any order, an item's own fields are
// known only when it ends: the entries below a folder are kept as they come, tied to the folder
// by a node whose name is filled in when the folder ends, and dropped again if the item turns
// out to be no folder.
class Walker final : public nlohmann::json_sax<json> {
 public:
  explicit Walker(const Profile& profile) : profile_(profile) {}

  // The entries, once the parser has accepted the whole document.
  std::vector<BookmarkEntry> entries() &&;
  const std::string& error() const { return error_; }

  bool null() override { return value(json()); }
  bool boolean(bool flag) override { return value(json(flag)); }
  bool number_integer(number_integer_t number) override { return value(json(number)); }
  bool number_unsigned(number_unsigned_t number) override { return value(json(number)); }
  bool number_float(number_float_t number, const string_t&) override { return value(json(number)); }
  bool string(string_t& text) override;
  bool binary(binary_t&) override { return value(json()); }
  bool start_object(std::size_t) override;
  bool key(string_t& name) override;
  bool end_object() override;
  bool start_array(std::size_t) override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    error_ = error.what();
    return false;
  }

 private:
  // What a value is to the walk, by where it stands.
  enum class Role {
    ignored,   // anything the walk does not look into
    document,  // the top object
    roots,     // the object of the roots
    root,      // one root: its children are walked, it adds no folder name
    children,  // a root's or a folder's list of items
    item,      // one item of a list: a folder, a bookmark or something else
  };
  // The key an item's value stands under.
  enum class Field { other, type, name, url, date_added, children };

  struct Frame {
    Role role = Role::ignored;
    Field field = Field::other;  // of the key being read, in an object
    // For a list: the folder node of its items. For an item or a root: its own node, made when it
    // has a list of children.
    int node = -1;
    // An item's fields, each by its last value; a value of another type counts as none.
    std::string type;
    std::string name;
    std::string url;
    std::optional<std::int64_t> added_at;
    bool children_listed = false;  // its last "children" is a list
    std::size_t first_child = 0;   // the first entry below it
  };

  // A folder: its name, known when it ends, and the folder it is in.
  struct Node {
    int parent = -1;
    std::string name;
  };

  bool value(const json& scalar);
  // Takes the next value of the frame on top; answers the role the value has.
  Role next_role(bool object, bool array);
  void drop_below(std::size_t first);

  const Profile& profile_;
  std::vector<Frame> frames_;
  std::vector<Node> nodes_;
  std::vector<BookmarkEntry> current_;  // the entries of the root being read
  std::vector<int> current_nodes_;      // the folder each of them is in
  // Each root's entries with the folder each is in, by root key.
  std::map<std::string, std::pair<std::vector<BookmarkEntry>, std::vector<int>>> roots_;
  std::string root_key_;
  std::string error_;
};

Walker::Role Walker::next_role(bool object, bool array) {
  if (frames_.empty()) return object ? Role::document : Role::ignored;
  auto& top = frames_.back();
  switch (top.role) {
    case Role::document:
      return top.field == Field::children && object ? Role::roots : Role::ignored;
    case Role::roots:
      return object ? Role::root : Role::ignored;
    case Role::root:
    case Role::item:
      return top.field == Field::children && array ? Role::children : Role::ignored;
    case Role::children:
      return object ? Role::item : Role::ignored;
    case Role::ignored:
      break;
  }
  return Role::ignored;
}

void Walker::drop_below(std::size_t first) {
  current_.resize(first);
  current_nodes_.resize(first);
}

bool Walker::value(const json& scalar) {
  if (frames_.empty()) return true;
  auto& top = frames_.back();
  if (top.role == Role::roots) {
    roots_.erase(root_key_);  // a root that is no object has no entries
  } else if (top.role == Role::item || top.role == Role::root) {
    switch (top.field) {
      case Field::type:
        top.type = scalar.is_string() ? scalar.get<std::string>() : std::string();
        break;
      case Field::name:
        top.name = scalar.is_string() ? scalar.get<std::string>() : std::string();
        break;
      case Field::url:
        top.url = scalar.is_string() ? scalar.get<std::string>() : std::string();
        break;
      case Field::date_added:
        top.added_at = chromium_added_at(scalar);
        break;
      case Field::children:
        top.children_listed = false;
        drop_below(top.first_child);
        break;
      case Field::other:
        break;
    }
  } else if (top.role == Role::document && top.field == Field::children) {
    roots_.clear();  // "roots" that is no object
  }
  return true;
}

bool Walker::string(string_t& text) {
  if (frames_.empty()) return true;
  auto& top = frames_.back();
  if (top.role != Role::item) return value(json());
  switch (top.field) {
    case Field::type:
      top.type = std::move(text);
      return true;
    case Field::name:
      top.name = std::move(text);
      return true;
    case Field::url:
      top.url = std::move(text);
      return true;
    case Field::date_added:
      top.added_at = chromium_added_at(json(std::move(text)));
      return true;
    default:
      return value(json());
  }
}

bool Walker::key(string_t& name) {
  auto& top = frames_.back();
  if (top.role == Role::roots) {
    root_key_ = std::move(name);
    return true;
  }
  if (top.role == Role::document) {
    top.field = name == "roots" ? Field::children : Field::other;
    return true;
  }
  if (name == "children") {
    top.field = Field::children;
  } else if (top.role != Role::item) {
    top.field = Field::other;
  } else if (name == "type") {
    top.field = Field::type;
  } else if (name == "name") {
    top.field = Field::name;
  } else if (name == "url") {
    top.field = Field::url;
  } else if (name == "date_added") {
    top.field = Field::date_added;
  } else {
    top.field = Field::other;
  }
  return true;
}

bool Walker::start_object(std::size_t) {
  const auto role = next_role(true, false);
  if (!frames_.empty()) {
    auto& top = frames_.back();
    // A later value under the same key replaces what an earlier one gave.
    if (top.role == Role::item || top.role == Role::root) {
      if (top.field == Field::children) {
        top.children_listed = false;
        drop_below(top.first_child);
      } else if (top.field != Field::other) {
        value(json());
      }
    } else if (top.role == Role::document && top.field == Field::children) {
      roots_.clear();
    }
  }
  Frame frame;
  frame.role = role;
  if (role == Role::root) {
    roots_.erase(root_key_);
    current_.clear();
    current_nodes_.clear();
    frame.first_child = 0;
  } else if (role == Role::item) {
    frame.node = frames_.back().node;  // the folder the item is in, until it has children
    frame.first_child = current_.size();
  }
  frames_.push_back(std::move(frame));
  return true;
}

bool Walker::end_object() {
  auto frame = std::move(frames_.back());
  frames_.pop_back();
  if (frame.role == Role::root) {
    if (!frame.children_listed) drop_below(0);
    roots_[root_key_] = {std::move(current_), std::move(current_nodes_)};
    current_.clear();
    current_nodes_.clear();
  } else if (frame.role == Role::item) {
    const int container = frames_.back().node;
    if (frame.type == "folder" && frame.children_listed) {
      nodes_[static_cast<std::size_t>(frame.node)].name = std::string(trim(frame.name));
    } else {
      drop_below(frame.first_child);
      if (frame.type == "url") {
        if (const auto address = web_address(frame.url)) {
          current_.push_back({std::string(*address),
                              std::string(trim(frame.name)),
                              {},
                              frame.added_at,
                              profile_.browser,
                              profile_.name});
          current_nodes_.push_back(container);
        }
      }
    }
  }
  return true;
}

bool Walker::start_array(std::size_t) {
  const auto role = next_role(false, true);
  Frame frame;
  frame.role = role;
  if (role == Role::children) {
    auto& owner = frames_.back();
    // The last list of children is the one that counts.
    drop_below(owner.first_child);
    owner.children_listed = true;
    if (owner.role == Role::item) {
      nodes_.push_back({frames_[frames_.size() - 2].node, {}});
      owner.node = static_cast<int>(nodes_.size() - 1);
    }
    frame.node = owner.role == Role::item ? owner.node : -1;
  } else if (!frames_.empty()) {
    value(json());  // a list where the walk wanted something else
  }
  frames_.push_back(std::move(frame));
  return true;
}

bool Walker::end_array() {
  frames_.pop_back();
  return true;
}

std::vector<BookmarkEntry> Walker::entries() && {
  std::size_t total = 0;
  for (const auto& [key, root] : roots_) total += root.first.size();
  std::vector<BookmarkEntry> all;
  all.reserve(total);
  std::vector<const std::string*> names;
  for (auto& [key, root] : roots_) {
    auto& [entries, folders] = root;
    for (std::size_t at = 0; at < entries.size(); ++at) {
      names.clear();
      for (int node = folders[at]; node >= 0; node = nodes_[static_cast<std::size_t>(node)].parent)
        names.push_back(&nodes_[static_cast<std::size_t>(node)].name);
      auto& entry = entries[at];
      entry.folder_path.reserve(names.size());
      for (auto name = names.rbegin(); name != names.rend(); ++name)
        entry.folder_path.push_back(**name);
      all.push_back(std::move(entry));
    }
    std::vector<BookmarkEntry>().swap(entries);
  }
  return all;
}

// The bytes of a file for the parser, read a buffer at a time.
class FileBytes {
 public:
  explicit FileBytes(std::FILE* file) : file_(file) {}

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator() = default;
    explicit Iterator(FileBytes* bytes) : bytes_(bytes) {
      if (!bytes_->fill()) bytes_ = nullptr;
    }
    reference operator*() const { return bytes_->buffer_[bytes_->at_]; }
    Iterator& operator++() {
      if (++bytes_->at_ == bytes_->size_ && !bytes_->fill()) bytes_ = nullptr;
      return *this;
    }
    Iterator operator++(int) {
      auto before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.bytes_ == b.bytes_; }

   private:
    FileBytes* bytes_ = nullptr;
  };

  Iterator begin() { return Iterator(this); }
  static Iterator end() { return {}; }
  bool failed() const { return std::ferror(file_) != 0; }

 private:
  bool fill() {
    size_ = std::fread(buffer_.get(), 1, kBufferBytes, file_);
    at_ = 0;
    return size_ > 0;
  }

  static constexpr std::size_t kBufferBytes = 1 << 16;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferBytes);
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::int64_t> chromium_added_at(const json& date_added) {
  const auto microseconds = integer_value(date_added);
  if (!microseconds || *microseconds < 1) return std::nullopt;
  return *microseconds / 1000 - kWindowsToUnixEpochMs;
}

Result<std::vector<BookmarkEntry>> chromium_entries(std::string_view document,
                                                    const Profile& profile) {
  Walker walker(profile);
  if (!json::sax_parse(document, &walker)) return Failure{walker.error()};
  return std::move(walker).entries();
}

Result<std::vector<BookmarkEntry>> read_chromium_profile(const Profile& profile) {
  const auto path = profile.store.string();
  // stdio: its errno names the cause (a folder, a lock, a missing file).
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
  const auto read_failure = [&path] {
    return Failure{"read " + path + ": " + std::generic_category().message(errno)};
  };
  if (!file) return read_failure();
  FileBytes bytes(file.get());
  Walker walker(profile);
  const bool parsed = json::sax_parse(bytes.begin(), FileBytes::end(), &walker);
  if (bytes.failed()) return read_failure();
  if (!parsed) return Failure{"parse " + path + ": " + walker.error()};
  return std::move(walker).entries();
}

}  // namespace tessel::bookmarks
