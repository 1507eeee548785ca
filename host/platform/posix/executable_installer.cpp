#include "platform/posix/executable_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/posix/file_descriptor.h"

namespace tessel::platform::posix {
namespace {

std::string system_error(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

std::optional<std::string> write_all(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return std::string(std::strerror(errno));
    written += static_cast<std::size_t>(result);
  }
  return std::nullopt;
}

// Starts `program` once this process has ended: the new copy must not find this one still
// running, or it would hand its arguments over and step aside. The child blocks reading a pipe
// whose only writer is this process, so the read returns exactly when this process is gone.
std::optional<std::string> restart_after_exit(const std::string& program) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return system_error("cannot start the new version");
  FileDescriptor read_end(ends[0]);
  const int write_end = ends[1];  // held open, on purpose, until this process ends
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(write_end);
    return system_error("cannot start the new version");
  }
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec: other threads' locks are frozen here.
    ::close(write_end);
    ::setsid();
    char byte = 0;
    while (::read(read_end.get(), &byte, 1) < 0 && errno == EINTR) {
    }
    ::close_range(3, ~0U, 0);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return std::nullopt;
}

}  // namespace

ExecutableInstaller::ExecutableInstaller(std::string executable_path)
    : executable_path_(std::move(executable_path)) {}

UpdateTarget ExecutableInstaller::target() const {
#if defined(__x86_64__)
  return {"linux", "x86_64", "executable"};
#elif defined(__aarch64__)
  return {"linux", "aarch64", "executable"};
#else
#error "no update target is defined for this processor"
#endif
}

std::optional<std::string> ExecutableInstaller::install(const std::string& bytes, bool restart) {
  if (executable_path_.empty()) return "the running program's path is unknown";
  const auto folder = std::filesystem::path(executable_path_).parent_path().string();
  struct stat folder_info {};
  if (::stat(folder.c_str(), &folder_info) != 0) return system_error("cannot read " + folder);
  if (folder_info.st_uid != ::geteuid()) {
    return folder +
           " belongs to another user: only a program in the user's own folder updates "
           "itself";
  }
  // The running program's permissions carry over; a missing one gets the usual 0755.
  struct stat program_info {};
  const mode_t mode =
      ::stat(executable_path_.c_str(), &program_info) == 0 ? (program_info.st_mode & 0777) : 0755;

  // mkstemp creates a new file that nobody else can have prepared: these bytes are the only
  // ones the rename can put in place.
  std::string staged = folder + "/.tessel-update-XXXXXX";
  FileDescriptor file(::mkostemp(staged.data(), O_CLOEXEC));
  if (!file) return system_error("cannot write beside " + executable_path_);
  auto failed = [&](std::string message) {
    ::unlink(staged.c_str());
    return std::optional<std::string>("cannot install " + executable_path_ + ": " + message);
  };
  if (auto error = write_all(file.get(), bytes)) return failed(*error);
  if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0) {
    return failed(std::strerror(errno));
  }
  file.reset();
  if (::rename(staged.c_str(), executable_path_.c_str()) != 0) return failed(std::strerror(errno));
  // The rename itself must survive a power cut too.
  if (FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      directory) {
    ::fsync(directory.get());
  }
  if (restart) return restart_after_exit(executable_path_);
  return std::nullopt;
}

}  // namespace tessel::platform::posix
