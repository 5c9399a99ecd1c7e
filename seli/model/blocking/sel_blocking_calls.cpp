// The blocking calls on one context: a single object, several objects, and
// bodies or faces on a temporary context made from filter triples.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "seli/model/blocking/sel_blocking_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/gt.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_blocking.h>
#include <kvui/uipos.h>

namespace {

// When keep_mask replaces the gesture mask, this is the only bit of the caller's context type that
// it carries over.
constexpr std::uint32_t KEEP_PRESEL_NOTIFY = GIT_GCB_PRESEL_NOTIFY;
// Single calls take single and PSC selection gestures. Multiple and triple-filtered calls take
// class-like selection only.
constexpr std::uint32_t SINGLE_GESTURES = GIT_GCB_SINGLE_SELECTION | GIT_GCB_PSC_SELECTION;
constexpr std::uint32_t MULTIPLE_GESTURES = GIT_GCB_CLASS_LIKE_SELECTION;
// The status-line message that select_on_triples shows before every triple-filtered dialog.
constexpr int STATUS_ROBUST_SELECTION = 10;

// Copies the first count labels. A null array or a count of zero or less gives no buttons. A null
// entry becomes an empty label, so the row keeps count buttons: count 3 with {"A", null, "C"}
// gives {"A", "", "C"}.
std::vector<std::string> labels_of(int count, const char *const labels[]) {
  std::vector<std::string> out;
  for (int i = 0; labels != nullptr && i < count; ++i)
    out.emplace_back(labels[i] != nullptr ? labels[i] : "");
  return out;
}

// The mask is replaced wholesale, so any gesture the caller had enabled is dropped except
// pre-selection notify, which is ORed back from context->type.
void keep_mask(KVUI_selection_s *context, std::uint32_t gestures) {
  GIT_set_gesture_mask(context, gestures | (context->type & KEEP_PRESEL_NOTIFY));
}

// The screen position of the pick. A single selection from the graphics
// window reaches the client with its point already placed in the object's
// view and the screen position kept in point2; placing that point again
// would move it by the view's scale and offset once more.
const double *screen_position_of_pick(const KVUI_selection_s *context) {
  // Only single and reselect-single gestures that did not come from the program action take
  // point2. A program-driven pick keeps its position in point.
  const bool placed = (context->g == KVUI_SELECT_SINGLE || context->g == KVUI_RESELECT_SINGLE) &&
                      context->action != GIT_A_prog;
  return placed ? context->point2 : context->point;
}

} // namespace

namespace sel::blocking {

// The message is converted into a zeroed KVUI_CUE_SIZE buffer, so a null message gives an empty
// cue and title. Example: "Title - pick a face" has its dash at 6, giving title "Title " (trailing
// space kept) and cue "pick a face", with the spaces after the dash skipped.
C_MSG_PTR_texts_s split_message(const C_MSG_PTR *message, bool whole_as_title) {
  C_MSG_PTR_texts_s out;
  std::string *cue = &out.cue, *title = &out.title;
  char text[KVUI_CUE_SIZE] = {};
  if (message != nullptr)
    kvUIconvertMessages(message, false, false, text, nullptr);
  const std::string all(text);
  const auto dash = all.find('-');
  // Example without a dash: "Pick" gives cue "Pick" and title "Pick" when whole_as_title is set,
  // or an empty title otherwise.
  if (dash == std::string::npos) {
    *cue = all;
    *title = whole_as_title ? all : "";
    return out;
  }
  *title = all.substr(0, dash);
  const auto start = all.find_first_not_of(' ', dash + 1);
  *cue = start == std::string::npos ? "" : all.substr(start);
  return out;
}

std::vector<std::string> menu_labels(const C_MSG_PTR *menu) {
  std::vector<std::string> labels;
  if (menu == nullptr)
    return labels;
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  const int made = kvUIconvertMenu(menu, false, KVUI_MENU_MAX_ENTRIES, entries);
  // The clamp bounds the converter's count: -1 gives no labels, and anything above
  // KVUI_MENU_MAX_ENTRIES stops at the array's end. Each fixed-width entry is cut at its first NUL
  // or at KVUI_LEGACY_LINE_SIZE.
  for (int i = 0; i < std::clamp(made, 0, KVUI_MENU_MAX_ENTRIES); ++i)
    labels.emplace_back(entries[i], strnlen(entries[i], KVUI_LEGACY_LINE_SIZE));
  return labels;
}

} // namespace sel::blocking

namespace {

// Runs a multiple-selection dialog on a fresh context filtered by the triples, then hands the
// picks to the caller's list. The context is freed on every path, including when an exception is
// rethrown.
int select_on_triples(const C_MSG_PTR *cue_message, const C_MSG_PTR *menu, int options, int triple_count,
                      const SEL_filter_triple_s triples[], int *count, SEL_list_s *list, bool whole_as_title) {
  // Zeroed first, so Back, Cancel, a throw or a null list all leave the count at 0.
  if (count != nullptr)
    *count = 0;
  const sel::blocking::C_MSG_PTR_texts_s texts = sel::blocking::split_message(cue_message, whole_as_title);
  const std::string &cue = texts.cue, &title = texts.title;
  KVUI_selection_s *context = sel::new_context_memory();
  int status = SEL_STATUS_CANCEL;
  try {
    SEL_set_defaults(context, MULTIPLE_GESTURES, static_cast<std::uint32_t>(options), nullptr, nullptr,
                     nullptr);
    // A negative triple count is passed as zero.
    SEL_enable_filter_triples(&context->filter, std::max(triple_count, 0), triples, true);
    SEL_output_status_message(STATUS_ROBUST_SELECTION);
    // An empty title is passed as null rather than as an empty string.
    status = sel::blocking::run_dialog(cue.c_str(), title.empty() ? nullptr : title.c_str(),
                                       sel::blocking::menu_labels(menu), context);
  } catch (...) {
    sel::free_context(context);
    throw;
  }
  // On success the picks move to the caller's list and count says how many. Otherwise, or when no
  // list is given, the context's list is freed.
  if (status != SEL_STATUS_BACK && status != SEL_STATUS_CANCEL && list != nullptr) {
    if (count != nullptr)
      *count = SEL_ask_num_objects_in_list(&context->selected_list);
    SEL_move_selection_list(&context->selected_list, list);
  } else {
    SEL_free_list(&context->selected_list, true);
  }
  sel::free_context(context);
  return status;
}

} // namespace

// Compares the list size before and after the dialog to tell whether it added objects. That answer
// picks the view mapping for a pick and turns an OK into a by-name result.
int SEL_select_single(const char *cue, const char *title, int button_count, const char *const labels[],
                      KVUI_selection_s *context, int *view, double point[3]) {
  if (context == nullptr)
    return SEL_STATUS_CANCEL;
  keep_mask(context, SINGLE_GESTURES);
  const int before = SEL_ask_num_objects_in_list(&context->selected_list);
  int status = sel::blocking::run_dialog(cue, title, labels_of(button_count, labels), context);
  const bool grew = SEL_ask_num_objects_in_list(&context->selected_list) > before;
  if (status == SEL_STATUS_PICKED) {
    int in_view = context->objView;
    const double *screen = screen_position_of_pick(context);
    double mapped[3] = {screen[0], screen[1], 0};
    // When the list grew, the screen position is placed in the object's view (objView). Otherwise
    // it is placed in the current view, and in_view receives that view.
    if (grew)
      UIPOS_in_view(screen, in_view, mapped);
    else
      UIPOS_in_current_view(screen, &in_view, mapped);
    if (view != nullptr)
      *view = in_view;
    if (point != nullptr)
      std::copy(mapped, mapped + 3, point);
  }
  // An OK that still added objects to the list is reported as a by-name selection.
  if (status == SEL_STATUS_OK && grew)
    status = SEL_STATUS_BY_NAME;
  return status;
}

int SEL_select_multiple(const char *cue, const char *title, int button_count, const char *const labels[],
                        KVUI_selection_s *context) {
  if (context == nullptr)
    return SEL_STATUS_CANCEL;
  keep_mask(context, MULTIPLE_GESTURES);
  const int status = sel::blocking::run_dialog(cue, title, labels_of(button_count, labels), context);
  // On Back or Cancel, everything on the context's list is freed, including objects listed before
  // this call.
  if ((status == SEL_STATUS_BACK || status == SEL_STATUS_CANCEL) &&
      SEL_ask_num_objects_in_list(&context->selected_list) > 0)
    SEL_free_list(&context->selected_list, true);
  return status;
}

int SEL_select_bodies(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int options, int triple_count,
                      const SEL_filter_triple_s triples[], int *count, SEL_list_s *list) {
  return select_on_triples(cue, menu, options, triple_count, triples, count, list, false);
}

int SEL_select_faces(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int options, int triple_count,
                     const SEL_filter_triple_s triples[], int *count, SEL_list_s *list) {
  return select_on_triples(cue, menu, options, triple_count, triples, count, list, true);
}
