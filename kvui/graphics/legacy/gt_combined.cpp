// The legacy combined dialog: a menu, a name and a position or object in
// the graphics window, whichever the user gives first.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kvui/graphics/legacy/gt_common.h"
#include <kvui/git_vocabulary.h>
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel.h>
#include <kvui/sel_msg.h>
#include <kvui/uipos.h>

namespace {

using namespace kvui::gt;

constexpr int FLAG_MENU = GT_FLAG_MENU;
constexpr int FLAG_NO_CONTEXT = GT_FLAG_NO_CONTEXT;
constexpr int FLAG_OBJECTS = GT_FLAG_OBJECTS;
constexpr int FLAG_NO_REPEAT = GT_FLAG_NO_REPEAT;
// Dialog results of this file's own endings, kept below RESULT_ALTERNATE (999) and RESULT_BUTTON
// (1000) so the `result >= RESULT_BUTTON` test in combined never takes them for a menu button.
constexpr int RESULT_PICKED = 997;
constexpr int RESULT_NAMED = 996;
constexpr int MENU_RESPONSE = 7;     // a menu button i answers 7 + i
constexpr int DEFAULT_RESPONSE = 6;  // OK with a default item k answers k + 6
constexpr int NAME_RESPONSE = 6;
// The x and y reported when the pick's gesture is KVUI_ANT_SELECT_MSG, for which no position is
// converted.
constexpr double NAMED_SELECTION_POSITION = -939;
constexpr const char *NAME_LABEL = "Name";
// A label message whose raw text begins with either mark gets NAME_LABEL instead of its first
// decoded line.
constexpr const char *NAME_MARKS[] = {"NAME     ", "NAME    ="};
constexpr int NAME_FIELD_MAX = 132;

// State shared by combined and its callbacks through run.get(): the selection setup and outcome,
// the name field's buffer and its item index (-1 while there is no name field), and what picked
// recorded.
struct run_s {
  KVUI_selection_s context{};
  char name[NAME_FIELD_MAX + 1] = {};
  int name_item = -1;
  int gesture = KVUI_UNSPECIFIED;
  double position[3] = {0, 0, 0};
  tag_t object = NULL_TAG;
  int object_view = 0;
};

// Selection callback: records the gesture, the screen position and the first selected object with
// its view, then ends the dialog with RESULT_PICKED, answered by combined as GT_RESPONSE_CHANGED.
int picked(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *) {
  auto *run = static_cast<run_s *>(data);
  const KVUI_selection_s &context = run->context;
  run->gesture = context.g;
  // A single selection arrives with its point already placed in the
  // object's view; the screen position it came from is kept in point2.
  const bool placed =
      (context.g == KVUI_SELECT_SINGLE || context.g == KVUI_RESELECT_SINGLE) && context.action != GIT_A_prog;
  const double *screen = placed ? context.point2 : context.point;
  std::copy(screen, screen + 3, run->position);
  const SEL_list_s &list = run->context.selected_list;
  // Only the first selected object is kept; with an empty list object stays NULL_TAG and combined
  // converts the position in the current view instead.
  if (list.objs != nullptr && list.num_objs > 0) {
    run->object = list.objs[0].eid;
    run->object_view = list.objs[0].view;
  }
  mtEndEventLoop(dialog, RESULT_PICKED);
  return 0;
}

// A typed name ends the dialog as OK.
int name_typed(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  KVUI_value_cb_s value{};
  // The value asked for is not used: the test below reads run->name, and while it is empty the
  // dialog keeps running.
  mtAskItemValue(dialog, run->name_item, &value);
  if (run->name[0] != '\0')
    mtEndEventLoop(dialog, RESULT_NAMED);
  return 0;
}

std::string name_label(const C_MSG_PTR *message, const int *flags) {
  const std::string first = message_lines(message, flags).front();
  const std::string whole =
      message != nullptr && message->text != nullptr && message->length > 0
          ? std::string(message->text, static_cast<std::size_t>(message->length))
          : std::string();
  // rfind(mark, 0) == 0 is a prefix test; a null or empty message leaves whole empty, so no mark
  // matches and the first decoded line is the label.
  for (const char *mark : NAME_MARKS)
    if (whole.rfind(mark, 0) == 0)
      return NAME_LABEL;
  return first;
}

// Where combined writes its answers; each pointer is checked before use, so any output can be
// null.
struct outputs_s {
  int *response;
  char *name;
  int *name_length;
  double *point;
  tag_t *object;
};

void combined(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int default_item, int *flags, int name_length,
              const C_MSG_PTR *label_message, const outputs_s &out) {
  const texts_s t = texts_of(cue, flags);
  // Values below -1 carry their default index complemented: -3 becomes 2, while -1 stays as is.
  if (default_item < -1)
    default_item = ~default_item;
  auto run = std::make_unique<run_s>();
  std::vector<MT_item_s> items;
  const std::string label = name_length > 0 ? name_label(label_message, flags) : std::string();
  if (name_length > 0) {
    run->name_item = static_cast<int>(items.size());
    items.push_back(item(MT_STRING, label.c_str(), run->name));
    // Only with the name field as default is it hot, and a non-empty typed name then ends the
    // dialog with RESULT_NAMED.
    if (default_item == 0) {
      items.back().is_hot = 1;
      const KVUI_cb_list_s list[] = {{KVUI_VALUE_CHANGED_REASON, name_typed, run.get(), 0, 1},
                                     {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
      MT_set_item_callbacks(&items.back(), list);
    }
  }
  const std::vector<std::string> lines = has_flag(flags, FLAG_MENU) ? menu_lines(menu, flags) : std::vector<std::string>{};
  for (std::size_t i = 0; i < lines.size(); ++i)
    add_button(items, lines[i], RESULT_BUTTON + static_cast<int>(i));
  if (!has_flag(flags, FLAG_NO_CONTEXT)) {
    const bool objects = has_flag(flags, FLAG_OBJECTS);
    // Objects mode selects one object and passes the flags word as selection options; otherwise
    // one position is asked for with no options.
    SEL_set_defaults(&run->context, objects ? GIT_GCB_SINGLE_SELECTION : GIT_GCB_SINGLE_POSITION,
                     objects && flags != nullptr ? static_cast<std::uint32_t>(*flags) : 0, nullptr, picked,
                     run.get());
    if (objects)
      SEL_load_filter_from_common(&run->context.filter);
    items.push_back(item(MT_EXTENDED_CURSOR, nullptr, &run->context));
  }
  // With the name field as default the first entry is cleared; the third, the Back entry
  // run_dialog would set, is cleared when default_item is 0 unless FLAG_KEEP_BACK is set.
  MT_nav_sensitivity_s nav{default_item == 0 && name_length > 0 ? 0 : 1, 1,
                           default_item == 0 && !has_flag(flags, FLAG_KEEP_BACK) ? 0 : 1, 1};
  run_options_s options;
  options.nav = &nav;
  const int result = run_dialog(t, items, options);
  // The list is freed whatever the result; picked already copied the object tag out of it.
  SEL_free_list(&run->context.selected_list, true);

  int answer = response_of(result);
  if (result == RESULT_PICKED) {
    answer = GT_RESPONSE_CHANGED;
    if (out.object != nullptr)
      *out.object = run->object;
    double point[3] = {NAMED_SELECTION_POSITION, NAMED_SELECTION_POSITION, 0};
    // With an object the screen position is placed in that object's view, else in the current
    // view, whose sequence number is discarded.
    if (run->gesture != KVUI_ANT_SELECT_MSG) {
      int vseq = 0;
      if (run->object != NULL_TAG)
        UIPOS_in_view(run->position, run->object_view, point);
      else
        UIPOS_in_current_view(run->position, &vseq, point);
    }
    if (out.point != nullptr)
      std::copy(point, point + 3, out.point);
  } else if (result >= RESULT_BUTTON) {
    answer = MENU_RESPONSE + (result - RESULT_BUTTON);
  } else if (result == MT_RESPONSE_OK || result == RESULT_NAMED) {
    // The name is cut to the shorter of what was typed and name_length and copied upper-cased,
    // unterminated: name_length 4 and "ab12x" give "AB12", length 4, answer 6.
    const std::size_t n = std::min(strnlen(run->name, NAME_FIELD_MAX), static_cast<std::size_t>(std::max(name_length, 0)));
    if (name_length > 0 && n > 0) {
      for (std::size_t i = 0; i < n && out.name != nullptr; ++i)
        out.name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(run->name[i])));
      if (out.name_length != nullptr)
        *out.name_length = static_cast<int>(n);
      answer = NAME_RESPONSE;
    } else {
      // Without a name, default_item 2 answers 8; with no positive default the answer is
      // GT_RESPONSE_OK_UNCHANGED.
      answer = default_item > 0 ? default_item + DEFAULT_RESPONSE : GT_RESPONSE_OK_UNCHANGED;
    }
  }
  if (out.response != nullptr)
    *out.response = answer;
}

} // namespace

void gt1050(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags, int *name_length,
            const C_MSG_PTR *name_label_message, int *response, char *name, int *name_length_out, double point[3]) {
  combined(cue, menu, default_item != nullptr ? *default_item : 0, flags, name_length != nullptr ? *name_length : 0,
           name_label_message, {response, name, name_length_out, point, nullptr});
}

void gt1052(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags, int *name_length,
            const C_MSG_PTR *name_label_message, int *response, char *name, int *name_length_out, double point[3],
            tag_t *object) {
  // FLAG_OBJECTS is added to a copy, so the selection, when shown, picks objects and the caller's
  // *flags is left unchanged.
  int with_objects = (flags != nullptr ? *flags : 0) | FLAG_OBJECTS;
  tag_t found = NULL_TAG;
  int answer = 0;
  // A pick that found no object repeats the dialog after SEL_output_macro_sync_error unless
  // FLAG_NO_REPEAT is set; any other answer or a found object ends the loop.
  for (bool first = true;; first = false) {
    if (!first)
      SEL_output_macro_sync_error();
    found = NULL_TAG;
    combined(cue, menu, default_item != nullptr ? *default_item : 0, &with_objects,
             name_length != nullptr ? *name_length : 0, name_label_message,
             {&answer, name, name_length_out, point, &found});
    if (answer != GT_RESPONSE_CHANGED || found != NULL_TAG || (with_objects & FLAG_NO_REPEAT) != 0)
      break;
  }
  if (object != nullptr)
    *object = found;
  if (response != nullptr)
    *response = answer;
}
