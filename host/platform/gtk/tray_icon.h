#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/desktop_integration.h"

namespace tessel::platform::gtk {

// A StatusNotifier item (AppIndicator) where a watcher runs, else an XEmbed status icon where a
// system tray runs; neither when nothing would show it.
class TrayIcon final : public Tray {
 public:
  explicit TrayIcon(std::string icon_dir);
  ~TrayIcon() override;
  std::optional<std::string> install(const std::string& id, const std::string& icon_png,
                                     const std::vector<TrayItem>& items,
                                     std::function<void(const std::string&)> on_item,
                                     std::function<void()> on_left_click) override;
  bool shown() const override;

 private:
  struct Native;
  std::string icon_dir_;
  std::unique_ptr<Native> native_;
};

}  // namespace tessel::platform::gtk
