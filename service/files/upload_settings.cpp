/*
 * Keeps the upload limits behind a mutex. current returns a copy, change checks a partial body and
 * applies only the fields given, and reset restores the defaults.
 */
#include "files/upload_settings.h"

#include <algorithm>

#include "http/record_reader.h"

namespace tessel::service {
namespace {

nlohmann::json limits_record(const UploadLimits& limits) {
  return {{"methodThreshold", limits.method_threshold},
          {"partSize", limits.part_size},
          {"urlLifetimeMs", limits.url_lifetime_ms},
          {"quotaBytes", limits.quota_bytes ? nlohmann::json(*limits.quota_bytes) : nullptr}};
}

}  // namespace

std::int64_t UploadLimits::max_file_bytes() const {
  // Part size 1 MiB gives min(5 GiB, 10000 MiB), which is 5 GiB; part size 64 KiB gives 625 MiB.
  return std::min(kMaxFileBytes, part_size * kMaxParts);
}

UploadLimits UploadSettings::current() {
  std::lock_guard lock(mutex_);
  return limits_;
}

Outcome<nlohmann::json> UploadSettings::change(const nlohmann::json& body) {
  RecordReader record(body, {"methodThreshold", "partSize", "urlLifetimeMs", "quotaBytes"});
  auto threshold = record.optional_integer("methodThreshold", 0, kMaxStoragePutBytes);
  auto part_size = record.optional_integer("partSize", 1, kMaxStoragePutBytes);
  auto url_lifetime = record.optional_integer("urlLifetimeMs", 1, 7LL * 24 * 3600 * 1000);
  const nlohmann::json* quota = record.raw("quotaBytes");
  // A null quotaBytes clears the quota, so only a non-null value is range-checked; the value is
  // read again when it is applied.
  if (quota && !quota->is_null()) record.optional_integer("quotaBytes", 0, kMaxSafeInteger);
  // Nothing changes unless every field given is valid.
  if (record.failed()) return record.error();
  std::lock_guard lock(mutex_);
  if (threshold) limits_.method_threshold = *threshold;
  if (part_size) limits_.part_size = *part_size;
  if (url_lifetime) limits_.url_lifetime_ms = *url_lifetime;
  if (quota) {
    limits_.quota_bytes =
        quota->is_null() ? std::nullopt : std::optional<std::int64_t>(quota->get<std::int64_t>());
  }
  return limits_record(limits_);
}

void UploadSettings::reset() {
  std::lock_guard lock(mutex_);
  limits_ = {};
}

}  // namespace tessel::service
