// The graphics window's title: which part is shown, in what state.
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/base/window_tables.h"
#include "kvui/base/session_state.h"
#include "commonkit/app.h"
#include "commonkit/rtenv.h"
#include "modeldoc/display/part_display.h"
#include "winlayer/dialogs/mt_init_tables.h"
#include <kvui/uifw.h>

namespace {

namespace text {
constexpr const char *NO_PART = "No Part";
constexpr const char *MODIFIED_READ_ONLY = "(Modified, Read Only)";
constexpr const char *MODIFIED = "(Modified)";
// This text carries its own surrounding spaces, while the two modified forms get a leading space
// added in build_title.
constexpr const char *READ_ONLY = " (Read Only) ";
constexpr const char *IN = " in ";
constexpr const char *ASSEMBLY = "Assembly";
constexpr const char *ACTIVE_CLSF = "   Active CLSF: ";
constexpr const char *OUT_OF_DATE = "   (!)";
constexpr const char *MANY_TYPES = "Displayed part has more than one Application Part type";
} // namespace text

// The displayed part's name is cut to its last characters beyond this.
constexpr std::size_t DISPLAYED_NAME_MAX = 40;

struct state_s {
  MT_init_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"graphics title", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

std::string display_name(PART_tag_t part) {
  return PART_name_for_display(1, PART_ask_file_name(part));
}

// Under the data manager a part's name carries the manager's prefix
// ("(quandor:"); parts of the analysis and design-check types show their
// own application's name there instead, except inside application 14.
constexpr int DATA_MANAGER_OWN_APPLICATION = 14;
constexpr const char *DATA_MANAGER_PREFIX = "quandor";

// With the data manager active outside application 14, a part whose first type is 3 and whose name
// is "x (quandor:y)" becomes "x (fem:y)". Other types, an empty type list, or no "(quandor:" leave
// the name unchanged.
std::string work_part_name(PART_tag_t part) {
  std::string name = display_name(part);
  if (!RTENV_is_data_manager_active() || APP_ask_current_app_id() == DATA_MANAGER_OWN_APPLICATION)
    return name;
  const std::vector<int> types = AP_ask_types(part);
  const char *replacement = types.empty() ? nullptr
                            : types[0] == 3 ? "fem"
                            : types[0] == 5 ? "ideal"
                                            : nullptr;
  if (replacement == nullptr)
    return name;
  const std::string prefix = std::string(DATA_MANAGER_PREFIX);
  // Each miss restarts the search one character further on. Only the first occurrence standing
  // between '(' and ':' is replaced, and the `at > 0` test keeps a match at the start from reading
  // before the string.
  for (std::size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at + 1))
    if (at > 0 && name[at - 1] == '(' && name.compare(at + prefix.size(), 1, ":") == 0)
      return name.replace(at, prefix.size(), replacement);
  return name;
}

// "No Part" is answered only when neither a root nor a work part is displayed. A missing work part
// falls back to the root.
std::string build_title() {
  const PART_tag_t root = PART_ask_display_root_part();
  PART_tag_t work = PART_ask_display_work_part();
  if (root == 0 && work == 0)
    return text::NO_PART;
  if (work == 0)
    work = root;
  std::string title;
  // The type prefix is shown only when the work part is the root itself. A part with several types
  // gets no prefix and a checking note instead.
  if (root == work) {
    const std::vector<int> types = AP_ask_types(root);
    if (types.size() == 1)
      title += std::string("(") + AP_ask_type_name(types[0]) + ") ";
    else if (types.size() > 1)
      kvui::note_checking("%s", text::MANY_TYPES);
  }
  title += work_part_name(work);
  // A modified read-only part gets " (Modified, Read Only)", a modified one " (Modified)", and an
  // unmodified read-only one " (Read Only) ".
  if (PART_is_modified(work))
    title += std::string(" ") + (PART_is_read_only(work) ? text::MODIFIED_READ_ONLY : text::MODIFIED);
  else if (PART_is_read_only(work))
    title += text::READ_ONLY;
  // The root is named only when it differs from the work part. It shows its single type name or
  // "Assembly", and a 50-character name shows "..." followed by its characters 11 through 50.
  if (root != 0 && root != work) {
    const std::vector<int> types = AP_ask_types(root);
    std::string name = display_name(root);
    if (name.size() > DISPLAYED_NAME_MAX)
      name = "..." + name.substr(name.size() - DISPLAYED_NAME_MAX);
    title += text::IN;
    title += types.size() == 1 ? AP_ask_type_name(types[0]) : text::ASSEMBLY;
    title += " " + name;
  }
  if (CLSF_active_check())
    title += std::string(text::ACTIVE_CLSF) + CLSF_get_name();
  return title;
}

} // namespace

// The out-of-date marker is added here, after build_title, and the title is then sent through the
// init table's set_graphics_title slot.
void kvUIupdateGraphicsTitle() {
  std::string title = build_title();
  if (DUC_are_any_parts_out_of_date())
    title += text::OUT_OF_DATE;
  kvui::call_slot_void(kvui::window_table(s.table, MT_INIT_TABLE),
                       &MT_init_table_s::set_graphics_title, title.c_str());
}

// The title is refreshed only when the renamed part is the displayed root or work part; null data
// is ignored.
void UITITLE_part_rename_cb(int, PART_save_as_CB_data_s *data, void *) {
  if (data != nullptr &&
      (data->part == PART_ask_display_root_part() || data->part == PART_ask_display_work_part()))
    kvUIupdateGraphicsTitle();
}

// A save-as is handled exactly as a rename.
void UITITLE_part_save_as_cb(int reason, PART_save_as_CB_data_s *data, void *client) {
  UITITLE_part_rename_cb(reason, data, client);
}
