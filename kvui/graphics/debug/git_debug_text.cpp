/*
 * Produces the texts that the context dumps and the selection debug dialog share: a context's
 * debug name, cut to DEBUG_NAME_SHOWN whole characters, and the name of a selection scope value.
 */
#include "kvui/graphics/debug/git_debug_text.h"

#include <string_view>

#include <kvui/sel.h>

namespace git {

namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string debug_name_text(const KVUI_selection_s *context) {
  if (context == nullptr || context->debug_name == nullptr)
    return {};
  const std::string_view name(context->debug_name);
  std::size_t end = 0;
  // Each pass steps over one lead byte and then its continuation bytes, so the cut never splits a
  // UTF-8 character; a 25-letter ASCII name ends at 20, and three two-byte characters end at 6.
  for (std::size_t shown = 0; end < name.size() && shown < DEBUG_NAME_SHOWN; ++shown) {
    ++end;
    while (end < name.size() && continuation_byte(name[end]))
      ++end;
  }
  return std::string(name.substr(0, end));
}

const char *scope_name(int scope) {
  switch (scope) {
  case SEL_SCOPE_NO_CHANGE: return "SEL_SCOPE_NO_CHANGE";
  case SEL_SCOPE_USE_DEFAULT: return "SEL_SCOPE_USE_DEFAULT";
  case SEL_SCOPE_WORK_PART: return "SEL_SCOPE_WORK_PART";
  case SEL_SCOPE_ANY_IN_ASSEMBLY: return "SEL_SCOPE_ANY_IN_ASSEMBLY";
  case SEL_SCOPE_WORK_PART_AND_OCC: return "SEL_SCOPE_WORK_PART_AND_OCC";
  case SEL_SCOPE_WORK_PART_AND_WP_OCC: return "SEL_SCOPE_WORK_PART_AND_WP_OCC";
  case SEL_SCOPE_ANY_IN_WORK_PART: return "SEL_SCOPE_ANY_IN_WORK_PART";
  default: return "unknown";
  }
}

} // namespace git
