/*
 * Derives a file's extension and coarse class. file_extension takes the text after the last dot of
 * the last path segment and checks it code point by code point. file_class first looks that
 * extension up in a fixed table of space-delimited lists. Only when no list holds it does it
 * classify by media type, through ordered prefix and substring rules.
 */
#include "files/file_rules.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/text.h"

namespace tessel::service {
namespace {

struct ClassExtensions {
  std::string_view file_class;
  // The surrounding spaces let a lookup search for " c " so that "c" never matches inside "doc" or
  // "csv".
  std::string_view extensions;  // each between single spaces
};

constexpr std::array<ClassExtensions, 8> kClassesByExtension = {{
    {"document", " pdf doc docx hwp hwpx txt md markdown rtf odt pages epub eml "},
    {"spreadsheet", " xlsx xls xlsm csv tsv numbers ods "},
    {"presentation", " pptx ppt key odp "},
    {"image", " png jpg jpeg gif webp heic heif avif svg bmp tif tiff psd ai fig sketch "},
    {"video", " mp4 mov m4v webm mkv avi "},
    {"audio", " mp3 m4a wav aac ogg flac opus "},
    {"archive", " zip rar 7z tar gz tgz "},
    {"code",
     " json yaml yml toml xml html htm css js mjs ts tsx jsx py rb go rs java kt swift c cpp h sh "
     "sql ipynb "},
}};

bool contains_any(std::string_view type, std::initializer_list<std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [type](std::string_view part) { return type.find(part) != type.npos; });
}

// The media-type rules, tried in order on the type without parameters.
std::string class_of_media_type(std::string_view type) {
  // Order matters: "image/svg+xml" is image by prefix, and the wordprocessingml type (which
  // contains "xml") becomes document before the "xml" rule could call it code.
  if (type.empty() || type == "application/octet-stream") return "other";
  if (type.starts_with("image/")) return "image";
  if (type.starts_with("video/")) return "video";
  if (type.starts_with("audio/")) return "audio";
  if (type == "application/pdf" || type == "text/plain" || type == "text/markdown" ||
      type == "text/rtf" ||
      contains_any(type, {"wordprocessingml", "msword", "opendocument.text", "hwp"})) {
    return "document";
  }
  if (type == "text/csv" ||
      contains_any(type, {"spreadsheetml", "ms-excel", "opendocument.spreadsheet"})) {
    return "spreadsheet";
  }
  if (contains_any(type, {"presentationml", "ms-powerpoint", "opendocument.presentation"})) {
    return "presentation";
  }
  if (contains_any(type, {"zip", "x-rar", "x-7z", "x-tar", "gzip"})) return "archive";
  if (type.starts_with("text/") ||
      contains_any(type, {"json", "yaml", "xml", "javascript", "typescript", "x-python", "x-sh"})) {
    return "code";
  }
  return "other";
}

}  // namespace

std::optional<std::string> file_extension(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  std::string_view segment = slash == name.npos ? name : name.substr(slash + 1);
  std::size_t dot = segment.rfind('.');
  // ".bashrc" (dot first) and "a." (dot last) have no extension.
  if (dot == segment.npos || dot == 0 || dot + 1 == segment.size()) return std::nullopt;
  std::string_view ext = segment.substr(dot + 1);
  std::size_t count = 0;
  // count grows once per code point read, so the ten-character limit counts characters, not bytes;
  // the loop relies on next_code_point advancing at.
  for (std::size_t at = 0; at < ext.size(); ++count) {
    if (!is_letter_or_digit(next_code_point(ext, at))) return std::nullopt;
  }
  if (count > 10) return std::nullopt;
  return to_lower(ext);
}

std::string file_class(const std::optional<std::string>& ext, std::string_view mime) {
  if (ext) {
    const std::string word = " " + *ext + " ";
    // The first class whose list holds the extension wins.
    for (const auto& [name, extensions] : kClassesByExtension) {
      if (extensions.find(word) != std::string_view::npos) return std::string{name};
    }
  }
  // "Image/PNG; x=1" is trimmed and lower-cased to "image/png" before the rules, giving image.
  std::string type = to_lower(trim(mime.substr(0, mime.find(';'))));
  return class_of_media_type(type);
}

}  // namespace tessel::service
