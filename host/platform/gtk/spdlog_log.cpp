/*
 * Writes log lines to a size-rotated file through spdlog once open has succeeded, and to standard
 * error before that or when opening failed. Debug lines are dropped either way, and each line at
 * info or above is flushed as soon as it is written.
 */
#include "platform/gtk/spdlog_log.h"

#include <filesystem>
#include <iostream>

#include <spdlog/sinks/rotating_file_sink.h>

namespace tessel::platform::gtk {
namespace {

spdlog::level::level_enum to_spdlog(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return spdlog::level::debug;
    case LogLevel::info:
      return spdlog::level::info;
    case LogLevel::warn:
      return spdlog::level::warn;
    case LogLevel::error:
      return spdlog::level::err;
  }
  // Reached only for a value outside the four named levels.
  return spdlog::level::info;
}

}  // namespace

void SpdLog::open(const std::string& directory, const std::string& name, std::size_t max_bytes,
                  std::size_t kept_files) {
  // Failures while creating the folder or the file are caught here, leaving logger_ null so that
  // write keeps using standard error.
  try {
    std::filesystem::create_directories(directory);
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        directory + "/" + name + ".log", max_bytes, kept_files);
    logger_ = std::make_shared<spdlog::logger>(name, std::move(sink));
    logger_->set_level(spdlog::level::info);
    logger_->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger_->flush_on(spdlog::level::info);
  } catch (const std::exception& error) {
    std::cerr << "the log file could not be opened: " << error.what() << "\n";
  }
}

void SpdLog::write(LogLevel level, std::string_view target, std::string_view message) {
  // Relies on LogLevel ordering debug below info.
  if (level < LogLevel::info) return;
  if (!logger_) {
    std::cerr << "[" << target << "] " << message << "\n";
    return;
  }
  logger_->log(to_spdlog(level), "[{}] {}", target, message);
}

}  // namespace tessel::platform::gtk
