#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::service {

// A member named in a text as @[Name](user:id): the name holds no `]` or line break, the id is
// letters, digits, `_` and `-`.
struct Mention {
  std::string name;
  std::string member_id;
};

// Every well-formed mention of a text, in order; anything else is plain text.
std::vector<Mention> mentions_in(std::string_view text);

// The text as a person reads it: each mention as @Name.
std::string readable_text(std::string_view text);

}  // namespace tessel::service
