/*
 * Stores each window's geometry as one entry of a JSON object keyed by label, keeping the other
 * entries when writing. Reading gives nothing for a missing, unparsable or non-object file, a
 * missing entry, or a width or height that is absent, not an integer or not positive. A missing or
 * mistyped x, y or flag falls back to no position or false. Writing goes through a temporary file
 * that is then renamed over the target.
 */
#include "platform/gtk/window_state_file.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace tessel::platform::gtk {
namespace {

nlohmann::json read_document(const std::string& path) {
  std::ifstream file(path);
  if (!file) return nlohmann::json::object();
  // With exceptions off, bad input parses to a discarded value, which is not an object and so
  // reads as an empty document.
  auto document = nlohmann::json::parse(file, nullptr, false);
  return document.is_object() ? document : nlohmann::json::object();
}

}  // namespace

std::optional<WindowGeometry> read_window_geometry(const std::string& path,
                                                   const std::string& label) {
  const auto document = read_document(path);
  const auto found = document.find(label);
  if (found == document.end() || !found->is_object()) return std::nullopt;
  const auto& entry = *found;
  const auto integer = [&entry](const char* key) -> std::optional<int> {
    const auto value = entry.find(key);
    if (value == entry.end() || !value->is_number_integer()) return std::nullopt;
    return value->get<int>();
  };
  const auto flag = [&entry](const char* key) {
    const auto value = entry.find(key);
    return value != entry.end() && value->is_boolean() && value->get<bool>();
  };
  const auto width = integer("width");
  const auto height = integer("height");
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return WindowGeometry{*width,       *height,           integer("x"),
                        integer("y"), flag("maximized"), flag("fullscreen")};
}

void write_window_geometry(const std::string& path, const std::string& label,
                           const WindowGeometry& geometry) {
  auto document = read_document(path);
  nlohmann::json entry{{"width", geometry.width},
                       {"height", geometry.height},
                       {"maximized", geometry.maximized},
                       {"fullscreen", geometry.fullscreen}};
  // The position is written only when both coordinates are known; one alone is dropped.
  if (geometry.x && geometry.y) {
    entry["x"] = *geometry.x;
    entry["y"] = *geometry.y;
  }
  document[label] = entry;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Written beside and renamed over, so that a crash never leaves half a file.
  const auto temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << document.dump(2);
    // A failed write stops before the rename, so the existing file stays as it was and the caller
    // is not told.
    if (!file) return;
  }
  std::filesystem::rename(temporary, path, error);
}

}  // namespace tessel::platform::gtk
