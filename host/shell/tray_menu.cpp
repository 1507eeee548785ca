/*
 * Builds the tray menu from three item ids and their looked-up texts, and routes each click by id
 * to one of the given actions.
 */
#include "shell/tray_menu.h"

namespace tessel::shell {

bool install_tray(platform::Tray& tray, const std::string& icon_png, const text::NativeTexts& texts,
                  TrayActions actions, platform::Log& log) {
  const std::vector<platform::TrayItem> items{
      {"show", texts.text("tray.show")},
      {"check-updates", texts.text("tray.checkUpdates")},
      {"quit", texts.text("tray.quit")},
  };
  // The actions are copied into the callback, so they stay valid after install_tray returns; an
  // unknown id does nothing.
  auto on_item = [actions](const std::string& id) {
    if (id == "show") {
      actions.show();
    } else if (id == "check-updates") {
      actions.check_updates();
    } else if (id == "quit") {
      actions.quit();
    }
  };
  if (auto error = tray.install("main", icon_png, items, on_item, actions.show)) {
    log.warn(platform::target::lib, "the tray icon could not be installed: " + *error);
    return false;
  }
  return true;
}

}  // namespace tessel::shell
