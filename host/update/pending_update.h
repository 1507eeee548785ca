#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tessel::update {

// A downloaded, verified update waiting to be installed.
struct DownloadedUpdate {
  std::string version;
  std::string bytes;
};

// The pending update, guarded by its own lock; never held across network work or installing.
class PendingUpdate {
 public:
  void replace(DownloadedUpdate update) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(update);
  }
  std::optional<std::string> version() {
    std::lock_guard lock(mutex_);
    if (!pending_) return std::nullopt;
    return pending_->version;
  }
  std::optional<DownloadedUpdate> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<DownloadedUpdate> pending_;
};

}  // namespace tessel::update
