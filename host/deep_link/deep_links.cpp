#include "deep_link/deep_links.h"

#include <utility>
#include <variant>

#include "common/strings.h"
#include "url/url.h"

namespace tessel::deep_link {
std::optional<std::string> normalise(std::string_view link) {
  const auto trimmed = trim(link);
  if (trimmed.size() > kMaxLinkBytes) return std::nullopt;
  const auto parsed = url::parse(trimmed);
  const auto* address = std::get_if<url::Url>(&parsed);
  if (address == nullptr || address->scheme != kScheme) return std::nullopt;
  // Serialising percent-encodes what the link held raw, so a link within the limit can outgrow it.
  auto href = address->href();
  if (href.size() > kMaxLinkBytes) return std::nullopt;
  return href;
}

bool DeepLinks::hand_over(std::string link) {
  std::lock_guard lock(mutex_);
  if (ready_) return true;
  pending_ = std::move(link);
  return false;
}

std::optional<std::string> DeepLinks::take_pending() {
  std::lock_guard lock(mutex_);
  ready_ = true;
  return std::exchange(pending_, std::nullopt);
}

void DeepLinks::page_load_started() {
  std::lock_guard lock(mutex_);
  ready_ = false;
}

}  // namespace tessel::deep_link
