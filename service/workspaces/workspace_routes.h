#pragma once

#include "http/router.h"

namespace tessel::service {

// /workspaces: list with `activeId`, set active, create, rename and delete. These name their
// workspace themselves, so the workspace header does not bind them.
void add_workspace_routes(Router& router);

}  // namespace tessel::service
