#pragma once

#include <optional>
#include <string>

namespace tessel::platform {

// Replaces the running program with a verified new version.
class Installer {
 public:
  virtual ~Installer() = default;
  // Installs `bytes` as the new program. With `restart`, the new version is started afterwards.
  // Returns an error text when installing fails.
  virtual std::optional<std::string> install(const std::string& bytes, bool restart) = 0;
};

}  // namespace tessel::platform
