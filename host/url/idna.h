#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tessel::url::detail {

// Why a domain has no ASCII form.
struct IdnaFailure {
  std::string reason;
};

// The URL standard's domain to ASCII (not strict): UTS #46 ToASCII, non-transitional, with
// CheckBidi and CheckJoiners on and CheckHyphens, UseSTD3ASCIIRules and VerifyDnsLength off.
// `domain` is the host's percent-decoded text, UTF-8 (ill-formed bytes count as U+FFFD).
std::variant<std::string, IdnaFailure> domain_to_ascii(std::string_view domain);

}  // namespace tessel::url::detail
