#pragma once

#include "platform/installer.h"

namespace tessel::platform::posix {

// The downloaded artifact is the new executable. It is written to a fresh file beside the
// running one and renamed over it, so that the program on disk is always either the old version
// or the complete new one. Only a folder owned by this user is written to: a program installed
// for all users belongs to the system's package manager.
class ExecutableInstaller final : public Installer {
 public:
  explicit ExecutableInstaller(std::string executable_path);
  UpdateTarget target() const override;
  std::optional<std::string> install(const std::string& bytes, bool restart) override;

 private:
  std::string executable_path_;
};

}  // namespace tessel::platform::posix
