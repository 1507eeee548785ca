#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessel::platform {

struct PhysicalSize {
  int width = 0;
  int height = 0;
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class NavigationDecision { allow, cancel };
enum class CloseDecision { proceed, cancel };

// One answer of the custom asset scheme.
struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The bridge's answer to one command: a JSON value, or a failure string.
struct BridgeAnswer {
  bool ok = true;
  std::string text;  // JSON text when ok, the failure string otherwise
  static BridgeAnswer value(std::string json) { return {true, std::move(json)}; }
  static BridgeAnswer failure(std::string message) { return {false, std::move(message)}; }
};
// Callable from any thread, exactly once.
using BridgeReply = std::function<void(BridgeAnswer)>;

// What the core decides for the window's web view. Every handler runs on the main thread.
struct WebViewHandlers {
  std::function<NavigationDecision(const std::string& url)> navigation;
  std::function<void(const std::string& url)> new_window;
  std::function<void()> load_started;
  // `url` is the page the view ended on; `succeeded` is false when the load failed.
  std::function<void(const std::string& url, bool succeeded)> load_finished;
  std::function<CloseDecision()> close_requested;
  // A message from the page's bridge; `page_url` is the address of the frame that sent it.
  std::function<void(const std::string& page_url, const std::string& message, BridgeReply reply)>
      bridge_message;
  // A request of the asset scheme; `path` is the request path without its leading slash.
  std::function<AssetResponse(const std::string& path)> asset;
  std::function<void()> resized;
};

// Test builds only: remote control by WebKitWebDriver, the inspector, console output on stdout.
struct WebViewSwitches {
  bool automation = false;
  bool developer_extras = false;
  bool console_to_stdout = false;
};

struct WindowSpec {
  std::string label;
  std::string title;
  std::string asset_scheme;  // served by `WebViewHandlers::asset`
  std::string start_url;
  std::string storage_dir;  // where the web view keeps local storage, IndexedDB and cookies
  std::string icon_png;     // the application's icon, PNG bytes; empty for none
  // The user's languages, most wanted first, as language tags: what the page reads as its own.
  std::vector<std::string> languages;
  WebViewSwitches switches;
  int width = 0;  // logical pixels
  int height = 0;
  int min_width = 0;
  int min_height = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual PhysicalSize inner_size() const = 0;
  virtual double scale_factor() const = 0;
  // Logical pixels. Returns an error text when the window system refuses.
  virtual std::optional<std::string> set_inner_size(double width, double height) = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_visible() const = 0;
  virtual void set_background(Rgb colour) = 0;

  virtual void load(const std::string& url) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void unminimize() = 0;
  virtual void focus() = 0;
  virtual void minimize() = 0;
  virtual void toggle_maximize() = 0;
  // Asks to close, as the system's close button does; the close handler decides.
  virtual void request_close() = 0;
  // Begins a move-drag from the pointer's current position.
  virtual void start_drag() = 0;
  // Sends an event to the page. Returns an error text when it cannot be delivered.
  virtual std::optional<std::string> emit(const std::string& event,
                                          const std::string& payload_json) = 0;
};

class WindowShell {
 public:
  virtual ~WindowShell() = default;
  // Persists and restores each window's size, position, maximised and full-screen state in
  // `path` (never visibility or decorations). Called before any window exists.
  virtual void persist_window_state(const std::string& path) = 0;
  // Creates the window hidden, with its saved geometry restored.
  virtual Window& create_window(const WindowSpec& spec, WebViewHandlers handlers) = 0;
};

}  // namespace tessel::platform
