#include "platform/gtk/tray_icon.h"

#include <filesystem>
#include <fstream>

#include <gdk/gdkx.h>
#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

bool status_notifier_watcher_running() {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "NameHasOwner", g_variant_new("(s)", "org.kde.StatusNotifierWatcher"), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean has_owner = FALSE;
  g_variant_get(reply, "(b)", &has_owner);
  g_variant_unref(reply);
  return has_owner;
}

bool xembed_tray_running() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const int screen = DefaultScreen(xdisplay);
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  const Atom atom = XInternAtom(xdisplay, selection.c_str(), False);
  return XGetSelectionOwner(xdisplay, atom) != None;
}

}  // namespace

struct TrayIcon::Native {
  GtkWidget* menu = nullptr;
  AppIndicator* indicator = nullptr;
  GtkStatusIcon* status_icon = nullptr;
  std::function<void(const std::string&)> on_item;
  std::function<void()> on_left_click;
  std::vector<std::string> item_ids;

  ~Native() {
    if (indicator != nullptr) g_object_unref(indicator);
    if (status_icon != nullptr) g_object_unref(status_icon);
    if (menu != nullptr) gtk_widget_destroy(menu);
  }
};

TrayIcon::TrayIcon(std::string icon_dir) : icon_dir_(std::move(icon_dir)) {}
TrayIcon::~TrayIcon() = default;

std::optional<std::string> TrayIcon::install(const std::string& id, const std::string& icon_png,
                                             const std::vector<TrayItem>& items,
                                             std::function<void(const std::string&)> on_item,
                                             std::function<void()> on_left_click) {
  const bool watcher = status_notifier_watcher_running();
  if (!watcher && !xembed_tray_running()) {
    return "no tray host is running (neither a StatusNotifier watcher nor a system tray)";
  }
  // Tray hosts read the icon from a file.
  std::error_code error;
  std::filesystem::create_directories(icon_dir_, error);
  const auto icon_path = icon_dir_ + "/tessel-tray.png";
  std::ofstream(icon_path, std::ios::binary | std::ios::trunc) << icon_png;

  auto native = std::make_unique<Native>();
  native->on_item = std::move(on_item);
  native->on_left_click = std::move(on_left_click);
  native->menu = gtk_menu_new();
  g_object_ref_sink(native->menu);
  for (const auto& item : items) native->item_ids.push_back(item.id);
  for (std::size_t index = 0; index < items.size(); ++index) {
    GtkWidget* entry = gtk_menu_item_new_with_label(items[index].text.c_str());
    g_object_set_data(G_OBJECT(entry), "tessel-index", GSIZE_TO_POINTER(index));
    g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer data) {
                       auto& tray = *static_cast<Native*>(data);
                       const auto at = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(self),
                                                                          "tessel-index"));
                       tray.on_item(tray.item_ids[at]);
                     }),
                     native.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(native->menu), entry);
  }
  gtk_widget_show_all(native->menu);

  if (watcher) {
    native->indicator = app_indicator_new(id.c_str(), icon_path.c_str(),
                                          APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    app_indicator_set_menu(native->indicator, GTK_MENU(native->menu));
    app_indicator_set_status(native->indicator, APP_INDICATOR_STATUS_ACTIVE);
  } else {
    native->status_icon = gtk_status_icon_new_from_file(icon_path.c_str());
    gtk_status_icon_set_title(native->status_icon, "Tessel");
    g_signal_connect(native->status_icon, "activate",
                     G_CALLBACK(+[](GtkStatusIcon*, gpointer data) {
                       static_cast<Native*>(data)->on_left_click();
                     }),
                     native.get());
    g_signal_connect(native->status_icon, "popup-menu",
                     G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer data) {
                       gtk_menu_popup_at_pointer(GTK_MENU(static_cast<Native*>(data)->menu),
                                                 nullptr);
                     }),
                     native.get());
    gtk_status_icon_set_visible(native->status_icon, TRUE);
  }
  native_ = std::move(native);
  return std::nullopt;
}

bool TrayIcon::shown() const {
  if (!native_) return false;
  if (native_->indicator != nullptr) {
    gboolean connected = FALSE;
    g_object_get(native_->indicator, "connected", &connected, nullptr);
    return connected || status_notifier_watcher_running();
  }
  return native_->status_icon != nullptr && gtk_status_icon_is_embedded(native_->status_icon);
}

}  // namespace tessel::platform::gtk
