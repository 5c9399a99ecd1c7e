// The persistent dialog of a user tool: a palette per ICONS component, a
// button layout per BUTTONS component and a list for the LIST component,
// each followed by a separator, then (unless the tool is a toolbar) the
// Auto Dismiss toggle and the navigation items.
#include <cstdint>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "kvui/usrt/dialogs/usrt_dialogs_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_support.h>
#include <kvui/qjexit.h>

namespace {

constexpr const char *BUILDING = "Building User Tools dialog";
constexpr const char *AUTO_DISMISS = "Auto Dismiss";
constexpr const char *NO_COMPONENTS = "Insufficient data to build dialog for tool %d";
constexpr const char *EMPTY_COMPONENT =
    "Invalid component data. Elements <= 0 should be trapped at previous level";
constexpr const char *SECOND_LIST = "Too many list boxes - should be trapped in file reader";
constexpr const char *UNKNOWN_KIND = "No other component types supported yet";
constexpr const char *OVERWRITE = "MT_item array overwrite got %d alloc'ed %d";
// Items a component may take, and the items that end a dialog.
constexpr int ITEMS_PER_COMPONENT = 3;
// Room for items is three per allocated component plus four closing items: the toggle, Apply, OK
// or the navigation sensitivity, and Cancel. For example, 2 allocated components give 3*2+4 = 10.
constexpr int CLOSING_ITEMS = 4;
// The navigation buttons of a tool without a list row to act on.
constexpr MT_nav_sensitivity_s NO_ROW_BUTTONS = {0, 0, 0, 1};

// Keeps the status line and working indicator up while the dialog is built.
struct building_s {
  // Puts up the status message and the working indicator. The destructor takes them down in
  // reverse order when the scope ends.
  building_s() {
    kvUIupdateMessage(UI_STATUS_AREA, BUILDING);
    MT_set_working_indicator(true);
  }
  ~building_s() {
    MT_set_working_indicator(false);
    kvUIupdateMessage(UI_STATUS_AREA, "");
  }
  building_s(const building_s &) = delete;
  building_s &operator=(const building_s &) = delete;
};

// Switched off while the dialog is made, on again however the making ends.
struct no_broken_images_s {
  no_broken_images_s() { KVUI_set_broken_image_flag(false); }
  ~no_broken_images_s() { KVUI_set_broken_image_flag(true); }
  no_broken_images_s(const no_broken_images_s &) = delete;
  no_broken_images_s &operator=(const no_broken_images_s &) = delete;
};

// Logs the message, then raises USRT_ERR_INTERNAL, and does not return.
[[noreturn]] void raise_internal(const std::string &message) {
  ERROR_lprintf("%s\n", message.c_str());
  ERROR_raise(USRT_ERR_INTERNAL);
}

// Allocates count zeroed objects of T in the tool's memory area.
template <class T> T *in_area(USRT__tool_s *tool, std::size_t count = 1) {
  return static_cast<T *>(SM_calloc_in_area(tool->area, count, sizeof(T)));
}

// An item's element attributes with one callback, in the tool's area so
// that they live as long as the dialog.
MT_element_attributes_s *attributes_with(USRT__tool_s *tool, const MT_item_s &item, int reason,
                                         KVUI_cb_fn_t callback, void *client_data, int width) {
  // The callback list has two entries, the second being a KVUI_NULL_REASON terminator. A width of
  // 0 or less keeps the initialised width.
  auto *attributes = in_area<MT_element_attributes_s>(tool);
  MT_init_element_attributes(attributes, &item);
  auto *callbacks = in_area<KVUI_cb_list_s>(tool, 2);
  callbacks[0] = {reason, callback, client_data, 0, 1};
  callbacks[1] = {KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
  attributes->callbacks = callbacks;
  if (width > 0)
    attributes->width = static_cast<std::int16_t>(width);
  return attributes;
}

// Appends dialog items in component order, counts them against room_, and records which item holds
// the list so its rows can be filled after the dialog exists.
class builder_s {
public:
  explicit builder_s(USRT__tool_s *tool)
      : tool_(tool), room_(ITEMS_PER_COMPONENT * tool->components_allocated + CLOSING_ITEMS) {}

  // Each built component ends with a separator. A normal tool then gets the closing items. A
  // toolbar instead drops the trailing separator: for example, icons plus buttons gives palette,
  // separator, buttons and no final separator.
  std::vector<MT_item_s> build() {
    for (int c = 0; c < tool_->component_count; ++c)
      add_component(c);
    if (!tool_->toolbar_option)
      add_closing_items();
    else if (!items_.empty() && items_.back().type == MT_SEPARATOR)
      items_.pop_back(); // a toolbar ends with its last component
    return std::move(items_);
  }

private:
  // The room check runs only when checking is on; otherwise the vector simply grows. The returned
  // reference is invalidated by the next add, so callers must finish with an item before adding
  // another.
  MT_item_s &add(MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
    if (static_cast<int>(items_.size()) >= room_ && kvui::checking())
      raise_internal(kvui::format(OVERWRITE, static_cast<int>(items_.size()) + 1, room_));
    MT_item_s &item = items_.emplace_back();
    item = kvui::mt::build::item(type, label, data);
    return item;
  }

  // An empty component, a second list or an unknown kind adds nothing, not even a separator.
  // USRT__first_item_of counts items by these same rules and must be kept in step with them.
  void add_component(int index) {
    USRT__component_s &component = tool_->components[index];
    if (component.element_count <= 0) {
      if (kvui::checking())
        raise_internal(EMPTY_COMPONENT);
      return;
    }
    switch (component.kind) {
    case USRT__ICONS: add_palette(component); break;
    case USRT__BUTTONS: add_buttons(component); break;
    case USRT__LIST:
      if (index != tool_->list_component) {
        if (kvui::checking())
          raise_internal(SECOND_LIST);
        return;
      }
      add_list(component);
      break;
    default:
      if (kvui::checking())
        raise_internal(UNKNOWN_KIND);
      return;
    }
    add(MT_SEPARATOR);
  }

  // A palette gets no separate label item, because the component label goes on the palette itself.
  // Value changes call USRT__palette_cb with the component as client data.
  void add_palette(USRT__component_s &component) {
    auto *options = in_area<MT_options_s>(tool_);
    MT_init_options_def(options);
    options->num_options = component.element_count;
    options->labels = component.element_labels;
    options->bitmaps = component.element_bitmaps;
    MT_item_s &item = add(MT_TOOL_PALETTE, component.label, &component.value);
    item.options = options;
    item.is_hot = 1;
    item.attribs = attributes_with(tool_, item, KVUI_VALUE_CHANGED_REASON, USRT__palette_cb,
                                   &component, component.width);
  }

  // A labelled component adds a label item before the layout. The component's width sets the
  // number of columns rather than a pixel width.
  void add_buttons(USRT__component_s &component) {
    if (component.label != nullptr)
      add(MT_LABEL, component.label);
    auto *options = in_area<UICOM_button_layout_options_t>(tool_);
    MT_init_button_layout_opt_def(options);
    options->num_options = component.element_count;
    options->labels = component.element_labels;
    options->num_columns = component.width;
    MT_item_s &item = add(MT_BUTTON_LAYOUT, nullptr, &component.value);
    item.options = options;
    item.attribs =
        attributes_with(tool_, item, KVUI_ACTIVATE_REASON, USRT__button_cb, &component, 0);
  }

  // The selection value lives in the tool's list_value. The list is left empty here and filled by
  // fill_list_rows once the dialog exists.
  void add_list(USRT__component_s &component) {
    if (component.label != nullptr)
      add(MT_LABEL, component.label);
    MT_item_s &item = add(MT_LIST_SINGLE_SELECT, nullptr, &tool_->list_value);
    item.attribs = attributes_with(tool_, item, KVUI_DEFAULT_ACTION_REASON, USRT__list_cb,
                                   &component, component.width);
    list_item_ = static_cast<int>(items_.size()) - 1;
  }

  // Any dismiss option other than USRT__DISMISS_ON is reset to USRT__DISMISS_OFF. OK is added only
  // when there are list rows to act on; otherwise a navigation sensitivity item using
  // NO_ROW_BUTTONS takes its place.
  void add_closing_items() {
    if (tool_->dismiss_option != USRT__DISMISS_ON)
      tool_->dismiss_option = USRT__DISMISS_OFF;
    MT_item_s &toggle = add(MT_TOGGLE_BUTTON, AUTO_DISMISS, &tool_->dismiss_option);
    toggle.is_hot = 1;
    toggle.attribs = attributes_with(tool_, toggle, KVUI_VALUE_CHANGED_REASON,
                                     USRT__dismiss_toggle_cb, tool_, 0);
    MT_item_s &apply = add(MT_APPLY);
    apply.proc1 = USRT__apply_cb;
    apply.data1 = tool_;
    if (has_list_rows()) {
      MT_add_ok_proc(&add(MT_OK), USRT__ok_cb, tool_);
    } else {
      auto *buttons = in_area<MT_nav_sensitivity_s>(tool_);
      *buttons = NO_ROW_BUTTONS;
      add(MT_NAV_SENSITIVITY).options = buttons;
    }
    MT_add_cancel_proc(&add(MT_CANCEL), USRT__cancel_cb, tool_);
  }

  // True only when list_component is a valid index and that component has at least one element.
  bool has_list_rows() const {
    return tool_->list_component >= 0 && tool_->list_component < tool_->component_count &&
           tool_->components[tool_->list_component].element_count > 0;
  }

public:
  // Stays -1 when no list item was built.
  int list_item() const { return list_item_; }

private:
  USRT__tool_s *tool_;
  int room_;
  std::vector<MT_item_s> items_;
  int list_item_ = -1;
};

// Replaces all rows of the list item with the list component's labels, starting at position 0. It
// is skipped when no list was built or dialog creation returned null.
void fill_list_rows(USRT__tool_s *tool, int item) {
  if (item < 0 || tool->dialog == nullptr)
    return;
  const USRT__component_s &list = tool->components[tool->list_component];
  auto *dialog = static_cast<DLG_cb_data_s *>(tool->dialog);
  mtDeleteAllListItems(dialog, item);
  mtInsertListItems(dialog, item, 0, list.element_labels, list.element_count, false);
}

} // namespace

// Raises an internal error when the tool is unknown or has no components.
void USRT__build_dialog(int number) {
  USRT__tool_s *tool = USRT_ask_tool_record(number);
  if (tool == nullptr || tool->component_count < 1)
    raise_internal(kvui::format(NO_COMPONENTS, number));
  USRT__build_tool_dialog(tool);
}

// The building status covers the whole build. Broken-image reporting is switched off only around
// dialog creation. List rows and menu-button sensitivity are applied only after the dialog exists.
void USRT__build_tool_dialog(USRT__tool_s *tool) {
  const building_s status;
  builder_s builder(tool);
  std::vector<MT_item_s> items = builder.build();
  MT_attributes_s attributes;
  mtSetDefaultAttributes(&attributes);
  attributes.safe = true;
  attributes.visible = tool->toolbar_style;
  attributes.has_nav_buttons = !tool->toolbar_option;
  {
    const no_broken_images_s images;
    tool->dialog = MT_create_persistent_dialog(nullptr, tool->title, static_cast<int>(items.size()),
                                               items.data(), &attributes, tool->toolbar_style);
  }
  fill_list_rows(tool, builder.list_item());
  if (tool->dialog != nullptr)
    USRT__update_menu_button_sensitivity(tool);
}

// Repeats the builder's counting: a palette or an unlabelled component takes 2 items, and a
// labelled button layout or list takes 3. For example, labelled buttons as component 0 put
// component 1 at item 3. Unbuilt or out-of-range components give -1.
int USRT__first_item_of(const USRT__tool_s *tool, int component) {
  int item = 0;
  for (int c = 0; c < tool->component_count; ++c) {
    const USRT__component_s &each = tool->components[c];
    const bool built = each.element_count > 0 &&
                       (each.kind == USRT__ICONS || each.kind == USRT__BUTTONS ||
                        (each.kind == USRT__LIST && c == tool->list_component));
    if (c == component)
      return built ? item : -1;
    if (!built)
      continue;
    item += each.kind == USRT__ICONS || each.label == nullptr ? 2 : 3;
  }
  return -1;
}

// Only ICONS and BUTTONS entries whose action presses a menubar button are updated, each taking
// the sensitivity of the named menu item. The previous sensitivity is read back and discarded.
void USRT__update_menu_button_sensitivity(USRT__tool_s *tool) {
  if (tool == nullptr || tool->dialog == nullptr)
    return;
  auto *dialog = static_cast<DLG_cb_data_s *>(tool->dialog);
  for (int c = 0; c < tool->component_count; ++c) {
    const USRT__component_s &component = tool->components[c];
    if (component.kind != USRT__ICONS && component.kind != USRT__BUTTONS)
      continue;
    const int first = USRT__first_item_of(tool, c);
    if (first < 0)
      continue;
    // The palette is a component's first item; a labelled button layout
    // follows its label.
    const int item = component.kind == USRT__BUTTONS && component.label != nullptr ? first + 1 : first;
    for (int e = 0; e < component.element_count; ++e) {
      if (component.element_kinds[e] != USRT__ACTION_MENU_BUTTON)
        continue;
      bool old = false;
      mtChangeSensWithinItem(dialog, item, e,
                             MB_is_menu_item_sensitive(component.element_actions[e]), &old);
    }
  }
}
