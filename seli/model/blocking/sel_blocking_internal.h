// What the blocking selection calls share: the selection dialog.
#pragma once
#include <string>
#include <vector>

#include <kvui/sel.h>

struct C_MSG_PTR;

namespace sel::blocking {

// Runs the selection dialog on the context until the user ends it in a way
// that gives a status (1 Back, 2 Cancel, 3 OK, 4 by name, 5 picked, 6 + n
// button n).
int run_dialog(const char *cue, const char *title, const std::vector<std::string> &labels,
               KVUI_selection_s *context);

// The cue message split at its first "-" into cue and title (the whole
// text as title too when asked and there is no "-"), and a menu message's
// button labels.
struct C_MSG_PTR_texts_s {
  std::string cue;
  std::string title;
};
C_MSG_PTR_texts_s split_message(const struct ::C_MSG_PTR *message, bool whole_as_title);
std::vector<std::string> menu_labels(const struct ::C_MSG_PTR *menu);

} // namespace sel::blocking
