// The object pop-up list: the operations valid for every tracked object (or
// every object of a given list), group by group with separators between
// groups, menubar entries and the entries operations generate at pop-up
// time, the default action's entry marked and radial spots assigned.
#include <algorithm>
#include <array>
#include <optional>
#include <source_location>
#include <vector>

#include "basesvc/memory/sm.h"
#include "gs_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/object_classes.h"
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>

namespace gs {
namespace {

// The call data records of client entries live as long as the lists of
// the last build: a pop-up list is shown and freed before the next build.
struct build_state_s {
  // Every call record that client_entry allocates is pushed here, so free_call_data can later free
  // each one together with its copied name.
  std::vector<GS_button_call_data_s *> call_data;
};
build_state_s g_build;

// Frees each record's name and then the record, and empties the vector so the next build starts
// with no records left over from the last one.
void free_call_data() {
  for (GS_button_call_data_s *data : g_build.call_data) {
    SM_free(data->name);
    SM_free(data);
  }
  g_build.call_data.clear();
}

const kvui::session_registration reg{"object pop-up build", free_call_data};

// Separators, toggles and cascades are never placed in the radial pop-up
// by their registration.
void assign_spot(DYN_POP_item_s *item, const GS_button_registration_s *registration,
                 const GS_dynamic_button_s *button, bool is_default, int location) {
  // The item gets the button's spot when that is within 0 to DYN_POP_RADIAL_SPOTS - 1, otherwise
  // the registration's spot when that is in range. A spot of DYN_POP_RADIAL_EMPTY makes it empty.
  // Outside DYN_POP_RADIAL_LOCATION the item is left unchanged.
  DYN_POP_assign_radial_popup_spot(item, registration, button, is_default ? 1 : 0, location);
}

void append_separator(DYN_POP_manager_list_s *list) {
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->type = DYN_POP_SEPARATOR;
  // Separators are marked empty directly, so they never take a radial spot.
  item->radial_spot = DYN_POP_RADIAL_EMPTY;
  DYN_POP_add_item(item, -1, list);
}

// An entry for a main-menubar button; null when it is insensitive or not
// defined now.
DYN_POP_item_s *menubar_entry(int button_id, const char *label) {
  DYN_POP_item_s *item = DYN_POP_create_from_menubar(button_id);
  if (item == nullptr)
    return nullptr;
  // An insensitive or hidden menubar button is freed here and gives no entry, so callers simply
  // skip it.
  if ((item->flags & (DYN_POP_FLAG_INSENSITIVE | DYN_POP_FLAG_HIDDEN)) != 0) {
    DYN_POP_free_nodes(item);
    return nullptr;
  }
  // The menubar's label, unless the operation names itself: the radial
  // pop-up shows the entry's own label.
  if (label == nullptr)
    label = MB_ask_popup_label(MB_ask_main_menubar(), button_id);
  if (label == nullptr)
    label = MB_ask_label(MB_ask_main_menubar(), button_id);
  if (label != nullptr) {
    // The old label is freed before the copy replaces it, because the item owns its label.
    SM_free(item->label);
    item->label = SM_string_copy(label);
  }
  return item;
}

DYN_POP_item_s *client_entry(const GS_dynamic_data_s &data, int index) {
  const GS_dynamic_button_s &button = data.buttons[index];
  // A nameless button is reported and skipped. It gets no item and no call record.
  if (button.name == nullptr) {
    kvui::report(std::source_location::current(), "A client button of the object pop-up has no name");
    return nullptr;
  }
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->kind = DYN_POP_KIND_CLIENT;
  // Toggle is checked before separator, so a button with both flags set becomes a toggle.
  item->type = button.toggle != 0 ? DYN_POP_TOGGLE : button.separator != 0 ? DYN_POP_SEPARATOR : DYN_POP_BUTTON;
  if (button.insensitive != 0)
    item->flags |= DYN_POP_FLAG_INSENSITIVE;
  // The on and off flags apply only to toggles. Plain buttons carry neither.
  if (button.toggle != 0)
    item->flags |= button.toggle_state != 0 ? DYN_POP_FLAG_ON : DYN_POP_FLAG_OFF;
  item->callback = data.callback;
  // The record passes the selection, the button's index, a copy of its name and its client word to
  // the shared callback. It is kept in g_build so that the next build frees it.
  auto *call = static_cast<GS_button_call_data_s *>(SM_calloc_persistent(1, sizeof(GS_button_call_data_s)));
  call->selection = data.selection;
  call->index = index;
  call->name = SM_string_copy(button.name);
  call->client_word = button.client_word;
  g_build.call_data.push_back(call);
  item->client_data = call;
  item->id = button.id;
  item->label = SM_string_copy(button.name);
  return item;
}

void free_dynamic_data(GS_dynamic_data_s &data) {
  // Names are freed only while the buttons array exists. The pointers are then nulled so that a
  // second call does nothing.
  for (int i = 0; data.buttons != nullptr && i < data.button_count; ++i)
    SM_free(data.buttons[i].name);
  SM_free(data.buttons);
  SM_free(data.cascade_label);
  data.buttons = nullptr;
  data.cascade_label = nullptr;
}

// The entries an operation generates; true when any was added.
bool add_dynamic_entries(const record_s *record, SEL_list_s *selection, bool is_default, int location,
                         DYN_POP_manager_list_s *list) {
  GS_dynamic_data_s data{};
  data.selection = selection;
  data.cascade_id = -1;
  record->registration->dynamic_generation(&data);
  // The generated data is freed on every return path. Both kinds of entry have already copied the
  // names they need by then.
  struct cleanup_s {
    GS_dynamic_data_s &data;
    ~cleanup_s() { free_dynamic_data(data); }
  } cleanup{data};
  // If the generation made nothing, no cascade is created and nothing is added.
  if (data.buttons == nullptr || data.button_count <= 0)
    return false;
  DYN_POP_item_s *cascade = nullptr;
  // With a cascade label, all generated entries go under a single cascade item. It carries that
  // label and cascade_id, which is -1 unless the generation set it.
  if (data.cascade_label != nullptr) {
    DYN_POP_init_item(&cascade);
    cascade->type = DYN_POP_CASCADE;
    cascade->kind = DYN_POP_KIND_CLIENT;
    cascade->label = SM_string_copy(data.cascade_label);
    cascade->id = data.cascade_id;
  }
  std::vector<std::pair<DYN_POP_item_s *, const GS_dynamic_button_s *>> made;
  for (int i = 0; i < data.button_count; ++i) {
    const GS_dynamic_button_s &button = data.buttons[i];
    // A button that is marked as a menubar button becomes a menubar entry labelled with its own
    // name. Entries that come back null are left out of made.
    DYN_POP_item_s *item = button.menubar_button != 0 ? menubar_entry(button.id, button.name) : client_entry(data, i);
    if (item != nullptr)
      made.emplace_back(item, &button);
  }
  // The default flag goes on only when exactly one entry was made. For example, two entries give a
  // report and neither is marked.
  if (is_default) {
    if (made.size() == 1)
      made.front().first->flags |= DYN_POP_FLAG_DEFAULT;
    else if (made.size() > 1)
      kvui::report(std::source_location::current(),
                   "Dynamic generation should not create more than one button, when it is specified as default action");
  }
  // Entries inside a cascade get no spot of their own. Only the cascade gets one, taken from the
  // registration. Loose entries are placed by their button's spot.
  for (const auto &[item, button] : made) {
    if (cascade != nullptr) {
      DYN_POP_add_cascade_subitem(item, -1, cascade);
    } else {
      DYN_POP_add_item(item, -1, list);
      assign_spot(item, nullptr, button, is_default, location);
    }
  }
  if (cascade != nullptr) {
    // A cascade with no entries is freed rather than shown empty.
    if (made.empty()) {
      DYN_POP_free_nodes(cascade);
      return false;
    }
    DYN_POP_add_item(cascade, -1, list);
    assign_spot(cascade, record->registration, nullptr, is_default, location);
  }
  return !made.empty();
}

// The default action to mark: with one tracked object its own; with two of
// which one is a tabular-note section, the one both share.
int default_button(const std::vector<tag_t> &objects) {
  // Example: objects A and B, where A is a tabular-note section and both report default action 7,
  // give 7. If B reported 8 instead, the result would be 0.
  int button = 0;
  if (objects.size() == 1) {
    GS_ask_default_action(objects[0], &button);
    return button;
  }
  if (objects.size() != 2)
    return 0;
  // When the class is not known, the id is OM_NULL_ID, which counts as no section.
  const OM_id_t section = MODEL_ask_class_by_name(GS_TABULAR_NOTE_SECTION_CLASS);
  const bool one_section = (section != OM_NULL_ID) && (MODEL_ask_object_class(objects[0]) == section ||
                                                       MODEL_ask_object_class(objects[1]) == section);
  int other = 0;
  if (one_section && GS_ask_default_action(objects[0], &button) && GS_ask_default_action(objects[1], &other) &&
      button == other)
    return button;
  return 0;
}

bool offered_at(const record_s *record, int location) {
  const int own = record->registration->location;
  // Operations registered for GS_ANY_LOCATION appear at every location. Any other operation
  // appears only where its location matches.
  if (own == GS_ANY_LOCATION || own == location)
    return true;
  debug_note("Operation %u %s (%u) removed because popup location (%d) differs from op location (%d)\n",
             static_cast<unsigned>(record->index), name_of(record), static_cast<unsigned>(record->button_id),
             location, own);
  return false;
}

// Entries of the operations whose bits are set; true when any was made.
bool add_entries(DYN_POP_manager_list_s *list, const set_t &valid, SEL_list_s *selection, int location) {
  // Operations are grouped by registration type. Within a group they keep the registry's order.
  std::array<std::vector<const record_s *>, GS_OPERATION_TYPES> groups;
  for (const record_s *head : registry().operations)
    if (has_bit(valid, head->index))
      groups[static_cast<std::size_t>(head->registration->type)].push_back(head);
  // The last non-empty group is found first so that no separator is placed after it.
  int last = -1;
  for (int g = 0; g < GS_OPERATION_TYPES; ++g)
    if (!groups[static_cast<std::size_t>(g)].empty())
      last = g;
  if (last < 0) {
    debug_note("No registered operation is valid to be put on the popup, for the current selection");
    return false;
  }
  // The default is worked out once per build. A value of 0 means no record is marked.
  const int default_id = default_button(tracked_objects(2));
  bool any = false;
  for (int g = 0; g <= last; ++g) {
    bool added = false;
    for (const record_s *record : groups[static_cast<std::size_t>(g)]) {
      if (!offered_at(record, location))
        continue;
      const bool is_default = default_id != 0 && record->button_id == default_id;
      if (record->registration->dynamic_generation != nullptr) {
        // The call comes before || added so that every dynamic operation is still generated once
        // added is already true.
        added = add_dynamic_entries(record, selection, is_default, location, list) || added;
        continue;
      }
      DYN_POP_item_s *item = menubar_entry(record->button_id, record->has_name ? record->op_name.c_str() : nullptr);
      if (item == nullptr)
        continue;
      if (is_default)
        item->flags |= DYN_POP_FLAG_DEFAULT;
      DYN_POP_add_item(item, -1, list);
      assign_spot(item, record->registration, nullptr, is_default, location);
      added = true;
    }
    // Example: if groups 0 and 2 add entries and last is 2, one separator follows group 0 and none
    // follows group 2.
    if (added && g != last)
      append_separator(list);
    any = any || added;
  }
  return any;
}

// A build over a list of its own tracks the list's objects meanwhile.
class own_tracking_s {
public:
  // The current tracking is set aside, then each object in the list is fed in, stopping at the
  // first nonzero result. The destructor cleans up and restores the earlier tracking.
  explicit own_tracking_s(SEL_list_s *list) {
    put_tracking_aside();
    SEL_selected_object_s *cursor = nullptr;
    for (bool more = list != nullptr && SEL_find_head_of_list(list, &cursor); more;
         more = SEL_find_next_in_list(list, &cursor))
      if (GS_process_selection(1, cursor) != 0)
        break;
  }
  ~own_tracking_s() {
    GS_cleanup();
    restore_tracking();
  }
  // Copying is deleted so that the saved tracking is restored exactly once.
  own_tracking_s(const own_tracking_s &) = delete;
  own_tracking_s &operator=(const own_tracking_s &) = delete;
};

} // namespace
} // namespace gs

using namespace gs;

// Returns 0 with *popup set to the new list. Returns 1 with *popup null when no list was made, or
// without touching anything when popup is null.
int GS_build_popup(SEL_list_s *list, DYN_POP_manager_list_s **popup, bool use_given_list, int location) {
  if (popup == nullptr)
    return 1;
  *popup = nullptr;
  // The previous build's call records are released before any new ones are created.
  free_call_data();
  // Held in an optional so that own tracking lasts until the function returns, which covers every
  // use of combined_set below.
  std::optional<own_tracking_s> own;
  if (use_given_list)
    own.emplace(list);
  // With tracking off, or with every word of the combined set zero, no operation is valid.
  if (!tracking() || std::none_of(combined_set().begin(), combined_set().end(), [](std::uint32_t w) { return w != 0; })) {
    debug_note("No items are added to the dynamic popup");
    return 1;
  }
  DYN_POP_manager_list_s *made = nullptr;
  DYN_POP_init_list(&made);
  // For the MB3 pop-up, the radial state is set before any entry is placed, ahead of assign_spot.
  if (location == GS_MB3_POPUP_LOCATION)
    DYN_POP_set_radial_popup_state(DYN_POP_RADIAL_STATE_OWN_SPOTS);
  // A list with nothing in it is freed here, and *popup stays null.
  if (!add_entries(made, combined_set(), list, location) || made->count == 0) {
    DYN_POP_free_list(made);
    debug_note("No items are added to the dynamic popup");
    return 1;
  }
  *popup = made;
  return 0;
}
