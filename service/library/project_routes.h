#pragma once

#include "http/router.h"

namespace tessel::service {

// /projects, /projects/{id} and the drops of a project (/projects/{id}/drops).
void add_project_routes(Router& router);

}  // namespace tessel::service
