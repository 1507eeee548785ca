/*
 * Builds a link preview from the address alone, with null title, text, author and error, then lays
 * any scripted fields over it.
 */
#include "drops/link_preview.h"

#include "core/text.h"
#include "drops/links.h"

namespace tessel::service {

nlohmann::json link_preview(const std::string& url, const std::string& origin,
                            const std::optional<nlohmann::json>& scripted,
                            const std::optional<std::string>& existing_id) {
  std::string host = slugify(host_of(url));
  nlohmann::json preview = {
      {"url", url},
      {"platform", platform_of(url)},
      {"kind", "link"},
      {"title", nullptr},
      {"text", nullptr},
      {"imageUrl",
       host.empty() ? nlohmann::json(nullptr) : nlohmann::json("/media/demo/" + host + ".svg")},
      {"author", nullptr},
      {"existingId", existing_id ? nlohmann::json(*existing_id) : nlohmann::json(nullptr)},
      {"error", nullptr},
  };
  // update replaces whole top-level keys, so scripted fields, imageUrl included, win over the
  // defaults.
  if (scripted) preview.update(*scripted);
  nlohmann::json& image = preview["imageUrl"];
  // The origin is joined on after scripting and only to a path starting with /, so a scripted
  // relative image is made absolute too, while an absolute or null one is left alone.
  if (image.is_string() && image.get_ref<const std::string&>().starts_with("/")) {
    image = origin + image.get<std::string>();
  }
  return preview;
}

}  // namespace tessel::service
