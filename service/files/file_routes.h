#pragma once

#include "http/router.h"

namespace tessel::service {

// Under /api/tessel/files: GET /usage and GET /{fileId}/content (?version=, Range).
void add_file_routes(Router& router);

}  // namespace tessel::service
