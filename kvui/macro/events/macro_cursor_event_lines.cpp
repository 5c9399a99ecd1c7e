// Gestures in the graphics window as macro lines: the view by its index in
// the view list, the gesture's numbers as the gesture engine gave them and
// its description as a comment.
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include "rendersvc/vll.h"

void MACRO_record_cursor_event(int view, int action, int modifiers, int user_gesture) {
  const int index = VLL_ask_vli(view);
  int device = 0;
  VLL_ask_vsn_and_device_index(index, nullptr, &device);
  const char *described = GIT_ask_event_str(device, action, modifiers, user_gesture);
  MACRO_log_printf("%s %d %d,%d,%d ! %s", "CURSOR_EVENT", index, action, modifiers, user_gesture,
                   described != nullptr ? described : "");
}
