#pragma once

#include <optional>

#include "platform/log.h"
#include "platform/window_shell.h"

namespace tessel::startup {

inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 820;
inline constexpr int kMinimumWidth = 900;
inline constexpr int kMinimumHeight = 600;

// A restored window smaller than the minimum is grown to it, unless maximised or full-screen.
void grow_to_minimum(platform::Window& window, platform::Log& log);

// Opaque (25, 25, 25) for a dark desktop theme; white for a light one or one that cannot be read.
platform::Rgb background_for_theme(std::optional<bool> prefers_dark);

}  // namespace tessel::startup
