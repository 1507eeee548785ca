/*
 * Serves embedded client files from a table held as a span: resolve maps a request path to a table
 * entry, serve decompresses that entry and adds headers, and decompress turns one brotli stream
 * back into its bytes. The table is never copied, so it must outlive the server, and it must be
 * sorted by path because lookup is a binary search.
 */
#include "assets/asset_server.h"

#include <algorithm>
#include <stdexcept>

#include <brotli/decode.h>

#include "assets/content_type.h"

namespace tessel::assets {

AssetServer::AssetServer(std::span<const EmbeddedAsset> table, std::string content_security_policy)
    : table_(table), csp_(std::move(content_security_policy)) {}

const EmbeddedAsset* AssetServer::find_exact(std::string_view path) const {
  // lower_bound finds the first entry not less than the path; only an equal path counts as found,
  // and anything else gives null.
  const auto found = std::lower_bound(
      table_.begin(), table_.end(), path,
      [](const EmbeddedAsset& asset, std::string_view key) { return asset.path < key; });
  return found != table_.end() && found->path == path ? &*found : nullptr;
}

const EmbeddedAsset* AssetServer::resolve(std::string_view path) const {
  // Cuts at the first ? or #, then strips slashes at both ends, so /guide/?x becomes guide.
  path = path.substr(0, path.find_first_of("?#"));
  while (path.starts_with('/')) path.remove_prefix(1);
  // A folder written with its trailing slash is the same folder.
  while (path.ends_with('/')) path.remove_suffix(1);
  // A path that is empty after trimming asks for the root page.
  if (path.empty()) return find_exact("index.html");
  const std::string base(path);
  // Candidates are tried in order, for example guide, guide.html, guide/index.html. A path
  // matching none of them, such as ../../etc/passwd, falls back to index.html.
  for (const auto& candidate : {base, base + ".html", base + "/index.html"}) {
    if (const auto* asset = find_exact(candidate)) return asset;
  }
  return find_exact("index.html");
}

platform::AssetResponse AssetServer::serve(std::string_view path) const {
  const auto* asset = resolve(path);
  // Null only when the table has no index.html.
  if (asset == nullptr) return {404, "text/plain; charset=utf-8", {}, "not found"};
  platform::AssetResponse response{200, std::string(content_type_for(asset->path)), {}, {}};
  try {
    // A damaged stream becomes a 500 answer whose body is the error message, instead of an
    // exception escaping serve.
    response.body = decompress(*asset);
  } catch (const std::runtime_error& error) {
    return {500, "text/plain; charset=utf-8", {}, error.what()};
  }
  if (asset->path.ends_with(".html")) {
    response.headers.emplace_back("Content-Security-Policy", csp_);
  }
  // Hashed file names never change content; the entry page must always be fresh.
  response.headers.emplace_back("Cache-Control", asset->path.starts_with("assets/")
                                                     ? "public, max-age=31536000, immutable"
                                                     : "no-cache");
  return response;
}

std::string decompress(const EmbeddedAsset& asset) {
  // The buffer is sized from the recorded size. A stream that decodes to fewer bytes, or needs
  // more room than that, makes decompress throw.
  std::string output(asset.size, '\0');
  std::size_t decoded_size = output.size();
  const auto result = BrotliDecoderDecompress(
      asset.compressed.size(), reinterpret_cast<const std::uint8_t*>(asset.compressed.data()),
      &decoded_size, reinterpret_cast<std::uint8_t*>(output.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size) {
    throw std::runtime_error("damaged embedded asset: " + std::string(asset.path));
  }
  return output;
}

}  // namespace tessel::assets
