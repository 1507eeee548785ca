#pragma once

#include <string_view>

#include "platform/desktop_integration.h"
#include "platform/window_shell.h"

namespace tessel {

// The switches only test builds honour, read from their environment.
using TestSwitchReader = platform::WebViewSwitches (*)(platform::SystemInfo& system);

// What distinguishes one program built from the host core from another.
struct BuildIdentity {
  std::string_view identifier;   // reverse-domain application identifier
  std::string_view version;      // application version
  std::string_view config_json;  // the compiled-in configuration document
  // None in the shipped program, whose web view can never be remote-controlled or inspected.
  TestSwitchReader test_switches = nullptr;
};

// Defined by each program's generated identity unit.
const BuildIdentity& build_identity();

}  // namespace tessel
