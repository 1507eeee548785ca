#include "drops/links.h"

#include <array>
#include <regex>
#include <utility>

#include "core/text.h"

namespace tessel::service {
namespace {

std::string_view after_scheme(std::string_view text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.size() > scheme.size() && to_lower(text.substr(0, scheme.size())) == scheme) {
      return text.substr(scheme.size());
    }
  }
  return {};
}

bool ends_with_domain(const std::string& host, std::string_view domain) {
  return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

}  // namespace

bool is_web_link(std::string_view text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return !host_of(text).empty();
}

std::optional<std::string> single_link(std::string_view text) {
  static const std::regex kMarkdownLink(R"(^\[[^\]\n]*\]\(([^()\s]+)\)$)");
  std::string link = trim(text);
  std::smatch match;
  if (link.size() > 2 && link.front() == '<' && link.back() == '>') {
    link = link.substr(1, link.size() - 2);
  } else if (std::regex_match(link, match, kMarkdownLink)) {
    link = match[1].str();
  }
  if (!is_web_link(link)) return std::nullopt;
  return link;
}

std::string host_of(std::string_view url) {
  std::string_view rest = after_scheme(url);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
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
  for (const auto& [domain, platform] : kHosts) {
    if (ends_with_domain(host, domain)) return std::string{platform};
  }
  return "web";
}

}  // namespace tessel::service
