// The earlier release has no multiple-graphics-window lines.
#include <string>

#include "kvui/macro/extensions/macro_extensions_internal.h"

void kvui::macro::extensions::play_mgw_action(const std::string &) {}
