#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::deep_link {

inline constexpr std::string_view kScheme = "tessel";
inline constexpr std::size_t kMaxLinkBytes = 4096;

// The link trimmed, parsed and serialised again; none unless it is a tessel: link of at most
// 4096 bytes.
std::optional<std::string> normalise(std::string_view link);

// Whether the client's current page is ready for links, and the link waiting for it.
class DeepLinks {
 public:
  // Hands a normalised link over: true when it is to be emitted now; otherwise it is kept as the
  // pending link, replacing an earlier one.
  bool hand_over(std::string link);
  // The page asked for links: it is ready from now on and receives the waiting link, if any.
  std::optional<std::string> take_pending();
  // A page load started: links wait until the new page asks.
  void page_load_started();

 private:
  std::mutex mutex_;
  bool ready_ = false;
  std::optional<std::string> pending_;
};

}  // namespace tessel::deep_link
