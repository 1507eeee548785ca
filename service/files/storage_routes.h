#pragma once

#include "http/router.h"

namespace tessel::service {

// PUT /storage/uploads/{uploadId}/{partNumber}?expires=&signature=: the bytes of one part (or of
// a whole file sent in one PUT), on a signed URL instead of a token.
void add_storage_routes(Router& router);

}  // namespace tessel::service
