// Pieces of the headless boxes shared between their files.
#pragma once
#include <string>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "winlayer/dialogs/mt_tables.h"

namespace hl::boxes {

// ---- "MTInit" and "MTStatusBar" ----
// "MTInit" slot 4: the working indicator the user sees.
int working_indicator(bool on);
MT_status_bar_table_s *status_bar_table();
// "MTMessage" slot 5 keeps its arguments with the other settings.
void note_obey_manage(bool flag, int table_size);
void reset_status();

// ---- The user's hands ----
void answer(const std::string &label);
void enter(const std::string &text);
void tick(const std::string &label, bool on);
void register_script_commands();

} // namespace hl::boxes
