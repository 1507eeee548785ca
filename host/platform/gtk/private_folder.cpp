/*
 * Creates or opens a folder, checks its owner and mode through the open descriptor, and returns
 * either the descriptor or the reason the folder was refused.
 */
#include "platform/gtk/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessel::platform::gtk {

Result<posix::FileDescriptor> open_private_folder(const std::string& path) {
  // A path that already exists passes this step; the checks below decide whether it can be used.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Failure{"cannot create " + path + ": " + std::strerror(errno)};
  }
  // Checked through the open folder itself, so that nothing can be swapped in between.
  posix::FileDescriptor folder(
      ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) return Failure{path + " is not a folder: " + std::strerror(errno)};
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) {
    return Failure{"cannot inspect " + path + ": " + std::strerror(errno)};
  }
  if (info.st_uid != ::geteuid()) return Failure{path + " belongs to another user"};
  // For example, mode 0755 has 055 set, so it is tightened to 0700; a folder already at 0700 is
  // left alone.
  if ((info.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0) {
    return Failure{"cannot make " + path + " private: " + std::strerror(errno)};
  }
  return folder;
}

}  // namespace tessel::platform::gtk
