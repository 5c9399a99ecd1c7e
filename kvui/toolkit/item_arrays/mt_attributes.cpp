// Dialog attributes and element attributes of toolkit items: initialisers,
// the keyed variable-argument setter with its three kinds of storage, and
// the item callback and attachment helpers.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include <kvui/uicom.h>

namespace kvui::mt {

namespace {

// Longest item callback list read from an application (entries before the
// terminator); a descriptor holds no more.
constexpr int MAX_ITEM_CALLBACKS = 254;

// The library's own arrays, used when the caller neither allocates nor
// supplies arrays. Records are reused from the first one at every call; the
// callback position carries over until the builder resets it.
struct static_arrays_s {
  MT_element_attributes_s records[MT_MAX_ATTRIBUTE_RECORDS];
  KVUI_cb_list_s callbacks[MT_MAX_STATIC_CALLBACKS];
  // Unlike the record index, this survives between calls. It only goes back to 0 through
  // reset_static_callback_position.
  int callback_position = 0;
};
static_arrays_s &static_arrays() {
  static static_arrays_s arrays;
  return arrays;
}

} // namespace

void reset_static_callback_position() { static_arrays().callback_position = 0; }

// Counts the entries before the KVUI_NULL_REASON terminator, reading at most MAX_ITEM_CALLBACKS +
// 1 entries. A result of 255 therefore means no terminator was found within the limit, and callers
// treat any result above MAX_ITEM_CALLBACKS as an over-long list. A null list counts as 0.
int callback_count(const KVUI_cb_list_s *list) {
  int n = 0;
  if (list == nullptr)
    return 0;
  while (n <= MAX_ITEM_CALLBACKS && list[n].reason != KVUI_NULL_REASON)
    ++n;
  return n;
}

// True only when the list exists and its first entry is not the terminator, so a list holding just
// the terminator counts as having no callbacks.
bool has_attribute_callbacks(const MT_element_attributes_s *attributes) {
  return attributes != nullptr && attributes->callbacks != nullptr &&
         attributes->callbacks[0].reason != KVUI_NULL_REASON;
}

} // namespace kvui::mt

using namespace kvui::mt;

// =============================================================================
// Dialog attributes
// =============================================================================
void MT_init_attributes(MT_attributes_s *attributes, unsigned dialog_id) {
  if (!ERROR_check(attributes != nullptr, "attributes"))
    return;
  MT_attributes_s &a = *attributes;
  a.dialog_id = dialog_id;
  // The attributes count as cached exactly when a real dialog id is given.
  a.cached = dialog_id != DLG_NULL_DIALOG_ID;
  a.atTop = false;
  a.has_nav_buttons = true;
  a.nav_button_style = DLG_NAV_BTN_STYLE_NONE;
  a.relaxed = false;
  a.safe = false;
  a.visible = true;
  a.can_launch_dialog = false;
  a.input_field = false;
  a.static_gwif = false;
  // The marker tells later code that the structure went through this initialiser.
  a.init_check = MT_ATTRIBUTES_INIT_CHECK;
  a.iti = false;
  a.dialog_bar = nullptr;
  a.parent = 0;
  a.modal = false;
  a.fix_position = false;
  a.header_flag = true;
  a.default_page = -1;
  a.tabs_per_row = 0;
  a.ok_sens_in_default_action = true;
  a.resize_policy = 1;
  a.dialog_vis = 0;
  a.tile_request = -1;
  a.is_uicomponent = false;
}

// Initialises with dialog id 0, so cached is set only if 0 differs from DLG_NULL_DIALOG_ID.
void mtSetDefaultAttributes(MT_attributes_s *attributes) { MT_init_attributes(attributes, 0); }

// =============================================================================
// Element attributes: defaults
// =============================================================================
void mtSetDefaultElementAttributes(MT_element_attributes_s *attributes) {
  if (!ERROR_check(attributes != nullptr, "attributes"))
    return;
  MT_element_attributes_s &a = *attributes;
  // Value-initialising first leaves every field not set below at zero or false. Password,
  // fixed_font, width and the other plain flags therefore start off.
  a = MT_element_attributes_s{};
  a.form_mask = 0;
  a.top_item = a.left_item = a.right_item = a.bottom_item = KVUI_ATTACH_NONE;
  a.callbacks = nullptr;
  a.scale_increment = DESC_UNSET_INCREMENT;
  a.span = -1;
  a.max_string_length = -1;
  // apply_element_attributes checks this marker. If it is missing, dynamic layout is turned off
  // when the record is applied.
  a.init_check = MT_ELEMENT_ATTRIBUTES_INIT_CHECK;
  a.reserved_reals[0] = 1.0;
  a.reserved_reals[1] = 20.0;
  a.reserved_reals[2] = 20.0;
  a.border_thickness = -1;
  a.default_attachments = true;
  a.visibility = true;
  a.sensitivity = true;
  a.translate = true;
  a.orientation = 0;
  // Both launch slots start empty; store_launch_reason fills them in order.
  a.launch_reasons[0] = a.launch_reasons[1] = KVUI_NO_LAUNCH_REASON;
  a.margin = -1;
  a.peer_index = -1;
  a.pair_value[0] = 0;
  a.pair_value[1] = -1;
  a.pull_down_flag = true;
  a.equal_height_index = -1;
  a.equal_width_index = -1;
  for (auto &triple : a.layout_values) {
    triple[0] = -1;
    triple[1] = 0;
    triple[2] = 0;
  }
}

// A null attributes pointer is reported by mtSetDefaultElementAttributes and then simply returns.
// A null item keeps the plain defaults after a note. Only separators differ from the defaults:
// they are made horizontal.
void MT_init_element_attributes(MT_element_attributes_s *attributes, const MT_item_s *item) {
  mtSetDefaultElementAttributes(attributes);
  if (attributes == nullptr)
    return;
  if (item == nullptr) {
    note_checking("%s", MSG_NULL_ITEM_FOR_DEFAULTS);
    return;
  }
  if (item->type == MT_SEPARATOR)
    attributes->orientation = UICOM_horizontal;
}

// =============================================================================
// mtVaAddExtendedAttributes
// =============================================================================
namespace {

// STORE_STATIC uses the library's own arrays. STORE_ALLOCATE takes zeroed blocks from the
// attribute area. STORE_CALLER fills arrays handed in by the caller, up to the sizes given.
enum storage_t { STORE_STATIC, STORE_ALLOCATE, STORE_CALLER };

// Where one call puts its records and callback lists.
class attribute_store {
public:
  explicit attribute_store(storage_t kind) : kind_(kind) {}
  // The used counters start at zero for each store, so caller arrays are filled from their first
  // element on every call.
  attribute_store(MT_element_attributes_s *records, int num_records, KVUI_cb_list_s *callbacks,
                  int num_callbacks)
      : kind_(STORE_CALLER), records_(records), num_records_(num_records),
        callbacks_(callbacks), num_callbacks_(num_callbacks) {}

  storage_t kind() const { return kind_; }

  // A fresh record, or null when none is left (reported).
  MT_element_attributes_s *next_record() {
    // Static records are counted per store. Each call therefore starts again at
    // static_arrays().records[0], overwriting records that items from an earlier call may still
    // point to.
    switch (kind_) {
    case STORE_ALLOCATE: {
      auto *record = static_cast<MT_element_attributes_s *>(
          SM_calloc_in_area(UICOM_ask_attr_area(), 1, sizeof(MT_element_attributes_s)));
      if (record == nullptr)
        kvui::report(std::source_location::current(), "%s", MSG_NO_ATTRIBUTE_AREA);
      return record;
    }
    case STORE_STATIC:
      if (used_records_ >= MT_MAX_ATTRIBUTE_RECORDS) {
        report_checking(std::source_location::current(), MSG_TOO_MANY_RECORDS,
                        MT_MAX_ATTRIBUTE_RECORDS);
        return nullptr;
      }
      return &static_arrays().records[used_records_++];
    case STORE_CALLER:
      if (records_ == nullptr || used_records_ >= num_records_) {
        report_checking(std::source_location::current(), MSG_CALLER_ARRAYS_FULL, num_records_,
                        num_callbacks_);
        return nullptr;
      }
      return &records_[used_records_++];
    }
    return nullptr;
  }

  // Room for `entries` (the terminator included) and a pointer to it, or
  // null when they do not fit (reported).
  KVUI_cb_list_s *place_callbacks(const std::vector<KVUI_cb_list_s> &entries) {
    // n includes the terminator, and all n entries are copied into the chosen room. Static
    // callback room is taken from the persistent position. Example: with the position at 10 and a
    // list of two callbacks plus terminator, the list occupies entries 10 to 12 and the position
    // becomes 13.
    const int n = static_cast<int>(entries.size());
    KVUI_cb_list_s *list = nullptr;
    switch (kind_) {
    case STORE_ALLOCATE:
      list = static_cast<KVUI_cb_list_s *>(
          SM_calloc_in_area(UICOM_ask_attr_area(), n, sizeof(KVUI_cb_list_s)));
      if (list == nullptr)
        kvui::report(std::source_location::current(), "%s", MSG_NO_ATTRIBUTE_AREA);
      break;
    case STORE_STATIC: {
      int &position = static_arrays().callback_position;
      // The whole list must fit; nothing is placed partially.
      if (position + n > MT_MAX_STATIC_CALLBACKS) {
        report_checking(std::source_location::current(), MSG_TOO_MANY_STATIC_CALLBACKS,
                        MT_MAX_STATIC_CALLBACKS);
        return nullptr;
      }
      list = &static_arrays().callbacks[position];
      position += n;
      break;
    }
    case STORE_CALLER:
      // On a full caller array, the same report as for records is issued, naming both caller
      // sizes.
      if (callbacks_ == nullptr || used_callbacks_ + n > num_callbacks_) {
        report_checking(std::source_location::current(), MSG_CALLER_ARRAYS_FULL, num_records_,
                        num_callbacks_);
        return nullptr;
      }
      list = &callbacks_[used_callbacks_];
      used_callbacks_ += n;
      break;
    }
    if (list != nullptr)
      std::memcpy(list, entries.data(), entries.size() * sizeof(KVUI_cb_list_s));
    return list;
  }

  // A copy of a list of this store for a further item of a group: only
  // allocated lists are copied; the others are shared.
  KVUI_cb_list_s *copy_for_item(KVUI_cb_list_s *list) {
    // Each further item gets its own allocated copy, so each record owns its list. Static and
    // caller lists are shared by the whole group. The count plus one brings the terminator along.
    if (kind_ != STORE_ALLOCATE || list == nullptr)
      return list;
    const int n = callback_count(list) + 1;
    std::vector<KVUI_cb_list_s> entries(list, list + n);
    return place_callbacks(entries);
  }

private:
  storage_t kind_;
  MT_element_attributes_s *records_ = nullptr;
  int num_records_ = 0;
  KVUI_cb_list_s *callbacks_ = nullptr;
  int num_callbacks_ = 0;
  int used_records_ = 0;
  int used_callbacks_ = 0;
};

// Only the int value 1 counts as true; 2 or -1 read as false.
bool flag(std::va_list &args) { return va_arg(args, int) == 1; }

// Accepts only the activate and default-action reasons. A reason already stored is not added
// twice, and a new one takes the first empty slot. If neither slot is empty or equal to it, the
// reason is reported and dropped.
void store_launch_reason(MT_element_attributes_s &a, int reason) {
  if (reason != KVUI_ACTIVATE_REASON && reason != KVUI_DEFAULT_ACTION_REASON) {
    report_checking(std::source_location::current(), "%s", MSG_BAD_LAUNCH_REASON);
    return;
  }
  for (std::int32_t &slot : a.launch_reasons) {
    if (slot == KVUI_NO_LAUNCH_REASON || slot == reason) {
      slot = reason;
      return;
    }
  }
  report_checking(std::source_location::current(), "%s", MSG_TOO_MANY_LAUNCH_REASONS);
}

// Sets the item number of a side; false for a side that is none.
bool attach_side_to_item(MT_element_attributes_s &a, int side, int item) {
  // Item numbers are narrowed to 16 bits. For an unknown side nothing is stored, and the caller
  // still turns default attachments off.
  const auto value = static_cast<std::int16_t>(item);
  switch (side) {
  case MT_SIDE_TOP: a.top_item = value; return true;
  case MT_SIDE_LEFT: a.left_item = value; return true;
  case MT_SIDE_RIGHT: a.right_item = value; return true;
  case MT_SIDE_BOTTOM: a.bottom_item = value; return true;
  default: return false;
  }
}

// An unknown side gives 0, so ORing it into form_mask changes nothing.
std::uint16_t form_bit(int side) {
  switch (side) {
  case MT_SIDE_TOP: return MT_ATTACH_TOP_FORM;
  case MT_SIDE_LEFT: return MT_ATTACH_LEFT_FORM;
  case MT_SIDE_RIGHT: return MT_ATTACH_RIGHT_FORM;
  case MT_SIDE_BOTTOM: return MT_ATTACH_BOTTOM_FORM;
  default: return 0;
  }
}

void set_offset(MT_element_attributes_s &a, int side, int offset) {
  const auto value = static_cast<std::int16_t>(offset);
  switch (side) {
  case MT_SIDE_TOP: a.top_offset = value; break;
  case MT_SIDE_LEFT: a.left_offset = value; break;
  case MT_SIDE_RIGHT: a.right_offset = value; break;
  case MT_SIDE_BOTTOM: a.bottom_offset = value; break;
  default: break;
  }
}

// Reads the keys of one group into `a` (and the first item's pixmap) until
// the key 0.
void read_keys(MT_element_attributes_s &a, MT_item_s *first, attribute_store &store,
               std::va_list &args) {
  // Each key consumes a fixed number of further arguments, and the list must follow that count
  // exactly, or every later key is read from the wrong argument. The group ends at MT_KEY_END.
  for (int key = va_arg(args, int); key != MT_KEY_END; key = va_arg(args, int)) {
    switch (key) {
    case MT_KEY_DEFAULT_ATTACHMENTS: a.default_attachments = flag(args); break;
    case MT_KEY_VISIBILITY: a.visibility = flag(args); break;
    case MT_KEY_SENSITIVITY: a.sensitivity = flag(args); break;
    case MT_KEY_SCALE_INCREMENT:
    // The group-master key shares the scale_increment field. apply_element_attributes reads it as
    // the master group index when resize_policy is above 2.
    case MT_KEY_GROUP_MASTER: a.scale_increment = va_arg(args, int); break;
    case MT_KEY_CALLBACKS: {
      std::vector<KVUI_cb_list_s> entries;
      // Reads (reason, callback, client data) triples until KVUI_NULL_REASON, with every new entry
      // enabled. All triples are consumed before the length check, so the keys that follow stay in
      // step even when the list is rejected.
      for (int reason = va_arg(args, int); reason != KVUI_NULL_REASON;
           reason = va_arg(args, int)) {
        KVUI_cb_list_s entry{};
        entry.reason = reason;
        entry.callback = va_arg(args, KVUI_cb_fn_t);
        entry.client_data = va_arg(args, void *);
        entry.launches_dialog = 0;
        entry.enabled = 1;
        entries.push_back(entry);
      }
      entries.push_back(KVUI_cb_list_s{KVUI_NULL_REASON, nullptr, nullptr, 0, 0});
      // A list over the limit, or one the store has no room for, leaves a.callbacks as it was. For
      // a fresh group that is null.
      if (static_cast<int>(entries.size()) > MAX_ITEM_CALLBACKS + 1) {
        report_checking(std::source_location::current(), MSG_TOO_MANY_STATIC_CALLBACKS,
                        MAX_ITEM_CALLBACKS);
        break;
      }
      if (KVUI_cb_list_s *list = store.place_callbacks(entries))
        a.callbacks = list;
      break;
    }
    case MT_KEY_SPAN: a.span = va_arg(args, int); break;
    case MT_KEY_TRANSLATE: a.translate = flag(args); break;
    // Any explicit attachment, like the form and centring keys below, turns off default
    // attachments for the whole group.
    case MT_KEY_ATTACH_ITEM: {
      const int side = va_arg(args, int);
      const int item = va_arg(args, int);
      attach_side_to_item(a, side, item);
      a.default_attachments = false;
      break;
    }
    case MT_KEY_ATTACH_FORM:
      a.form_mask |= form_bit(va_arg(args, int));
      a.default_attachments = false;
      break;
    case MT_KEY_OFFSET: {
      const int side = va_arg(args, int);
      set_offset(a, side, va_arg(args, int));
      break;
    }
    case MT_KEY_CENTERED:
      a.form_mask |= MT_ATTACH_CENTERED;
      a.default_attachments = false;
      break;
    case MT_KEY_DYNAMIC_LAYOUT: a.dynamic_layout = flag(args); break;
    case MT_KEY_PASSWORD: a.password = true; break;
    case MT_KEY_ORIENTATION: a.orientation = va_arg(args, int); break;
    // The pixmap goes straight onto the first item rather than into the record; add_group copies
    // it to the other items of the group.
    case MT_KEY_PIXMAP: {
      const char *pixmap = va_arg(args, const char *);
      if (first != nullptr)
        first->pixmap = pixmap;
      break;
    }
    case MT_KEY_WIDTH: a.width = static_cast<std::int16_t>(va_arg(args, int)); break;
    case MT_KEY_BORDER_THICKNESS: a.border_thickness = va_arg(args, int); break;
    case MT_KEY_HEIGHT: a.height = static_cast<std::int16_t>(va_arg(args, int)); break;
    case MT_KEY_LAUNCH_REASONS:
      for (int reason = va_arg(args, int); reason != KVUI_NULL_REASON;
           reason = va_arg(args, int))
        store_launch_reason(a, reason);
      break;
    case MT_KEY_FIXED_FONT: a.fixed_font = true; break;
    case MT_KEY_TEXT_ALIGNMENT: a.text_alignment = va_arg(args, int); break;
    case MT_KEY_BASE_WIDTH: a.base_width = static_cast<std::int16_t>(va_arg(args, int)); break;
    case MT_KEY_BASE_HEIGHT: a.base_height = static_cast<std::int16_t>(va_arg(args, int)); break;
    case MT_KEY_TABLIKE: a.tablike = true; break;
    case MT_KEY_INDICATOR_OFF: a.indicator_off = true; break;
    case MT_KEY_RESIZE_POLICY: a.resize_policy = va_arg(args, int); break;
    case MT_KEY_PACKING: a.packing = va_arg(args, int); break;
    case MT_KEY_DISPLAY_BACKGROUND: a.display_background = true; break;
    case MT_KEY_USE_RGB: a.use_rgb = true; break;
    case MT_KEY_MARGIN: a.margin = va_arg(args, int); break;
    case MT_KEY_NO_SEPARATOR: a.no_separator = flag(args); break;
    case MT_KEY_MAX_STRING_LENGTH: a.max_string_length = va_arg(args, int); break;
    case MT_KEY_PEER_INDEX: a.peer_index = va_arg(args, int); break;
    case MT_KEY_TEXT_OPTION: a.text_option = true; break;
    case MT_KEY_PAIR_VALUE:
      a.pair_value[0] = va_arg(args, int);
      a.pair_value[1] = va_arg(args, int);
      break;
    case MT_KEY_WORD_WRAP: a.word_wrap = true; break;
    case MT_KEY_ITEM_FLAG_1: a.item_flags[0] = flag(args); break;
    case MT_KEY_ITEM_FLAG_2: a.item_flags[1] = flag(args); break;
    case MT_KEY_PULL_DOWN_FLAG: a.pull_down_flag = flag(args); break;
    case MT_KEY_EQUAL_HEIGHT_INDEX: a.equal_height_index = va_arg(args, int); break;
    case MT_KEY_EQUAL_WIDTH_INDEX: a.equal_width_index = va_arg(args, int); break;
    case MT_KEY_LAYOUT_VALUE_1_1:
      a.layout_values[0][0] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    case MT_KEY_LAYOUT_VALUE_1_2:
      a.layout_values[0][1] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    case MT_KEY_LAYOUT_VALUE_1_3:
      a.layout_values[0][2] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    case MT_KEY_LAYOUT_VALUE_2_1:
      a.layout_values[1][0] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    case MT_KEY_LAYOUT_VALUE_2_2:
      a.layout_values[1][1] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    case MT_KEY_LAYOUT_VALUE_2_3:
      a.layout_values[1][2] = static_cast<std::int16_t>(va_arg(args, int));
      break;
    // These keys consume no argument. A caller that passes a value after such a key shifts every
    // later read by one.
    default: // MT_KEY_NO_EFFECT and keys beyond the last take no value
      break;
    }
  }
}

// One group: `count` items, then its keys.
void add_group(int count, attribute_store &store, std::va_list &args) {
  // Too many items are only reported. All count pointers are still read, but items past
  // MT_MAX_ATTRIBUTE_ITEMS get nothing.
  if (count > MT_MAX_ATTRIBUTE_ITEMS)
    report_checking(std::source_location::current(), MSG_TOO_MANY_GROUP_ITEMS, count,
                    MT_MAX_ATTRIBUTE_ITEMS);
  // Every item pointer is read, so that the keys that follow stay in step;
  // only the first ones get attributes.
  std::vector<MT_item_s *> items;
  for (int i = 0; i < count; ++i) {
    MT_item_s *item = va_arg(args, MT_item_s *);
    if (i < MT_MAX_ATTRIBUTE_ITEMS)
      items.push_back(item);
  }
  MT_item_s *first = items.empty() ? nullptr : items[0];
  // The keys are read once into this local record, which is then copied into one store record per
  // item.
  MT_element_attributes_s values;
  MT_init_element_attributes(&values, first);
  // Marks the record as allocated, so apply_element_attributes saves it to the descriptor.
  values.allocated = store.kind() == STORE_ALLOCATE;
  read_keys(values, first, store, args);
  for (std::size_t i = 0; i < items.size(); ++i) {
    MT_item_s *item = items[i];
    // A null item takes no record. Example: with items A, null, C in a static store, A gets
    // records[0] and C gets records[1].
    if (item == nullptr)
      continue;
    MT_element_attributes_s *record = store.next_record();
    if (record == nullptr)
      continue;
    *record = values;
    // The first item keeps the list placed by read_keys; only later items go through
    // copy_for_item.
    if (i > 0) {
      record->callbacks = store.copy_for_item(values.callbacks);
      if (first != nullptr && first->pixmap != nullptr)
        item->pixmap = first->pixmap;
    }
    item->attribs = record;
  }
}

} // namespace

// Argument layout: an optional mode prefix, then groups. The prefix is either ELEMENT_ALLOCATE
// followed by the first count, or ELEMENT_CALLER_ARRAYS followed by records, their number,
// callbacks, their number and the first count. Each group is a count, that many item pointers,
// keys ending with MT_KEY_END, and then the next count. A count of 0 or less ends the call, which
// always returns 0; failures are only reported.
int mtVaAddExtendedAttributes(int count, ...) {
  std::va_list args;
  va_start(args, count);
  attribute_store store(STORE_STATIC);
  if (count == ELEMENT_ALLOCATE) {
    store = attribute_store(STORE_ALLOCATE);
    count = va_arg(args, int);
  } else if (count == ELEMENT_CALLER_ARRAYS) {
    auto *records = va_arg(args, MT_element_attributes_s *);
    const int num_records = va_arg(args, int);
    auto *callbacks = va_arg(args, KVUI_cb_list_s *);
    const int num_callbacks = va_arg(args, int);
    store = attribute_store(records, num_records, callbacks, num_callbacks);
    count = va_arg(args, int);
  } else if (static_arrays().callback_position > 0) {
    note_checking("%s", MSG_CALLED_TWICE);
  }
  while (count > 0) {
    add_group(count, store, args);
    count = va_arg(args, int);
  }
  va_end(args);
  return 0;
}

// =============================================================================
// Item callbacks and attachments
// =============================================================================
namespace {

// A copy of a list with its terminator in the attribute area; null for an
// empty or over-long list.
KVUI_cb_list_s *area_copy(const KVUI_cb_list_s *list) {
  // The copy includes the terminator, so an empty list still yields a one-entry copy holding only
  // the terminator. A null list gives null, and an over-long one is reported and gives null.
  if (list == nullptr)
    return nullptr;
  const int n = callback_count(list);
  if (n > MAX_ITEM_CALLBACKS) {
    kvui::report(std::source_location::current(), MSG_TOO_MANY_STATIC_CALLBACKS,
                 MAX_ITEM_CALLBACKS);
    return nullptr;
  }
  auto *copy = static_cast<KVUI_cb_list_s *>(
      SM_calloc_in_area(UICOM_ask_attr_area(), n + 1, sizeof(KVUI_cb_list_s)));
  if (copy != nullptr)
    std::memcpy(copy, list, (n + 1) * sizeof(KVUI_cb_list_s));
  return copy;
}

// Only blocks from the attribute area are ever freed here. Static and caller arrays fail this test
// and are left alone.
bool in_attribute_area(const void *block) {
  return block != nullptr && SM_ask_block_area(block) == UICOM_ask_attr_area();
}

// The item's attributes, made allocated ones first when they are not.
MT_element_attributes_s *allocated_attributes(MT_item_s *item) {
  // An allocated record already in the area is reused as it is. Any other record is copied into a
  // new one in the area, with its callbacks copied too, so later edits and frees touch only memory
  // the item owns. The old record is not freed.
  MT_element_attributes_s *old = item->attribs;
  if (old != nullptr && old->allocated && in_attribute_area(old))
    return old;
  auto *record = static_cast<MT_element_attributes_s *>(
      SM_calloc_in_area(UICOM_ask_attr_area(), 1, sizeof(MT_element_attributes_s)));
  if (record == nullptr) {
    kvui::report(std::source_location::current(), "%s", MSG_NO_ATTRIBUTE_AREA);
    return nullptr;
  }
  if (old == nullptr) {
    MT_init_element_attributes(record, item);
  } else {
    *record = *old;
    record->callbacks = area_copy(old->callbacks);
  }
  record->allocated = true;
  item->attribs = record;
  return record;
}

} // namespace

void MT_set_item_callbacks(MT_item_s *item, const KVUI_cb_list_s *list) {
  if (!ERROR_check(item != nullptr, "item"))
    return;
  MT_element_attributes_s *a = allocated_attributes(item);
  if (a == nullptr)
    return;
  // The copy is taken before the old list is freed. Passing the item's own current list therefore
  // still works. A null or over-long list leaves the item with no callbacks.
  KVUI_cb_list_s *copy = area_copy(list);
  if (in_attribute_area(a->callbacks))
    SM_free(a->callbacks);
  a->callbacks = copy;
}

// Hands the caller a copy in persistent memory, including the terminator; the caller owns it. The
// count also includes the terminator, so two callbacks give a count of 3. With a null list
// argument, only the count is returned and the copy is freed. An item with no callbacks, or an
// over-long list, gives null and 0.
void MT_ask_item_callbacks(const MT_item_s *item, KVUI_cb_list_s **list, int *count) {
  if (list)
    *list = nullptr;
  if (count)
    *count = 0;
  if (item == nullptr || item->attribs == nullptr || item->attribs->callbacks == nullptr)
    return;
  const int n = callback_count(item->attribs->callbacks);
  if (n > MAX_ITEM_CALLBACKS)
    return;
  auto *copy = static_cast<KVUI_cb_list_s *>(SM_calloc_persistent(n + 1, sizeof(KVUI_cb_list_s)));
  if (copy == nullptr)
    return;
  std::memcpy(copy, item->attribs->callbacks, (n + 1) * sizeof(KVUI_cb_list_s));
  if (list)
    *list = copy;
  else
    SM_free(copy);
  if (count)
    *count = n + 1;
}

namespace {
// A value the setter takes: neither "leave alone" nor any other negative
// number but the form (a free side asked back comes as -3, which is no item).
bool takes(std::int16_t value) { return value >= UICOM_ATTACH_FORM; }
} // namespace

// Starts from a cleared state with default attachments off, then applies top, left and right. The
// bottom side and its offset always end cleared. A side or offset given as keep or unset stays at
// that cleared state. Example: top set to UICOM_ATTACH_FORM, left set to 4, and right set to keep
// give the top form bit, left_item 4 and no right attachment.
void MT_set_item_attachments(MT_item_s *item, const UICOM_attachment_s *attachment) {
  if (!ERROR_check(item != nullptr, "item") || !ERROR_check(attachment != nullptr, "attachment"))
    return;
  MT_element_attributes_s *a = allocated_attributes(item);
  if (a == nullptr)
    return;
  a->form_mask = 0;
  a->top_item = a->left_item = a->right_item = a->bottom_item = KVUI_ATTACH_NONE;
  a->top_offset = a->left_offset = a->right_offset = a->bottom_offset = 0;
  a->default_attachments = false;
  const UICOM_attachment_s &at = *attachment;
  // Keep, unset and 0 all leave the item uncentred.
  if (at.centered != UICOM_ATTACH_KEEP && at.centered != UICOM_ATTACH_UNSET && at.centered)
    a->form_mask |= MT_ATTACH_CENTERED;
  const struct {
    std::int16_t value;
    std::uint16_t form_bit;
    std::int16_t *item;
  } sides[] = {{at.top, MT_ATTACH_TOP_FORM, &a->top_item},
               {at.left, MT_ATTACH_LEFT_FORM, &a->left_item},
               {at.right, MT_ATTACH_RIGHT_FORM, &a->right_item}};
  for (const auto &side : sides) {
    if (!takes(side.value))
      continue;
    if (side.value == UICOM_ATTACH_FORM)
      a->form_mask |= side.form_bit;
    else
      *side.item = side.value;
  }
  const struct {
    std::int16_t value;
    std::int16_t *offset;
  } offsets[] = {{at.top_offset, &a->top_offset},
                 {at.left_offset, &a->left_offset},
                 {at.right_offset, &a->right_offset}};
  for (const auto &offset : offsets)
    if (offset.value != UICOM_ATTACH_KEEP && offset.value != UICOM_ATTACH_UNSET)
      *offset.offset = offset.value;
}

// An item without attributes, or one using default attachments, reports every field as unset.
// Otherwise a side held by the form reports UICOM_ATTACH_FORM, and a side held by an item reports
// its item number. A free top reports unset, and a free left or right reports the free-side value.
// takes() rejects that value, so passing the result back to the setter leaves those sides free.
void MT_ask_item_attachments(const MT_item_s *item, UICOM_attachment_s *attachment) {
  if (!ERROR_check(attachment != nullptr, "attachment"))
    return;
  const MT_element_attributes_s *a = item ? item->attribs : nullptr;
  if (a == nullptr || a->default_attachments) {
    *attachment = {UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET,
                   UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET};
    return;
  }
  auto side = [a](std::uint16_t bit, std::int16_t item_number, std::int16_t none) {
    if (a->form_mask & bit)
      return UICOM_ATTACH_FORM;
    return item_number != KVUI_ATTACH_NONE ? item_number : none;
  };
  attachment->centered = (a->form_mask & MT_ATTACH_CENTERED) ? 1 : 0;
  attachment->top = side(MT_ATTACH_TOP_FORM, a->top_item, UICOM_ATTACH_UNSET);
  attachment->left = side(MT_ATTACH_LEFT_FORM, a->left_item, UICOM_ATTACH_FREE_SIDE);
  attachment->right = side(MT_ATTACH_RIGHT_FORM, a->right_item, UICOM_ATTACH_FREE_SIDE);
  attachment->top_offset = a->top_offset;
  attachment->left_offset = a->left_offset;
  attachment->right_offset = a->right_offset;
}
