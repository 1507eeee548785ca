#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tessel::service {

// Holds one upload's lock while it lives.
class UploadLock {
 public:
  explicit UploadLock(std::shared_ptr<std::mutex> mutex) : mutex_(std::move(mutex)) {
    mutex_->lock();
  }
  ~UploadLock() { mutex_->unlock(); }
  UploadLock(const UploadLock&) = delete;
  UploadLock& operator=(const UploadLock&) = delete;

 private:
  std::shared_ptr<std::mutex> mutex_;
};

// One lock per upload, held while its stored bytes change: a part put in place, its parts joined
// on completion, its folder removed. Always taken before the backend lock, never inside it, and
// never held while a body is still arriving, so parallel parts only meet for a rename.
class UploadLocks {
 public:
  UploadLock lock(const std::string& upload_id);

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<std::mutex>> locks_;
};

}  // namespace tessel::service
