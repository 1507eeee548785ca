/*
 * Checks an update source for a newer release and, when there is one, downloads and verifies it.
 * check_for_update first validates what is known locally: the manifest address, the public key and
 * the running version. It then fetches and parses the manifest, compares versions, fetches the
 * file, verifies its minisign signature and requires the trusted comment to name the offered
 * version. Each step returns the first failure as a message. An offer that is not newer yields an
 * empty optional, and only a fully checked download is returned.
 */
#include "update/update_check.h"

#include "update/manifest.h"
#include "update/minisign.h"
#include "update/semantic_version.h"
#include "url/url.h"

namespace tessel::update {
namespace {

// The body of a successful GET, or a failure naming `what` was fetched.
Result<std::string> fetch(platform::HttpClient& http, const std::string& url, std::string_view what,
                          std::size_t max_bytes, std::stop_token stop) {
  auto answer = http.get(url, max_bytes, std::move(stop));
  if (const auto* error = std::get_if<platform::HttpError>(&answer)) {
    return Failure{"cannot fetch the " + std::string(what) + ": " + error->message};
  }
  auto& response = std::get<platform::HttpResponse>(answer);
  // Any status outside 200 to 299 fails, whatever the body holds.
  if (response.status < 200 || response.status > 299) {
    return Failure{"the " + std::string(what) + " answered HTTP " +
                   std::to_string(response.status)};
  }
  return std::move(response.body);
}

Result<url::Url> parse_address(const std::string& address, std::string_view what) {
  auto parsed = url::parse(address);
  if (auto* error = std::get_if<url::ParseError>(&parsed)) {
    return Failure{"the " + std::string(what) + " address " + address +
                   " is invalid: " + error->message};
  }
  return std::get<url::Url>(std::move(parsed));
}

}  // namespace

Result<std::optional<DownloadedUpdate>> check_for_update(const UpdateSource& source,
                                                         std::string_view running_version,
                                                         const platform::UpdateTarget& target,
                                                         platform::HttpClient& http,
                                                         platform::Log& log, std::stop_token stop) {
  const auto manifest_url = parse_address(
      manifest_address(source.manifest_url, running_version, target), "update manifest");
  if (!manifest_url) return Failure{manifest_url.error()};
  // A key that can never verify anything is reported before any download is spent on it.
  const auto key = parse_public_key(source.public_key);
  if (!key) return Failure{"the update key is unusable: " + key.error()};
  // The running version must itself parse, or there is nothing to compare the offer against.
  const auto running = parse_version(running_version);
  if (!running) return Failure{running.error()};

  const auto document =
      fetch(http, manifest_url->href(), "update manifest", source.max_manifest_bytes, stop);
  if (!document) return Failure{document.error()};
  const auto manifest = parse_manifest(*document, target);
  if (!manifest) return Failure{manifest.error()};
  const auto offered = parse_version(manifest->version);
  if (!offered) return Failure{"the update manifest's version is invalid: " + offered.error()};
  // An equal or older offer, including one that differs only in build metadata, is no update: the
  // result is an empty optional, not a failure.
  if (*offered <= *running) return std::optional<DownloadedUpdate>{};

  const auto download_url = parse_address(manifest->url, "update download");
  if (!download_url) return Failure{download_url.error()};
  // A download without https goes ahead with only a warning; the signature check below still
  // covers its bytes.
  if (download_url->scheme != "https") {
    log.warn(platform::target::update, "the update is downloaded without https: " + manifest->url);
  }
  // The signature is parsed before the download, so a malformed one costs no transfer.
  const auto signature = parse_signature(manifest->signature);
  if (!signature) return Failure{"the update's signature is unusable: " + signature.error()};
  auto bytes =
      fetch(http, download_url->href(), "update download", source.max_download_bytes, stop);
  if (!bytes) return Failure{bytes.error()};
  // Verification covers the exact downloaded bytes with the key parsed at the start.
  if (auto verified = verify(*key, *signature, *bytes); !verified) {
    return Failure{"the update's signature is not valid: " + verified.error()};
  }
  // The signed comment binds the file to its version: a release signed for one version cannot
  // be offered again as another (an old build with a known flaw as a "newer" one, say).
  if (!names_version(signature->trusted_comment, manifest->version)) {
    return Failure{"the update's signature is for another version: its trusted comment \"" +
                   signature->trusted_comment + "\" does not name " + manifest->version};
  }
  // The version is kept as the manifest wrote it, so any build metadata written there stays.
  return std::optional<DownloadedUpdate>{
      DownloadedUpdate{manifest->version, std::move(bytes).value()}};
}

}  // namespace tessel::update
