// What the display-header pieces share.
#pragma once
#include <kvui/macro_files.h>

namespace kvui::macro::view {

// The record of the file on top of the stack, null when none is played.
DSS_MACRO_pback_data_s *top_record();
// The current settings of the session (fit, window and device values).
void take_display_settings(DSS_MACRO_settings_s *settings);
// Resizes the graphics window to the record's recorded size (only while
// the resize setting is on).
void resize_to_recorded(DSS_MACRO_pback_data_s *data);

} // namespace kvui::macro::view
