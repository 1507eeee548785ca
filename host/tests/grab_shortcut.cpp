// grab-shortcut: holds Ctrl+Shift+Space on the X display, as another program that took it would,
// until its standard input closes. Prints "grabbed" once the X server has granted the grab.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

bool refused = false;

int on_error(Display*, XErrorEvent* event) {
  if (event->error_code == BadAccess) refused = true;
  return 0;
}

struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

int main() {
  std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
  if (!display) {
    std::cerr << "cannot open the X display\n";
    return 1;
  }
  XSetErrorHandler(on_error);
  XGrabKey(display.get(), XKeysymToKeycode(display.get(), XK_space), ControlMask | ShiftMask,
           DefaultRootWindow(display.get()), True, GrabModeAsync, GrabModeAsync);
  XSync(display.get(), False);
  if (refused) {
    std::cerr << "Ctrl+Shift+Space is already grabbed\n";
    return 1;
  }
  std::cout << "grabbed" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
}
