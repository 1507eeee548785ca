#pragma once

#include <filesystem>
#include <optional>

#include "platform/desktop_integration.h"

namespace tessel::bookmarks {

// The per-user folders under which browsers keep their profiles. Each is none when the
// environment does not name it; the roots below a missing folder are left out.
struct UserFolders {
  std::optional<std::filesystem::path> local_app_data;  // the Windows layout's local folder
  std::optional<std::filesystem::path> app_data;        // the Windows layout's roaming folder
  std::optional<std::filesystem::path> home;            // the freedesktop layouts below home
  std::optional<std::filesystem::path> config_home;
  friend bool operator==(const UserFolders&, const UserFolders&) = default;
};

// With TESSEL_BOOKMARKS_HOME set, only the Windows layout below that folder (LocalAppData and
// AppData), so that tests and demos see exactly the profiles they laid out. Otherwise
// LOCALAPPDATA and APPDATA, and the user's home with its XDG configuration folder.
// An empty variable counts as unset: it can only mean "wherever the program was started".
UserFolders user_folders(platform::SystemInfo& system);

}  // namespace tessel::bookmarks
