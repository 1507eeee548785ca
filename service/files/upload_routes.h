#pragma once

#include "http/router.h"

namespace tessel::service {

// Under /api/tessel/files: POST /uploads (begin), POST /uploads/{id}/parts (part URLs),
// GET /uploads/{id} (status), POST /uploads/{id}/complete, DELETE /uploads/{id} (abort).
void add_upload_routes(Router& router);

}  // namespace tessel::service
