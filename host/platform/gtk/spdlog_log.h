#pragma once

#include <memory>

#include <spdlog/logger.h>

#include "platform/desktop_integration.h"
#include "platform/log.h"

namespace tessel::platform::gtk {

// The `desktop` log file through spdlog, rotated by size. Until it is opened, lines go to
// standard error so that nothing written during start-up is lost.
class SpdLog final : public Log, public LogService {
 public:
  void open(const std::string& directory, const std::string& name, std::size_t max_bytes,
            std::size_t kept_files) override;
  void write(LogLevel level, std::string_view target, std::string_view message) override;

 private:
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace tessel::platform::gtk
