#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>

#include "core/clock.h"
#include "http/api_error.h"

namespace tessel::service {

inline constexpr std::int64_t kMiB = 1024 * 1024;
// The most bytes one storage PUT may carry (a part, or a whole file sent in one PUT): the
// bound of both the part size and the method threshold.
inline constexpr std::int64_t kMaxStoragePutBytes = 64 * kMiB;
// The largest file taken at all, and the most parts a file is cut into.
inline constexpr std::int64_t kMaxFileBytes = 5LL * 1024 * kMiB;
inline constexpr int kMaxParts = 10000;
// How long the service keeps an upload (its answer's `expiresAt`).
inline constexpr Millis kUploadLifetimeMs = 24LL * 3600 * 1000;

// How uploads are cut and how long their storage URLs live.
struct UploadLimits {
  std::int64_t method_threshold = 8 * kMiB;  // files larger than this go in parts
  std::int64_t part_size = 8 * kMiB;
  // Longer than the 45 minutes the client keeps a part's URL, so a kept URL still works.
  Millis url_lifetime_ms = 3600 * 1000;
  std::optional<std::int64_t> quota_bytes;  // per workspace; none: no quota

  // The largest file these limits take: no more than kMaxParts parts.
  std::int64_t max_file_bytes() const;
};

// The limits in force. The test API changes them; everything else reads them.
class UploadSettings {
 public:
  UploadLimits current();
  // Changes any of {methodThreshold, partSize, urlLifetimeMs, quotaBytes (null: none)}; answers
  // the limits now in force.
  Outcome<nlohmann::json> change(const nlohmann::json& body);
  void reset();

 private:
  std::mutex mutex_;
  UploadLimits limits_;
};

}  // namespace tessel::service
