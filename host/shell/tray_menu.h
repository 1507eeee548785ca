#pragma once

#include <functional>

#include "platform/desktop_integration.h"
#include "platform/log.h"
#include "text/native_texts.h"

namespace tessel::shell {

struct TrayActions {
  std::function<void()> show;
  std::function<void()> check_updates;
  std::function<void()> quit;
};

// Installs the tray icon with Open, Check for updates and Quit, texts looked up once now. A left
// click shows the window. Returns whether an icon is really shown; without one the failure is
// logged and closing the window exits, so that a hidden window can never become unreachable.
bool install_tray(platform::Tray& tray, const std::string& icon_png, const text::NativeTexts& texts,
                  TrayActions actions, platform::Log& log);

}  // namespace tessel::shell
