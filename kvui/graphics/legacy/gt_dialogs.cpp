// The legacy dialog routines that ask one question: a menu of buttons
// (gt101, gt151), a line of text (gt109, gt104) and a file name (gt103).
// Each turns the cue into a title and a cue, builds its dialog, runs it
// and answers a response code.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commonkit/rtenv.h"
#include "kvui/graphics/gt_stubs.h"
#include "rendersvc/stub.h"
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>

namespace {

constexpr int FLAG_ALTERNATE = 0x2;
constexpr int FLAG_KEEP_BACK = 0x4;
constexpr int FLAG_NATIVE = 0x8000;
// Dialog results of the routines' own buttons.
constexpr int RESULT_BUTTON = 1000;
constexpr int RESULT_ALTERNATE = 999;
constexpr int RESPONSE_OFFSET = 5; // a dialog result r answers r + 5
constexpr int TEXT_MAX = 132;
constexpr int FILE_NAME_MAX = 255;
constexpr const char *FILE_FILTER = "*";

struct texts_s {
  std::string title; // empty: the dialog's default
  std::string cue;
  std::string alternate; // the alternate action's label, empty without one
};

bool has_flag(const int *flags, int bit) { return flags != nullptr && (*flags & bit) != 0; }

// The cue, and outside programs run inside the session a title: the text
// before its first '-'; the alternate action's label with flag bit 1.
texts_s texts_of(const C_MSG_PTR *cue, const int *flags) {
  char joined[KVUI_CUE_SIZE] = {}, alternate[KVUI_LEGACY_LINE_SIZE] = {};
  kvUIconvertMessages(cue, has_flag(flags, FLAG_NATIVE), has_flag(flags, FLAG_ALTERNATE), joined, alternate);
  texts_s t;
  t.cue = joined;
  if (has_flag(flags, FLAG_ALTERNATE))
    t.alternate = alternate;
  const int env = RTENV_ask_env();
  const std::size_t dash = t.cue.find('-');
  if (env != RTENV_INTERNAL_PROGRAM && env != 3 && dash != std::string::npos) {
    std::string title = t.cue.substr(0, dash);
    while (!title.empty() && title.back() == ' ')
      title.pop_back();
    const std::size_t rest = t.cue.find_first_not_of(' ', dash + 1);
    t.title = title;
    t.cue = rest == std::string::npos ? "" : t.cue.substr(rest);
  }
  return t;
}

// A line of anything but blanks and dashes is a button; any other a separator.
bool is_button_text(std::string_view text) { return text.find_first_not_of(" -") != std::string_view::npos; }

struct run_s {
  std::vector<std::string> labels;
  std::vector<int> results; // per item: the result its button ends the dialog with, 0 none
};

int button_pressed(DLG_cb_data_s *dialog, void *data, void *) {
  mtEndEventLoop(dialog, static_cast<int>(reinterpret_cast<std::intptr_t>(data)));
  return 0;
}

MT_item_s item(MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
  MT_item_s it;
  MT_initialize_item(&it);
  it.type = type;
  it.label = label;
  it.data = data;
  return it;
}

void add_button(std::vector<MT_item_s> &items, const std::string &label, int result) {
  if (!is_button_text(label)) {
    items.push_back(item(MT_SEPARATOR));
    return;
  }
  items.push_back(item(MT_ACTION_BUTTON, label.c_str()));
  const KVUI_cb_list_s list[] = {{KVUI_ACTIVATE_REASON, button_pressed, reinterpret_cast<void *>(static_cast<std::intptr_t>(result)), 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&items.back(), list);
}

int run_dialog(const texts_s &t, std::vector<MT_item_s> &items, bool back_sensitive) {
  if (!t.alternate.empty())
    add_button(items, t.alternate, RESULT_ALTERNATE);
  MT_nav_sensitivity_s nav{1, 1, back_sensitive ? 1 : 0, 1};
  items.push_back(item(MT_NAV_SENSITIVITY));
  items.back().options = &nav;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  return mtDialogExtended(t.cue.c_str(), t.title.empty() ? nullptr : t.title.c_str(), static_cast<int>(items.size()),
                          items.data(), &attributes);
}

int response_of(int result) { return result == RESULT_ALTERNATE ? GT_RESPONSE_ALTERNATE : result + RESPONSE_OFFSET; }

void menu(const C_MSG_PTR *cue, const C_MSG_PTR *menu_message, int *default_item, int *flags, int *response) {
  const texts_s t = texts_of(cue, flags);
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  const int count = std::clamp(kvUIconvertMenu(menu_message, has_flag(flags, FLAG_NATIVE), KVUI_MENU_MAX_ENTRIES, entries),
                               0, KVUI_MENU_MAX_ENTRIES);
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i)
    labels.emplace_back(entries[i], strnlen(entries[i], KVUI_LEGACY_LINE_SIZE));
  std::vector<MT_item_s> items;
  for (int i = 0; i < count; ++i)
    add_button(items, labels[static_cast<std::size_t>(i)], RESULT_BUTTON + i);
  const int chosen = default_item != nullptr ? *default_item : 0;
  const int result = run_dialog(t, items, has_flag(flags, FLAG_KEEP_BACK) || chosen > 0);
  int answer = 0;
  if (result >= RESULT_BUTTON)
    answer = GT_RESPONSE_CHANGED + (result - RESULT_BUTTON);
  else if (result == MT_RESPONSE_OK && chosen > 0)
    answer = chosen + GT_RESPONSE_ALTERNATE; // the default item k answers k + 4
  else
    answer = response_of(result);
  if (response != nullptr)
    *response = answer;
}

void gt101(const C_MSG_PTR *cue, const C_MSG_PTR *menu_message, int *default_item, int *flags, int *response) {
  menu(cue, menu_message, default_item, flags, response);
}

void gt104(const C_MSG_PTR *cue, int *max_length, int *unused, int *flags, int *response, int *length, char *text,
           int *last) {
  int cleared = flags != nullptr ? *flags & ~FLAG_KEEP_BACK : 0;
  gt109(cue, max_length, unused, &cleared, response, length, text, last);
  if (last != nullptr)
    *last = 0;
}

void gt103(const C_MSG_PTR *message, int *max_length, int *, int *flags, int *response, int *length, char *name,
           int *) {
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES] = {};
  kvUIdecodeKVmessage(message, has_flag(flags, FLAG_NATIVE), false, lines);
  const std::string cue(lines[0], strnlen(lines[0], KVUI_LEGACY_LINE_SIZE));
  const std::string title(lines[1], strnlen(lines[1], KVUI_LEGACY_LINE_SIZE));
  const int most = max_length != nullptr ? std::clamp(*max_length, 0, FILE_NAME_MAX) : 0;
  std::string start;
  if (has_flag(flags, FLAG_KEEP_BACK) && name != nullptr)
    start.assign(name, strnlen(name, static_cast<std::size_t>(std::min(FILE_NAME_MAX, std::max(most, 0)))));
  char filter[MT_FILTER_SIZE];
  std::snprintf(filter, sizeof filter, "%s", FILE_FILTER);
  char chosen[MT_FILE_NAME_SIZE] = {};
  const int result = MT_create_filebox(cue.c_str(), title.c_str(), filter, start.c_str(), chosen, 0, nullptr);
  int answer = result + RESPONSE_OFFSET;
  if (result == MT_RESPONSE_OK && name != nullptr) {
    const std::size_t n = std::min(strnlen(chosen, sizeof chosen), static_cast<std::size_t>(most));
    std::memcpy(name, chosen, n);
    if (n < static_cast<std::size_t>(most))
      name[n] = '\0';
    if (length != nullptr)
      *length = static_cast<int>(n);
    answer = GT_RESPONSE_CHANGED;
  }
  if (response != nullptr)
    *response = answer;
}

} // namespace

void gt151(const C_MSG_PTR *cue, const C_MSG_PTR *menu_message, int *default_item, int *flags, int *response) {
  int with_back = (flags != nullptr ? *flags : 0) | FLAG_KEEP_BACK;
  menu(cue, menu_message, default_item, &with_back, response);
}

void gt109(const C_MSG_PTR *cue, int *max_length, int *, int *flags, int *response, int *length, char *text, int *) {
  const texts_s t = texts_of(cue, flags);
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES] = {};
  kvUIdecodeKVmessage(cue, has_flag(flags, FLAG_NATIVE), false, lines);
  const std::string second(lines[1], strnlen(lines[1], KVUI_LEGACY_LINE_SIZE));
  const int most = max_length != nullptr ? std::clamp(*max_length, 0, TEXT_MAX) : 0;
  const std::size_t given = length != nullptr ? static_cast<std::size_t>(std::clamp(*length, 0, most)) : 0;
  const std::string initial = text != nullptr ? std::string(text, strnlen(text, given)) : std::string();
  char field[TEXT_MAX + 1] = {};
  std::memcpy(field, initial.data(), initial.size());
  std::vector<MT_item_s> items;
  if (!second.empty())
    items.push_back(item(MT_LABEL, second.c_str()));
  items.push_back(item(MT_STRING, "", field));
  const int result = run_dialog(t, items, has_flag(flags, FLAG_KEEP_BACK));
  int answer = response_of(result);
  if (result == MT_RESPONSE_OK) {
    const std::string entered(field, strnlen(field, static_cast<std::size_t>(most)));
    answer = !entered.empty() && entered != initial ? GT_RESPONSE_CHANGED : GT_RESPONSE_OK_UNCHANGED;
    if (text != nullptr) {
      std::memcpy(text, entered.data(), entered.size());
      if (has_flag(flags, FLAG_KEEP_BACK))
        std::fill(text + entered.size(), text + most, ' ');
      else if (entered.size() < static_cast<std::size_t>(most))
        text[entered.size()] = '\0';
    }
    if (length != nullptr)
      *length = static_cast<int>(entered.size());
  }
  if (response != nullptr)
    *response = answer;
}

void GT_register_gt101_stub() { STUB_register_gt101_fp(gt101); }
void GT_register_gt103_stub() { STUB_register_gt103_fp(gt103); }
void GT_register_gt104_stub() { STUB_register_gt104_fp(gt104); }
