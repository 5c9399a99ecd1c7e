// Groups of dialog items in the earlier release: the group an item lies
// in, equal-height groups and their masters (with circular masters set to
// grow only), and the attachments the windowing layer applies.
#include <span>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "winlayer/dialogs/desc_tables.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>

namespace {

constexpr const char *CIRCULAR_NOTE =
    "You can not have circular equal height groups dependency, Set to UICOM_resize_grow_only";

// A negative dialog skips the query, so count stays -1. A null table or a non-positive count gives
// an empty span, so callers need only test empty().
std::span<KVUI_descriptor_s> items_of_dialog(int dialog) {
  KVUI_descriptor_s *descs = nullptr;
  int count = -1;
  if (dialog >= 0)
    DLG_ask_descriptors(dialog, &descs, &count);
  if (descs == nullptr || count <= 0)
    return {};
  return {descs, static_cast<std::size_t>(count)};
}

// The item's place among its dialog's items, or -1.
int place_of(std::span<KVUI_descriptor_s> items, const KVUI_descriptor_s *desc) {
  // Compares addresses, not contents, so desc must point into the dialog's own table; a copy of an
  // item gives -1.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (&items[i] == desc)
      return static_cast<int>(i);
  return -1;
}

// A group begin whose resize policy is the equal-height one.
bool equal_height_begin(const KVUI_descriptor_s &item) {
  return item.type == KVUI_BEGIN_GROUP && item.resize_policy == DESC_EQUAL_HEIGHT_GROUP_POLICY;
}

} // namespace

// Walks the items before desc in order: each begin opens a group and each end closes the innermost
// open one, while an unmatched end is ignored. For example, with begin A, begin B, end, then desc,
// only A is still open, so A is returned.
KVUI_descriptor_s *DESC_ask_begin_group_items(KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "Must pass in non-NULL descriptor."))
    return nullptr;
  const std::span<KVUI_descriptor_s> items = items_of_dialog(desc->dialog);
  const int place = place_of(items, desc);
  // Either the dialog has no table or desc does not lie within it.
  if (items.empty() || place < 0) {
    if (ERROR_ask_checking_level() > 0)
      ERROR_note("NULL descriptor for dialog %d\n", desc->dialog);
    return nullptr;
  }
  // Groups may nest: the innermost open one is the item's.
  std::vector<KVUI_descriptor_s *> open;
  for (int i = 0; i < place; ++i) {
    if (items[static_cast<std::size_t>(i)].type == KVUI_BEGIN_GROUP)
      open.push_back(&items[static_cast<std::size_t>(i)]);
    else if (items[static_cast<std::size_t>(i)].type == KVUI_END_GROUP && !open.empty())
      open.pop_back();
  }
  return open.empty() ? nullptr : open.back();
}

// Group begin and end markers count as outside every group. *begin is written even when no group
// is found, so it is then null.
bool DESC_is_item_in_group(KVUI_descriptor_s *desc, KVUI_descriptor_s **begin) {
  if (!ERROR_check(desc != nullptr, "Must pass in a non-NULL descriptor"))
    return false;
  if (desc->type == KVUI_BEGIN_GROUP || desc->type == KVUI_END_GROUP)
    return false;
  KVUI_descriptor_s *found = DESC_ask_begin_group_items(desc);
  if (begin != nullptr)
    *begin = found;
  return found != nullptr;
}

// A begin counts as equal-height if its own policy says so, or if another equal-height begin names
// this begin's place in the table as its master index.
bool DESC_is_equal_height_group(KVUI_descriptor_s *desc) {
  if (desc == nullptr || desc->type != KVUI_BEGIN_GROUP)
    return false;
  if (desc->resize_policy == DESC_EQUAL_HEIGHT_GROUP_POLICY)
    return true;
  const std::span<KVUI_descriptor_s> items = items_of_dialog(desc->dialog);
  if (!ERROR_check(!items.empty(), "header != NULL"))
    return false;
  const int number = place_of(items, desc);
  for (KVUI_descriptor_s &item : items)
    if (&item != desc && equal_height_begin(item) && DESC_ask_master_group_index(&item) == number)
      return true;
  return false;
}

// Returns the first equal-height begin whose master index equals group_number. A negative number
// never matches.
KVUI_descriptor_s *DESC_get_master_group_descriptor(int dialog, int group_number) {
  if (group_number < 0)
    return nullptr;
  for (KVUI_descriptor_s &item : items_of_dialog(dialog))
    if (equal_height_begin(item) && DESC_ask_master_group_index(&item) == group_number)
      return &item;
  return nullptr;
}

// Returns 0 unless the group's master index lies in range and points at an equal-height begin. In
// that case the group is set to grow-only with master -1, the note is logged, and 1 is returned.
int DESC_group_check_equal_height_dependency(KVUI_descriptor_s *group) {
  if (group == nullptr || !equal_height_begin(*group))
    return 0;
  const int master = DESC_ask_master_group_index(group);
  const std::span<KVUI_descriptor_s> items = items_of_dialog(group->dialog);
  if (master < 0 || static_cast<std::size_t>(master) >= items.size() ||
      !equal_height_begin(items[static_cast<std::size_t>(master)]))
    return 0;
  DESC_set_resize_policy(group, DESC_GROW_ONLY_POLICY);
  DESC_set_master_group_index(group, -1);
  ERROR_note("%s", CIRCULAR_NOTE);
  return 1;
}

// Forwarded to the windowing layer's table; nothing happens when the table or its entry is absent.
void DESC_do_dynamic_attachments(KVUI_descriptor_s *descs, int count, int dialog, int width, int height,
                                 bool grow_only) {
  const DESC_util_table_s *table = kvui::desc::util_table();
  if (table != nullptr && table->do_dynamic_attachments != nullptr)
    table->do_dynamic_attachments(descs, count, dialog, width, height, grow_only);
}

// Same forwarding as above, with the same silent no-op.
void DESC_do_bottom_attachment() {
  const DESC_util_table_s *table = kvui::desc::util_table();
  if (table != nullptr && table->do_bottom_attachment != nullptr)
    table->do_bottom_attachment();
}
