#include "deep_link/link_delivery.h"

namespace tessel::deep_link {

void deliver_running_links(const std::vector<std::string>& links, DeepLinks& deep_links,
                           const EmitLink& emit, const std::function<void()>& bring_forward,
                           platform::Log& log) {
  for (const auto& link : links) {
    auto normalised = normalise(link);
    if (!normalised) {
      log.warn(platform::target::deep_link, "ignored a link that is not tessel://");
      continue;
    }
    const auto text = *normalised;
    if (deep_links.hand_over(std::move(*normalised))) {
      if (auto error = emit(text)) {
        log.warn(platform::target::deep_link,
                 "could not hand a tessel:// link to the window: " + *error);
      }
    }
    bring_forward();
  }
}

void take_launch_links(const std::vector<std::string>& links, DeepLinks& deep_links) {
  for (const auto& link : links) {
    if (auto normalised = normalise(link)) deep_links.hand_over(std::move(*normalised));
  }
}

}  // namespace tessel::deep_link
