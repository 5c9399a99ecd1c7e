// The cursor-tip dialog for the selection model's developers: every tip of
// graphics interaction by category, with its bitmaps, description and
// symbol; a tip chosen (or a new bitmap named) becomes the tip shown over
// the object the cursor preselects.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_developer.h>
#include <kvui/ui_states.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

// A bitmap name ending in this suffix is taken as a small bitmap; SEL_cursor_tip_stem strips it to
// get the stem from which both bitmap names are rebuilt.
constexpr const char *SMALL_SUFFIX = "_sm.bmp";
constexpr const char *SMALL_FORMAT = "%s_sm.bmp";
constexpr const char *SECOND_FORMAT = "%s_sc.bmp";
constexpr const char *BLANK_SMALL = "blank_sm.bmp";
constexpr const char *BLANK_SECOND = "blank_sc.bmp";
constexpr const char *UNKNOWN_CATEGORY = "Unknown";
constexpr const char *NEW_TIPS = "New Tips";
constexpr const char *BMP_NAME = "BMP name";
constexpr std::uint32_t TIP_GESTURES = 1082372;
constexpr int PRE_POSITION = KVUI_PRE_POSITION, PRE_SELECT = KVUI_PRE_SELECT;
constexpr int LINE = 3;
constexpr GIT_presel_csr_hint_t HINT_ON_LINE = 2, HINT_NO_OBJECT = 3;
constexpr int NAME_SIZE = 133;
constexpr unsigned DIALOG_ID = 5003;
// Items of a category's page, counted from its page start.
constexpr int SMALL_PIXMAP = 1, SECOND_PIXMAP = 2, TIP_LIST = 3, DESCRIPTION = 4, DEFINITION = 5, PAGE_ITEMS = 7;

// Session state: the bitmap name of the tip most recently chosen or named; tip_gesture reads it to
// pick the tip index.
struct state_s {
  std::string current; // the current tip's bitmap name, for the session
};
state_s s;
// The registration resets the state to an empty name and records a digest of it for the session.
const kvui::session_registration reg{"cursor tip dialog", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

std::string formatted(const char *format, const std::string &stem) { return kvui::format(format, stem.c_str()); }

// What one showing of the dialog keeps.
struct run_s;
// Callback data for one category's tip list, so tip_chosen knows which category's tips and page
// items to use.
struct list_s {
  run_s *run;
  int category;
};
struct run_s {
  std::vector<SEL_cursor_tip_category_s> table;
  // Filled completely before any item stores &lists[c]; a later push_back could reallocate and
  // leave those pointers dangling.
  std::vector<list_s> lists; // one per category, made before the items point at them
  std::vector<std::string> new_tips;
  int new_page = 0; // the item where the "New Tips" page starts
  char bmp_name[NAME_SIZE] = {};
};

// Each category page has PAGE_ITEMS items, so category 2 starts at item 14 and its tip list is
// item 17.
int page_start(int category) { return category * PAGE_ITEMS; }

int tip_chosen(DLG_cb_data_s *dialog, void *data, void *call_data) {
  const auto *list = static_cast<const list_s *>(data);
  run_s *run = list->run;
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  const int category = list->category;
  // A missing value or a category outside the table leaves the dialog unchanged.
  if (value == nullptr || category < 0 || category >= static_cast<int>(run->table.size()))
    return 0;
  const std::vector<SEL_cursor_tip_s> &tips = run->table[static_cast<std::size_t>(category)].tips;
  const int row = value->integer_value;
  // The list row indexes the category's tips in the order fill_lists inserted them; an
  // out-of-range row is ignored.
  if (row < 0 || row >= static_cast<int>(tips.size()))
    return 0;
  const SEL_cursor_tip_s &tip = tips[static_cast<std::size_t>(row)];
  s.current = tip.bitmap;
  // For a bitmap "arrow_sm.bmp" the stem is "arrow", so the page shows "arrow_sm.bmp" and
  // "arrow_sc.bmp".
  const std::string stem = SEL_cursor_tip_stem(tip.bitmap);
  const int at = page_start(category);
  MT_change_pixmap(dialog, at + SMALL_PIXMAP, SEL_cursor_tip_small_bitmap(stem).c_str());
  MT_change_pixmap(dialog, at + SECOND_PIXMAP, SEL_cursor_tip_second_bitmap(stem).c_str());
  mtChangeItemLabel(dialog, at + DESCRIPTION, tip.description.c_str());
  mtChangeItemLabel(dialog, at + DEFINITION, tip.definition.c_str());
  return 0;
}

// A bitmap named (typed, chosen or picked in the file box) becomes the
// current tip: its small bitmap shows and it is chosen in the list, added
// when new.
void make_current(DLG_cb_data_s *dialog, run_s *run, const std::string &name) {
  // An empty name changes neither the current tip nor the dialog.
  if (name.empty())
    return;
  s.current = name;
  MT_change_pixmap(dialog, run->new_page + SMALL_PIXMAP,
                   SEL_cursor_tip_small_bitmap(SEL_cursor_tip_stem(name)).c_str());
  int position = 0;
  // The New Tips list is item 2 of its page, after the page start and the pixmap.
  if (!MT_is_item_in_list(dialog, run->new_page + 2, name.c_str(), &position)) {
    // Only a name not yet in the list is stored and inserted, so names typed or browsed twice are
    // not duplicated.
    run->new_tips.push_back(name);
    MT_insert_list_item(dialog, run->new_page + 2, 0, name.c_str(), false);
    position = static_cast<int>(run->new_tips.size());
  }
  mtSelectFromListItem(dialog, run->new_page + 2, position, 0);
}

int name_typed(DLG_cb_data_s *dialog, void *data, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value != nullptr)
    make_current(dialog, static_cast<run_s *>(data), value->string_value);
  return 0;
}

int new_tip_chosen(DLG_cb_data_s *dialog, void *data, void *call_data) {
  auto *run = static_cast<run_s *>(data);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  // Only a row that indexes new_tips is accepted; other rows are ignored.
  if (value != nullptr && value->integer_value >= 0 && value->integer_value < static_cast<int>(run->new_tips.size()))
    make_current(dialog, run, run->new_tips[static_cast<std::size_t>(value->integer_value)]);
  return 0;
}

int browse(DLG_cb_data_s *dialog, void *data, void *) {
  char file[MT_FILE_NAME_SIZE] = {};
  if (mtFilename("Select a small monochrome bmp file", "Select a small monochrome bmp file", "*_sm.bmp",
                 nullptr, file) == MT_OK_RESPONSE)
    make_current(dialog, static_cast<run_s *>(data), std::filesystem::path(file).filename().string());
  return 0;
}

// Runs after the dialog is built, when the list items exist, and fills each category's list with
// its tips' bitmap names.
int fill_lists(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  for (std::size_t c = 0; c < run->table.size(); ++c)
    for (const SEL_cursor_tip_s &tip : run->table[c].tips)
      MT_insert_list_item(dialog, page_start(static_cast<int>(c)) + TIP_LIST, 0, tip.bitmap.c_str(), false);
  return 0;
}

int nothing(DLG_cb_data_s *, void *, void *) { return 0; }

// On a pre-position or pre-select gesture, sets the cursor tip to the index of the current bitmap
// name, or passes null when no name is set.
int tip_gesture(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick != nullptr ? pick->selection : nullptr;
  if (c != nullptr && (c->g == PRE_POSITION || c->g == PRE_SELECT))
    GIT_set_cursor_tip(c, GIT_TIP_ask_index(s.current.empty() ? nullptr : s.current.c_str()));
  return 0;
}

// Returns true with a hint for two cases: no object or a null tag gives HINT_NO_OBJECT, and an
// object of type LINE gives HINT_ON_LINE; any other object returns false and leaves the hint
// unset.
bool tip_drag_filter(SEL_selected_object_s *object, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *hint) {
  if (object == nullptr || object->eid == NULL_TAG) {
    if (hint != nullptr)
      *hint = HINT_NO_OBJECT;
    return true;
  }
  if (object->type == LINE) {
    if (hint != nullptr)
      *hint = HINT_ON_LINE;
    return true;
  }
  return false;
}

using kvui::mt::build::item;
using kvui::mt::build::on;

} // namespace

std::string SEL_cursor_tip_stem(const std::string &bitmap) {
  const std::string suffix = SMALL_SUFFIX;
  // The name must be strictly longer than the suffix, so "_sm.bmp" alone is returned unchanged.
  if (bitmap.size() > suffix.size() && bitmap.compare(bitmap.size() - suffix.size(), suffix.size(), suffix) == 0)
    return bitmap.substr(0, bitmap.size() - suffix.size());
  return bitmap;
}
std::string SEL_cursor_tip_small_bitmap(const std::string &stem) { return formatted(SMALL_FORMAT, stem); }
std::string SEL_cursor_tip_second_bitmap(const std::string &stem) { return formatted(SECOND_FORMAT, stem); }

// Builds the table from every tip index 0 to the last index inclusive, grouping tips by their
// category number so that the table index equals the category.
std::vector<SEL_cursor_tip_category_s> SEL_build_cursor_tip_table() {
  std::vector<SEL_cursor_tip_category_s> table;
  const int last = GIT_TIP_ask_last_index();
  for (int i = 0; i <= last; ++i) {
    const char *bitmap = GIT_TIP_ask_bmp_name(i);
    // Indexes with no bitmap or a negative category are skipped.
    if (bitmap == nullptr)
      continue;
    const int category = GIT_TIP_ask_category(i);
    if (category < 0)
      continue;
    if (static_cast<int>(table.size()) <= category)
      table.resize(static_cast<std::size_t>(category) + 1);
    SEL_cursor_tip_category_s &c = table[static_cast<std::size_t>(category)];
    // The category name is asked only once, when the category's first tip arrives.
    if (c.name.empty()) {
      const char *name = GIT_TIP_ask_category_name(category);
      c.name = name != nullptr ? name : UNKNOWN_CATEGORY;
    }
    const char *symbol = GIT_TIP_ask_symbol(i);
    const char *description = GIT_TIP_ask_description(i);
    c.tips.push_back({i, kvui::format("Definition:  %s", symbol != nullptr ? symbol : ""),
                      kvui::format("Description:  %s", description != nullptr ? description : ""), bitmap,
                      category});
  }
  // Entries created only by resizing never got a name, so they are named "Unknown".
  for (SEL_cursor_tip_category_s &c : table)
    if (c.name.empty())
      c.name = UNKNOWN_CATEGORY;
  return table;
}

int SEL_cursor_tip_dialog(int, void *, MB_callback_info_t *) {
  run_s run;
  run.table = SEL_build_cursor_tip_table();
  // The selection context gives the dialog's extended cursor its gesture mask, gesture callback
  // and drag filter, and enables every standard type but no faces.
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  GIT_set_gesture_mask(&context, TIP_GESTURES);
  GIT_register_gesture_cb(&context, tip_gesture);
  GIT_register_drag_filter_cb(&context, tip_drag_filter, nullptr);
  SEL_enable_all_std_types(&context.filter);
  SEL_enable_all_faces(&context.filter, false);

  std::vector<MT_item_s> items;
  // Every tip list, the New Tips list included, is bound to this single value.
  int list_value = 0;
  // All list_s entries are made in a separate loop before the item loop so that their addresses
  // stay fixed while items take them.
  for (std::size_t c = 0; c < run.table.size(); ++c)
    run.lists.push_back({&run, static_cast<int>(c)});
  // Each category page pushes exactly PAGE_ITEMS items in the order of the item constants, so
  // page_start and the offsets match item indexes.
  for (std::size_t c = 0; c < run.table.size(); ++c) {
    items.push_back(item(MT_BEGIN_PROPERTY_PAGE, run.table[c].name.c_str()));
    items.push_back(item(MT_PIXMAP));
    items.back().pixmap = BLANK_SMALL;
    items.push_back(item(MT_PIXMAP));
    items.back().pixmap = BLANK_SECOND;
    items.push_back(item(MT_LIST_SINGLE_SELECT, nullptr, &list_value));
    on(&items.back(), KVUI_VALUE_CHANGED_REASON, tip_chosen, &run.lists[c]);
    items.push_back(item(MT_LABEL, "Description:"));
    items.push_back(item(MT_LABEL, "Definition:"));
    items.push_back(item(MT_END_PROPERTY_PAGE));
  }
  // The New Tips page follows the last category page; make_current adds its fixed offsets to this
  // index.
  run.new_page = static_cast<int>(items.size());
  items.push_back(item(MT_BEGIN_PROPERTY_PAGE, NEW_TIPS));
  items.push_back(item(MT_PIXMAP));
  items.back().pixmap = BLANK_SMALL;
  items.push_back(item(MT_LIST_SINGLE_SELECT, nullptr, &list_value));
  on(&items.back(), KVUI_VALUE_CHANGED_REASON, new_tip_chosen, &run);
  items.push_back(item(MT_ACTION_BUTTON, "..."));
  on(&items.back(), KVUI_ACTIVATE_REASON, browse, &run);
  // The typed name is kept in bmp_name, which is NAME_SIZE characters, and name_typed makes it
  // current on activation.
  items.push_back(item(MT_STRING, BMP_NAME, run.bmp_name));
  on(&items.back(), KVUI_ACTIVATE_REASON, name_typed, &run);
  items.push_back(item(MT_END_PROPERTY_PAGE));
  items.push_back(item(MT_EXTENDED_CURSOR, nullptr, &context));
  items.push_back(item(MT_DIALOG_POST_CONSTRUCTOR));
  items.back().proc1 = fill_lists;
  items.back().data1 = &run;
  items.push_back(item(MT_APPLY));
  items.back().proc1 = nothing;

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  // Begin and end are paired on both paths; if the dialog throws, the end call and freeing the
  // context lists run before the exception is rethrown.
  kvUIbeginSpecial();
  try {
    mtDialogExtended("Select a cursor tip and preselect object", "Cursor Tips", static_cast<int>(items.size()),
                     items.data(), &attributes);
  } catch (...) {
    kvUIendSpecial();
    SEL__free_context_lists(&context);
    throw;
  }
  kvUIendSpecial();
  SEL__free_context_lists(&context);
  return MB_CB_CONTINUE;
}
