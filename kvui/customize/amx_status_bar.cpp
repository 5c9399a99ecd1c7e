// The status bar of the command model: the list "StatusBar" with three
// areas, each an action shown by one item: the prompt line with its
// progress meter, the status line and the bitmap area that shows the
// macro-record indicator. The toolkit layer's prompt and status lines and
// its progress meter show their texts through it.
#include <kvui/amx.h>
#include <kvui/desc.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "basesvc/registry/env.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/amx_status_bar_internal.h"

using namespace kvui::amx;

namespace {

// Read once by AMX__is_amx_statusbar; when it is unset, or holds any value other than the five off
// words, the bar stays on.
constexpr const char *SWITCH_VARIABLE = "KVII_AMX_STATUSBAR";
constexpr const char *BAR_NAME = "StatusBar";
constexpr const char *BAR_TITLE = "Status Bar";
// Shown in place of a null or empty text, so an area's title is never set to an empty string.
constexpr const char *EMPTY_TEXT = " ";
// These numbers index both AREAS and status_state_s::actions, so they must follow the order of
// AREAS.
constexpr int PROMPT_AREA = 0;
constexpr int STATUS_AREA = 1;
constexpr int BITMAP_AREA = 2;
constexpr int TEXT_AREA_WIDTH = 400;
constexpr int BITMAP_AREA_WIDTH = 20;
// Undocked position, used for both x and y in the bar info that AMX__load_status_bar sets.
constexpr int FLOAT_POSITION = 200;

// One row per area: the action name handed to create, the item's width, and whether the item
// stretches and shows image and text.
struct area_s {
  const char *action;
  AMX__action_s *(*create)(const char *);
  int width;
  bool stretch;
};
// Entry i becomes item position i in the bar and is stored in s.actions[i].
const std::array<area_s, 3> AREAS{{
    {"AMX_PROMPT_PROGRESS_AREA_ACTION", AMX__create_progress_action, TEXT_AREA_WIDTH, true},
    {"AMX_STATUS_AREA_ACTION", AMX__create_label_action, TEXT_AREA_WIDTH, true},
    {"AMX_BITMAP_AREA_ACTION", AMX__create_label_action, BITMAP_AREA_WIDTH, false},
}};

struct status_state_s {
  // Empty until first asked; the session reset empties it again, so the environment is read anew
  // after a reset.
  std::optional<bool> built; // read once from the environment
  AMX__action_list_s *bar = nullptr;
  // Filled by AMX__load_status_bar and read only through area(), which returns null for every slot
  // until loaded is set.
  std::array<AMX__action_s *, 3> actions{};
  bool loaded = false;
  // What the meter was last given, as the user sees it.
  bool progress_shown = false;
  // These mirror the values last passed to the meter, so AMX__ask_status_bar_state can report them
  // without asking the widget.
  std::string progress_text;
  int progress_low = 0;
  int progress_high = 0;
  int progress_value = 0;
};
// The one state of the file; the reset below replaces it whole, dropping the bar, its actions and
// the meter records together.
status_state_s s;
// The records themselves go with the command model's reset.
const kvui::session_registration reg{"status bar", [] { s = status_state_s{}; }};

// Exact, case-sensitive match, so values such as "Off" or "false" leave the bar on.
bool switched_off(const char *value) {
  for (const char *word : {"no", "NO", "off", "OFF", "0"})
    if (std::strcmp(value, word) == 0)
      return true;
  return false;
}

// Null until loading has finished, so every setter treats null as nothing to update yet.
AMX__action_s *area(int which) { return s.loaded ? s.actions[static_cast<std::size_t>(which)] : nullptr; }

// A null or empty text gives " " and is never translated; any other text is translated only when
// asked.
std::string shown_text(const char *text, bool translate) {
  if (text == nullptr || *text == '\0')
    return EMPTY_TEXT;
  return translate ? DESC_translate_string(text) : text;
}

} // namespace

bool AMX__is_amx_statusbar() {
  if (!s.built) {
    const char *value = ENV_translate_variable(SWITCH_VARIABLE);
    s.built = value == nullptr || !switched_off(value);
  }
  return *s.built;
}

// A later call still runs the manager's create_status_bar hook but returns the list it already
// has. If the hook gives no widget, the new list is freed before it is registered and s.bar stays
// null, so the next call tries again.
AMX__action_list_s *AMX__create_status_bar() {
  if (!AMX__is_amx_statusbar())
    return nullptr;
  if (s.bar != nullptr) {
    native(&AMX_manager_table_s::create_status_bar, static_cast<void *>(nullptr));
    return s.bar;
  }
  AMX__action_list_s *list = AMX__new_action_list(BAR_NAME);
  list->widget = native(&AMX_manager_table_s::create_status_bar, static_cast<void *>(nullptr));
  if (list->widget == nullptr) {
    AMX__free_action_list(list);
    return nullptr;
  }
  list->type = AMX_LIST_STATUSBAR;
  AMX__register_action_list(list);
  AMX__set_action_list_title(list, DESC_translate_string(BAR_TITLE));
  s.bar = list;
  return list;
}

// Returns null on every path; its work is its side effects. It loads once: after s.loaded is set,
// further calls do nothing.
void *AMX__load_status_bar() {
  if (!AMX__is_amx_statusbar() || s.loaded)
    return nullptr;
  AMX__action_list_s *bar = AMX__create_status_bar();
  if (bar == nullptr)
    return nullptr;
  // Each area gets a new action with an empty title, added at item position i. The prompt and
  // status areas stretch and show image and text; the bitmap area only gets its fixed width.
  for (std::size_t i = 0; i < AREAS.size(); ++i) {
    AMX__action_s *action = AREAS[i].create(AREAS[i].action);
    s.actions[i] = action;
    AMX__set_action_title(action, "");
    AMX__action_item_s *item = AMX__add_action_item("", bar, action, static_cast<int>(i));
    if (AREAS[i].stretch) {
      AMX__set_item_stretch(item, true);
      AMX__set_item_width(item, AREAS[i].width);
      AMX__set_item_style(item, AMX_ITEM_STYLE_IMAGE_AND_TEXT);
    } else {
      AMX__set_item_width(item, AREAS[i].width);
    }
  }
  // Set only after all three actions are stored, so area() never hands out an empty slot.
  s.loaded = true;
  AMX__bar_info_s info;
  // A cue position of 1 docks the bar at the bottom; any other value docks it at the top.
  info.position = AMX_ask_cue_pos() == 1 ? AMX_DOCK_BOTTOM : AMX_DOCK_TOP;
  info.visible = true;
  info.float_x = FLOAT_POSITION;
  info.float_y = FLOAT_POSITION;
  info.width = 0;
  AMX__set_bar_info(bar, &info);
  return nullptr;
}

// Only the prompt and status areas take messages; area 2 and any other number are ignored. For
// example (1, nullptr, true, img) sets img and shows " " on the status line.
void AMX__set_status_message(int area_number, const char *text, bool translate, const char *image) {
  if (area_number != PROMPT_AREA && area_number != STATUS_AREA)
    return;
  AMX__action_s *action = area(area_number);
  if (action == nullptr)
    return;
  AMX__set_action_image(action, image);
  AMX__set_action_title(action, shown_text(text, translate).c_str());
}

void AMX__show_record_indicator(const char *image) { AMX__set_action_image(area(BITMAP_AREA), image); }
// The indicator is hidden by giving the bitmap area a null image, which AMX__ask_status_bar_state
// then reports as no indicator.
void AMX__hide_record_indicator() { AMX__set_action_image(area(BITMAP_AREA), nullptr); }

// The option goes to the meter unchanged; progress_shown records that the meter was shown for the
// state query.
void AMX__start_progress(int option) {
  AMX__action_s *action = area(PROMPT_AREA);
  if (action == nullptr)
    return;
  AMX__set_progress_option(action, option);
  AMX__set_progress_shown(action, true);
  s.progress_shown = true;
}

void AMX__end_progress() {
  AMX__action_s *action = area(PROMPT_AREA);
  if (action == nullptr)
    return;
  AMX__set_progress_shown(action, false);
  s.progress_shown = false;
}

void AMX__set_progress_text(const char *text, bool translate) {
  AMX__action_s *action = area(PROMPT_AREA);
  if (action == nullptr)
    return;
  // A null text becomes " ", but an empty text stays empty and is not translated; the stored
  // string is what the meter gets.
  s.progress_text = text == nullptr ? EMPTY_TEXT : (translate && *text != '\0' ? DESC_translate_string(text) : text);
  AMX__set_progress_action_text(action, s.progress_text.c_str());
}

void AMX__set_progress_range(int low, int high) {
  AMX__action_s *action = area(PROMPT_AREA);
  if (action == nullptr)
    return;
  // Stored as given; low is not checked against high.
  s.progress_low = low;
  s.progress_high = high;
  AMX__set_progress_action_range(action, low, high);
}

void AMX__set_progress_value(int value) {
  AMX__action_s *action = area(PROMPT_AREA);
  if (action == nullptr)
    return;
  s.progress_value = value;
  AMX__set_progress_action_value(action, value);
}

AMX_status_bar_state_s AMX__ask_status_bar_state() {
  AMX_status_bar_state_s out;
  if (!s.loaded)
    return out;
  // area(i) is not null here, since loaded was checked above.
  for (int i : {PROMPT_AREA, STATUS_AREA})
    if (const char *title = area(i)->title; title != nullptr)
      out.lines[i] = title;
  out.progress_shown = s.progress_shown;
  out.progress_text = s.progress_text;
  out.progress_min = s.progress_low;
  out.progress_max = s.progress_high;
  out.progress_pos = s.progress_value;
  if (const char *image = area(BITMAP_AREA)->image; image != nullptr)
    out.record_indicator = image;
  return out;
}
