/*
 * Expands a fixed table of browser layouts into store roots for the user's folders. Each layout
 * names a base, and the base yields no folder (when it is unknown), one folder, or for Arc every
 * matching package folder. Roots come in table order, so each browser's roots stay together, and
 * only Arc's Packages folder is actually read from disk.
 */
#include "bookmarks/store_roots.h"

#include <optional>
#include <string_view>

#include "bookmarks/sorted_subfolders.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

// The user folder a layout's relative path starts from.
enum class Base {
  local_app_data,
  app_data,
  config_home,
  home,
  arc_packages,  // every Arc package folder in the local folder's Packages
};

struct Layout {
  std::string_view browser;
  StoreKind kind;
  Base base;
  std::string_view relative;
};

// Per browser: the Windows folder first, then the native Linux package's folder, then the
// Flatpak and Snap sandboxes' copies of it. Arc has no Linux build. Firefox releases that follow
// the XDG rules keep profiles in the configuration folder, older ones in ~/.mozilla.
constexpr Layout kLayouts[] = {
    {"chrome", StoreKind::chromium, Base::local_app_data, "Google/Chrome/User Data"},
    {"chrome", StoreKind::chromium, Base::config_home, "google-chrome"},
    {"chrome", StoreKind::chromium, Base::home, ".var/app/com.google.Chrome/config/google-chrome"},
    {"edge", StoreKind::chromium, Base::local_app_data, "Microsoft/Edge/User Data"},
    {"edge", StoreKind::chromium, Base::config_home, "microsoft-edge"},
    {"edge", StoreKind::chromium, Base::home, ".var/app/com.microsoft.Edge/config/microsoft-edge"},
    {"brave", StoreKind::chromium, Base::local_app_data, "BraveSoftware/Brave-Browser/User Data"},
    {"brave", StoreKind::chromium, Base::config_home, "BraveSoftware/Brave-Browser"},
    {"brave", StoreKind::chromium, Base::home,
     ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"},
    {"brave", StoreKind::chromium, Base::home,
     "snap/brave/current/.config/BraveSoftware/Brave-Browser"},
    {"arc", StoreKind::chromium, Base::arc_packages, "LocalCache/Local/Arc/User Data"},
    {"firefox", StoreKind::firefox, Base::app_data, "Mozilla/Firefox/Profiles"},
    {"firefox", StoreKind::firefox, Base::home, ".mozilla/firefox"},
    {"firefox", StoreKind::firefox, Base::config_home, "mozilla/firefox"},
    {"firefox", StoreKind::firefox, Base::home, "snap/firefox/common/.mozilla/firefox"},
    {"firefox", StoreKind::firefox, Base::home, ".var/app/org.mozilla.firefox/.mozilla/firefox"},
};
// Any package folder whose name starts with this prefix counts as an Arc install, so each such
// package gives its own root.
constexpr std::string_view kArcPackagePrefix = "TheBrowserCompany.Arc";

// An unknown base gives no folders, so its layouts add no roots instead of paths built on an empty
// base.
std::vector<fs::path> base_folders(const UserFolders& folders, Base base) {
  const auto present = [](const std::optional<fs::path>& folder) {
    return folder ? std::vector{*folder} : std::vector<fs::path>{};
  };
  switch (base) {
    case Base::local_app_data:
      return present(folders.local_app_data);
    case Base::app_data:
      return present(folders.app_data);
    case Base::config_home:
      return present(folders.config_home);
    case Base::home:
      return present(folders.home);
    case Base::arc_packages:
      break;
  }
  // Arc packages live under the local folder, so without one there is no Arc root.
  if (!folders.local_app_data) return {};
  const auto packages = *folders.local_app_data / "Packages";
  std::vector<fs::path> arc_packages;
  for (const auto& name : sorted_subfolders(packages)) {
    if (name.starts_with(kArcPackagePrefix)) arc_packages.push_back(packages / name);
  }
  return arc_packages;
}

}  // namespace

// For example, with only HOME /h and config /h/.config, chrome gives /h/.config/google-chrome and
// then the Flatpak path under /h. Roots are not checked for existence here.
std::vector<StoreRoot> store_roots(const UserFolders& folders) {
  std::vector<StoreRoot> roots;
  for (const auto& layout : kLayouts) {
    for (const auto& base : base_folders(folders, layout.base)) {
      roots.push_back({std::string(layout.browser), layout.kind, base / layout.relative});
    }
  }
  return roots;
}

}  // namespace tessel::bookmarks
