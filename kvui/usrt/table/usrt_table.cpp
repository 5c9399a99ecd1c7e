// The tool table: numbers 0 to 25, each a registered file name and the tool
// read from it; registering, reading, loading, reloading and freeing.
#include <algorithm>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/listing.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/usrt/table/usrt_table_state.h"
#include <kvui/mt_persistent.h>

using kvui::usrt::state;
using kvui::usrt::state_s;

namespace {

// Memory of a tool's area is carved in blocks of this size.
constexpr int AREA_GRANULE = 4096;
// How far each new tool without a stored layout opens from the last.
constexpr int POSITION_STEP = 32;

namespace text {
constexpr const char *ERROR_TITLE = "User Tools Error";
constexpr const char *TOO_MANY = "Can not load more than 25 tools.\n";
constexpr const char *LIMIT = "You have reached the maximum limit of 25 tools.\n";
} // namespace text

// The single tool table, reached through kvui::usrt::state().
state_s g_state;

// The tool record itself is allocated in its area, so freeing the area also frees the record.
void free_tool_area(USRT__tool_s *tool) {
  if (tool != nullptr && SM_is_valid_area(tool->area))
    SM_free_area(tool->area);
}

// The early reset frees the areas directly, without deleting dialogs, then clears the table.
const kvui::session_registration registration{"user tools", [] {
                                                 for (USRT__tool_s *tool : g_state.tools)
                                                   free_tool_area(tool);
                                                 g_state = state_s{};
                                               },
                                               kvui::reset_phase::early};

// A failure of the table's own rules: raised in checking runs, answered
// with `code` otherwise.
template <typename... Args> int checking_error(int code, const char *format, Args... args) {
  if (kvui::checking()) {
    ERROR_lprintf(format, args...);
    ERROR_lprintf("\n");
    ERROR_raise(USRT_ERR_INTERNAL);
  }
  return code;
}

// Cascades new tools by 32 pixels. Starting at (100, 100), the first tool opens at (100, 100) and
// the next at (132, 132).
void place_at_next_default(USRT__tool_s *tool) {
  state_s &s = state();
  tool->x = static_cast<std::int16_t>(s.next_x);
  tool->y = static_cast<std::int16_t>(s.next_y);
  s.next_x += POSITION_STEP;
  s.next_y += POSITION_STEP;
}

// Erases the first name mapped to the number. Since set_simple_name forgets before inserting,
// there is at most one.
void forget_simple_name(int number) {
  state_s &s = state();
  for (auto it = s.simple_names.begin(); it != s.simple_names.end(); ++it) {
    if (it->second == number) {
      s.simple_names.erase(it);
      return;
    }
  }
}

// Frees the tool and name of a number without shrinking the table.
void clear_number(int number) {
  state_s &s = state();
  forget_simple_name(number);
  USRT__tool_s *tool = s.tools[number];
  // The slot is emptied before the tool is freed, so it never holds a freed record.
  s.tools[number] = nullptr;
  if (tool != nullptr)
    USRT__free_tool(tool);
  // Dropping the name makes the number count as not loaded.
  s.files[number].reset();
}

} // namespace

state_s &kvui::usrt::state() { return g_state; }

// Accepts 0 to TABLE_ENTRIES - 1. Anything else raises in checking runs.
bool kvui::usrt::valid_number(int number) {
  if (number >= 0 && number < TABLE_ENTRIES)
    return true;
  checking_error(0, "Invalid tool num '%d'", number);
  return false;
}

// Cuts the name to USRT__SIMPLE_NAME_SIZE - 1 characters. Number 0 keeps the name on its record
// but is left out of the map. emplace leaves an existing entry of the same name in place.
void kvui::usrt::set_simple_name(int number, std::string_view name) {
  USRT__tool_s *tool = USRT_ask_tool_record(number);
  if (tool == nullptr)
    return;
  forget_simple_name(number);
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(USRT__SIMPLE_NAME_SIZE - 1));
  std::memcpy(tool->simple_name, name.data(), length);
  tool->simple_name[length] = '\0';
  if (number >= 1)
    state().simple_names.emplace(tool->simple_name, number);
}

// Matches only numbers whose tool has been read. A registered but unread number never matches.
int kvui::usrt::number_with_record(const char *file) {
  const state_s &s = state();
  for (int n = 0; n < s.size; ++n)
    if (s.tools[n] != nullptr && s.files[n] != nullptr && *s.files[n] == file)
      return n;
  return -1;
}

// Numbers above USRT_MAX_TOOL get a message box; negative numbers, a null file or an occupied
// number fail under checking_error. A new number extends the table size to itself plus one, so
// gaps below it stay empty.
int USRT__register_tool(int number, const char *file) {
  state_s &s = state();
  if (number > USRT_MAX_TOOL) {
    USRT__error_dialog(text::ERROR_TITLE, {text::TOO_MANY});
    return USRT_ERR_INVALID_NUMBER;
  }
  if (number < 0 || file == nullptr)
    return checking_error(USRT_ERR_INVALID_NUMBER, "Invalid tool num '%d'", number);
  // Registering over a loaded number would lose its tool.
  if (number < s.size && s.files[number] != nullptr)
    return checking_error(USRT_ERR_INVALID_NUMBER, "another tool already registered number %d", number);
  if (number >= s.size)
    s.size = number + 1;
  s.files[number] = std::make_unique<std::string>(file);
  s.tools[number] = nullptr;
  return 0;
}

// The size shrinks only when the last number is cleared, and only by one. Clearing 3 in a table of
// size 4 whose number 2 is already empty leaves size 3.
void USRT__unregister_tool(int number) {
  if (!kvui::usrt::valid_number(number))
    return;
  state_s &s = state();
  clear_number(number);
  if (number == s.size - 1)
    --s.size;
}

USRT__tool_s *USRT_ask_tool_record(int number) {
  if (!kvui::usrt::valid_number(number) || number >= state().size)
    return nullptr;
  return state().tools[number];
}

// Loaded means a file name is registered, even before the tool is read.
bool USRT_is_tool_loaded(int number) {
  if (!kvui::usrt::valid_number(number))
    return false;
  const state_s &s = state();
  return number < s.size && s.files[number] != nullptr;
}

bool USRT__find_tool(const char *file, int *number) {
  const state_s &s = state();
  if (file == nullptr)
    return false;
  for (int n = 0; n < s.size; ++n) {
    if (s.files[n] != nullptr && *s.files[n] == file) {
      *number = n;
      return true;
    }
  }
  return false;
}

int USRT__ask_table_size() { return state().size; }

// The area is named after the file. The record starts zeroed, with its unset markers set to -1 or
// USRT__DISMISS_UNSET.
USRT__tool_s *USRT__create_tool(int number) {
  state_s &s = state();
  if (!USRT_is_tool_loaded(number)) {
    checking_error(0, "No registered tool found '%d'", number);
    return nullptr;
  }
  if (s.tools[number] != nullptr) {
    checking_error(0, "Previous defintion for tool %d has not been freed", number);
    return nullptr;
  }
  const SM_area_id_t area = SM_create_area(s.files[number]->c_str(), AREA_GRANULE);
  auto *tool = static_cast<USRT__tool_s *>(SM_calloc_in_area(area, 1, sizeof(USRT__tool_s)));
  if (tool == nullptr) {
    if (SM_is_valid_area(area))
      SM_free_area(area);
    return nullptr;
  }
  tool->area = area;
  tool->list_value = -1;
  tool->dismiss_option = USRT__DISMISS_UNSET;
  tool->component_count = -1;
  tool->list_component = -1;
  s.tools[number] = tool;
  return tool;
}

// The number must be registered. A failed or throwing load frees the new record and its area but
// leaves the number registered.
int USRT__read_tool(int number, bool *syntax_error) {
  state_s &s = state();
  if (!USRT_is_tool_loaded(number))
    return USRT_ERR_INVALID_NUMBER;
  const std::string file = *s.files[number];
  // The number's own tool slot is still null here, so only another number with the same file
  // matches.
  if (kvui::usrt::number_with_record(file.c_str()) >= 0) {
    ERROR_lprintf("Tool %s is already loaded\n", file.c_str());
    return USRT_ERR_NULL_TOOL_NAME;
  }
  ERROR_lprintf("*USRT: Read User Tool '%s'\n", file.c_str());
  USRT__tool_s *tool = USRT__create_tool(number);
  if (tool == nullptr)
    return USRT_ERR_INTERNAL;
  int code = 0;
  try {
    code = USRT__load_tool_file(tool, file.c_str(), syntax_error);
  } catch (...) {
    s.tools[number] = nullptr;
    free_tool_area(tool);
    throw;
  }
  if (code != 0) {
    s.tools[number] = nullptr;
    free_tool_area(tool);
    return code;
  }
  // Points into the table's string, which lives while the number stays registered.
  tool->file = s.files[number]->data();
  char simple[USRT__SIMPLE_NAME_SIZE] = {};
  // A name that cannot be split gives an empty simple name.
  if (CFI_split_filespec(tool->file, CFI_USER_TOOL_FILE_TYPE, simple, sizeof simple) != 0)
    simple[0] = '\0';
  kvui::usrt::set_simple_name(number, simple);
  return 0;
}

namespace {

// Builds the dialog of a tool just read and gives it its stored layout or,
// without one, the next default position.
void show_ready(int number, bool shown_by_style) {
  USRT__tool_s *tool = state().tools[number];
  USRT__build_dialog(number);
  if (!USRT__apply_layout(tool)) {
    place_at_next_default(tool);
    if (shown_by_style)
      tool->shown = tool->toolbar_style;
  }
}

} // namespace

// *number is in and out. An occupied number other than USRT_CURRENT_TOOL moves past the end, so 3
// in a table of size 5 becomes 5. A file already registered under any number is refused.
int USRT__load_new_tool(const char *file, int *number, bool *syntax_error) {
  if (file == nullptr)
    return USRT_ERR_NULL_TOOL_NAME;
  if (*number != USRT_CURRENT_TOOL && USRT_is_tool_loaded(*number))
    *number = state().size;
  int loaded_as = 0;
  if (USRT__find_tool(file, &loaded_as))
    return USRT_ERR_INVALID_NUMBER;
  // An occupied USRT_CURRENT_TOOL is refused here.
  if (USRT_is_tool_loaded(*number) || USRT__register_tool(*number, file) != 0)
    return USRT_ERR_INVALID_NUMBER;
  if (const int code = USRT__read_tool(*number, syntax_error); code != 0)
    return code;
  show_ready(*number, true);
  return 0;
}

// An explicit OFF or ON dismiss option of the old tool is carried over when the new file leaves it
// unset. The reloaded tool keeps the shown mark it read.
int USRT__reload_tool(int number, const char *file, bool *syntax_error) {
  if (file == nullptr)
    return USRT_ERR_NULL_TOOL_NAME;
  if (!kvui::usrt::valid_number(number))
    return USRT_ERR_INVALID_NUMBER;
  int dismiss = USRT__DISMISS_UNSET;
  if (const USRT__tool_s *old = USRT_ask_tool_record(number);
      old != nullptr && (old->dismiss_option == USRT__DISMISS_OFF || old->dismiss_option == USRT__DISMISS_ON))
    dismiss = old->dismiss_option;
  // The old tool and its dialog must go first, because USRT__register_tool refuses an occupied
  // number.
  if (USRT_is_tool_loaded(number))
    clear_number(number);
  if (USRT__register_tool(number, file) != 0)
    return USRT_ERR_INVALID_NUMBER;
  if (const int code = USRT__read_tool(number, syntax_error); code != 0)
    return code;
  USRT__tool_s *tool = state().tools[number];
  if (tool->dismiss_option == USRT__DISMISS_UNSET)
    tool->dismiss_option = dismiss;
  show_ready(number, false);
  return 0;
}

void USRT__free_tool(USRT__tool_s *tool) {
  if (tool == nullptr)
    return;
  // The coordinates are taken before the layout is remembered, so the stored layout has the
  // dialog's last place.
  if (tool->dialog != nullptr)
    MT_ask_dialog_coords(tool->dialog, &tool->x, &tool->y);
  // Also a tool without a dialog lets go of its layout entry, which would
  // otherwise point at the freed tool when the layout is written.
  USRT__remember_layout(tool);
  if (tool->dialog != nullptr) {
    MT_unmanage_persistent_dialog(tool->dialog);
    MT_delete_persistent_dialog(tool->dialog);
    tool->dialog = nullptr;
  }
  // The record lives in the area, so tool must not be used after this.
  free_tool_area(tool);
}

int USRT__open_tool_file(const char *file, int *number, bool *syntax_error) {
  if (file == nullptr) {
    *number = -1;
    return USRT_ERR_NULL_TOOL_NAME;
  }
  // A file already registered is reloaded in place under its number.
  if (USRT__find_tool(file, number))
    return USRT__reload_tool(*number, file, syntax_error);
  const state_s &s = state();
  if (s.size > USRT_MAX_TOOL) {
    USRT__error_dialog(text::ERROR_TITLE, {text::LIMIT});
    *number = -1;
    return USRT_ERR_INVALID_NUMBER;
  }
  *number = s.size == 0 ? 1 : s.size;
  return USRT__load_new_tool(file, number, syntax_error);
}

int USRT__ask_default_tool_file(const char **file) {
  state_s &s = state();
  // The variable is read once, on the first call. When non-empty, it replaces a default set
  // earlier by USRT__set_default_tool_file.
  if (s.environment_unread) {
    s.environment_unread = false;
    if (const char *value = ENV_translate_variable(USRT_TOOLS_FILE_VARIABLE); value != nullptr && *value != '\0') {
      std::string name = value;
      USRT__normalise_path(&name);
      s.default_file = name;
      s.has_default_file = true;
    }
  }
  if (!s.has_default_file) {
    *file = nullptr;
    return USRT_ERR_NO_ENVIRONMENT;
  }
  *file = s.default_file.c_str();
  return 0;
}

void USRT__set_default_tool_file(const char *file) {
  state_s &s = state();
  // A null file clears the default, so the next ask fails with USRT_ERR_NO_ENVIRONMENT.
  s.has_default_file = file != nullptr;
  s.default_file = file != nullptr ? file : "";
}
