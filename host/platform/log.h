#pragma once

#include <string_view>

namespace tessel::platform {

enum class LogLevel { debug, info, warn, error };

// The host's single log. Implementations drop messages below Info.
class Log {
 public:
  virtual ~Log() = default;
  virtual void write(LogLevel level, std::string_view target, std::string_view message) = 0;

  void info(std::string_view target, std::string_view message) {
    write(LogLevel::info, target, message);
  }
  void warn(std::string_view target, std::string_view message) {
    write(LogLevel::warn, target, message);
  }
  void error(std::string_view target, std::string_view message) {
    write(LogLevel::error, target, message);
  }
};

// Log targets: every line names the module that wrote it.
namespace target {
inline constexpr std::string_view lib = "desktop_lib";
inline constexpr std::string_view shell = "desktop_lib::shell";
inline constexpr std::string_view update = "desktop_lib::update";
inline constexpr std::string_view deep_link = "desktop_lib::deep_link";
inline constexpr std::string_view shortcut = "desktop_lib::shortcut";
inline constexpr std::string_view vault = "desktop_lib::vault";
inline constexpr std::string_view bookmarks = "desktop_lib::bookmarks";
}  // namespace target

}  // namespace tessel::platform
