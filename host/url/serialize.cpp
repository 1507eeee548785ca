/*
 * Builds the web platform's string views of a Url record by reading its fields, without changing
 * them. href puts scheme, credentials, host, port, path, query and fragment together, while the
 * getters return single pieces. origin re-parses a blob URL's path to find the origin of the inner
 * URL, and gives "null" for other schemes without a tuple origin.
 */
#include <variant>

#include "url/url.h"

namespace tessel::url {

bool Url::special() const {
  return is_special_scheme(scheme);
}

std::string Url::href() const {
  std::string out = protocol();
  if (host) {
    out += "//";
    // Credentials are written only when one part is non-empty, and the ':' only with a password,
    // so a password alone gives ":pw@".
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += '@';
    }
    out += host_with_port();
  } else if (!opaque_path && path.starts_with("//")) {
    // Without "/." the path's empty first segment would read back as an empty host.
    out += "/.";
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    // A blob URL belongs to the origin of the http(s) URL it was made under.
    const auto inner = parse(path);
    const auto* inner_url = std::get_if<Url>(&inner);
    if (inner_url && (inner_url->scheme == "http" || inner_url->scheme == "https")) {
      return inner_url->origin();
    }
    return "null";
  }
  // A file URL and any non-special URL have opaque origins.
  if (!special() || scheme == "file" || !host) return "null";
  return scheme + "://" + host_with_port();
}

std::string Url::protocol() const {
  return scheme + ":";
}

std::string Url::hostname() const {
  return host.value_or("");
}

std::string Url::host_with_port() const {
  if (!host) return "";
  // Ports are stored only when they differ from the default, so a default port never appears here.
  return port ? *host + ":" + std::to_string(*port) : *host;
}

std::string Url::port_text() const {
  return port ? std::to_string(*port) : "";
}

std::string Url::search() const {
  // An empty query gives "" just as a missing one does, although href still writes the '?'.
  return query && !query->empty() ? "?" + *query : "";
}

std::string Url::hash() const {
  return fragment && !fragment->empty() ? "#" + *fragment : "";
}

}  // namespace tessel::url
