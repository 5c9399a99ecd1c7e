// What the selection messages share.
#pragma once
#include <string>

#include <kvui/sel.h>

namespace sel {

bool is_curve(int type);
// Each empty when the object has none.
std::string type_name(tag_t object);
std::string entity_name(tag_t object);
std::string owner_name(tag_t object);
std::string component_name(tag_t object);
// A copy in a block the caller frees with SM_free.
char *copy_out(const std::string &text);

} // namespace sel
