#pragma once

#include "url/url.h"

namespace tessel::url::detail {

// A ParseError with the standard text for its code.
ParseError make_error(ParseErrorCode code);

}  // namespace tessel::url::detail
