// The working (busy) dialog: one for the session, with one button the user
// presses to stop the work; the work polls for the answer.
#include <memory>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"

namespace {

using namespace kvui::mt;

// The texts of the default working record built by MT__get_default_wip_data.
constexpr const char *WIP_TITLE = "Work in Progress";
constexpr const char *WIP_LINES[] = {"Press Stop to interrupt", "this operation"};

// The record the windowing layer reads, with the texts it points at.
struct working_s {
  // The record points into this struct's strings, so those strings must stay put as long as the
  // layer reads the record.
  MT__message_s record{};
  std::string title;
  std::string button_label;
  std::vector<std::string> lines;
  std::vector<const char *> line_pointers;
};
// Created on first use and kept until reset_working, so there is one working dialog per session.
std::unique_ptr<working_s> g_working;

working_s &working() {
  if (!g_working)
    g_working = std::make_unique<working_s>();
  return *g_working;
}

} // namespace

namespace kvui::mt {
void reset_working() { g_working.reset(); }
} // namespace kvui::mt

// The texts are copied into the session's struct before the record points at them, so the caller's
// arrays need not outlive the call.
void MT_create_working_dialog(const char *title, const char *const *lines, int count, bool flag,
                              const char *button_label) {
  working_s &wip = working();
  wip.title = title != nullptr ? title : "";
  // Without a label the button reads Cancel.
  wip.button_label = button_label != nullptr ? button_label : kvui::mt::text::LABEL_CANCEL;
  const int num_lines = line_count(lines, count);
  wip.lines.assign(static_cast<std::size_t>(num_lines), std::string());
  wip.line_pointers.assign(static_cast<std::size_t>(num_lines), nullptr);
  for (int i = 0; i < num_lines; ++i) {
    wip.lines[static_cast<std::size_t>(i)] = line_text(lines, i);
    // Each pointer is taken only after its string is assigned. Every call rebuilds lines and
    // pointers together, so the pointers never refer to the previous call's strings.
    wip.line_pointers[static_cast<std::size_t>(i)] = wip.lines[static_cast<std::size_t>(i)].c_str();
  }

  MT__message_s &record = wip.record;
  // The record is cleared so that nothing from a previous dialog carries over.
  record = MT__message_s{};
  // The single button answers MT_WIP_RESP_BUTTON; the other two slots are absent.
  record.buttons[0] = {wip.button_label.c_str(), MT_WIP_RESP_BUTTON, 1};
  record.buttons[1] = {nullptr, 0, 0};
  record.buttons[2] = {nullptr, 0, 0};
  record.title = wip.title.c_str();
  record.lines = wip.line_pointers.data();
  record.num_lines = static_cast<std::int16_t>(num_lines);
  record.kind = MT_WORKING_MB;
  record.box_class = MT_BOX_CLASS_MODELESS;
  record.position = static_cast<std::int16_t>(MT_POSITION_DA2);
  record.flag = flag ? 1 : 0;
  record.waits = 0;
  kvui::call_slot_void(wip_table(), &MT_wip_table_s::create, &record, int{MT_WORKING_MB});
}

void MT_close_working_dialog() { kvui::call_slot_void(wip_table(), &MT_wip_table_s::close); }

// The work calls this repeatedly to learn whether the button was pressed.
MT_wip_resp_e_t MT_ask_working_dialog_response() {
  return kvui::call_slot(wip_table(), &MT_wip_table_s::ask_response, MT_WIP_RESP_NONE);
}

// A zeroed, persistent allocation freed with SM_free. Its texts are static constants, so only the
// record itself is freed. The Stop button answers MT_RESPONSE_OK.
MT__message_s *MT__get_default_wip_data() {
  auto *record = static_cast<MT__message_s *>(SM_calloc_persistent(1, sizeof(MT__message_s)));
  record->buttons[0] = {kvui::mt::text::LABEL_STOP, MT_RESPONSE_OK, 1};
  record->title = WIP_TITLE;
  record->lines = WIP_LINES;
  record->num_lines = 2;
  record->kind = MT_WORKING_MB;
  record->box_class = MT_BOX_CLASS_MODELESS;
  record->position = static_cast<std::int16_t>(MT_POSITION_WIP_DEFAULT);
  record->flag = 1;
  record->waits = 0;
  return record;
}
