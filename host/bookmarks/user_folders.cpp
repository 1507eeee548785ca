/*
 * Builds the per-user folders from environment variables read through SystemInfo. A set
 * TESSEL_BOOKMARKS_HOME replaces everything with a Windows-style layout below it. Otherwise each
 * variable is taken when it is set and non-empty, and the XDG configuration folder is settled last
 * from HOME when needed.
 */
#include "bookmarks/user_folders.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> folder_variable(platform::SystemInfo& system, const char* name) {
  auto value = system.env(name);
  // An unset variable and an empty one both give none, so the caller's fallback for that folder
  // applies.
  if (!value || value->empty()) return std::nullopt;
  return fs::path(*value);
}

}  // namespace

UserFolders user_folders(platform::SystemInfo& system) {
  if (const auto override_home = folder_variable(system, "TESSEL_BOOKMARKS_HOME")) {
    return {*override_home / "LocalAppData", *override_home / "AppData", std::nullopt,
            std::nullopt};
  }
  UserFolders folders{folder_variable(system, "LOCALAPPDATA"), folder_variable(system, "APPDATA"),
                      folder_variable(system, "HOME"), folder_variable(system, "XDG_CONFIG_HOME")};
  // The XDG rules ignore a relative configuration folder and fall back to ~/.config.
  if (folders.config_home && folders.config_home->is_relative()) folders.config_home.reset();
  // Example: HOME=/home/u with XDG_CONFIG_HOME unset, or set to the relative "cfg", gives
  // /home/u/.config; without HOME it stays none.
  if (!folders.config_home && folders.home) folders.config_home = *folders.home / ".config";
  return folders;
}

}  // namespace tessel::bookmarks
