#pragma once

#include "http/router.h"

namespace tessel::service {

// POST /files/uploads/{id}/complete: checks every part and the file's digest, stores the file
// and makes its drop (or a new version of the replaced drop's file, or an attachment of the
// parent drop). Completing again answers the same drop.
Reply complete_upload(Call& call);

}  // namespace tessel::service
