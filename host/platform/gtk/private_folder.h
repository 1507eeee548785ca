#pragma once

#include <string>

#include "common/result.h"
#include "platform/posix/file_descriptor.h"

namespace tessel::platform::gtk {

// Opens a folder that only the current user can enter: made with mode 0700, or an existing one of
// this user's, tightened to 0700. A link, a file or another user's folder in its place is refused:
// whoever owned it could read or plant what is kept there.
Result<posix::FileDescriptor> open_private_folder(const std::string& path);

}  // namespace tessel::platform::gtk
