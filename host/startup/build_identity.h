#pragma once

#include <string_view>

namespace tessel {

// What distinguishes one program built from the host core from another.
struct BuildIdentity {
  std::string_view identifier;   // reverse-domain application identifier
  std::string_view version;      // application version
  std::string_view config_json;  // the compiled-in configuration document
};

// Defined by each program's generated identity unit.
const BuildIdentity& build_identity();

}  // namespace tessel
