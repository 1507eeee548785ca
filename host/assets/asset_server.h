#pragma once

#include <span>
#include <string>
#include <string_view>

#include "assets/asset_table.h"
#include "platform/window_shell.h"

namespace tessel::assets {

// Answers requests of the app's asset scheme from the embedded table only: no request path
// ever reaches the file system.
class AssetServer {
 public:
  AssetServer(std::span<const EmbeddedAsset> table, std::string content_security_policy);

  // `path` is the request path without its leading slash; a query or fragment is ignored.
  platform::AssetResponse serve(std::string_view path) const;

  // The table entry a path resolves to, trying the path, path + ".html", path + "/index.html"
  // and finally "index.html"; null when even that is missing.
  const EmbeddedAsset* resolve(std::string_view path) const;

  // The entry at exactly `path`, or null.
  const EmbeddedAsset* find_exact(std::string_view path) const;

 private:
  std::span<const EmbeddedAsset> table_;
  std::string csp_;
};

// Decompresses one asset; throws std::runtime_error when the stream is damaged.
std::string decompress(const EmbeddedAsset& asset);

}  // namespace tessel::assets
