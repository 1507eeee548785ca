/*
 * Hosts the application's page in a WebKitGTK view inside an undecorated GTK window and connects
 * both to the host's handlers. The constructor builds a web context with its own data folders, a
 * custom asset scheme and the page bridge, then restores saved geometry and connects signals.
 * Window events feed a geometry tracker and a settle timer that writes geometry to the state file.
 * Every WebKit and GTK callback runs its handler inside guarded, so an exception does not pass
 * into the toolkit. The destroy signal clears window_ and view_, which later methods check, and
 * alive_ tells queued deliveries that the object is gone.
 */
#include "platform/gtk/web_window.h"

#include <cmath>
#include <vector>

#include "platform/gtk/callback_guard.h"
#include "platform/gtk/page_bridge.h"

namespace tessel::platform::gtk {
namespace {

// How long the window's geometry must stay unchanged before it is written: a drag or a resize
// reports many sizes, and the state that explains a size can come just after it.
constexpr guint kSettleMs = 400;

// A bridge call the page is waiting on: answered exactly once, on the main thread.
class PendingReply {
 public:
  // Both references are taken because the answer can come after the signal handler returns, once
  // another thread has posted it back to the main thread.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    // A reply still open when the last holder lets go is answered with a failure, so the page's
    // waiting call always ends.
    if (reply_ != nullptr) answer(BridgeAnswer::failure("the host dropped the command"));
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void answer(const BridgeAnswer& answer) {
    // Only the first answer is delivered; later ones return here.
    if (reply_ == nullptr) return;
    if (answer.ok) {
      GObjectPtr<JSCValue> value(jsc_value_new_string(context_, answer.text.c_str()));
      webkit_script_message_reply_return_value(reply_, value.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_, answer.text.c_str());
    }
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// The icon the window manager shows for the window (task switcher, panel); a broken image leaves
// the default in place rather than stopping the window.
void set_icon(GtkWindow* window, const std::string& png) {
  if (png.empty()) return;
  // The loader is asked for PNG only; if it cannot be made, the default icon stays.
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return;
  const auto* bytes = reinterpret_cast<const guchar*>(png.data());
  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes, png.size(), nullptr);
  // Closed whatever the write did: a loader must be closed before it goes.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed) return;
  // The pixbuf belongs to the loader; it exists only when the loader decoded an image.
  if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
    gtk_window_set_icon(window, icon);
  }
}

}  // namespace

WebWindow::WebWindow(GtkApplication* app, MainThread& main_thread, const WindowSpec& spec,
                     WebViewHandlers handlers, std::string state_path)
    : main_thread_(main_thread),
      handlers_(std::move(handlers)),
      label_(spec.label),
      state_path_(std::move(state_path)) {
  // window_ must exist before build_web_view, which adds the view to it.
  window_ = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window_), spec.title.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  set_icon(GTK_WINDOW(window_), spec.icon_png);
  GdkGeometry hints{};
  hints.min_width = spec.min_width;
  hints.min_height = spec.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  build_web_view(spec);
  restore_geometry(spec);
  connect_signals();
  // Only the view is shown; the window itself stays hidden until show.
  gtk_widget_show(GTK_WIDGET(view_));
}

WebWindow::~WebWindow() {
  *alive_ = false;
  if (window_ != nullptr) save_geometry();
  if (background_ != nullptr) g_object_unref(background_);
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void WebWindow::build_web_view(const WindowSpec& spec) {
  // Data and cache live under storage_dir, for example "/s" gives "/s/data" and "/s/cache".
  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", (spec.storage_dir + "/data").c_str(), "base-cache-directory",
      (spec.storage_dir + "/cache").c_str(), nullptr));
  context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
  // this is passed with no destroy notify; the context is owned by this object through context_.
  webkit_web_context_register_uri_scheme(context_.get(), spec.asset_scheme.c_str(),
                                         &WebWindow::on_scheme_request, this, nullptr);
  // The page picks its language from these, as the host picked its own texts: without them the
  // web view would go by the process locale alone and could speak another language than the tray.
  if (!spec.languages.empty()) {
    // A null-terminated array of pointers into spec.languages, which outlive the call.
    std::vector<const char*> languages;
    for (const auto& language : spec.languages) languages.push_back(language.c_str());
    languages.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context_.get(), languages.data());
  }
  auto* security = webkit_web_context_get_security_manager(context_.get());
  // The asset scheme is treated as secure and allowed to make CORS requests, so pages served from
  // it are not limited as plain custom-scheme pages.
  webkit_security_manager_register_uri_scheme_as_secure(security, spec.asset_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, spec.asset_scheme.c_str());

  content_.reset(webkit_user_content_manager_new());
  install_page_bridge(content_.get());
  // The signal detail is the handler name, so only messages sent to kMessageHandler arrive in
  // on_script_message.
  g_signal_connect(content_.get(),
                   (std::string("script-message-with-reply-received::") + kMessageHandler).c_str(),
                   G_CALLBACK(&WebWindow::on_script_message), this);

  // Test rigs drive the real window through WebKitWebDriver; nothing else may remote-control it.
  const bool automation = spec.switches.automation;
  if (automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started",
                     G_CALLBACK(&WebWindow::on_automation_started), this);
  }
  // The automation flag is given at construction together with the context and content manager.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                       "user-content-manager", content_.get(),
                                       "is-controlled-by-automation", automation, nullptr));
  auto* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings,
                                                              spec.switches.console_to_stdout);
  webkit_settings_set_enable_developer_extras(settings, spec.switches.developer_extras);
  // Scripts cannot open windows on their own.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
}

void WebWindow::restore_geometry(const WindowSpec& spec) {
  // Falls back to the spec's size with no position, no maximize and no fullscreen when nothing was
  // saved for this label.
  const auto saved = read_window_geometry(state_path_, label_)
                         .value_or(WindowGeometry{spec.width, spec.height, {}, {}, false, false});
  geometry_ = GeometryTracker(saved);
  gtk_window_set_default_size(GTK_WINDOW(window_), saved.width, saved.height);
  // A position is applied only when both coordinates were saved.
  if (saved.x && saved.y) gtk_window_move(GTK_WINDOW(window_), *saved.x, *saved.y);
  if (saved.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  if (saved.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
}

// Written as soon as the geometry has settled, so that a crash or the end of the session keeps it.
void WebWindow::schedule_save() {
  // Each event restarts the timer, so events at 0, 100 and 200 ms lead to a single save at 600 ms.
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
  settle_timer_ = g_timeout_add(
      kSettleMs,
      [](gpointer self) -> gboolean {
        auto& window = *static_cast<WebWindow*>(self);
        // Zeroed before saving, so save_geometry does not remove the source that is running.
        window.settle_timer_ = 0;
        guarded("saving the window's geometry", [&] { window.save_geometry(); });
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebWindow::save_geometry() {
  // A direct save cancels any pending timed save.
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
  settle_timer_ = 0;
  const auto& geometry = geometry_.settle();
  // With no state path, the geometry is settled but not written.
  if (!state_path_.empty()) write_window_geometry(state_path_, label_, geometry);
}

void WebWindow::connect_signals() {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebWindow::on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&WebWindow::on_load_changed), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(&WebWindow::on_load_failed), this);
  // No page may open a second window; links meant for the browser go through the policy.
  g_signal_connect(view_, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                     return nullptr;
                   }),
                   nullptr);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&WebWindow::on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&WebWindow::on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&WebWindow::on_window_state), this);
  // After destroy, window_ and view_ are null, and every method that checks them does nothing.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto& window = *static_cast<WebWindow*>(self);
                     guarded("closing the window", [&] { window.save_geometry(); });
                     window.window_ = nullptr;
                     window.view_ = nullptr;
                   }),
                   this);
}

void WebWindow::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  // Leading slashes are stripped: "/index.html" and "//index.html" both become "index.html".
  std::string path = webkit_uri_scheme_request_get_path(request);
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  // A handler that throws yields a 500 response whose body is "the host failed".
  const auto response = guarded("serving " + path, AssetResponse{500, "", {}, "the host failed"},
                                [&] { return window.handlers_.asset(path); });
  // Every status from 400 up becomes a load error carrying the response body as its message.
  if (response.status >= 400) {
    // A missing asset is a failed load, so that a client page that cannot load is seen as such.
    GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", response.body.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  // The stream takes its own reference to the bytes, so the local one is dropped right away.
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  // The body's exact length is given, so the response is not read as open-ended.
  GObjectPtr<WebKitURISchemeResponse> answer(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(answer.get(), response.content_type.c_str());
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  // Response decisions and any other type go to WebKit's default handling by returning FALSE.
  auto& window = *static_cast<WebWindow*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A policy that failed lets nothing through.
  const auto decided = guarded("deciding on " + uri, NavigationDecision::cancel, [&] {
    // A new-window request goes to the new_window handler and is never opened here.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      window.handlers_.new_window(uri);
      return NavigationDecision::cancel;
    }
    return window.handlers_.navigation(uri);
  });
  if (decided == NavigationDecision::allow) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  // TRUE tells WebKit that the decision was made here.
  return TRUE;
}

void WebWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  // load_failed_ is reset when a load starts and set by on_load_failed, so each load reports
  // load_finished once, as a success or as a failure.
  guarded("a page load", [&] {
    if (event == WEBKIT_LOAD_STARTED) {
      window.load_failed_ = false;
      window.handlers_.load_started();
    } else if (event == WEBKIT_LOAD_FINISHED && !window.load_failed_) {
      const char* uri = webkit_web_view_get_uri(view);
      window.handlers_.load_finished(uri != nullptr ? uri : "", true);
    }
  });
}

gboolean WebWindow::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                   gpointer self) {
  // A load we cancelled ourselves, or one replaced by another, is not a failure of the page.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return FALSE;
  }
  auto& window = *static_cast<WebWindow*>(self);
  // Marks the load so that its finish event does not also report success.
  window.load_failed_ = true;
  guarded("a failed page load",
          [&] { window.handlers_.load_finished(uri != nullptr ? uri : "", false); });
  return FALSE;
}

// Only the top frame can send (page_bridge.h), so the view's address is the sender's.
gboolean WebWindow::on_script_message(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  // The pending reply is shared with the answer callback; if the handler drops the callback
  // without calling it, the destructor answers with a failure.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  GCharPtr text(jsc_value_to_string(value));
  // The page address is read now, while the message's sender is the page in the view.
  const char* page = window.view_ != nullptr ? webkit_web_view_get_uri(window.view_) : nullptr;
  auto& main_thread = window.main_thread_;
  guarded("a bridge message", [&] {
    window.handlers_.bridge_message(
        page != nullptr ? page : "", text ? text.get() : "",
        [pending, &main_thread](BridgeAnswer answer) {
          // The answer may come from any thread; it is posted to the main thread, where the reply
          // is sent.
          main_thread.post([pending, answer = std::move(answer)] { pending->answer(answer); });
        });
  });
  // TRUE tells WebKit that the message is taken and that the reply will come later through the
  // held reference.
  return TRUE;
}

void WebWindow::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Tessel");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Any web view the automation session asks for is this window's one view.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer window) -> WebKitWebView* {
                     return static_cast<WebWindow*>(window)->view_;
                   }),
                   self);
  // Ending the session closes the view; for the app that means quitting.
  g_signal_connect(static_cast<WebWindow*>(self)->view_, "close",
                   G_CALLBACK(+[](WebKitWebView*, gpointer) {
                     // The view's close signal quits the whole application.
                     if (auto* app = g_application_get_default()) g_application_quit(app);
                   }),
                   nullptr);
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  // If saving or the handler throws, guarded returns FALSE and the window closes.
  return guarded("closing the window", FALSE, [&]() -> gboolean {
    window.save_geometry();
    // A cancelled close hides the window, and TRUE stops GTK from destroying it.
    if (window.handlers_.close_requested() == CloseDecision::cancel) {
      gtk_widget_hide(window.window_);
      return TRUE;
    }
    return FALSE;
  });
}

gboolean WebWindow::on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  guarded("a window resize", [&] {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    // resized fires only when the tracker reports a real change, but a save is scheduled on every
    // configure event.
    if (window.geometry_.configured(width, height, x, y)) window.handlers_.resized();
    window.schedule_save();
  });
  return FALSE;
}

gboolean WebWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto& window = *static_cast<WebWindow*>(self);
  guarded("a window state change", [&] {
    const auto state = event->new_window_state;
    // Only changes to maximized or fullscreen count; other state bits are ignored by the tracker.
    if (window.geometry_.state_changed((state & GDK_WINDOW_STATE_MAXIMIZED) != 0,
                                       (state & GDK_WINDOW_STATE_FULLSCREEN) != 0)) {
      window.handlers_.resized();
      window.schedule_save();
    }
  });
  return FALSE;
}

PhysicalSize WebWindow::inner_size() const {
  int width = 0;
  int height = 0;
  if (window_ != nullptr) gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  const int scale = window_ != nullptr ? gtk_widget_get_scale_factor(window_) : 1;
  // GTK sizes are logical, so they are multiplied by the integer scale: 800×600 at scale 2 gives
  // 1600×1200.
  return {width * scale, height * scale};
}

double WebWindow::scale_factor() const {
  return window_ != nullptr ? gtk_widget_get_scale_factor(window_) : 1.0;
}

std::optional<std::string> WebWindow::set_inner_size(double width, double height) {
  if (window_ == nullptr) return "the window is gone";
  // Sizes are rounded to whole pixels: 799.6 becomes 800.
  gtk_window_resize(GTK_WINDOW(window_), static_cast<int>(std::lround(width)),
                    static_cast<int>(std::lround(height)));
  return std::nullopt;
}

bool WebWindow::is_maximized() const {
  return window_ != nullptr && gtk_window_is_maximized(GTK_WINDOW(window_));
}

bool WebWindow::is_fullscreen() const {
  // Fullscreen comes from the tracker's last state event, while maximized is asked of GTK.
  return geometry_.fullscreen();
}

bool WebWindow::is_visible() const {
  return window_ != nullptr && gtk_widget_get_visible(window_);
}

void WebWindow::set_background(Rgb colour) {
  if (window_ == nullptr) return;
  // Channels from 0 to 255 map to 0 to 1: 255 gives 1.0 and 51 gives 0.2.
  const GdkRGBA rgba{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, 1.0};
  webkit_web_view_set_background_color(view_, &rgba);
  // One provider is made on the first call; later calls reload its CSS.
  if (background_ == nullptr) {
    background_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_),
                                   GTK_STYLE_PROVIDER(background_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  char css[96];
  std::snprintf(css, sizeof css, "window { background-color: rgb(%d, %d, %d); }", colour.red,
                colour.green, colour.blue);
  gtk_css_provider_load_from_data(background_, css, -1, nullptr);
}

void WebWindow::load(const std::string& url) {
  if (view_ != nullptr) webkit_web_view_load_uri(view_, url.c_str());
}

void WebWindow::show() {
  if (window_ != nullptr) gtk_widget_show(window_);
}

void WebWindow::hide() {
  if (window_ != nullptr) gtk_widget_hide(window_);
}

void WebWindow::unminimize() {
  if (window_ != nullptr) gtk_window_deiconify(GTK_WINDOW(window_));
}

void WebWindow::focus() {
  if (window_ != nullptr) gtk_window_present(GTK_WINDOW(window_));
}

void WebWindow::minimize() {
  if (window_ != nullptr) gtk_window_iconify(GTK_WINDOW(window_));
}

void WebWindow::toggle_maximize() {
  if (window_ == nullptr) return;
  if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
}

void WebWindow::request_close() {
  if (window_ != nullptr) gtk_window_close(GTK_WINDOW(window_));
}

void WebWindow::start_drag() {
  if (window_ == nullptr) return;
  auto* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  auto* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // Starts a window-manager move as if button 1 were pressed at the pointer's current screen
  // position.
  gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
}

std::optional<std::string> WebWindow::emit(const std::string& event,
                                           const std::string& payload_json) {
  auto script = event_script(event, payload_json);
  // The lambda keeps its own copy of alive_, so a delivery that runs after this object is gone
  // returns without touching it.
  auto deliver = [this, alive = alive_, script = std::move(script)] {
    if (!*alive || view_ == nullptr) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  };
  if (view_ == nullptr) return "the window is gone";
  // On the main thread, the script runs at once; from any other thread, it is posted to the main
  // thread.
  if (g_main_context_is_owner(g_main_context_default())) {
    deliver();
  } else {
    main_thread_.post(std::move(deliver));
  }
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
