/*
 * Serves a stored file's bytes and a workspace's storage figures. file_content resolves the file
 * and a version through FileStore, maps the version's sha256 to a blob path, and builds the type,
 * disposition and safety headers. It then returns either the whole blob or one Range-selected
 * slice as a 206. file_bytes hands back a producer that reads the blob lazily, in 64 KiB pieces,
 * only when the reply is written. usage adds the current upload quota to FileStore's per-class
 * totals.
 */
#include "files/file_routes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "files/byte_range.h"
#include "files/file_rules.h"
#include "files/file_store.h"

namespace tessel::service {
namespace {

constexpr std::size_t kReadPiece = 64 * 1024;

// The HTTP token characters; a type using anything else falls back to octet-stream, and a name
// byte outside them is percent-encoded.
bool is_token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view{"!#$%&'*+-.^_`|~"}.find(c) != std::string_view::npos;
}

// The stored type when it is a plain type/subtype, else bytes of no particular type.
std::string served_type(const std::string& mime) {
  // Parameters are dropped: "text/plain; charset=utf-8" serves as "text/plain". "text/", "/x",
  // "a/b/c" and "text/plain ;x" (trailing space) all become octet-stream.
  std::string bare = mime.substr(0, mime.find(';'));
  std::size_t slash = bare.find('/');
  bool plain =
      slash != std::string::npos && slash > 0 && slash + 1 < bare.size() &&
      std::all_of(bare.begin(), bare.end(), [](char c) { return c == '/' || is_token_char(c); }) &&
      bare.find('/', slash + 1) == std::string::npos;
  return plain ? bare : "application/octet-stream";
}

// Markup that a browser would run or render as a page of this origin is only ever downloaded.
bool is_markup(const FileVersion& version, const std::string& type) {
  std::optional<std::string> ext = file_extension(version.name);
  // Substring match on the served type, so "image/svg+xml" or "application/xhtml+xml" counts as
  // markup whatever the extension.
  for (const char* kind : {"html", "svg", "xml"}) {
    if (type.find(kind) != std::string::npos) return true;
  }
  return ext && (*ext == "html" || *ext == "htm" || *ext == "xhtml" || *ext == "svg" ||
                 *ext == "xml" || *ext == "xsl");
}

// RFC 8187 encoding of the file name, so any name travels in the header as it is.
std::string disposition(const FileVersion& version, const std::string& type) {
  std::string encoded;
  for (unsigned char c : version.name) {
    // Percent, apostrophe and star are token characters but delimit the RFC 8187 form, so they are
    // encoded too. Each byte of a multi-byte UTF-8 name is encoded on its own; a space becomes
    // %20.
    if (is_token_char(static_cast<char>(c)) && c != '%' && c != '\'' && c != '*') {
      encoded.push_back(static_cast<char>(c));
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      encoded += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return std::string{is_markup(version, type) ? "attachment" : "inline"} + "; filename*=UTF-8''" +
         encoded;
}

// Streams bytes [first, first + length) of a stored file.
StreamProducer file_bytes(std::filesystem::path path, std::uint64_t first, std::uint64_t length) {
  // The file opens only when the producer runs. A file shorter than its announced size throws
  // instead of sending fewer bytes, and a false return from write stops reading early.
  return [path = std::move(path), first, length](const StreamWriter& write) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    in.seekg(static_cast<std::streamoff>(first));
    std::string piece(kReadPiece, '\0');
    for (std::uint64_t left = length; left > 0;) {
      in.read(piece.data(),
              static_cast<std::streamsize>(std::min<std::uint64_t>(left, kReadPiece)));
      auto got = static_cast<std::size_t>(in.gcount());
      if (got == 0) throw std::runtime_error("cut short: " + path.string());
      if (!write({piece.data(), got})) return;
      left -= got;
    }
  };
}

std::optional<int> version_param(const httplib::Request& request) {
  const std::string text = request.get_param_value("version");
  // Six digits at most keeps stoi from overflowing; "", "-1" and "1.0" are refused as invalid.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  return std::stoi(text);
}

Reply file_content(Call& call) {
  FileStore files(call.db(), call.workspace_id());
  auto file = files.find(call.path_part(1));
  if (!file) return not_found();
  int number = file->current_version;
  if (call.request.has_param("version")) {
    auto asked = version_param(call.request);
    if (!asked) return invalid_body("version");
    number = *asked;
  }
  auto version = files.version(file->id, number);
  if (!version) return not_found();
  std::filesystem::path path = call.backend.blobs.blob(version->sha256);
  // The row exists but its blob does not, so this is a server error rather than a missing file.
  if (!std::filesystem::exists(path)) return ApiError{500, "internal"};

  const std::string type = served_type(version->mime);
  const auto size = static_cast<std::uint64_t>(version->size);
  Reply reply;
  reply.content_type = type;
  reply.headers = {{"X-Content-Type-Options", "nosniff"},
                   {"Content-Security-Policy", "sandbox"},
                   {"Content-Disposition", disposition(*version, type)},
                   {"Accept-Ranges", "bytes"},
                   {"Cache-Control", "private, no-cache"}};
  if (!call.request.has_header("Range")) {
    reply.size = size;
    reply.stream = file_bytes(path, 0, size);
    return reply;
  }
  auto range = read_byte_range(call.request.get_header_value("Range"), size);
  if (!range) {
    Reply refused(ApiError{416, "invalid_range"});
    refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return refused;
  }
  reply.status = 206;
  reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                  std::to_string(range->last) + "/" +
                                                  std::to_string(size));
  // Bounds are inclusive: 0..499 is 500 bytes.
  reply.size = range->last - range->first + 1;
  reply.stream = file_bytes(path, range->first, *reply.size);
  return reply;
}

Reply usage(Call& call) {
  nlohmann::json answer = FileStore(call.db(), call.workspace_id()).usage(call.user->id);
  std::optional<std::int64_t> quota = call.backend.uploads.current().quota_bytes;
  answer["uploads"] = true;
  // The quota is JSON null when none is configured.
  answer["quotaBytes"] = quota ? nlohmann::json(*quota) : nlohmann::json(nullptr);
  return Reply::json(answer);
}

}  // namespace

void add_file_routes(Router& router) {
  router.get("/api/tessel/files/usage", Access::InWorkspace, usage);
  router.get("/api/tessel/files/([^/]+)/content", Access::InWorkspace, file_content);
}

}  // namespace tessel::service
