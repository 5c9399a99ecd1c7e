// The legacy routines that take a longer text or keep the messages shown:
// a multi-line text under a prompt, and the message history.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kvui/base/session_state.h"
#include "kvui/graphics/legacy/gt_common.h"
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/ui_states.h>

namespace {

using namespace kvui::gt;

// At most this many characters are copied into the caller's text; the terminator is written only
// when the text is shorter, so a full-length text arrives unterminated.
constexpr int TEXT_MAX = 132;
constexpr const char *ALTERNATE_LABEL = "Alternate Action";
// Bits of gt126's flags: no special actions, show the history, and Back or Cancel made
// insensitive.
constexpr int FLAG_NO_SPECIAL = 0x1;
constexpr int FLAG_SHOW_HISTORY = 0x4;
constexpr int FLAG_NO_BACK = 0x8;
constexpr int FLAG_NO_CANCEL = 0x10;

std::string_view text_of(const C_MSG_PTR *message) {
  if (message == nullptr || message->text == nullptr || message->length <= 0)
    return {};
  return {message->text, static_cast<std::size_t>(message->length)};
}

// The multi-line text as the user left it when OK was pressed.
struct multi_line_s {
  int item = 0;
  std::string text;
};

// OK's callback: it joins the lines with '\n', stopping at the first null line, frees them and
// returns 1, so the copy in typed is all that outlives the dialog.
int read_multi_line(DLG_cb_data_s *dialog, void *data, void *) {
  auto *m = static_cast<multi_line_s *>(data);
  char **lines = nullptr;
  int count = 0;
  MT_ask_multi_line_text(dialog, m->item, &lines, &count);
  m->text.clear();
  for (int i = 0; lines != nullptr && i < count && lines[i] != nullptr; ++i) {
    if (i > 0)
      m->text += '\n';
    m->text += lines[i];
  }
  MT_free_multi_line_text(lines);
  return 1;
}

struct history_s {
  std::deque<std::string> entries;
};

history_s s;
const kvui::session_registration reg{"legacy message history", [] { s = history_s{}; }};

struct history_list_s {
  int item = 0;
  std::vector<std::string> entries;
};

int load_history(DLG_cb_data_s *dialog, void *data, void *) {
  auto *list = static_cast<history_list_s *>(data);
  std::vector<char *> labels;
  for (std::string &e : list->entries)
    labels.push_back(e.data());
  if (!labels.empty())
    mtInsertListItems(dialog, list->item, 0, labels.data(), static_cast<int>(labels.size()), false);
  return 0;
}

} // namespace

void gt113(const C_MSG_PTR *message, int *, int *last, int *flags, int *response, int *length, char *text) {
  const std::string_view whole = text_of(message);
  // The prompt is cut to GT_PROMPT_MAX characters of the message; the rest is never shown.
  mtPromptArea(std::string(whole.substr(0, GT_PROMPT_MAX)).c_str());
  texts_s t;
  if (has_flag(flags, FLAG_ALTERNATE))
    t.alternate = ALTERNATE_LABEL;
  multi_line_s typed;
  std::vector<MT_item_s> items;
  // The text item is the first item, so its index is 0.
  typed.item = static_cast<int>(items.size());
  items.push_back(item(MT_MULTI_LINE_TEXT));
  items.push_back(item(MT_OK));
  items.back().proc1 = read_multi_line;
  items.back().data1 = &typed;
  run_options_s options;
  options.back_sensitive = has_flag(flags, FLAG_KEEP_BACK);
  const int result = run_dialog(t, items, options);
  int answer = response_of(result);
  // Only OK with some text answers 5; OK with an empty text falls back to response_of's answer and
  // leaves text and length untouched.
  if (result == MT_RESPONSE_OK && !typed.text.empty()) {
    answer = GT_RESPONSE_CHANGED;
    const std::size_t n = std::min<std::size_t>(typed.text.size(), TEXT_MAX);
    if (text != nullptr) {
      std::memcpy(text, typed.text.data(), n);
      if (n < TEXT_MAX)
        text[n] = '\0';
    }
    if (length != nullptr)
      *length = static_cast<int>(n);
  }
  // last is set to 1 on every path, whatever the answer.
  if (last != nullptr)
    *last = 1;
  if (response != nullptr)
    *response = answer;
}

void gt126(const C_MSG_PTR *message, int *flags, int *response, int *, int *) {
  history_s &h = s;
  char cue[KVUI_CUE_SIZE] = {}, alternate[KVUI_LEGACY_LINE_SIZE] = {};
  kvUIconvertMessages(message, has_flag(flags, FLAG_NATIVE), has_flag(flags, FLAG_ALTERNATE), cue, alternate);
  // Every call records the cue, cut at GT_HISTORY_ENTRY_MAX characters, before anything is shown.
  h.entries.emplace_back(cue, strnlen(cue, GT_HISTORY_ENTRY_MAX));
  // Pruning after adding keeps the history one short of GT_HISTORY_MAX: with a maximum of 10,
  // adding the tenth entry drops the oldest and leaves 9.
  if (h.entries.size() >= static_cast<std::size_t>(GT_HISTORY_MAX))
    h.entries.pop_front();
  // Without the show flag the message is only recorded and the answer is OK unchanged.
  if (!has_flag(flags, FLAG_SHOW_HISTORY)) {
    if (response != nullptr)
      *response = GT_RESPONSE_OK_UNCHANGED;
    return;
  }
  texts_s t;
  if (has_flag(flags, FLAG_ALTERNATE))
    t.alternate = alternate;
  history_list_s list;
  // A copy is given to the list, because load_history hands out mutable char pointers into its
  // strings.
  list.entries.assign(h.entries.begin(), h.entries.end());
  int selected = 0;
  std::vector<MT_item_s> items;
  list.item = static_cast<int>(items.size());
  items.push_back(item(MT_LIST_SINGLE_SELECT, nullptr, &selected));
  items.push_back(item(MT_DIALOG_POST_CONSTRUCTOR));
  items.back().proc1 = load_history;
  items.back().data1 = &list;
  MT_nav_sensitivity_s nav{1, 1, has_flag(flags, FLAG_NO_BACK) ? 0 : 1, has_flag(flags, FLAG_NO_CANCEL) ? 0 : 1};
  run_options_s options;
  options.nav = &nav;
  const bool special_off = has_flag(flags, FLAG_NO_SPECIAL);
  // Special actions are turned off only under FLAG_NO_SPECIAL, and their earlier state is put back
  // after the dialog.
  const bool was_special = special_off && kvUIdisableSpecial();
  const int result = run_dialog(t, items, options);
  if (special_off)
    kvUIsetSpecial(was_special);
  // Showing the history empties it, so the next showing lists only messages recorded after this
  // one.
  s.entries.clear();
  if (response != nullptr)
    *response = response_of(result);
}
