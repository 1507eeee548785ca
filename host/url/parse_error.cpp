/*
 * Turns a ParseErrorCode into a ParseError that carries a fixed short English message next to the
 * same code, so callers can log the text and still branch on the code.
 */
#include "url/parse_error.h"

namespace tessel::url::detail {

ParseError make_error(ParseErrorCode code) {
  switch (code) {
    case ParseErrorCode::missing_scheme:
      return {"relative URL without a base", code};
    case ParseErrorCode::missing_host:
      return {"empty host", code};
    case ParseErrorCode::invalid_port:
      return {"invalid port number", code};
    case ParseErrorCode::invalid_domain:
      return {"invalid domain character", code};
    case ParseErrorCode::invalid_host:
      return {"invalid host character", code};
    case ParseErrorCode::invalid_ipv4:
      return {"invalid IPv4 address", code};
    case ParseErrorCode::invalid_ipv6:
      return {"invalid IPv6 address", code};
    case ParseErrorCode::invalid_idna:
      return {"invalid international domain name", code};
  }
  // Reached only for a value outside the named enumerators, which still gets a generic message and
  // keeps its code.
  return {"invalid URL", code};
}

}  // namespace tessel::url::detail
