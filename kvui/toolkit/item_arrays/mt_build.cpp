// The dialog builder: checks an item array, allocates the dialog in the
// dialog manager, turns every item into descriptors or dialog-level settings
// and callbacks, and creates (and for a modal dialog runs) the dialog.
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/dbar.h>
#include <kvui/evt.h>
#include <kvui/mt_steps.h>
#include "kvui/base/guards.h"
#include "kvui/session/descriptors/desc_for_dialogs.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/uicom.h>

namespace kvui::mt {

namespace {

// ---- Texts of the builder's reports --------------------------------------------------
constexpr const char *MSG_NOT_INITIALISED =
    "You have not used MT_init_attributes to initialize your attributes structure.";
constexpr const char *MSG_DIALOG_BAR_ID = "Dialogs with dialog bar must have a dialog id";
constexpr const char *MSG_DA1_NOT_LAUNCHED = "DA1 dialog is not launched correctly.";
constexpr const char *MSG_AT_TOP_WHILE_RUNNING =
    "An atTop dialog cannot return to module top while dialogs run; it is shown beneath them";
constexpr const char *MSG_PERSISTENT_AT_TOP =
    "Persistent dialogs cannot have the atTop attribute TRUE.";
constexpr const char *MSG_EXTENDED_ON_DIALOG_LEVEL =
    "Extended attributes erroneously specified for item #%d.";
constexpr const char *MSG_END_PAGE_FIRST =
    "MT_END_PROPERTY_PAGE can not be placed before MT_BEGIN_PROPERTY_PAGE";
constexpr const char *MSG_PAGES_UNBALANCED =
    "MT_BEGIN_PROPERTY_PAGE and MT_END_PROPERTY_PAGE are unbalanced or nested";
constexpr const char *MSG_SCROLLED_CROSSES_PAGE =
    "Scrolled window definition can not cross property page boundaries";
constexpr const char *MSG_ROW_COLUMN_CROSSES_PAGE =
    "Row column definition can not cross property page boundaries";
constexpr const char *MSG_DIALOG_LEVEL_IN_PAGE =
    "Dialog level items can be defined only outside property pages";
constexpr const char *MSG_ONE_SWITCH_CB = "Only one property page switch callback is allowed per dialog";
constexpr const char *MSG_SWITCH_WITHOUT_PAGES =
    "A switch callback is defined but no property pages were found";
constexpr const char *MSG_SCROLLED_UNBALANCED =
    "MT_BEGIN_SCROLLED_WINDOW and MT_END_SCROLLED_WINDOW are unbalanced or nested";
constexpr const char *MSG_SCROLLED_IN_ROW_COLUMN =
    "A scrolled window can not be inserted into row column";
constexpr const char *MSG_ROW_COLUMN_UNBALANCED =
    "MT_BEGIN_ROW_COLUMN and MT_END_ROW_COLUMN are unbalanced or nested";
constexpr const char *MSG_GROUP_IN_ROW_COLUMN =
    kvui::earlier_release ? "A group items can not be inserted into row column"
                          : "A group item can not be inserted into row column";
// The earlier release also checks the nesting of groups and the number of
// items before it builds.
constexpr const char *MSG_GROUPS_UNBALANCED =
    "MT_BEGIN_GROUP and MT_END_GROUP are unbalanced or nested";
constexpr const char *MSG_TOO_MANY_ITEMS =
    "You have defined too many items %d for an MT dialog (max is %d)";
constexpr int MAX_EARLIER_ITEMS = 400;
constexpr const char *MSG_TOO_MANY_PAGES = "Dialogs can not have more than %d property pages";
constexpr const char *MSG_DIALOG_BAR_INACTIVE =
    "Dialog bar data does not existor its dialog is not active";
constexpr const char *MSG_DATA_ON_STACK = "Data for item %d is on the stack and out of scope";
constexpr const char *MSG_MADE_COLD =
    "Warning: item %d: we are changing this to a non-hot item because it has callbacks. To "
    "eliminate this warning, set the item to MT_COLD at dialog creation.";
constexpr const char *MSG_NO_HOT_ITEMS = "This dialog is not allowed to have hot items";
constexpr const char *MSG_STEPS_NOT_CACHED = "Dialog must be cached when using Selection Steps";
constexpr const char *MSG_STEPS_NO_SELECTION =
    "Selection must be defined before adding Selection Steps";
constexpr const char *MSG_GRAPHICS_CACHED =
    "A dialog containing a graphics window (MT_graphics_window_item) cannot be cached.";
constexpr const char *MSG_INVALID_ITEM_TYPE = "Invalid item type (%d) sent to dialog builder";
constexpr const char *MSG_NESTED_SCROLLED = "Cannot have nested scrolled windows";
constexpr const char *MSG_ROW_COLUMN_ACROSS_SCROLLED =
    "RowColumn item can not be defined across scrolled window boundaries";
constexpr const char *MSG_END_SCROLLED_ALONE =
    "MT_END_SCROLLED_WINDOW found without MT_BEGIN_SCROLLED_WINDOW";
constexpr const char *MSG_NESTED_ROW_COLUMN = "Cannot have nested RowColumn definitions";
constexpr const char *MSG_END_ROW_COLUMN_ALONE =
    "MT_END_ROW_COLUMN found without MT_BEGIN_ROW_COLUMN";
constexpr const char *MSG_ROW_COLUMN_ACROSS_GROUP =
    "RowColumn item can not be defined across group items boundaries";
constexpr const char *MSG_END_GROUP_ALONE = "MT_END_GROUP found without MT_BEGIN_GROUP";
constexpr const char *MSG_PERSISTENT_ALLOCATE =
    "Persistent (except User Tools - utd) dialogs must use the ELEMENT_ALLOCATE key within "
    "mtVaAddExtendedAttributes.  \nIf you do not use this key, your dialog may corrupt memeory.";
constexpr const char *MSG_TOO_MANY_CALLBACKS =
    "Too many callbacks - you have duplicate MT item definitions";
constexpr const char *MSG_SCROLLED_OPEN =
    "MT_BEGIN_SCROLLED_WINDOW found with no MT_END_SCROLLED_WINDOW";
constexpr const char *MSG_GROUP_OPEN = "MT_BEGIN_GROUP found with no MT_END_GROUP";
constexpr const char *MSG_ROW_COLUMN_OPEN = "MT_BEGIN_ROW_COLUMN found with no MT_END_ROW_COLUMN";
constexpr const char *MSG_NO_ITEMS = "No items (%d) given to the dialog builder";
constexpr const char *MSG_NOT_ALLOCATED = "The dialog manager could not allocate the dialog";
constexpr const char *MSG_TRACE_ITEM = "MT debug: item %d %s\n";
constexpr const char *MSG_COMPONENT_SELECTION = "MT component cannot have selection context";
constexpr const char *MSG_COMPONENT_EXTENDED_SELECTION = "MT component cannot have extended selection";
constexpr const char *MSG_COMPONENT_BACKGROUND = "MT component cannot have background pixmap";
constexpr const char *MSG_COMPONENT_NAV_SENSITIVITY =
    "MT component cannot specify sensitivity of navigation buttons";
constexpr const char *MSG_COMPONENT_PAGES = "MT Components cannot contain property sheet dialog pages";
constexpr const char *MSG_COMPONENT_NOT_MADE =
    "MT component item %d cannot be built: its component could not be made";

// The event-loop context in which dialogs are parented to the caller.
constexpr int PARENT_LOOP_CONTEXT = 7;
constexpr int PARENT_MODE_NONE = 0;
constexpr int PARENT_MODE_LOOP = 1;
constexpr int PARENT_MODE_FORCED = 2;

// ---- The build context ---------------------------------------------------------------
struct context_s {
  // Holds the state of one build; each step takes it by reference. build_component copies it into
  // a nested context, so changes made inside a component do not flow back to the enclosing one.
  KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT;
  int dialog = DLG_NULL_DIALOG;
  KVUI_dialog_header_s *header = nullptr;
  KVUI_dialog_attributes_s *header_attributes = nullptr;
  MT_attributes_s attributes{};
  bool cached = false;
  int tab_control = -1;    // descriptor position of the open tab control
  int forms_counter = -1;  // page counter inside it
  // The dialog's own property pages, as counted before allocation. It stays 0 when the array has
  // no structure items.
  int num_prop_page = 0;
  // Starts at -1, so the first MT_BEGIN_PROPERTY_PAGE outside a tab control raises it to page 0.
  int prop_page_counter = -1;
  // Item index of the latest page begin. Every descriptor built after it is stamped with this
  // index.
  int page_begin_item = -1;
  // Item index of the default page. set_header fills it from the attributes before any item is
  // built, and the first page begin only sets it while it is still -1.
  int default_page = -1;
  // Callbacks of the dialog, or of a component in a nested context. A null-reason entry is
  // appended only when the list is handed over.
  std::vector<KVUI_cb_list_s> callbacks;
  KVUI_selection_s *selection = nullptr; // in use
  bool has_cursor = false;
  // Kept from MT_CURSOR so build_dialog can write the cursor result after the run.
  void *cursor_data = nullptr;
  bool has_apply = false;
  bool has_back = false;
  bool in_scrolled_window = false;
  bool in_row_column = false;
  int group_depth = 0;
  int begin_row_column_item = -1;
  bool persistent_note_given = false;
  // Set when any item's element attributes were allocated.
  bool holds_saved_attributes = false;
  // Caller-supplied upper bound of the address range that check_data_scope tests.
  const void *stack_marker = nullptr;
  kvui::mtc::table_s *components = nullptr; // shared by nested contexts
  int component_pos = -1; // descriptor position of the enclosing component
  const debug_s *debug = &kvui::mt::debug(); // the item tracing switches
};

// Property page begins and ends are the only item types whose dialog-level status depends on where
// they sit.
bool is_page_item(int type) { return type == MT_BEGIN_PROPERTY_PAGE || type == MT_END_PROPERTY_PAGE; }

// Dialog-level: a setting or callback of the dialog, no descriptor. `info`:
// the type's entry in the type table.
bool is_dialog_level(int type, bool inside_tab_control, const type_info_s *info) {
  if (is_page_item(type))
    return !inside_tab_control;
  return info != nullptr && info->dialog_level;
}

// Answers whether a tab control is open after this item. Nesting is not counted: a second begin
// keeps it open and the first end closes it.
bool open_tab_control(int type, bool open) {
  if (type == MT_BEGIN_TAB_CONTROL)
    return true;
  if (type == MT_END_TAB_CONTROL)
    return false;
  return open;
}

// ---- Counting and checking (before the dialog exists) -------------------------------
struct count_s {
  int descriptors = 0;
  int pages = 0;
  bool refused = false;
  bool structured = false; // pages, scrolled windows, row-column groups or groups seen
};

// The types the page and nesting rules are about; an array without any has
// nothing for them to check.
bool is_structure_item(int type) {
  switch (type) {
  case MT_BEGIN_PROPERTY_PAGE:
  case MT_END_PROPERTY_PAGE:
  case MT_PROPERTY_PAGE_SWITCH_CB:
  case MT_BEGIN_SCROLLED_WINDOW:
  case MT_END_SCROLLED_WINDOW:
  case MT_BEGIN_ROW_COLUMN:
  case MT_END_ROW_COLUMN:
  case MT_BEGIN_GROUP:
  case MT_END_GROUP:
    return true;
  default:
    return false;
  }
}

// Declared ahead because count_items calls it after counting.
void check_structure(const MT_item_s *items, int count, count_s &result);
using component_table_t = kvui::mtc::table_s;

// Counts the descriptors of `items`; a component takes its begin and end
// descriptors and its own items', which are entered in the table.
void count_descriptors(MT_item_s *items, int count, count_s &result, component_table_t *table) {
  bool in_tab = false;
  for (int i = 0; i < count; ++i) {
    MT_item_s &item = items[i];
    const int type = item.type;
    const type_info_s *info = type_info(type);
    if constexpr (!kvui::earlier_release) {
      // Component types lie outside the type table.
      if (type == added_type::COMPONENT || (info == nullptr && is_component_type(type))) {
        kvui::mtc::entry_s *entry = table ? table->enter(item) : nullptr;
        if (entry == nullptr) {
          // Without its component the item has nothing to build.
          kvui::report(std::source_location::current(), MSG_COMPONENT_NOT_MADE, i);
          result.refused = true;
          return;
        }
        // E.g. a component with three plain items counts 2 + 3 = 5 descriptors.
        result.descriptors += 2;
        count_descriptors(entry->items, entry->n_items, result, table);
        if (result.refused)
          return;
        continue;
      }
    }
    // The failed check does not stop the loop. The item then takes no position, because its info
    // is null.
    if (info == nullptr && !is_component_type(type))
      ERROR_check(false, MSG_VALID_TYPE);
    if (is_structure_item(type))
      result.structured = true;
    // Dialog-level items take no descriptor. Their extended attributes are dropped here with a
    // note, so the build never applies them.
    if (is_dialog_level(type, in_tab, info)) {
      if (item.attribs != nullptr) {
        note_checking(MSG_EXTENDED_ON_DIALOG_LEVEL, i);
        item.attribs = nullptr;
      }
    } else if (info != nullptr && !is_builder_invalid_type(type)) {
      // Types the builder refuses take no descriptor position, so that the
      // positions of the items after them stay right.
      ++result.descriptors;
    }
    // Updated after the item, so MT_BEGIN_TAB_CONTROL itself is judged as outside the tab control.
    in_tab = open_tab_control(type, in_tab);
  }
}

// Counts first, then checks nesting only when a structure item was seen. In the earlier release it
// always checks. Page items are structure items, so skipping the check leaves pages at 0
// correctly.
count_s count_items(MT_item_s *items, int count, component_table_t *table) {
  count_s result;
  count_descriptors(items, count, result, table);
  // The earlier release's check also counts the items.
  if (!result.refused && (result.structured || kvui::earlier_release))
    check_structure(items, count, result);
  return result;
}

// The page and nesting rules; reports of checking runs. Counts the dialog's
// own property pages.
void check_structure(const MT_item_s *items, int count, count_s &result) {
  const auto where = std::source_location::current();
  bool in_tab = false, in_page = false, seen_begin = false;
  bool in_scrolled = false, in_row_column = false;
  int switch_cbs = 0;
  bool in_group = false; // the earlier release's check only
  for (int i = 0; i < count; ++i) {
    const int type = items[i].type;
    // A page begin counts even when unbalanced: the sequence BEGIN, BEGIN, END reports the
    // imbalance and still counts 2 pages.
    if (type == MT_BEGIN_PROPERTY_PAGE && !in_tab) {
      ++result.pages;
      if (in_page)
        report_checking(where, "%s", MSG_PAGES_UNBALANCED);
      if (in_scrolled)
        report_checking(where, "%s", MSG_SCROLLED_CROSSES_PAGE);
      if (in_row_column)
        report_checking(where, "%s", MSG_ROW_COLUMN_CROSSES_PAGE);
      in_page = seen_begin = true;
    } else if (type == MT_END_PROPERTY_PAGE && !in_tab) {
      // An end before any begin gets its own message; an end after another end gets the unbalanced
      // message.
      if (!seen_begin)
        report_checking(where, "%s", MSG_END_PAGE_FIRST);
      else if (!in_page)
        report_checking(where, "%s", MSG_PAGES_UNBALANCED);
      if (in_scrolled)
        report_checking(where, "%s", MSG_SCROLLED_CROSSES_PAGE);
      if (in_row_column)
        report_checking(where, "%s", MSG_ROW_COLUMN_CROSSES_PAGE);
      in_page = false;
    } else if (is_dialog_level(type, in_tab, type_info(type))) {
      if (in_page)
        report_checking(where, "%s", MSG_DIALOG_LEVEL_IN_PAGE);
      // The counter is raised only for switch callbacks (short-circuit), so the second one
      // reports.
      if (type == MT_PROPERTY_PAGE_SWITCH_CB && ++switch_cbs > 1)
        report_checking(where, "%s", MSG_ONE_SWITCH_CB);
    }
    // Runs for every item, next to the page branch. Scrolled windows and row-columns are single
    // flags, so nesting is reported, not tracked.
    switch (type) {
    case MT_BEGIN_SCROLLED_WINDOW:
      if (in_scrolled)
        report_checking(where, "%s", MSG_SCROLLED_UNBALANCED);
      if (in_row_column)
        report_checking(where, "%s", MSG_SCROLLED_IN_ROW_COLUMN);
      in_scrolled = true;
      break;
    case MT_END_SCROLLED_WINDOW:
      if (!in_scrolled)
        report_checking(where, "%s", MSG_SCROLLED_UNBALANCED);
      in_scrolled = false;
      break;
    case MT_BEGIN_ROW_COLUMN:
      if (in_row_column)
        report_checking(where, "%s", MSG_ROW_COLUMN_UNBALANCED);
      in_row_column = true;
      break;
    case MT_END_ROW_COLUMN:
      if (!in_row_column)
        report_checking(where, "%s", MSG_ROW_COLUMN_UNBALANCED);
      in_row_column = false;
      break;
    case MT_BEGIN_GROUP:
      if (in_row_column)
        report_checking(where, "%s", MSG_GROUP_IN_ROW_COLUMN);
      if constexpr (kvui::earlier_release) {
        if (in_group)
          report_checking(where, "%s", MSG_GROUPS_UNBALANCED);
        in_group = true;
      }
      break;
    case MT_END_GROUP:
      if constexpr (kvui::earlier_release) {
        if (!in_group)
          report_checking(where, "%s", MSG_GROUPS_UNBALANCED);
        in_group = false;
      }
      break;
    default:
      break;
    }
    in_tab = open_tab_control(type, in_tab);
  }
  if (switch_cbs > 0 && result.pages == 0)
    report_checking(where, "%s", MSG_SWITCH_WITHOUT_PAGES);
  if (result.pages > MT_MAX_PROPERTY_PAGES) {
    // The dialog manager's pages are counted in a fixed range: such a dialog
    // is refused whatever the checking level.
    kvui::report(where, MSG_TOO_MANY_PAGES, MT_MAX_PROPERTY_PAGES);
    result.refused = true;
  }
}

// ---- Building the items -------------------------------------------------------------
// The header stays where it is for the dialog's whole life (headers are
// never moved), so the one found at allocation serves every item.
KVUI_dialog_header_s *header_of(const context_s &ctx) {
  return ctx.header != nullptr ? ctx.header : DLG__ask_header(ctx.dialog);
}

// Answers null for any position outside the built descriptors, including -1. Callers can therefore
// pass a failed build's result and test for null once.
KVUI_descriptor_s *descriptor_at(const context_s &ctx, int position) {
  KVUI_dialog_header_s *h = header_of(ctx);
  if (h == nullptr || h->descriptors == nullptr || position < 0 || position >= h->nextAvailable)
    return nullptr;
  return &h->descriptors[position];
}

// The position the next descriptor will take, or 0 without a header. It serves as the end of a
// page's item range.
int next_position(const context_s &ctx) {
  const KVUI_dialog_header_s *h = header_of(ctx);
  return h ? h->nextAvailable : 0;
}

bool non_empty(const char *text) { return text != nullptr && text[0] != '\0'; }

// Builds one descriptor; answers its position, -1 when it could not be built.
int build_descriptor(const context_s &ctx, KVUI_DESCRIPTOR_TYPE type, const char *label,
                     void *data, int item_index) {
  KVUI_dialog_header_s *h = header_of(ctx);
  if (h == nullptr)
    return -1;
  // A descriptor built is the last of the dialog's built items.
  return kvui::desc::build_next(h, ctx.dialog, type, nullptr, label, data, item_index) != nullptr
             ? h->nextAvailable - 1
             : -1;
}

// A single bitmap of a toggle, button, pixmap or pull-down; the descriptor
// keeps its own copy of the one-entry array (the item array may go first).
void add_own_pixmap(const context_s &ctx, int position, const char *pixmap, bool hot) {
  const char *pixmaps[] = {pixmap};
  const bool given = non_empty(pixmap);
  DESC_add_pixmaps_to_descriptor(ctx.dialog, position, given ? pixmaps : nullptr, nullptr,
                                 given ? 1 : 0, hot);
  if (given)
    if (KVUI_descriptor_s *desc = descriptor_at(ctx, position))
      DESC__copy_desc_other_options(desc, 1, nullptr, pixmaps, false, true);
}

// The item's data is the int choice shared by names and bitmaps. Names are always added, with a
// count of 0 when options are absent. Bitmaps are added only when asked for and present; combo
// boxes ask for none.
void add_options(const context_s &ctx, int position, const MT_item_s &item, bool hot,
                 bool with_bitmaps) {
  const auto *options = static_cast<const MT_options_s *>(item.options);
  const int n = options ? options->num_options : 0;
  int *choice = static_cast<int *>(item.data);
  if (with_bitmaps && options != nullptr && options->bitmaps != nullptr)
    DESC_add_pixmaps_to_descriptor(ctx.dialog, position, options->bitmaps, choice, n, hot);
  DESC_add_names_to_descriptor(ctx.dialog, position, options ? options->labels : nullptr, choice,
                               n, hot);
}

// Bounded at MT_MAX_DIALOG_CALLBACKS. An entry past the limit is reported and dropped, and the
// entries already kept stay. Each entry takes proc1 and data1, enabled and not launching.
void add_callback(context_s &ctx, int reason, const MT_item_s &item) {
  if (static_cast<int>(ctx.callbacks.size()) >= MT_MAX_DIALOG_CALLBACKS) {
    kvui::report(std::source_location::current(), "%s", MSG_TOO_MANY_CALLBACKS);
    return;
  }
  KVUI_cb_list_s entry{};
  entry.reason = reason;
  entry.callback = item.proc1;
  entry.client_data = item.data1;
  entry.launches_dialog = 0;
  entry.enabled = 1;
  ctx.callbacks.push_back(entry);
}

// Item data between the builder's frame and the caller's lies in a frame
// that has already returned.
void check_data_scope(const context_s &ctx, const MT_item_s &item, int index) {
  if (!checking() || item.data == nullptr || ctx.stack_marker == nullptr)
    return;
  const auto *data = static_cast<const char *>(item.data);
  const auto *here = static_cast<const char *>(__builtin_frame_address(0));
  const auto *marker = static_cast<const char *>(ctx.stack_marker);
  if (data >= here && data < marker)
    report_checking(std::source_location::current(), MSG_DATA_ON_STACK, index);
}

// Dumping of the item and of its attributes happens only while tracing is on.
void trace_item(const debug_s &d, const MT_item_s &item, int index) {
  if (d.trace) {
    ERROR_trace(MSG_TRACE_ITEM, index, MT_ask_type_name(item.type));
    if (d.dump_items)
      dump_item(&item);
    if (d.dump_attributes && item.attribs)
      dump_element_attributes(item.attribs);
  }
}

// Always false in the earlier release, so component handling compiles away there.
bool inside_component(const context_s &ctx) {
  return !kvui::earlier_release && ctx.component_pos >= 0;
}

// Settings of the whole dialog that a component's own items cannot make.
bool refused_in_component(const context_s &ctx, int type) {
  if (!inside_component(ctx))
    return false;
  const char *message = nullptr;
  switch (type) {
  case MT_CURSOR: message = MSG_COMPONENT_SELECTION; break;
  case MT_EXTENDED_CURSOR: message = MSG_COMPONENT_EXTENDED_SELECTION; break;
  case MT_DIALOG_PIXMAP: message = MSG_COMPONENT_BACKGROUND; break;
  case MT_NAV_SENSITIVITY: message = MSG_COMPONENT_NAV_SENSITIVITY; break;
  case MT_BEGIN_PROPERTY_PAGE: message = MSG_COMPONENT_PAGES; break;
  default: return false;
  }
  kvui::report(std::source_location::current(), "%s", message);
  return true;
}

// The dialog-level items: settings and callbacks of the dialog.
void build_dialog_level(context_s &ctx, const MT_item_s &item, int index) {
  const int type = item.type;
  if (refused_in_component(ctx, type))
    return;
  switch (type) {
  case MT_NULL_ITEM:
    break;
  // cursor_data is remembered so build_dialog can write the result when the run answers -1.
  case MT_CURSOR:
    ctx.selection = cursor_selection_context();
    ctx.has_cursor = true;
    ctx.cursor_data = item.data;
    break;
  // The item's data is used as the selection itself. has_cursor stays false, so build_dialog
  // writes no cursor result afterwards.
  case MT_EXTENDED_CURSOR:
    ctx.selection = static_cast<KVUI_selection_s *>(item.data);
    break;
  case MT_DIALOG_PIXMAP:
    set_dialog_background(ctx.dialog, item.pixmap);
    break;
  // Each button number indexes `values` in the order ok, apply, back, cancel. Only a value of
  // exactly 1 makes a button sensitive, so 0, 2 or -1 all make it insensitive. A null options
  // pointer fails the check and sets nothing.
  case MT_NAV_SENSITIVITY: {
    const auto *sens = static_cast<const MT_nav_sensitivity_s *>(item.options);
    if (!ERROR_check(sens != nullptr, "item->options"))
      break;
    const std::int32_t values[] = {sens->ok, sens->apply, sens->back, sens->cancel};
    for (int button = 0; button < DLG_NUM_NAV_BUTTONS; ++button)
      DLG_set_header_nav_sens(ctx.dialog, DLG_nav_button_mask(button), values[button] == 1);
    break;
  }
  // Inside a component the panic callback goes into the component's own callback list.
  case MT_PANIC:
    // Outside a component the dialog's own panic callback.
    if (inside_component(ctx))
      add_callback(ctx, KVUI_PANIC_REASON, item);
    else
      DLG_set_panic_cb(ctx.dialog, item.proc1, item.data1);
    break;
  // has_back feeds set_nav_visibility. A callback is added only when proc1 is given.
  case MT_BACK:
    ctx.has_back = true;
    if (item.proc1 != nullptr)
      add_callback(ctx, KVUI_BACK_REASON, item);
    break;
  // Unlike back, apply always adds a callback, even with a null proc1.
  case MT_APPLY:
    ctx.has_apply = true;
    add_callback(ctx, KVUI_APPLY_REASON, item);
    break;
  // The title slot receives the label pointer itself, and only while the counter is within the
  // counted pages. If the attributes named default page 2, set_header has already set
  // default_page, and the first page begin leaves it.
  case MT_BEGIN_PROPERTY_PAGE: {
    ++ctx.prop_page_counter;
    if (ctx.prop_page_counter < ctx.num_prop_page && ctx.header_attributes->property_titles)
      ctx.header_attributes->property_titles[ctx.prop_page_counter] =
          const_cast<char *>(item.label);
    ctx.page_begin_item = index;
    if (ctx.num_prop_page > 0 && ctx.default_page < 0) {
      ctx.default_page = index;
      DLG_set_default_property_page_index(ctx.dialog, index);
    }
    break;
  }
  // Closes the current page's range at the next free descriptor position.
  case MT_END_PROPERTY_PAGE:
    DLG_set_property_page_item_range(ctx.dialog, ctx.prop_page_counter, next_position(ctx));
    break;
  // Any other dialog-level type becomes a callback with its table reason. Types with a null reason
  // add nothing.
  default:
    if (const type_info_s *info = type_info(type); info && info->reason != KVUI_NULL_REASON)
      add_callback(ctx, info->reason, item);
    break;
  }
}

// Nesting of scrolled windows, row-column groups and groups while building.
void watch_nesting(context_s &ctx, int type, int index) {
  const auto where = std::source_location::current();
  switch (type) {
  case MT_BEGIN_SCROLLED_WINDOW:
    if (ctx.in_scrolled_window)
      report_checking(where, "%s", MSG_NESTED_SCROLLED);
    ctx.in_scrolled_window = true;
    break;
  case MT_END_SCROLLED_WINDOW:
    if (!ctx.in_scrolled_window)
      report_checking(where, "%s", MSG_END_SCROLLED_ALONE);
    if (ctx.in_row_column)
      report_checking(where, "%s", MSG_ROW_COLUMN_ACROSS_SCROLLED);
    ctx.in_scrolled_window = false;
    break;
  case MT_BEGIN_ROW_COLUMN:
    if (ctx.in_row_column)
      report_checking(where, "%s", MSG_NESTED_ROW_COLUMN);
    ctx.in_row_column = true;
    ctx.begin_row_column_item = index;
    break;
  case MT_END_ROW_COLUMN:
    if (!ctx.in_row_column)
      report_checking(where, "%s", MSG_END_ROW_COLUMN_ALONE);
    ctx.in_row_column = false;
    ctx.begin_row_column_item = -1;
    break;
  case MT_BEGIN_GROUP:
    ++ctx.group_depth;
    break;
  case MT_END_GROUP:
    if (ctx.group_depth <= 0)
      report_checking(where, "%s", MSG_END_GROUP_ALONE);
    else
      --ctx.group_depth;
    if (ctx.in_row_column)
      report_checking(where, "%s", MSG_ROW_COLUMN_ACROSS_GROUP);
    break;
  default:
    break;
  }
}

// Builds the descriptor of an item that has one; answers its position, -1
// when the item builds none.
int build_item_descriptor(context_s &ctx, const MT_item_s &item, int index, bool hot,
                          const type_info_s *info) {
  const int type = item.type;
  void *data = item.data;
  const char *label = item.label;
  // An unknown type is noted and builds nothing; build_item then stops for this item.
  if (info == nullptr && !is_component_type(type)) {
    // Not a type of this release (the earlier one ends before the added
    // types named below).
    note(MSG_INVALID_ITEM_TYPE, type);
    return -1;
  }
  switch (type) {
  case MT_INTEGER:
  case MT_REAL:
  case MT_STRING:
  // Value fields. Only integers and reals take spin options.
  case added_type::KEY_STRING: {
    const int pos = build_descriptor(ctx, info->desc_type, label, data, index);
    if (pos < 0)
      return pos;
    if ((type == MT_INTEGER || type == MT_REAL) && item.options != nullptr)
      DESC_set_spin_options(ctx.dialog, pos,
                            static_cast<const UICOM_spin_options_t *>(item.options));
    if (non_empty(item.pixmap))
      DESC_set_pixmap(ctx.dialog, descriptor_at(ctx, pos), item.pixmap);
    return pos;
  }
  case MT_WIDE_STRING:
  case MT_COLOR_TOOL:
    return build_descriptor(ctx, info->desc_type, label, data, index);
  // A label never passes the item's data to its descriptor.
  case MT_LABEL: {
    const int pos = build_descriptor(ctx, KVUI_LABEL, label, nullptr, index);
    if (pos >= 0 && non_empty(item.pixmap))
      DESC_set_pixmap(ctx.dialog, descriptor_at(ctx, pos), item.pixmap);
    return pos;
  }
  case MT_MULTI_LINE_TEXT:
    return build_descriptor(ctx, KVUI_MULTI_LINE_TEXT, label, nullptr, index);
  // The hot flag is set after the pixmap, on the descriptor just built.
  case MT_TOGGLE_BUTTON:
  case MT_ACTION_BUTTON: {
    const int pos = build_descriptor(ctx, info->desc_type, label, data, index);
    if (pos < 0)
      return pos;
    if (non_empty(item.pixmap))
      add_own_pixmap(ctx, pos, item.pixmap, hot);
    DESC_set_hot(descriptor_at(ctx, pos), hot);
    return pos;
  }
  case MT_OPTION_MENU:
  case MT_RADIO_BOX:
  case MT_TOOL_PALETTE:
  case MT_MENU:
  case added_type::OPTION_TOGGLE:
  case MT_COMBO_BOX: {
    const int pos = build_descriptor(ctx, info->desc_type, label, data, index);
    if (pos >= 0)
      add_options(ctx, pos, item, hot, type != MT_COMBO_BOX);
    return pos;
  }
  // Lists take both callback pairs of the item.
  case MT_LIST_SINGLE_SELECT:
  case MT_LIST_MULTIPLE_SELECT:
  case MT_LIST_SELECTION_BOX: {
    const int pos = build_descriptor(ctx, info->desc_type, label, data, index);
    if (pos >= 0)
      DESC_set_list_cb_procs(ctx.dialog, pos, item.proc1, item.data1, item.proc2, item.data2);
    return pos;
  }
  // A scale is built without its label.
  case MT_SCALE: {
    const int pos = build_descriptor(ctx, KVUI_SCALE, nullptr, data, index);
    if (pos >= 0 && item.options != nullptr)
      DESC_set_scale_options(ctx.dialog, pos,
                             static_cast<const UICOM_scale_options_t *>(item.options));
    return pos;
  }
  case MT_BUTTON_LAYOUT: {
    const int pos = build_descriptor(ctx, KVUI_BUTTON_LAYOUT, label, data, index);
    if (pos >= 0 && item.options != nullptr)
      DESC_set_button_layout_options(
          ctx.dialog, pos, static_cast<const UICOM_button_layout_options_t *>(item.options));
    return pos;
  }
  // Pixmaps and pull-downs always take their own pixmap as not hot.
  case MT_PIXMAP: {
    const int pos = build_descriptor(ctx, KVUI_PIXMAP, nullptr, nullptr, index);
    if (pos >= 0)
      add_own_pixmap(ctx, pos, item.pixmap, false);
    return pos;
  }
  case added_type::PULL_DOWN: {
    const int pos = build_descriptor(ctx, KVUI_PULL_DOWN, label, data, index);
    if (pos >= 0)
      add_own_pixmap(ctx, pos, item.pixmap, false);
    return pos;
  }
  // watch_nesting runs before the build, so a nesting report precedes the descriptor even when the
  // build fails.
  case MT_BEGIN_SCROLLED_WINDOW:
  case MT_END_SCROLLED_WINDOW:
  case MT_BEGIN_ROW_COLUMN:
  case MT_END_ROW_COLUMN:
  case MT_END_GROUP:
    watch_nesting(ctx, type, index);
    return build_descriptor(ctx, info->desc_type, nullptr, nullptr, index);
  case MT_BEGIN_GROUP:
    watch_nesting(ctx, type, index);
    return build_descriptor(ctx, KVUI_BEGIN_GROUP, label, nullptr, index);
  // forms_counter restarts at -1, so the first tab page gets index 0. A failed build leaves
  // tab_control at -1, and later items are then treated as outside a tab control.
  case MT_BEGIN_TAB_CONTROL: {
    const int pos = build_descriptor(ctx, KVUI_BEGIN_TAB_CONTROL, nullptr, nullptr, index);
    ctx.tab_control = pos;
    ctx.forms_counter = -1;
    return pos;
  }
  case MT_END_TAB_CONTROL: {
    const int pos = build_descriptor(ctx, KVUI_END_TAB_CONTROL, nullptr, nullptr, index);
    ctx.tab_control = -1;
    return pos;
  }
  // Page items inside a tab control become tab descriptors registered with that control. The page
  // counter rises even when the build fails.
  case MT_BEGIN_PROPERTY_PAGE: { // inside a tab control
    ++ctx.forms_counter;
    const int pos = build_descriptor(ctx, KVUI_BEGIN_TAB, label, nullptr, index);
    if (pos >= 0 && ctx.tab_control >= 0)
      DESC_add_tab_page(ctx.dialog, ctx.tab_control, pos);
    return pos;
  }
  case MT_END_PROPERTY_PAGE: // inside a tab control
    return build_descriptor(ctx, KVUI_END_TAB, nullptr, nullptr, index);
  // While formwright_active answers true, the cached and selection checks are skipped and no
  // selection callbacks are installed.
  case MT_SELECTION_STEPS: {
    const auto where = std::source_location::current();
    const bool builder_tool = formwright_active();
    if (!ctx.cached && !builder_tool)
      report_checking(where, "%s", MSG_STEPS_NOT_CACHED);
    const char *steps_label = label ? label : DEFAULT_STEPS_LABEL;
    const int pos = build_descriptor(ctx, KVUI_SELECTION_STEPS, steps_label, data, index);
    if (pos < 0)
      return pos;
    const auto *options = static_cast<const MT_options_s *>(item.options);
    DESC_add_names_to_descriptor(ctx.dialog, pos, options ? options->labels : nullptr,
                                 static_cast<int *>(data), options ? options->num_options : 0,
                                 hot);
    set_selection_steps_options(descriptor_at(ctx, pos), item.steps, item.num_steps,
                                item.steps_data);
    if (non_empty(item.pixmap))
      DESC_set_pixmap(ctx.dialog, descriptor_at(ctx, pos), item.pixmap);
    if (!builder_tool && ctx.selection == nullptr)
      report_checking(where, "%s", MSG_STEPS_NO_SELECTION);
    if (!builder_tool)
      MT__steps_install_selection_callbacks(ctx.dialog, ctx.selection);
    // The dialog records the item index here, not the descriptor position.
    DLG_set_steps_mt_index(ctx.dialog, index);
    return pos;
  }
  case MT_GRAPHICS_WINDOW:
    if (ctx.cached)
      report_checking(std::source_location::current(), "%s", MSG_GRAPHICS_CACHED);
    return build_descriptor(ctx, KVUI_GRAPHICS_WINDOW, nullptr, nullptr, index);
  case MT_SEPARATOR:
  case MT_DRAWING_AREA:
  case MT_TREE_CONTROL:
  case added_type::ACTIONLISTVIEW:
  case added_type::THUMBNAIL_LIST:
    return build_descriptor(ctx, info->desc_type, nullptr, nullptr, index);
  // The component's address, found by the item's address in the counting table, becomes the begin
  // descriptor's data. A missing entry builds nothing.
  case added_type::COMPONENT:
  default:
    if constexpr (!kvui::earlier_release) {
      if (type == added_type::COMPONENT || is_component_type(type)) {
        kvui::mtc::entry_s *entry = ctx.components ? ctx.components->find(&item) : nullptr;
        if (entry == nullptr)
          return -1;
        return build_descriptor(ctx, KVUI_BEGIN_COMPONENT, nullptr, entry->component, index);
      }
    }
    note_checking(MSG_INVALID_ITEM_TYPE, type);
    return -1;
  }
}

// Declared ahead because build_component and build_item call each other.
void build_item(context_s &ctx, MT_item_s &item, int index);

// The component's own items, built by a nested context inside its begin
// descriptor, then its end descriptor. The current release's only.
void build_component(context_s &ctx, const MT_item_s &item, int begin_pos) {
  if constexpr (!kvui::earlier_release) {
    kvui::mtc::entry_s *entry = ctx.components->find(&item);
    KVUI_descriptor_s *comp_desc = descriptor_at(ctx, begin_pos);
    if (entry == nullptr || comp_desc == nullptr)
      return;
    // The nested context shares the dialog, header, table and page/tab state, but starts an empty
    // callback list, takes the component's attributes and marks begin_pos as the enclosing
    // component.
    context_s inner = ctx;
    inner.callbacks.clear();
    inner.component_pos = begin_pos;
    kvui::mtc::ask_dialog_attrs(entry->component, &inner.attributes);
    kvui::mtc::attach(*entry, comp_desc);
    // Component items are indexed from 0 within the component, not by their place in the dialog's
    // array.
    for (int i = 0; i < entry->n_items; ++i)
      build_item(inner, entry->items[i], i);
    // The component's callbacks go onto its descriptor, terminated like the dialog's list, and
    // never into the dialog's list.
    if (!inner.callbacks.empty() && !formwright_active()) {
      inner.callbacks.push_back(KVUI_cb_list_s{KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
      kvui::mtc::set_callbacks(comp_desc, inner.callbacks);
    }
    // The end descriptor carries item index -1. Its parent is the enclosing component when
    // components nest, otherwise null.
    const int end_pos = build_descriptor(ctx, KVUI_END_COMPONENT, nullptr, nullptr, -1);
    KVUI_descriptor_s *end = descriptor_at(ctx, end_pos);
    if (end == nullptr)
      return;
    kvui::mtc::set_parent(end, ctx.component_pos >= 0 ? descriptor_at(ctx, ctx.component_pos)
                                                      : nullptr);
    if (ctx.num_prop_page > 0 && ctx.page_begin_item >= 0)
      DESC_set_page_index(end, ctx.page_begin_item);
    if (ctx.tab_control >= 0 && ctx.forms_counter >= 0)
      DESC_set_tab_control_index(end, ctx.tab_control, ctx.forms_counter);
  }
}

// Validates and traces one item, then routes it to the dialog-level path or to a descriptor. It
// then stamps parent, page and tab, applies element attributes and descends into components.
void build_item(context_s &ctx, MT_item_s &item, int index) {
  const int type = item.type;
  const type_info_s *info = type_info(type);
  if constexpr (kvui::earlier_release) {
    ERROR_check(type >= MT_NULL_ITEM, "item->type >= MT_NULL_ITEM");
    ERROR_check(type < MT_NUM_TYPES, "item->type < MT_NUM_TYPES");
  } else if (info == nullptr && !is_component_type(type)) {
    ERROR_check(false, MSG_VALID_TYPE_ITEM);
  }
  trace_item(*ctx.debug, item, index);
  check_data_scope(ctx, item, index);

  const bool inside_tab = ctx.tab_control >= 0;
  if (is_dialog_level(type, inside_tab, info)) {
    build_dialog_level(ctx, item, index);
    return;
  }
  // Only is_hot == 1 makes an item hot. Attribute callbacks force it cold, with a note unless it
  // was already MT_COLD.
  bool hot = item.is_hot == 1;
  if (item.attribs != nullptr && has_attribute_callbacks(item.attribs)) {
    if (item.is_hot != MT_COLD)
      note_checking(MSG_MADE_COLD, index);
    hot = false;
  }
  if (hot && ctx.dialog_class == KVUI_DIALOG_CLASS_LAUNCHING)
    report_checking(std::source_location::current(), "%s", MSG_NO_HOT_ITEMS);

  const int pos = build_item_descriptor(ctx, item, index, hot, info);
  if (pos < 0)
    return;
  // A position answered by the build is one of the dialog's built items.
  KVUI_descriptor_s *desc = &header_of(ctx)->descriptors[pos];
  // Items of a component point at its begin descriptor.
  if constexpr (!kvui::earlier_release)
    if (ctx.component_pos >= 0)
      kvui::mtc::set_parent(desc, descriptor_at(ctx, ctx.component_pos));
  if (ctx.num_prop_page > 0 && ctx.page_begin_item >= 0)
    DESC_set_page_index(desc, ctx.page_begin_item);
  // The tab control's own begin and end are not stamped as tab members.
  if (inside_tab && type != MT_BEGIN_TAB_CONTROL && type != MT_END_TAB_CONTROL) {
    ERROR_check(ctx.forms_counter >= 0, "forms_counter >= 0");
    DESC_set_tab_control_index(desc, ctx.tab_control, ctx.forms_counter);
  }
  // The persistent-dialog note is given at most once per context, and only at checking levels
  // above 1.
  if (item.attribs != nullptr) {
    if (item.attribs->allocated)
      ctx.holds_saved_attributes = true;
    else if (ctx.dialog_class == KVUI_DIALOG_CLASS_PERSISTENT && !ctx.persistent_note_given &&
             ERROR_ask_checking_level() > 1) {
      ERROR_note("%s", MSG_PERSISTENT_ALLOCATE);
      ctx.persistent_note_given = true;
    }
    apply_element_attributes(ctx.dialog, pos, item.attribs);
  }
  // Scrolled windows and row-columns take the item's size as their span.
  if (type == MT_BEGIN_SCROLLED_WINDOW || type == MT_BEGIN_ROW_COLUMN)
    DESC_set_element_span(DLG_ask_cb_data(ctx.dialog), pos, item.size);
  // The check is made on the built descriptor's type, so every component type lands here.
  if (desc->type == KVUI_BEGIN_COMPONENT)
    build_component(ctx, item, pos);
}

// ---- Header settings ------------------------------------------------------------
void set_header(context_s &ctx, const build_request_s &request, int parent_mode) {
  const MT_attributes_s &a = ctx.attributes;
  KVUI_dialog_header_s *h = ctx.header;
  const int dialog = ctx.dialog;
  DLG_set_safe(h, a.safe);
  DLG_set_iti(h, a.iti);
  DLG_set_resize_policy(h, a.resize_policy);
  DLG_set_ok_sens_in_default_action(dialog, a.ok_sens_in_default_action);
  DLG_set_input_field(h, a.input_field);
  DLG_set_static_gwif(h, a.static_gwif);
  DLG_set_requested_tile(dialog, a.tile_request);
  DLG_set_header_dialog_vis(dialog, a.dialog_vis);
  DLG_set_header_option(dialog, a.header_flag ? 1 : 0);
  if (quick_pick_opening())
    DLG_set_quick_pick(h, true);
  if (!a.visible)
    DLG_set_visibility(h, false);
  if (request.prepare != nullptr)
    request.prepare(DLG_ask_cb_data(dialog), request.prepare_data);
  ctx.header_attributes->title = request.title;
  DLG_set_parent(dialog, parent_mode);
  // A file box being open forces modality even when the attributes do not ask for it.
  if (in_file_box() || a.modal)
    DLG_set_modal(dialog, true);
  DLG_set_header_has_nav_buttons(dialog, a.has_nav_buttons);
  DLG_set_header_nav_btn_style(dialog, a.nav_button_style);
  if (a.relaxed)
    DLG_set_relaxed(dialog, true);
  DLG_set_is_uicomponent(dialog, a.is_uicomponent);
  DLG_set_fix_position(dialog, a.fix_position);
  if (ctx.num_prop_page > 0) {
    if (a.default_page >= 0) {
      ctx.default_page = a.default_page;
      DLG_set_default_property_page_index(dialog, a.default_page);
    }
    if (a.tabs_per_row > 0)
      DLG_set_tabs_per_row_hint(dialog, a.tabs_per_row);
  }
}

// In the default style apply shows only with an apply item, and back shows without apply or with a
// back item. E.g. apply and no back: apply shown, back hidden; neither: apply hidden, back shown.
void set_nav_visibility(const context_s &ctx) {
  const int dialog = ctx.dialog;
  auto show = [dialog](std::uint8_t mask, bool on) { DLG_set_header_nav_vis(dialog, mask, on); };
  switch (ctx.attributes.nav_button_style) {
  case MT_NAV_STYLE_OK_CANCEL_BACK_HIDDEN:
    show(DLG_NAV_APPLY_MASK, false);
    show(DLG_NAV_BACK_MASK, false);
    break;
  case MT_NAV_STYLE_BACK_ONLY:
    show(DLG_NAV_OK_MASK, false);
    show(DLG_NAV_APPLY_MASK, false);
    show(DLG_NAV_CANCEL_MASK, false);
    show(DLG_NAV_BACK_MASK, true);
    break;
  case MT_NAV_STYLE_OK_CANCEL:
    show(DLG_NAV_OK_MASK, true);
    show(DLG_NAV_CANCEL_MASK, true);
    show(DLG_NAV_APPLY_MASK, false);
    show(DLG_NAV_BACK_MASK, false);
    break;
  default:
    show(DLG_NAV_APPLY_MASK, ctx.has_apply);
    show(DLG_NAV_BACK_MASK, !ctx.has_apply || ctx.has_back);
    break;
  }
}

// Checks only the top-level context after all items. Blocks left open inside a component live in
// its nested context and are not seen here.
void report_open_blocks(const context_s &ctx) {
  const auto where = std::source_location::current();
  if (ctx.in_scrolled_window)
    report_checking(where, "%s", MSG_SCROLLED_OPEN);
  if (ctx.group_depth > 0)
    report_checking(where, "%s", MSG_GROUP_OPEN);
  if (ctx.in_row_column)
    report_checking(where, "%s", MSG_ROW_COLUMN_OPEN);
}


// The attributes' initialisation and (in the earlier release) the number of
// items: notes of checking runs.
void MT__check_attributes(int count, const MT_attributes_s &attributes) {
  if (attributes.init_check != MT_ATTRIBUTES_INIT_CHECK)
    note_checking("%s", MSG_NOT_INITIALISED);
  if constexpr (kvui::earlier_release)
    if (count > MAX_EARLIER_ITEMS)
      note_checking(MSG_TOO_MANY_ITEMS, count, MAX_EARLIER_ITEMS);
}
} // namespace

// Order of work: validate, settle parenting, caching and module top, count and check, allocate,
// set the header, build the items, install callbacks, then create the dialog and clean up. It
// answers the first response word, or MT_REFUSED_RESPONSE.
int build_dialog(const build_request_s &request, int *dialog_out) {
  // Cleared first, so every refusal leaves the caller's dialog as the null dialog.
  if (dialog_out)
    *dialog_out = DLG_NULL_DIALOG;
  if (request.count < 0 || (request.count > 0 && request.items == nullptr) ||
      request.attributes == nullptr) {
    kvui::report(std::source_location::current(), MSG_NO_ITEMS, request.count);
    return MT_REFUSED_RESPONSE;
  }
  context_s ctx;
  ctx.dialog_class = request.dialog_class;
  // A copy, so clearing atTop and other changes never touch the caller's attributes.
  ctx.attributes = *request.attributes;
  ctx.stack_marker = request.stack_marker;
  MT_attributes_s &a = ctx.attributes;
  const bool persistent = ctx.dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
  set_working_indicator(true);

  MT__check_attributes(request.count, a);
  if (a.dialog_bar != nullptr && a.dialog_id == DLG_NULL_DIALOG_ID)
    report_checking(std::source_location::current(), "%s", MSG_DIALOG_BAR_ID);

  if (request.strip_element_attributes)
    strip_element_attributes(request.items, request.count);

  // Loop parenting wins when the event loop is in PARENT_LOOP_CONTEXT or the attributes ask for
  // it. Forced parenting applies only otherwise.
  int parent_mode = PARENT_MODE_NONE;
  if (EVT_loop_ask_current_context() == PARENT_LOOP_CONTEXT || a.parent == PARENT_MODE_LOOP)
    parent_mode = PARENT_MODE_LOOP;
  else if (a.parent == PARENT_MODE_FORCED)
    parent_mode = PARENT_MODE_FORCED;
  ctx.cached = a.cached;
  // A parented dialog is never cached, and cached entries for its id are removed.
  if (parent_mode != PARENT_MODE_NONE) {
    DLG_remove_all_cached_list_elem(a.dialog_id);
    ctx.cached = false;
  }

  if (top_dialogs_forbidden() && a.atTop) {
    note_checking("%s", MSG_DA1_NOT_LAUNCHED);
    a.atTop = false;
  }
  // Returning to module top resets the dialog manager, which would free the
  // dialogs whose runs are still on the stack (a dialog opened from a
  // callback not declared as launching one). Such a dialog is run beneath the
  // running top dialog instead, as a launched dialog is.
  const bool runs_in_progress = DLG_ask_modal_nesting_count() > 0;
  bool beneath_running_top = false;
  if (a.atTop) {
    if (persistent) {
      note_checking("%s", MSG_PERSISTENT_AT_TOP);
    } else if (runs_in_progress) {
      kvui::report(std::source_location::current(), "%s", MSG_AT_TOP_WHILE_RUNNING);
      a.atTop = false;
      beneath_running_top = DLG_ask_current_tile() == TILE_top;
    } else {
      set_module_top();
    }
  } else if (!persistent && DLG_ask_current_tile() == TILE_top) {
    if (runs_in_progress)
      beneath_running_top = true;
    else
      set_module_top();
  }
  if (beneath_running_top)
    unset_module_top();

  // Lives on this frame for the whole build. Counting fills it and building finds entries in it by
  // item address.
  component_table_t components;
  ctx.components = &components;
  count_s counted = count_items(request.items, request.count, &components);
  if (counted.refused)
    return MT_REFUSED_RESPONSE;
  if (UICOM_is_dialog_timing_on())
    count_timing_descriptors(persistent, counted.descriptors);

  KVUI_dialog_attributes_s *header_attributes = nullptr;
  // The descriptor and page counts from counting size the allocation.
  ctx.dialog = DLG_allocate_dialog(a.dialog_id, ctx.cached, ctx.dialog_class, request.cue, nullptr,
                                   counted.descriptors, counted.pages, a.input_field,
                                   &header_attributes);
  ctx.header = DLG__ask_header(ctx.dialog);
  ctx.header_attributes = header_attributes;
  if (ctx.header == nullptr || header_attributes == nullptr) {
    kvui::report(std::source_location::current(), "%s", MSG_NOT_ALLOCATED);
    return MT_REFUSED_RESPONSE;
  }
  ctx.num_prop_page = counted.pages;
  // Invalid dialog-bar data is reported, and the dialog is still built without the bar.
  if (a.dialog_bar != nullptr) {
    if (DBAR_is_valid_dialog_bar_data(ctx.dialog, a.dialog_bar)) {
      DBAR_attach_dialog(ctx.dialog, a.dialog_bar);
      DLG_set_dialog_bar_data(ctx.dialog, a.dialog_bar);
    }
    else
      kvui::report(std::source_location::current(), "%s", MSG_DIALOG_BAR_INACTIVE);
  }
  set_header(ctx, request, parent_mode);

  for (int i = 0; i < request.count; ++i)
    build_item(ctx, request.items[i], i);

  // A final range is set with page number num_prop_page, one past the last page counter, ending at
  // the next free position.
  if (ctx.num_prop_page > 0)
    DLG_set_property_page_item_range(ctx.dialog, ctx.num_prop_page, next_position(ctx));
  reset_static_callback_position();
  set_nav_visibility(ctx);
  report_open_blocks(ctx);
  // The list is terminated with a null-reason entry before the dialog takes it; an empty list
  // installs nothing.
  if (!ctx.callbacks.empty()) {
    ctx.callbacks.push_back(KVUI_cb_list_s{KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
    DLG_add_dialog_cb_list(ctx.dialog, static_cast<int>(ctx.callbacks.size()),
                           ctx.callbacks.data());
  }

  // Answers cancel unless creation writes a response.
  int response[DLG_RESPONSE_SIZE] = {MT_CANCEL_RESPONSE, 0};
  {
    // The menubar's panic callback is cleared when creation fails.
    kvui::on_exit clear_panic([] { DLG_set_menubar_panic(nullptr, nullptr); });
    // The selection found among the items goes in with the dialog.
    DLG_create_dialog(ctx.dialog, ctx.selection, response);
    clear_panic.release();
  }
  // Persistent dialogs skip the cursor result and the module-top cleanup.
  if (!persistent) {
    if (response[0] == -1 && ctx.has_cursor && ctx.cursor_data != nullptr)
      write_cursor_result(ctx.selection, ctx.cursor_data);
    // An atTop dialog unsets module top after its run, and it is unmanaged unless its attributes
    // mark it safe.
    if (a.atTop) {
      unset_module_top();
      if (!a.safe)
        DLG_unmanage_dialog(ctx.dialog, false);
    }
  }
  // Undoes the unset_module_top made before allocation for a dialog run beneath the running top
  // dialog.
  if (beneath_running_top)
    return_to_running_top();
  if (dialog_out)
    *dialog_out = ctx.dialog;
  return response[0];
}

} // namespace kvui::mt
