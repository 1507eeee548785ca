// The basic URL parser of the URL standard as a state machine over the input's bytes. The input
// is well-formed UTF-8 by the time the machine runs, and every decision the machine takes is on
// an ASCII byte, so walking bytes instead of code points changes no result: non-ASCII bytes only
// ever get percent-encoded, or refused inside a domain.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "url/code_points.h"
#include "url/host.h"
#include "url/parse_error.h"
#include "url/path_segments.h"
#include "url/percent_encoding.h"
#include "url/url.h"
#include "url/utf8.h"

namespace tessel::url {
namespace {

using namespace detail;

// Lies outside the 0–255 range of the unsigned bytes fed to the states, so no input byte can be
// mistaken for the end.
constexpr int kEof = -1;

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// Leading and trailing C0 controls and spaces go, and so do tabs and newlines anywhere.
std::string clean_input(std::string_view input) {
  // The text is first made well-formed UTF-8, so the trimming and filtering below work on the
  // bytes the machine will walk; for example "  a\tb\n " becomes "ab".
  const std::string text = to_well_formed_utf8(input);
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_c0_control_or_space(text[begin])) ++begin;
  while (end > begin && is_c0_control_or_space(text[end - 1])) --end;
  std::string cleaned;
  // The trimmed span is an upper bound on the result, because the filter only drops bytes.
  cleaned.reserve(end - begin);
  std::copy_if(text.begin() + begin, text.begin() + end, std::back_inserter(cleaned),
               [](unsigned char c) { return !is_tab_or_newline(c); });
  return cleaned;
}

class Parser {
 public:
  // The base's path is split into segments once here, so the relative and file states can copy a
  // segment list instead of re-splitting; an opaque base path is kept as a string and never split.
  Parser(std::string_view input, const Url* base) : input_(clean_input(input)), base_(base) {
    if (base_ && !base_->opaque_path) base_path_ = split_path(base_->path);
  }

  std::variant<Url, ParseError> run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    // EOF is fed at pointer_ == size, and a state that steps back at EOF gets EOF again on the
    // next turn; the loop ends only once a state has taken EOF without stepping back.
    for (pointer_ = 0;; ++pointer_) {
      const int c = pointer_ < size ? static_cast<unsigned char>(input_[pointer_]) : kEof;
      if (const auto error = step(c)) return make_error(*error);
      if (pointer_ >= size) break;
    }
    // The segment list is joined only here, so until the end every path state works on segments
    // and the serialised path is never edited in place.
    url_.path = url_.opaque_path ? std::move(opaque_path_) : join_path(path_);
    return std::move(url_);
  }

 private:
  using Outcome = std::optional<ParseErrorCode>;

  // Each state returns an error code to stop the parse, or nullopt to go on; a state that
  // decrements pointer_ makes the loop's increment hand the same byte to the next state.
  Outcome step(int c) {
    switch (state_) {
      case State::scheme_start:
        return scheme_start(c);
      case State::scheme:
        return scheme(c);
      case State::no_scheme:
        return no_scheme(c);
      case State::special_relative_or_authority:
        return special_relative_or_authority(c);
      case State::path_or_authority:
        return path_or_authority(c);
      case State::relative:
        return relative(c);
      case State::relative_slash:
        return relative_slash(c);
      case State::special_authority_slashes:
        return special_authority_slashes(c);
      case State::special_authority_ignore_slashes:
        return special_authority_ignore_slashes(c);
      case State::authority:
        return authority(c);
      case State::host:
        return host(c);
      case State::port:
        return port(c);
      case State::file:
        return file(c);
      case State::file_slash:
        return file_slash(c);
      case State::file_host:
        return file_host(c);
      case State::path_start:
        return path_start(c);
      case State::path:
        return path(c);
      case State::opaque_path:
        return opaque_path(c);
      case State::query:
        return query(c);
      case State::fragment:
        return fragment(c);
    }
    return std::nullopt;
  }

  // ---- helpers ----

  bool special() const { return is_special_scheme(url_.scheme); }
  bool remaining_starts_with(char c) const {
    // Looks at the byte after the current one without moving, so a state can consume a two-byte
    // token like "//" with one extra increment.
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next < input_.size() && input_[next] == c;
  }
  std::string_view rest_from_pointer() const {
    // Includes the current byte and is clamped, so at EOF it is empty rather than out of range.
    return std::string_view(input_).substr(
        std::min(static_cast<std::size_t>(pointer_), input_.size()));
  }
  // The characters that end an authority, a host or a port.
  bool ends_authority(int c) const {
    return c == kEof || c == '/' || c == '?' || c == '#' || (c == '\\' && special());
  }
  void append_encoded(std::string& out, int c, EncodeSet set) const {
    const char byte = static_cast<char>(c);
    percent_encode_append(out, std::string_view(&byte, 1), set);
  }
  void shorten_path() {
    if (url_.scheme == "file" && path_.size() == 1 &&
        is_normalized_windows_drive_letter(path_.front())) {
      return;
    }
    if (!path_.empty()) path_.pop_back();
  }
  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }
  void start_query() {
    // An empty but present query keeps "x?" distinct from "x", which has none.
    url_.query = "";
    state_ = State::query;
  }
  void start_fragment() {
    url_.fragment = "";
    state_ = State::fragment;
  }

  // ---- states ----

  Outcome scheme_start(int c) {
    // Anything but a letter, EOF included, means there is no scheme; the byte is reread in
    // no_scheme.
    if (c != kEof && is_ascii_alpha(c)) {
      buffer_ += ascii_lower(static_cast<char>(c));
      state_ = State::scheme;
    } else {
      state_ = State::no_scheme;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome scheme(int c) {
    if (c != kEof && (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.')) {
      buffer_ += ascii_lower(static_cast<char>(c));
    } else if (c == ':') {
      // The buffer is moved into the scheme and left empty for the next state to reuse.
      url_.scheme = std::exchange(buffer_, {});
      if (url_.scheme == "file") {
        state_ = State::file;
      } else if (special() && base_ && base_->scheme == url_.scheme) {
        state_ = State::special_relative_or_authority;
      } else if (special()) {
        state_ = State::special_authority_slashes;
      } else if (remaining_starts_with('/')) {
        state_ = State::path_or_authority;
        // The '/' already seen is skipped, so path_or_authority looks at the byte after it.
        ++pointer_;
      } else {
        // Any other non-special scheme, as in "mailto:x", takes the rest up to '?' or '#' as one
        // opaque string.
        url_.opaque_path = true;
        state_ = State::opaque_path;
      }
    } else {
      // Not a scheme after all: read the whole input again as a relative reference.
      buffer_.clear();
      state_ = State::no_scheme;
      // Set to -1 because the loop increments before the next read, so scanning restarts at byte
      // 0.
      pointer_ = -1;
    }
    return std::nullopt;
  }

  Outcome no_scheme(int c) {
    // A relative reference needs a base, and a base with an opaque path takes only a reference
    // that starts with '#'.
    if (!base_ || (base_->opaque_path && c != '#')) return ParseErrorCode::missing_scheme;
    if (base_->opaque_path) {
      url_.scheme = base_->scheme;
      url_.opaque_path = true;
      opaque_path_ = base_->path;
      url_.query = base_->query;
      // The current '#' is consumed here, so the fragment starts with the byte after it.
      start_fragment();
    } else {
      state_ = base_->scheme == "file" ? State::file : State::relative;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome special_relative_or_authority(int c) {
    if (c == '/' && remaining_starts_with('/')) {
      state_ = State::special_authority_ignore_slashes;
      // Together with the loop's increment, this steps past both slashes.
      ++pointer_;
    } else {
      state_ = State::relative;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome path_or_authority(int c) {
    if (c == '/') {
      state_ = State::authority;
    } else {
      state_ = State::path;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome relative(int c) {
    // Every relative reference takes the base's scheme, whichever branch follows.
    url_.scheme = base_->scheme;
    if (c == '/' || (c == '\\' && special())) {
      state_ = State::relative_slash;
      return std::nullopt;
    }
    // Any first byte but a slash inherits the base's authority, path and query; at EOF the result
    // is the base without its fragment.
    copy_authority_from_base();
    path_ = base_path_;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      url_.query.reset();
      shorten_path();
      state_ = State::path;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome relative_slash(int c) {
    if (special() && (c == '/' || c == '\\')) {
      state_ = State::special_authority_ignore_slashes;
    } else if (c == '/') {
      state_ = State::authority;
    } else {
      // A single slash keeps the base's authority, and because path_ is still empty here the path
      // starts again from the root.
      copy_authority_from_base();
      state_ = State::path;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome special_authority_slashes(int c) {
    // Both branches move on, so a missing or single slash is tolerated and the byte is reread
    // rather than refused.
    state_ = State::special_authority_ignore_slashes;
    if (c == '/' && remaining_starts_with('/')) {
      ++pointer_;
    } else {
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome special_authority_ignore_slashes(int c) {
    if (c != '/' && c != '\\') {
      state_ = State::authority;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome authority(int c) {
    if (c == '@') {
      // Only the last '@' ends the credentials; earlier ones belong to them.
      if (at_sign_seen_) buffer_.insert(0, "%40");
      at_sign_seen_ = true;
      for (const char byte : buffer_) {
        // Only the first ':' splits username from password; later ones are encoded into the
        // password.
        if (byte == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        append_encoded(password_token_seen_ ? url_.password : url_.username,
                       static_cast<unsigned char>(byte), EncodeSet::userinfo);
      }
      buffer_.clear();
    } else if (ends_authority(c)) {
      if (at_sign_seen_ && buffer_.empty()) return ParseErrorCode::missing_host;
      // Rewinds to just before the first byte of the host text, so the host state rereads it: at
      // the '/' of "user@host/" the buffer holds "host", and 4 + 1 steps back plus the loop's
      // increment land on 'h'.
      pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      state_ = State::host;
    } else {
      buffer_ += static_cast<char>(c);
    }
    return std::nullopt;
  }

  Outcome set_host_from_buffer() {
    // The second argument tells parse_host whether the scheme is non-special.
    auto parsed = parse_host(buffer_, !special());
    if (const auto* error = std::get_if<ParseError>(&parsed)) return error->code;
    url_.host = std::move(std::get<std::string>(parsed));
    buffer_.clear();
    return std::nullopt;
  }

  Outcome host(int c) {
    // Colons inside brackets are part of an IPv6 host, so only an unbracketed ':' starts the port.
    if (c == ':' && !inside_brackets_) {
      if (buffer_.empty()) return ParseErrorCode::missing_host;
      state_ = State::port;
      return set_host_from_buffer();
    }
    if (ends_authority(c)) {
      // The delimiter is handed back, so path_start sees it.
      --pointer_;
      // Only special schemes need a host; a non-special URL may have an empty one.
      if (special() && buffer_.empty()) return ParseErrorCode::missing_host;
      state_ = State::path_start;
      return set_host_from_buffer();
    }
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    buffer_ += static_cast<char>(c);
    return std::nullopt;
  }

  Outcome port(int c) {
    if (c != kEof && is_ascii_digit(c)) {
      buffer_ += static_cast<char>(c);
      return std::nullopt;
    }
    if (!ends_authority(c)) return ParseErrorCode::invalid_port;
    if (!buffer_.empty()) {
      std::uint32_t number = 0;
      for (const char digit : buffer_) {
        // The check after each digit keeps the running value at or below 65535 × 10 + 9, so it
        // never overflows, and leading zeros such as "00080" are harmless.
        number = number * 10 + static_cast<std::uint32_t>(digit - '0');
        if (number > 65535) return ParseErrorCode::invalid_port;
      }
      const auto value = static_cast<std::uint16_t>(number);
      url_.port = value == default_port(url_.scheme) ? std::nullopt : std::optional(value);
      buffer_.clear();
    }
    state_ = State::path_start;
    --pointer_;
    return std::nullopt;
  }

  Outcome file(int c) {
    url_.scheme = "file";
    // A file URL always has a host, empty unless a later state sets one.
    url_.host = "";
    if (c == '/' || c == '\\') {
      state_ = State::file_slash;
      return std::nullopt;
    }
    if (!base_ || base_->scheme != "file") {
      state_ = State::path;
      --pointer_;
      return std::nullopt;
    }
    url_.host = base_->host;
    path_ = base_path_;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      url_.query.reset();
      // rest_from_pointer starts at the current byte, so an input like "C:/x" replaces the base
      // path outright instead of trimming it.
      if (starts_with_windows_drive_letter(rest_from_pointer())) {
        path_.clear();
      } else {
        shorten_path();
      }
      state_ = State::path;
      --pointer_;
    }
    return std::nullopt;
  }

  Outcome file_slash(int c) {
    if (c == '/' || c == '\\') {
      state_ = State::file_host;
      return std::nullopt;
    }
    if (base_ && base_->scheme == "file") {
      url_.host = base_->host;
      // A path below the base's drive stays on that drive.
      if (!starts_with_windows_drive_letter(rest_from_pointer()) && !base_path_.empty() &&
          is_normalized_windows_drive_letter(base_path_.front())) {
        path_.push_back(base_path_.front());
      }
    }
    state_ = State::path;
    --pointer_;
    return std::nullopt;
  }

  Outcome file_host(int c) {
    if (c != kEof && c != '/' && c != '\\' && c != '?' && c != '#') {
      buffer_ += static_cast<char>(c);
      return std::nullopt;
    }
    // The delimiter is handed back for the next state in every case below.
    --pointer_;
    if (is_windows_drive_letter(buffer_)) {
      // "file://C:/": the drive letter is the path's first segment, so the buffer carries on
      // into the path state.
      state_ = State::path;
      return std::nullopt;
    }
    state_ = State::path_start;
    if (buffer_.empty()) {
      url_.host = "";
      return std::nullopt;
    }
    if (const auto error = set_host_from_buffer()) return error;
    // "localhost" counts as no host, so it serialises as an empty one.
    if (url_.host == "localhost") url_.host = "";
    return std::nullopt;
  }

  Outcome path_start(int c) {
    if (special()) {
      state_ = State::path;
      if (c != '/' && c != '\\') --pointer_;
    } else if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      state_ = State::path;
      if (c != '/') --pointer_;
    }
    return std::nullopt;
  }

  Outcome path(int c) {
    const bool slash = c == '/' || (c == '\\' && special());
    if (c != kEof && !slash && c != '?' && c != '#') {
      append_encoded(buffer_, c, EncodeSet::path);
      return std::nullopt;
    }
    // The buffer holds percent-encoded bytes, and '.' and '%' pass through unencoded, so forms
    // like ".%2e" still reach these checks.
    if (is_double_dot_segment(buffer_)) {
      shorten_path();
      // A ".." at the end of the path leaves an empty last segment, so "/a/b/.." becomes "/a/".
      if (!slash) path_.emplace_back();
    } else if (is_single_dot_segment(buffer_)) {
      if (!slash) path_.emplace_back();
    } else {
      if (url_.scheme == "file" && path_.empty() && is_windows_drive_letter(buffer_)) {
        // Only a file path's first segment is normalised, so "C|" becomes "C:" there and stays
        // "C|" deeper in the path.
        buffer_[1] = ':';
      }
      path_.push_back(buffer_);
    }
    buffer_.clear();
    if (c == '?') start_query();
    if (c == '#') start_fragment();
    return std::nullopt;
  }

  Outcome opaque_path(int c) {
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      // Opaque paths take only the C0 control set, so most punctuation stays as typed.
      append_encoded(opaque_path_, c, EncodeSet::c0_control);
    }
    return std::nullopt;
  }

  Outcome query(int c) {
    if (c != kEof && c != '#') {
      // Query bytes are collected raw and encoded together at the end, with the set chosen by the
      // scheme.
      buffer_ += static_cast<char>(c);
      return std::nullopt;
    }
    // start_query always sets the query before this state runs, so the dereference has a value.
    percent_encode_append(*url_.query, buffer_,
                          special() ? EncodeSet::special_query : EncodeSet::query);
    buffer_.clear();
    if (c == '#') start_fragment();
    return std::nullopt;
  }

  Outcome fragment(int c) {
    if (c != kEof) append_encoded(*url_.fragment, c, EncodeSet::fragment);
    return std::nullopt;
  }

  // Cleaned once, in the constructor; every state reads this string rather than the caller's
  // input.
  const std::string input_;
  const Url* base_;
  // Segments of the base's path, used only by the relative and file states, and empty for an
  // opaque base.
  std::vector<std::string> base_path_;
  Url url_;
  std::vector<std::string> path_;
  std::string opaque_path_;
  State state_ = State::scheme_start;
  // Shared scratch space for scheme text, authority, host, port digits, path segments and query
  // bytes; each state empties it before handing over text that it has finished with.
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
  // Signed, because states set it to -1 or step it back before the loop's increment.
  std::ptrdiff_t pointer_ = 0;
};

}  // namespace

// Each call builds a fresh Parser, so no state is carried from one parse to the next.
std::variant<Url, ParseError> parse(std::string_view input, const Url* base) {
  return Parser(input, base).run();
}

}  // namespace tessel::url
