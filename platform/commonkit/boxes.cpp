// The two-button warning box and the legacy error routine's box, shown
// through the boxes the user interface registered with the stub registry.
#include "commonkit/boxes.h"
#include "commonkit/stub.h"
#include "basesvc/errors/error.h"
#include <kvui/mt_boxes.h>

#include <string>

namespace {
constexpr const char *ERROR_TITLE = "Error";
} // namespace

// Answers MT_WARNING_NO without showing anything when no box is registered; otherwise it answers
// whatever the registered box returns.
int mtWarningDialog(const char *title, const char *text, const char *yes_label, const char *no_label) {
  const STUB_mtWarningDialog_fn_t box = STUB_ask_mtWarningDialog_fp();
  if (box == nullptr)
    return MT_WARNING_NO;
  MT_BUTTONS_t buttons{};
  buttons.present[0] = 1;
  // A null label falls back to the default "&Yes" or "&No" text.
  buttons.label[0] = yes_label != nullptr ? yes_label : "&Yes";
  buttons.response[0] = MT_WARNING_YES;
  buttons.present[1] = 1;
  buttons.label[1] = no_label != nullptr ? no_label : "&No";
  buttons.response[1] = MT_WARNING_NO;
  const char *lines[] = {text != nullptr ? text : ""};
  return box(title != nullptr ? title : "", lines, 1, true, &buttons);
}

void kverr(int code) {
  const STUB_mtErrorDialog_fn_t box = STUB_ask_mtErrorDialog_fp();
  if (box == nullptr)
    return;
  const char *decoded = ERROR_decode(code);
  // When the error layer has no text for the code, the number is shown as "Error <code>".
  const std::string text = decoded != nullptr ? decoded : "Error " + std::to_string(code);
  const char *lines[] = {text.c_str()};
  // No button set is passed, unlike the warning box.
  box(ERROR_TITLE, lines, 1, true, nullptr);
}
