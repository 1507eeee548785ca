/*
 * Closes its descriptor on destruction or reset, and is move-only, so exactly one object closes
 * each descriptor; moving leaves the source at -1, and move-assignment first closes whatever the
 * target held.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace tessel::platform::posix {

// Owns one open file descriptor; -1 holds none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

}  // namespace tessel::platform::posix
