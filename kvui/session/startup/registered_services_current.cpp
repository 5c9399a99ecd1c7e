// The host's spreadsheet and action-playback services, which only the
// current release's record has.
#include "kvui/session/startup/registered_services_internal.h"

using namespace kvui::reg;

// These forwarders follow the same pattern and report with the spreadsheet and action services'
// assertion text. When no service can be called, nothing is written.
void KVUI_REG_write_text_cell(KVUI_REG_sheet_t sheet, int row, int column, const char *text) {
  if (auto fn = service(&KVUI_REG_data_s::write_text_cell, ASSERT_INITIALIZED))
    fn(sheet, row, column, text);
}

void KVUI_REG_set_sheet_title(KVUI_REG_sheet_t sheet, const char *title) {
  if (auto fn = service(&KVUI_REG_data_s::set_sheet_title, ASSERT_INITIALIZED))
    fn(sheet, title);
}

// Gives a null sheet when no service can be called. The other sheet forwarders pass whatever sheet
// they are given straight to the host.
KVUI_REG_sheet_t KVUI_REG_open_spreadsheet(const char *name, int zero) {
  auto fn = service(&KVUI_REG_data_s::open_spreadsheet, ASSERT_INITIALIZED);
  return fn ? fn(name, zero) : nullptr;
}

void KVUI_REG_format_spreadsheet(KVUI_REG_sheet_t sheet, int a, int b, int c, std::int16_t d) {
  if (auto fn = service(&KVUI_REG_data_s::format_spreadsheet, ASSERT_INITIALIZED))
    fn(sheet, a, b, c, d);
}

void KVUI_REG_show_spreadsheet(KVUI_REG_sheet_t sheet) {
  if (auto fn = service(&KVUI_REG_data_s::show_spreadsheet, ASSERT_INITIALIZED))
    fn(sheet);
}

void KVUI_REG_close_spreadsheet(KVUI_REG_sheet_t sheet) {
  if (auto fn = service(&KVUI_REG_data_s::close_spreadsheet, ASSERT_INITIALIZED))
    fn(sheet);
}

// Returns 0 when no playback service can be called.
int KVUI_REG_play_action_event(int recorded_id, int four) {
  auto fn = service(&KVUI_REG_data_s::play_action_event, ASSERT_INITIALIZED);
  return fn ? fn(recorded_id, four) : 0;
}
