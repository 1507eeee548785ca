/*
 * Puts an application icon with a menu into the desktop's tray, choosing the mechanism at install
 * time. A StatusNotifier item through AppIndicator is used when a StatusNotifier host is
 * registered on the session bus. Otherwise an XEmbed GtkStatusIcon is used when an X11 system tray
 * owns its selection. Native owns the GTK menu, whichever icon object was made and the callbacks,
 * and it maps menu items back to their ids through an index stored on each widget. For
 * StatusNotifier, a D-Bus filter catches Activate calls and posts left clicks to the main loop.
 */
#include "platform/gtk/tray_icon.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gdk/gdkx.h>
#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/callback_guard.h"
#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

// Bounds each synchronous session-bus call, so an unresponsive watcher stalls the main thread for
// at most a second.
constexpr int kBusTimeoutMs = 1000;

// A StatusNotifier watcher alone shows nothing: some host (a panel) must have registered with it.
bool status_notifier_host_registered() {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  // No session bus means no StatusNotifier host.
  if (!bus) return false;
  // Reads the watcher's IsStatusNotifierHostRegistered property; NO_AUTO_START keeps the bus from
  // launching a watcher that is not running, so the call just fails.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
      "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, nullptr);
  // A missing watcher, a time-out or any other error counts as no host.
  if (reply == nullptr) return false;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // A property of any type other than boolean counts as not registered.
  const bool registered =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  // The reply and the boxed value are separate references, and both are owned here.
  g_variant_unref(value);
  g_variant_unref(reply);
  return registered;
}

bool xembed_tray_running() {
  GdkDisplay* display = gdk_display_get_default();
  // Only X11 has XEmbed trays; on any other display this answers false.
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const int screen = DefaultScreen(xdisplay);
  // The tray manager owns a selection named per screen, for example _NET_SYSTEM_TRAY_S0 on screen
  // 0.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  const Atom atom = XInternAtom(xdisplay, selection.c_str(), False);
  return XGetSelectionOwner(xdisplay, atom) != None;
}

// AppIndicator answers the StatusNotifier methods for the menu and the middle click, but not
// Activate, which panels call for a left click: a filter on the session bus answers it instead,
// before AppIndicator would refuse it. Filters run on GDBus's own thread; the click is handed to
// the main loop, and only while the icon still wants it.
class ActivateFilter {
 public:
  // State is shared so that the filter's data and each posted click hold their own reference,
  // keeping it alive after this object is gone.
  ActivateFilter(std::string object_path, std::function<void()> on_activate)
      : state_(std::make_shared<State>()) {
    state_->object_path = std::move(object_path);
    state_->on_activate = std::move(on_activate);
    GError* raw = nullptr;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    GErrorPtr error(raw);
    // Without a bus no filter is added; id_ stays 0 and the destructor skips removal.
    if (!bus_) return;
    id_ =
        g_dbus_connection_add_filter(bus_.get(), &ActivateFilter::filter,
                                     new std::shared_ptr<State>(state_), &ActivateFilter::release);
  }
  ~ActivateFilter() {
    // Clearing wanted first makes any click already posted to the main loop do nothing.
    state_->wanted = false;
    if (bus_ && id_ != 0) g_dbus_connection_remove_filter(bus_.get(), id_);
  }
  ActivateFilter(const ActivateFilter&) = delete;
  ActivateFilter& operator=(const ActivateFilter&) = delete;

 private:
  struct State {
    std::string object_path;
    std::function<void()> on_activate;
    bool wanted = true;  // read and written on the main thread only
  };

  // Frees one heap-held shared pointer; used both for the filter's data and for each posted click.
  static void release(gpointer data) { delete static_cast<std::shared_ptr<State>*>(data); }

  static GDBusMessage* filter(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                              gpointer data) {
    const auto& state = *static_cast<std::shared_ptr<State>*>(data);
    // Anything other than an incoming Activate method call on the StatusNotifierItem interface at
    // this item's path goes on unchanged.
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_member(message), "Activate") != 0 ||
        g_strcmp0(g_dbus_message_get_interface(message), "org.kde.StatusNotifierItem") != 0 ||
        g_strcmp0(g_dbus_message_get_path(message), state->object_path.c_str()) != 0) {
      return message;
    }
    // The reply is sent from the filter itself, so the panel's call is answered without waiting
    // for the main loop.
    GObjectPtr<GDBusMessage> reply(g_dbus_message_new_method_reply(message));
    g_dbus_connection_send_message(connection, reply.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                   nullptr);
    // The click runs on the default main context with its own State reference, which release frees
    // after the callback.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer held) -> gboolean {
          const auto& clicked = *static_cast<std::shared_ptr<State>*>(held);
          if (clicked->wanted) guarded("a tray icon click", clicked->on_activate);
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<State>(state), &ActivateFilter::release);
    // A filter owns the message it is given; it drops it and returns null so GDBus delivers it
    // nowhere else.
    g_object_unref(message);
    return nullptr;
  }

  std::shared_ptr<State> state_;
  GObjectPtr<GDBusConnection> bus_;
  guint id_ = 0;
};

}  // namespace

// Owns the menu and the one icon object that install made, plus the callbacks the widgets call
// with this as their data.
struct TrayIcon::Native {
  GtkWidget* menu = nullptr;
  AppIndicator* indicator = nullptr;
  GtkStatusIcon* status_icon = nullptr;
  std::function<void(const std::string&)> on_item;
  std::function<void()> on_left_click;
  std::vector<std::string> item_ids;
  std::unique_ptr<ActivateFilter> activate_filter;

  ~Native() {
    // The filter goes first, so no click can reach on_left_click while the rest is torn down.
    activate_filter.reset();
    if (indicator != nullptr) g_object_unref(indicator);
    if (status_icon != nullptr) {
      // Disconnecting the handlers that carry this as data keeps a late signal from reaching a
      // freed Native.
      g_signal_handlers_disconnect_by_data(status_icon, this);
      g_object_unref(status_icon);
    }
    if (menu != nullptr) {
      gtk_widget_destroy(menu);
      // Balances the g_object_ref_sink in build_menu.
      g_object_unref(menu);
    }
  }

  // Meant to run once per Native: it assigns menu and appends to item_ids.
  void build_menu(const std::vector<TrayItem>& items) {
    menu = gtk_menu_new();
    // Sinking the floating reference makes Native the menu's owner, independent of the indicator
    // or popup that also uses it.
    g_object_ref_sink(menu);
    for (std::size_t index = 0; index < items.size(); ++index) {
      item_ids.push_back(items[index].id);
      GtkWidget* entry = gtk_menu_item_new_with_label(items[index].text.c_str());
      // The widget keeps its position in items, for example 1 for the second item, so the handler
      // resolves item_ids[1].
      g_object_set_data(G_OBJECT(entry), "tessel-index", GSIZE_TO_POINTER(index));
      g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer data) {
                         auto& tray = *static_cast<Native*>(data);
                         const auto at =
                             GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(self), "tessel-index"));
                         guarded("a tray menu item", [&] { tray.on_item(tray.item_ids[at]); });
                       }),
                       this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    gtk_widget_show_all(menu);
  }

  // The panel draws the menu and calls Activate for a left click.
  void show_as_status_notifier(const std::string& id, const std::string& icon_path) {
    // Matches the object path built from id, for example "/org/ayatana/NotificationItem/tessel"
    // for id "tessel"; capturing this holds up because the destructor resets the filter first.
    activate_filter = std::make_unique<ActivateFilter>("/org/ayatana/NotificationItem/" + id,
                                                       [this] { on_left_click(); });
    indicator =
        app_indicator_new(id.c_str(), icon_path.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    app_indicator_set_menu(indicator, GTK_MENU(menu));
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  }

  void show_as_xembed_icon(const std::string& icon_path) {
    status_icon = gtk_status_icon_new_from_file(icon_path.c_str());
    gtk_status_icon_set_title(status_icon, "Tessel");
    // A left click acts on its release; "activate" would come on the press.
    g_signal_connect(status_icon, "button-release-event",
                     G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer data) {
                       if (event->button == GDK_BUTTON_PRIMARY) {
                         guarded("a tray icon click",
                                 [data] { static_cast<Native*>(data)->on_left_click(); });
                       }
                       // FALSE lets GTK's own handlers see the release as well.
                       return FALSE;
                     }),
                     this);
    g_signal_connect(
        status_icon, "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer data) {
          // A right click pops up the same menu that build_menu filled.
          gtk_menu_popup_at_pointer(GTK_MENU(static_cast<Native*>(data)->menu), nullptr);
        }),
        this);
    gtk_status_icon_set_visible(status_icon, TRUE);
  }
};

TrayIcon::TrayIcon(std::string icon_dir) : icon_dir_(std::move(icon_dir)) {}
// Defaulted here, where Native is a complete type that std::unique_ptr can delete.
TrayIcon::~TrayIcon() = default;

std::optional<std::string> TrayIcon::install(const std::string& id, const std::string& icon_png,
                                             const std::vector<TrayItem>& items,
                                             std::function<void(const std::string&)> on_item,
                                             std::function<void()> on_left_click) {
  // Both host checks run synchronously at install time.
  const bool status_notifier = status_notifier_host_registered();
  if (!status_notifier && !xembed_tray_running()) {
    return "nothing on this desktop shows tray icons (no StatusNotifier host, no system tray)";
  }
  // Tray hosts read the icon from a file.
  std::error_code created;
  // A failure to create the folder is ignored here; writing the icon below reports it.
  std::filesystem::create_directories(icon_dir_, created);
  const auto icon_path = icon_dir_ + "/tessel-tray.png";
  GError* raw = nullptr;
  if (!g_file_set_contents(icon_path.c_str(), icon_png.data(), static_cast<gssize>(icon_png.size()),
                           &raw)) {
    GErrorPtr error(raw);
    return std::string("cannot write the icon: ") + error->message;
  }

  // native_ is set only after every step above succeeded, so a failed install leaves no icon and
  // shown answers false.
  auto native = std::make_unique<Native>();
  native->on_item = std::move(on_item);
  native->on_left_click = std::move(on_left_click);
  native->build_menu(items);
  if (status_notifier) {
    native->show_as_status_notifier(id, icon_path);
  } else {
    native->show_as_xembed_icon(icon_path);
  }
  native_ = std::move(native);
  return std::nullopt;
}

// Asked at the moment it matters, since both kinds of tray host take the icon on screen
// asynchronously, and a host that goes away takes it with it. The host itself is asked too: the
// news that it has gone reaches the icon through events that may still be queued.
bool TrayIcon::shown() const {
  if (!native_) return false;
  if (native_->indicator != nullptr) {
    gboolean connected = FALSE;
    g_object_get(native_->indicator, "connected", &connected, nullptr);
    // The indicator's connected property alone can lag behind a host that has gone away, so the
    // host is asked again.
    return connected && status_notifier_host_registered();
  }
  // When there is no indicator, install made a status icon, so status_icon is non-null here.
  return gtk_status_icon_is_embedded(native_->status_icon) && xembed_tray_running();
}

}  // namespace tessel::platform::gtk
