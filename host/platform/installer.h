#pragma once

#include <optional>
#include <string>

namespace tessel::platform {

// What kind of download an installer takes, as update manifests and their addresses name it.
struct UpdateTarget {
  std::string os;           // "linux"
  std::string arch;         // "x86_64"
  std::string bundle_type;  // the form of the download, such as "executable"
};

// Replaces the running program with a verified new version.
class Installer {
 public:
  virtual ~Installer() = default;
  virtual UpdateTarget target() const = 0;
  // Installs `bytes` as the new program. With `restart`, the new version is started once this
  // process has ended. Returns an error text when installing fails; the running program is then
  // left as it was.
  virtual std::optional<std::string> install(const std::string& bytes, bool restart) = 0;
};

}  // namespace tessel::platform
