// The environment switches of the test builds. The shipped program does not link this unit, so
// neither the switches nor their names exist in it.
#include "platform/desktop_integration.h"
#include "platform/window_shell.h"

namespace tessel::testing {

platform::WebViewSwitches read_test_switches(platform::SystemInfo& system) {
  const auto on = [&system](const char* name) { return system.env(name) == "1"; };
  return {.automation = on("TESSEL_AUTOMATION"),
          .developer_extras = on("TESSEL_DEVTOOLS"),
          .console_to_stdout = on("TESSEL_WEB_CONSOLE")};
}

}  // namespace tessel::testing
