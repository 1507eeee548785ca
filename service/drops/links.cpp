/*
 * Recognises http and https addresses by scanning their text, extracts and normalises their host,
 * and maps hosts to known platforms. is_web_link and platform_of both rest on host_of, which gives
 * empty text for anything without a scheme.
 */
#include "drops/links.h"

#include <array>
#include <utility>

#include "core/text.h"

namespace tessel::service {
namespace {

// Matches the scheme in any letter case but needs at least one character after it. Otherwise the
// empty view makes host_of answer empty.
std::string_view after_scheme(std::string_view text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.size() > scheme.size() && to_lower(text.substr(0, scheme.size())) == scheme) {
      return text.substr(scheme.size());
    }
  }
  return {};
}

// The dot test limits suffix matches to whole labels: sub.fb.com matches fb.com, but xfb.com does
// not.
bool ends_with_domain(const std::string& host, std::string_view domain) {
  return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

// The target of a text that is one markdown link, `[label](target)`: a label without `]` or a
// line break, a target without parentheses or white space. A scan rather than a regular
// expression, whose matcher recurses once per character and overflows the stack on long notes.
std::optional<std::string_view> markdown_link_target(std::string_view text) {
  if (!text.starts_with('[') || !text.ends_with(')')) return std::nullopt;
  std::size_t label_end = text.find_first_of("]\n", 1);
  if (label_end == std::string_view::npos || text[label_end] != ']') return std::nullopt;
  if (label_end + 1 >= text.size() || text[label_end + 1] != '(') return std::nullopt;
  // The target lies between the ( after the label and the final ). For [a](b), label_end is 2 and
  // the target is the single character b.
  std::string_view target = text.substr(label_end + 2, text.size() - label_end - 3);
  if (target.empty() || target.find_first_of("() \t\n\v\f\r") != std::string_view::npos) {
    return std::nullopt;
  }
  return target;
}

}  // namespace

bool is_web_link(std::string_view text) {
  for (unsigned char c : text) {
    // Rejects space, control characters and DEL anywhere. A missing scheme or host then fails
    // through host_of.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return !host_of(text).empty();
}

std::optional<std::string> single_link(std::string_view text) {
  std::string link = trim(text);
  // Angle brackets are stripped only when they enclose at least one character, and the result must
  // still pass is_web_link.
  if (link.size() > 2 && link.front() == '<' && link.back() == '>') {
    link = link.substr(1, link.size() - 2);
  } else if (auto target = markdown_link_target(link)) {
    link = *target;
  }
  if (!is_web_link(link)) return std::nullopt;
  return link;
}

std::string host_of(std::string_view url) {
  std::string_view rest = after_scheme(url);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User info is dropped up to the last @ of the authority.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // A bracketed IPv6 host keeps its brackets. A [ without a ] gives an empty host, because npos +
  // 1 wraps to 0.
  std::string_view host = authority.starts_with('[') ? authority.substr(0, authority.find(']') + 1)
                                                     : authority.substr(0, authority.find(':'));
  std::string lowered = to_lower(host);
  if (lowered.starts_with("www.")) lowered.erase(0, 4);
  return lowered;
}

std::string platform_of(std::string_view url) {
  static const std::array<std::pair<std::string_view, std::string_view>, 16> kHosts = {{
      {"x.com", "x"},
      {"twitter.com", "x"},
      {"instagram.com", "instagram"},
      {"threads.net", "threads"},
      {"reddit.com", "reddit"},
      {"linkedin.com", "linkedin"},
      {"youtube.com", "youtube"},
      {"youtu.be", "youtube"},
      {"tiktok.com", "tiktok"},
      {"github.com", "github"},
      {"pinterest.com", "pinterest"},
      {"pin.it", "pinterest"},
      {"bsky.app", "bluesky"},
      {"facebook.com", "facebook"},
      {"fb.com", "facebook"},
      {"slack.com", "slack"},
  }};
  std::string host = host_of(url);
  // The first match in table order wins, and a host matching none is web.
  for (const auto& [domain, platform] : kHosts) {
    if (ends_with_domain(host, domain)) return std::string{platform};
  }
  return "web";
}

}  // namespace tessel::service
