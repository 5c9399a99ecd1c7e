// Texts the context dumps and the selection debug dialog share.
#pragma once
#include <string>

struct KVUI_selection_s;

namespace git {

// The longest debug name shown, in characters.
inline constexpr std::size_t DEBUG_NAME_SHOWN = 20;

// The first DEBUG_NAME_SHOWN characters of a context's debug name (whole
// characters of a UTF-8 name); empty for no context or no name.
std::string debug_name_text(const KVUI_selection_s *context);
// The name of a selection scope ("SEL_SCOPE_WORK_PART", ...), "unknown"
// for a value that names none.
const char *scope_name(int scope);

} // namespace git
