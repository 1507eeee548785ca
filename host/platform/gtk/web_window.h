/*
 * Declares the GTK form of the platform Window: one toplevel GtkWidget holding a WebKitWebView,
 * with its own web context and user content manager, a CSS provider, and a GeometryTracker whose
 * settled geometry goes to the file at `state_path`. GTK and WebKit signals reach the object
 * through static callbacks that take it as the `self` user-data pointer, so its address must not
 * change while they are connected. The private helpers build the view, restore saved geometry,
 * connect the signals, and schedule and perform saves.
 */
#pragma once

#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/window_geometry.h"
#include "platform/main_thread.h"
#include "platform/window_shell.h"

namespace tessel::platform::gtk {

// An undecorated GTK window holding one WebKit web view that shows the app's own scheme.
class WebWindow final : public Window {
 public:
  WebWindow(GtkApplication* app, MainThread& main_thread, const WindowSpec& spec,
            WebViewHandlers handlers, std::string state_path);
  ~WebWindow() override;
  // Deleting the copy operations also suppresses the implicit moves. A copy would share the raw
  // window_, view_ and background_ pointers, while the callbacks still hold the original's
  // address.
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  PhysicalSize inner_size() const override;
  double scale_factor() const override;
  std::optional<std::string> set_inner_size(double width, double height) override;
  bool is_maximized() const override;
  bool is_fullscreen() const override;
  bool is_visible() const override;
  void set_background(Rgb colour) override;
  void load(const std::string& url) override;
  void show() override;
  void hide() override;
  void unminimize() override;
  void focus() override;
  void minimize() override;
  void toggle_maximize() override;
  void request_close() override;
  void start_drag() override;
  std::optional<std::string> emit(const std::string& event,
                                  const std::string& payload_json) override;

 private:
  void build_web_view(const WindowSpec& spec);
  void restore_geometry(const WindowSpec& spec);
  void schedule_save();
  void save_geometry();
  void connect_signals();

  // These are static because GTK and WebKit take plain C function pointers; `self` is the user
  // data given when each signal is connected.
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);

  MainThread& main_thread_;
  WebViewHandlers handlers_;
  std::string label_;
  std::string state_path_;
  GtkWidget* window_ = nullptr;  // owned by GTK's toplevel list; destroyed in the destructor
  WebKitWebView* view_ = nullptr;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  GtkCssProvider* background_ = nullptr;
  // Starts from a default WindowGeometry: zero width and height, no position, and neither
  // maximised nor full screen.
  GeometryTracker geometry_{WindowGeometry{}};
  guint settle_timer_ = 0;
  bool load_failed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tessel::platform::gtk
