// Toolkit items: the item-type table, the item initialisers and setters, and
// the variable-argument item constructor.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"

namespace kvui::mt {

namespace {
// Short alias for the null descriptor type, used in the table for item types that have no
// descriptor type of their own.
constexpr KVUI_DESCRIPTOR_TYPE NONE = KVUI_NULL_DESCRIPTOR;
} // namespace

// Indexed by MT_TYPE.
extern constexpr type_info_s type_table[] = {
    {"MT_NULL_ITEM", NONE, true, KVUI_NULL_REASON, ""},
    {"MT_INTEGER", KVUI_INTEGER, false, KVUI_NULL_REASON, "dl"},
    {"MT_REAL", KVUI_REAL, false, KVUI_NULL_REASON, "dl"},
    {"MT_STRING", KVUI_STRING, false, KVUI_NULL_REASON, "dl"},
    {"MT_WIDE_STRING", KVUI_WIDE_TEXT, false, KVUI_NULL_REASON, "dl"},
    {"MT_LABEL", KVUI_LABEL, false, KVUI_NULL_REASON, "l"},
    {"MT_SEPARATOR", KVUI_SEPARATOR, false, KVUI_NULL_REASON, ""},
    {"MT_TOGGLE_BUTTON", KVUI_TOGGLE, false, KVUI_NULL_REASON, "dlph"},
    {"MT_OPTION_MENU", KVUI_OPTION_MENU, false, KVUI_NULL_REASON, "dolh"},
    {"MT_RADIO_BOX", KVUI_RADIO, false, KVUI_NULL_REASON, "dolh"},
    {"MT_ACTION_BUTTON", KVUI_ACTION_BUTTON, false, KVUI_NULL_REASON, "lp"},
    {"MT_CURSOR", NONE, true, KVUI_NULL_REASON, "d"},
    {"MT_TOOL_PALETTE", KVUI_TOOL_PALETTE, false, KVUI_NULL_REASON, "dolh"},
    {"MT_LIST_SINGLE_SELECT", KVUI_LIST_SINGLE_SELECT, false, KVUI_NULL_REASON, "d"},
    {"MT_LIST_MULTIPLE_SELECT", KVUI_LIST_MULTIPLE_SELECT, false, KVUI_NULL_REASON, ""},
    {"MT_LIST_SELECTION_BOX", KVUI_LIST_SELECTION_BOX, false, KVUI_NULL_REASON, "dl"},
    {"MT_DIALOG_PIXMAP", NONE, true, KVUI_NULL_REASON, "p"},
    {"MT_SCALE", KVUI_SCALE, false, KVUI_NULL_REASON, "do"},
    {"MT_APPLY", NONE, true, KVUI_APPLY_REASON, "1al"},
    {"MT_PIXMAP", KVUI_PIXMAP, false, KVUI_NULL_REASON, "p"},
    {"MT_EXTENDED_CURSOR", NONE, true, KVUI_NULL_REASON, "d"},
    {"MT_NAV_SENSITIVITY", NONE, true, KVUI_NULL_REASON, "o"},
    {"MT_DIALOG_CONSTRUCTOR", NONE, true, KVUI_CONSTRUCT_REASON, "1a"},
    {"MT_DIALOG_DESTRUCTOR", NONE, true, KVUI_DIALOG_END_REASON, "1a"},
    {"MT_DIALOG_MAPPER", NONE, true, 18, "1a"},
    {"MT_PANIC", NONE, true, KVUI_PANIC_REASON, "1a"},
    {"MT_OK", NONE, true, KVUI_OK_REASON, "1a"},
    {"MT_BACK", NONE, true, KVUI_BACK_REASON, "1a"},
    {"MT_DIALOG_SPECIAL_CB", NONE, true, KVUI_SPECIAL_MODE_REASON, "1a"},
    {"MT_MENU", KVUI_MENU, false, KVUI_NULL_REASON, "doh"},
    {"MT_DIALOG_FILE_OP_CB", NONE, true, KVUI_FILE_OPERATION_REASON, "1a"},
    {"MT_DIALOG_POST_CONSTRUCTOR", NONE, true, KVUI_POST_CONSTRUCT_REASON, "1a"},
    {"MT_DIALOG_MENU_OP_CB", NONE, true, 24, "1a"},
    {"MT_DIALOG_EXCEPTION_CB", NONE, true, KVUI_EXCEPTION_MODE_REASON, "1a"},
    {"MT_BUTTON_LAYOUT", KVUI_BUTTON_LAYOUT, false, KVUI_NULL_REASON, "do"},
    {"MT_CANCEL", NONE, true, KVUI_CANCEL_REASON, "1a"},
    {"MT_BEGIN_SCROLLED_WINDOW", KVUI_BEGIN_SCROLLED_WINDOW, false, KVUI_NULL_REASON, "s"},
    {"MT_END_SCROLLED_WINDOW", KVUI_END_SCROLLED_WINDOW, false, KVUI_NULL_REASON, ""},
    {"MT_DIALOG_BAR_TRACKING", NONE, false, KVUI_NULL_REASON, "1a"},
    {"MT_MULTI_LINE_TEXT", KVUI_MULTI_LINE_TEXT, false, KVUI_NULL_REASON, "l"},
    {"MT_DRAWING_AREA", KVUI_DRAWING_AREA, false, KVUI_NULL_REASON, ""},
    {"MT_DIALOG_BAR_VALUE_CHANGED", NONE, false, KVUI_NULL_REASON, "1a"},
    {"MT_COMBO_BOX", KVUI_COMBO_BOX, false, KVUI_NULL_REASON, "dolh"},
    {"MT_TREE_CONTROL", KVUI_TREE_CONTROL, false, KVUI_NULL_REASON, ""},
    // Descriptors only inside a tab control; the builder decides.
    {"MT_BEGIN_PROPERTY_PAGE", KVUI_BEGIN_TAB, false, KVUI_NULL_REASON, "l"},
    {"MT_END_PROPERTY_PAGE", KVUI_END_TAB, false, KVUI_NULL_REASON, ""},
    {"MT_PROPERTY_PAGE_SWITCH_CB", NONE, true, KVUI_SWITCH_REASON, "1a"},
    {"MT_COLOR_TOOL", KVUI_COLOR_TOOL, false, KVUI_NULL_REASON, "d"},
    {"MT_BEGIN_ROW_COLUMN", KVUI_BEGIN_ROW_COLUMN, false, KVUI_NULL_REASON, "s"},
    {"MT_END_ROW_COLUMN", KVUI_END_ROW_COLUMN, false, KVUI_NULL_REASON, ""},
    {"MT_DIALOG_FOCUS_CB", NONE, true, KVUI_DIALOG_ACTIVATION_REASON, "1a"},
    {"MT_SELECTION_STEPS", KVUI_SELECTION_STEPS, false, KVUI_NULL_REASON, "dSnoplt"},
    {"MT_ITEM_SENSITIVITY_CB", NONE, true, KVUI_SENSITIVITY_REASON, "1a"},
    {"MT_ITEM_VISIBILITY_CB", NONE, true, KVUI_VISIBILITY_REASON, "1a"},
    {"MT_DIALOG_KEYBOARD_CB", NONE, true, KVUI_ACCELERATOR_REASON, "1a"},
    {"MT_BEGIN_TAB_CONTROL", KVUI_BEGIN_TAB_CONTROL, false, KVUI_NULL_REASON, ""},
    {"MT_END_TAB_CONTROL", KVUI_END_TAB_CONTROL, false, KVUI_NULL_REASON, ""},
    {"MT_GRAPHICS_WINDOW", KVUI_GRAPHICS_WINDOW, false, KVUI_NULL_REASON, ""},
    {"MT_BEGIN_GROUP", KVUI_BEGIN_GROUP, false, KVUI_NULL_REASON, "l"},
    {"MT_END_GROUP", KVUI_END_GROUP, false, KVUI_NULL_REASON, ""},
    // The types the current release added; the earlier release's
    // MT_NUM_TYPES ends before them.
    {"MT_PULL_DOWN", KVUI_PULL_DOWN, false, KVUI_NULL_REASON, "pld"},
    {"MT_COMPONENT", KVUI_BEGIN_COMPONENT, false, KVUI_NULL_REASON, "d"},
    {"MT_OPTION_TOGGLE", KVUI_OPTION_TOGGLE, false, KVUI_NULL_REASON, "dolh"},
    {"MT_ACTIONLISTVIEW", KVUI_ACTIONLISTVIEW, false, KVUI_NULL_REASON, ""},
    {"MT_KEY_STRING", KVUI_KEY_STRING, false, KVUI_NULL_REASON, "dl"},
    {"MT_FILE_FILTER_CHANGED_CB", NONE, false, KVUI_NULL_REASON, ""},
    {"MT_THUMBNAIL_LIST", KVUI_THUMBNAIL_LIST, false, KVUI_NULL_REASON, ""},
    {"MT_BEGIN_BLOCK", NONE, false, KVUI_NULL_REASON, ""},
    {"MT_END_BLOCK", NONE, false, KVUI_NULL_REASON, ""},
};
// Rows are found by position, so the table's length is tied to the last added type: adding or
// dropping a row without its matching enumerator stops the build.
static_assert(std::size(type_table) == added_type::END_BLOCK + 1, "one entry per item type");
// Lets a release whose MT_NUM_TYPES stops short of the table, as the earlier release does, still
// build, while any of its types that has no row stops the build.
static_assert(MT_NUM_TYPES <= std::size(type_table), "every type of the release in the table");

} // namespace kvui::mt

using namespace kvui::mt;

// A type is valid when type_info finds a row for it or when it is a component type, whose names
// and arguments are kept outside this table.
bool MT_is_valid_type(int type) { return type_info(type) != nullptr || is_component_type(type); }

const char *MT_ask_type_name(int type) {
  if (const type_info_s *info = type_info(type))
    return info->name;
  // Only a value that is neither a row nor a component type is traced as a sign of an out-of-date
  // table; both cases return the same unknown-type message.
  if (!is_component_type(type))
    ERROR_trace("%s\n", MSG_TYPE_TABLE_OLD);
  // Component names belong to the component registry, not to this table.
  return MSG_TYPE_UNKNOWN;
}

// Resets every field to its value-initialised state, then sets the two fields whose starting
// values differ from that reset.
void MT_initialize_item(MT_item_s *item) {
  // A null item is reported through ERROR_check and nothing is written.
  if (!ERROR_check(item != nullptr, "item"))
    return;
  *item = MT_item_s{};
  item->type = MT_NULL_ITEM;
  // Starts at -1 rather than the zero the reset left, so an item whose argument string has no 'n',
  // or that never received one, keeps -1.
  item->num_steps = -1;
}

// Aggregate initialisation in member order: a zero count and two null pointers.
void MT_init_options_def(MT_options_s *options) {
  if (!ERROR_check(options != nullptr, "options"))
    return;
  *options = MT_options_s{0, nullptr, nullptr};
}

// Defaults with no checking: no options, no labels, the library's default text, layout type 0 and
// one column.
void MT_init_button_layout_opt_def(UICOM_button_layout_options_t *options) {
  if (!ERROR_check(options != nullptr, "options"))
    return;
  options->num_options = 0;
  options->labels = nullptr;
  // The options record is the application's and holds a plain char pointer;
  // the text is only read.
  options->text = const_cast<char *>(MT_BUTTON_LAYOUT_DEFAULT_TEXT);
  options->layout_type = 0;
  options->num_columns = 1;
}

// Each argument is checked, but only num_columns is changed; a reported count or label list is
// still stored as given.
void MT_init_button_layout_options(UICOM_button_layout_options_t *options, int num_options,
                                   char **labels, int layout_type, int num_columns, char *text,
                                   bool border) {
  if (!ERROR_check(options != nullptr, "options"))
    return;
  if (num_options <= 0)
    report_checking(std::source_location::current(), MSG_BL_NUM_OPTIONS, num_options);
  // An empty list counts the same as a null one: a non-null array whose first entry is null is
  // reported too.
  if (labels == nullptr || labels[0] == nullptr)
    report_checking(std::source_location::current(), "%s", MSG_BL_NO_LABELS);
  // A non-positive column count is only noted and replaced, so 0 or -3 is stored as 2, unlike the
  // default initialiser's single column.
  if (num_columns <= 0) {
    note_checking(MSG_BL_NUM_COLUMNS, num_columns);
    num_columns = 2;
  }
  // The border request is only noted; nothing is stored for it.
  if (border)
    note_checking("%s", MSG_BL_BORDER);
  options->num_options = num_options;
  options->labels = labels;
  options->text = text;
  options->layout_type = layout_type;
  options->num_columns = num_columns;
}

// The item's type is checked, but the procedures are stored whatever the type turns out to be.
void MT_add_list_procs(MT_item_s *item, KVUI_cb_fn_t load_proc, void *load_data,
                       KVUI_cb_fn_t post_ok_proc, void *post_ok_data) {
  if (!ERROR_check(item != nullptr, "item"))
    return;
  const int type = item->type;
  if (type != MT_LIST_SINGLE_SELECT && type != MT_LIST_MULTIPLE_SELECT &&
      type != MT_LIST_SELECTION_BOX)
    report_checking(std::source_location::current(), MSG_LIST_PROCS_TYPE, type);
  // A post-OK procedure is reported for the two single-choice list types, and every post-OK
  // procedure draws the macro note, yet it is stored in all cases.
  if (post_ok_proc != nullptr) {
    if (type == MT_LIST_SINGLE_SELECT || type == MT_LIST_SELECTION_BOX)
      report_checking(std::source_location::current(), "%s", MSG_LIST_POST_OK_SINGLE);
    note_checking("%s", MSG_LIST_POST_OK_MACROS);
  }
  item->proc1 = load_proc;
  item->data1 = load_data;
  item->proc2 = post_ok_proc;
  // With no post-OK procedure its data is dropped: a null proc with non-null data leaves data2
  // null, so no stale pointer is kept beside a missing callback.
  item->data2 = post_ok_proc ? post_ok_data : nullptr;
}

// Forwards unchanged; both entry points share the same checks and storing.
void MT_add_list_procs_iti(MT_item_s *item, KVUI_cb_fn_t load_proc, void *load_data,
                           KVUI_cb_fn_t post_ok_proc, void *post_ok_data) {
  MT_add_list_procs(item, load_proc, load_data, post_ok_proc, post_ok_data);
}

namespace {
// Reinitialises the whole item first, so anything set on it earlier is lost; OK and Cancel items
// differ only in their type.
void make_callback_item(MT_item_s *item, MT_TYPE type, KVUI_cb_fn_t proc, void *data) {
  if (!ERROR_check(item != nullptr, "item"))
    return;
  MT_initialize_item(item);
  item->type = type;
  item->proc1 = proc;
  item->data1 = data;
}
} // namespace

void MT_add_ok_proc(MT_item_s *item, KVUI_cb_fn_t proc, void *data) {
  make_callback_item(item, MT_OK, proc, data);
}

void MT_add_cancel_proc(MT_item_s *item, KVUI_cb_fn_t proc, void *data) {
  make_callback_item(item, MT_CANCEL, proc, data);
}

namespace {

// Reads the arguments of one item; false when the list cannot be read on.
bool read_item_arguments(MT_item_s *item, const char *arguments, std::va_list &args) {
  // Each letter of the type's argument string pulls one argument of a fixed type, in order; the
  // option menu's "dolh" reads data, options, label, then is_hot.
  for (const char *a = arguments; *a; ++a) {
    switch (*a) {
    case 'd': item->data = va_arg(args, void *); break;
    case 'l': item->label = va_arg(args, const char *); break;
    case 'p': item->pixmap = va_arg(args, const char *); break;
    case 'o': item->options = va_arg(args, void *); break;
    // Read as int because a bool passed through variable arguments is promoted to int.
    case 'h': item->is_hot = va_arg(args, int); break;
    case '1': item->proc1 = va_arg(args, KVUI_cb_fn_t); break;
    case 'a': item->data1 = va_arg(args, void *); break;
    case 's': item->size = va_arg(args, int); break;
    case 'S': item->steps = va_arg(args, UICOM_step_definition_s *); break;
    case 'n': item->num_steps = va_arg(args, int); break;
    case 't': item->steps_data = va_arg(args, void *); break;
    // An unknown letter stops reading at once, leaving the rest of this item's arguments in the
    // list.
    default: return false;
    }
  }
  return true;
}

} // namespace

// The list is a run of groups, each a type, an item pointer and that type's arguments, ended by
// MT_NULL_ITEM; mtVaAddItems(MT_LABEL, &a, "Name", MT_NULL_ITEM) reads one label for a.
void mtVaAddItems(int type, ...) {
  std::va_list args;
  va_start(args, type);
  while (type != MT_NULL_ITEM) {
    MT_item_s *item = va_arg(args, MT_item_s *);
    const type_info_s *info = type_info(type);
    // With no row, the argument count is unknown; the item, if given, gets only its type, and the
    // loop stops so nothing after it is read.
    if (info == nullptr) {
      // A component type names its arguments through the component registry,
      // and a value beyond the table names none: the rest of the list cannot
      // be read safely.
      if (is_component_type(type))
        kvui::report(std::source_location::current(), MSG_COMPONENT_NOT_REGISTERED,
                     static_cast<unsigned>(type));
      else
        ERROR_check(false, MSG_VALID_TYPE);
      if (item != nullptr) {
        MT_initialize_item(item);
        item->type = static_cast<MT_TYPE>(type);
      }
      break;
    }
    // A null item still has its arguments read into a scratch item, so the next type is taken from
    // the right place.
    if (item == nullptr) {
      // The arguments still have to be consumed to keep the list in step.
      ERROR_check(false, "item");
      MT_item_s scratch;
      MT_initialize_item(&scratch);
      read_item_arguments(&scratch, info->va_arguments, args);
    } else {
      MT_initialize_item(item);
      item->type = static_cast<MT_TYPE>(type);
      read_item_arguments(item, info->va_arguments, args);
      // Any label other than the standard apply label is kept but noted.
      if (type == MT_APPLY && item->label != nullptr &&
          std::strcmp(item->label, APPLY_LABEL) != 0)
        note_checking("%s", MSG_APPLY_RENAMED);
      // A selection-steps item given a null label gets the default steps label.
      if (type == MT_SELECTION_STEPS && item->label == nullptr)
        item->label = DEFAULT_STEPS_LABEL;
    }
    // The next group's type follows this group's last argument; MT_NULL_ITEM ends the loop.
    type = va_arg(args, int);
  }
  va_end(args);
}

// Null data or data that does not describe a dialog yields the null dialog id; otherwise the id is
// looked up from the dialog's index.
unsigned MT_ask_dialog_id(DLG_cb_data_s *dialog_data) {
  if (dialog_data == nullptr || dialog_data->type != DLG_DIALOG_DATA)
    return DLG_NULL_DIALOG_ID;
  return DLG_ask_dialog_id(dialog_data->index);
}

// Removes every cached list element the dialog layer holds for this dialog id.
void MT_delete_cached_dialog(unsigned dialog_id) { DLG_remove_all_cached_list_elem(dialog_id); }
