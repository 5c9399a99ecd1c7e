// Messages the user can hide for good: the entries that show them. The
// current release keeps the user's choice (message_boxes_hide_current.cpp);
// the earlier release shows every such message.
#include "kvui/base/release.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/startup/mt_stubs.h"

namespace {

using namespace kvui::mt;

int user_controlled_message(const char *name, int kind, const char *title, const char *message,
                            bool flag, const MT_BUTTONS_t *buttons) {
  // A null message becomes an empty line, so the record always carries exactly one line.
  const char *lines[] = {message != nullptr ? message : ""};
  // Any kind other than WARNING_MB is shown as an information box; an error kind, for example,
  // still gets INFORMATION_MB.
  MT__message_s record = make_record(title, lines, 1, kind == WARNING_MB ? WARNING_MB : INFORMATION_MB,
                                     buttons, flag);
  // The earlier release remembers no answers.
  if constexpr (kvui::earlier_release)
    return show_waiting_box(&record, nullptr);
  else
    return remembered_box(name, record);
}

} // namespace

int MT__user_controlled_message_default(const char *name, int kind, const char *title,
                                        const char *text, bool flag) {
  // No button record is passed, so the box gets whatever buttons make_record sets up by default.
  return user_controlled_message(name, kind, title, text, flag, nullptr);
}

int MT__user_controlled_message_button_type(const char *name, int kind, const char *title,
                                            const char *text, bool flag, bool yes_no) {
  // The first row marks which of the three button slots appear and lines up with the labels and
  // responses below. Yes answers MT_RESPONSE_OK, No answers MT_RESPONSE_BACK, and the third slot
  // stays empty.
  const MT_BUTTONS_t yes_no_buttons{{1, 1, 0},
                                    {kvui::mt::text::LABEL_YES, kvui::mt::text::LABEL_NO, nullptr},
                                    {MT_RESPONSE_OK, MT_RESPONSE_BACK, 0}};
  // OK sits in the first slot and Cancel in the third. A Cancel answer is never stored by
  // remembered_box, so a hideable box that was cancelled is asked again next time.
  const MT_BUTTONS_t ok_cancel_buttons{
      {1, 0, 1},
      {kvui::mt::text::LABEL_OK, nullptr, kvui::mt::text::LABEL_CANCEL},
      {MT_RESPONSE_OK, 0, MT_RESPONSE_CANCEL}};
  return user_controlled_message(name, kind, title, text, flag,
                                 yes_no ? &yes_no_buttons : &ok_cancel_buttons);
}

int MT__user_controlled_message_buttons(const char *name, int kind, const char *title,
                                        const char *text, bool flag,
                                        const MT_BUTTONS_t *buttons) {
  // The caller's buttons pass through unchanged. In the current release, a remembered answer is
  // honoured only if one of these buttons gives it.
  return user_controlled_message(name, kind, title, text, flag, buttons);
}
