// Stands in for the custom-dialog error display of the macro engine
// (MACRO_display_custom_error) until the macro family has it: a playback
// error of the tree lists ends playback through the synchronisation error
// with the error's two texts.
#include <kvui/macro_control.h>

#include "kvui/navigators/kvtl_internal.h"

void KVTL__display_custom_error(const char *title, const char *message) {
  MACRO_sync_error(title, message, nullptr, nullptr);
}
