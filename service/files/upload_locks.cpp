/*
 * Gives each upload id one mutex, shared while any UploadLock holds it; on each call, entries no
 * lock still holds are pruned, and a new mutex is made when needed.
 */
#include "files/upload_locks.h"

namespace tessel::service {

UploadLock UploadLocks::lock(const std::string& upload_id) {
  std::shared_ptr<std::mutex> mutex;
  {
    std::lock_guard guard(mutex_);
    std::erase_if(locks_, [](const auto& entry) { return entry.second.expired(); });
    mutex = locks_[upload_id].lock();
    if (!mutex) {
      mutex = std::make_shared<std::mutex>();
      locks_[upload_id] = mutex;
    }
  }
  return UploadLock(std::move(mutex));
}

}  // namespace tessel::service
