// Functions a macro cannot record or play back ask the user first, and
// the work layer is written as a line of its own.
#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_boxes.h>
#include "kvui/base/guards.h"
#include "kvui/macro/lines/macro_line_io.h"

namespace {

namespace text {
constexpr const char *RECORD_TITLE = "Macro Record Warning";
constexpr const char *NOT_RECORDED = "This function will not be recorded.";
constexpr const char *SKIP_RECORDING = "Do you wish to skip this function and continue recording?";
constexpr const char *STOP_RECORD = "Stop Record";
constexpr const char *PLAYBACK_TITLE = "Macro Playback Warning";
constexpr const char *NOT_PLAYED = "This function will not be played back.";
constexpr const char *SKIP_PLAYBACK = "Do you wish to skip this function and continue playback?";
constexpr const char *STOP_PLAYBACK = "Stop Playback";
constexpr const char *OK = "OK";
constexpr const char *WORK_LAYER = "WORK_LAYER";
} // namespace text

constexpr char QUOTE = '"';

// The user's choice between skipping the function (OK) and stopping; the
// box itself is no line of the macro.
bool user_skips(const char *title, const char *first, const char *second, const char *stop) {
  const MT_BUTTONS_t buttons{{1, 0, 1}, {text::OK, nullptr, stop},
                             {MT_RESPONSE_OK, 0, MT_RESPONSE_CANCEL}};
  MT_MESSAGE_BOX_OPTIONS_t options;
  mtMsgBoxDefaultOptions(&options);
  options.pause_during_playback = true;
  options.show_during_playback = true;
  options.buttons = &buttons;
  const char *lines[] = {first, second};
  MACRO_suspend_record();
  const kvui::on_exit resume([] { MACRO_resume_record(); });
  return mtWarningBox(title, lines, 2, &options) == MT_RESPONSE_OK;
}

} // namespace

bool MACRO_cancel_if_active() {
  if (MACRO_isRecord()) {
    if (user_skips(text::RECORD_TITLE, text::NOT_RECORDED, text::SKIP_RECORDING,
                   text::STOP_RECORD))
      return true;
    kvui::macro::lines::abort_recording();
    return false;
  }
  if (MACRO_isPlayback()) {
    if (user_skips(text::PLAYBACK_TITLE, text::NOT_PLAYED, text::SKIP_PLAYBACK,
                   text::STOP_PLAYBACK))
      return true;
    MACRO_abort_playback();
    return false;
  }
  return false;
}

void MACRO_record_work_layer(const char *layer) {
  ERROR_check(layer != nullptr, "str != NULL");
  if (layer == nullptr)
    return;
  MACRO_log_printf("%s %c%s%c", text::WORK_LAYER, QUOTE, layer, QUOTE);
}
