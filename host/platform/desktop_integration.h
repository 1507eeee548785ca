#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessel::platform {

// Registration of URL schemes with the desktop, so that the system opens links with this program.
class SchemeRegistry {
 public:
  virtual ~SchemeRegistry() = default;
  // Makes this executable the current user's default handler of `scheme`, replacing any earlier
  // registration. Returns an error text on failure.
  virtual std::optional<std::string> register_scheme(const std::string& scheme,
                                                     const std::string& app_identifier) = 0;
};

struct TrayItem {
  std::string id;
  std::string text;
};

class Tray {
 public:
  virtual ~Tray() = default;
  // Shows the icon (PNG bytes) with its menu. Returns an error text when no icon can be shown
  // because nothing on this desktop displays tray icons.
  virtual std::optional<std::string> install(
      const std::string& id, const std::string& icon_png, const std::vector<TrayItem>& items,
      std::function<void(const std::string& item_id)> on_item,
      std::function<void()> on_left_click) = 0;
  // Whether the icon is on screen now; a tray host that went away takes the icon with it.
  virtual bool shown() const = 0;
};

// A system-wide key combination.
struct Shortcut {
  bool control = false;
  bool shift = false;
  std::string key;  // a key name such as "space"
};

class GlobalShortcut {
 public:
  virtual ~GlobalShortcut() = default;
  // Starts the service. Returns an error text when it cannot run here.
  virtual std::optional<std::string> start() = 0;
  // `on_press` runs on the main thread for each press (never the release). Returns an error
  // text when the shortcut is taken by another program or unavailable.
  virtual std::optional<std::string> bind(const Shortcut& shortcut,
                                          std::function<void()> on_press) = 0;
};

// Opens links with the user's default browser or mail program.
class Opener {
 public:
  virtual ~Opener() = default;
  // Returns without waiting for the program; an error text when the system cannot open it.
  virtual std::optional<std::string> open(const std::string& url) = 0;
};

// Native dialogs. Each call shows the dialog on the main thread and calls back with the result.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void message(const std::string& title, const std::string& text,
                       std::function<void()> done) = 0;
  // `done` receives true for the first button, false for the second or a dismissed dialog.
  virtual void ask(const std::string& title, const std::string& text, const std::string& yes,
                   const std::string& no, std::function<void(bool)> done) = 0;
};

// Facts about the user's system.
class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // The user's preferred display languages, most preferred first, as language tags.
  virtual std::vector<std::string> preferred_languages() = 0;
  // Whether the desktop theme is dark; none when it cannot be read.
  virtual std::optional<bool> prefers_dark() = 0;
  // Per-user folders, each named after the application identifier.
  virtual std::string data_dir(const std::string& app_identifier) = 0;
  virtual std::string log_dir(const std::string& app_identifier) = 0;
  // Environment variable, none when unset.
  virtual std::optional<std::string> env(const std::string& name) = 0;
  // Full path of the running executable.
  virtual std::string executable_path() = 0;
};

// Start at log-in. Nothing in the app switches it on; it is registered with defaults only.
class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual void register_defaults(const std::string& app_identifier) = 0;
};

// The log file's service: opened once during start-up, then written through `Log`.
class LogService {
 public:
  virtual ~LogService() = default;
  virtual void open(const std::string& directory, const std::string& name, std::size_t max_bytes,
                    std::size_t kept_files) = 0;
};

}  // namespace tessel::platform
