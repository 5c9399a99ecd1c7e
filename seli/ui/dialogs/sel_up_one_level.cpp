// Up one level: a selected object gives way to what owns it one level up,
// its group, its parent component or a user-defined object it belongs to.
#include <vector>

#include "modeldoc/model/model.h"
#include "pickgeom/udo_filters.h"
#include "seli/ui/sel_ui_internal.h"
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>

namespace {

// The kind codes that SEL__ask_upOneLevel_status switches on. Any other kind makes it answer
// false.
constexpr int GROUP_TYPE = 15;
constexpr int COMPONENT_TYPE = 63;
constexpr int USER_DEFINED_TYPE = 191;
// Stored in context->prev_g once a replacement has been made.
constexpr int SELECT_RECT_GESTURE = 5;

// Only whether the tag is already selected matters here. The found entry is discarded.
bool in_list(KVUI_selection_s *context, tag_t tag) {
  SEL_selected_object_s *found = nullptr;
  return SEL_find_in_list(&context->selected_list, tag, &found);
}

// Tallies owning groups for count_group. first keeps the first group seen, so a lone owner can be
// returned without a second pass.
struct groups_s {
  int count = 0;
  tag_t first = NULL_TAG;
};

bool count_group(MODEL_tag_t group, void *data) {
  auto *groups = static_cast<groups_s *>(data);
  // The post-increment compares the old count, so the first call sees 0 and stores its group.
  // Example: with one owning group, count ends at 1 and that group is returned; with three, count
  // reaches 2 and the result is NULL_TAG.
  if (groups->count++ == 0)
    groups->first = group;
  return groups->count >= 2; // two are enough to know
}

// The single group an object belongs to, 0 when none or several.
tag_t single_owning_group(tag_t object) {
  groups_s groups;
  GROUP_loop_over_owning_groups(object, count_group, &groups);
  return groups.count == 1 ? groups.first : NULL_TAG;
}

// The user-defined objects an object belongs to that the user may pick:
// not selected yet and of a class whose filter is active.
std::vector<tag_t> user_defined_owners(KVUI_selection_s *context, tag_t object) {
  std::vector<tag_t> owners;
  const tag_t udo = UDOBJ_ask_owning_udo(object);
  if (udo != NULL_TAG && !in_list(context, udo) && SEL_ask_udo_filter_active(udo))
    owners.push_back(udo);
  return owners;
}

// The parent part occurrence of an occurrence, 0 at the top.
tag_t parent_occurrence(tag_t object) {
  // A non-occurrence, or one with no part occurrence, has no parent here.
  if (!OCC_is_occurrence(object))
    return NULL_TAG;
  const tag_t part = OCC_ask_part_occurrence(object);
  if (part == NULL_TAG)
    return NULL_TAG;
  // An object that is itself the part occurrence steps up to its parent. Anything inside a part
  // occurrence gets that part occurrence.
  return part == object ? OCC_ask_parent_part_occurrence(part) : part;
}

// Swaps the selected object for its replacement in the selection list. The old entry is
// unhighlighted and moved to the deselected list before the replacement is added and highlighted.
// A selected object that is not in the list only gains the replacement.
void replace(KVUI_selection_s *context, const SEL_selected_object_s *selected, SEL_selected_object_s *replacement) {
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(&context->selected_list, selected->eid, &listed)) {
    // The value copy, with tool_data cleared, is what unhighlighting and the deselected list
    // receive, so they still have the data after the list entry is removed.
    SEL_selected_object_s taken = *listed;
    taken.tool_data = nullptr;
    SEL_unhighlight_single(&taken);
    SEL_add_to_deselected_list(context, &taken);
    SEL_remove_object_from_list(&context->selected_list, listed);
  }
  SEL_set_last_object(context);
  SEL_add_to_list(&context->selected_list, replacement);
  SEL_highlight_single(replacement);
  context->prev_g = SELECT_RECT_GESTURE;
}

} // namespace

// Tries owners in a fixed order: the single owning group, then the parent occurrence, then a
// pickable user-defined owner. A user-defined owner needs the user's on-site confirmation. The
// replacement is cleared first, so every early return leaves it empty.
void SEL_up_one_level(KVUI_selection_s *context, const SEL_selected_object_s *selected,
                      SEL_selected_object_s *replacement) {
  if (replacement == nullptr)
    return;
  *replacement = SEL_selected_object_s{};
  if (context == nullptr || selected == nullptr || selected->eid == NULL_TAG || SEL_is_nonrm_object(selected->eid))
    return;
  const tag_t object = selected->eid;
  tag_t owner = single_owning_group(object);
  if (owner == NULL_TAG) {
    owner = parent_occurrence(object);
  }
  if (owner == NULL_TAG) {
    const std::vector<tag_t> owners = user_defined_owners(context, object);
    // With nothing above the object, it is highlighted again and stays selected, and the
    // replacement stays empty.
    if (owners.empty()) {
      SEL_selected_object_s still = *selected;
      SEL_highlight_single(&still);
      return;
    }
    std::vector<SEL_selected_object_s> candidates(owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i) {
      SEL_initialize_selected_object_full(&candidates[i], owners[i]);
      candidates[i].view = selected->view;
    }
    int chosen = 0;
    // A declined confirmation, or a choice outside the candidate range, ends without replacing
    // anything.
    if (!GIT_on_site_confirmation(context, static_cast<int>(candidates.size()), candidates.data(), &chosen) ||
        chosen < 0 || chosen >= static_cast<int>(candidates.size()))
      return;
    owner = owners[static_cast<std::size_t>(chosen)];
  }
  // The owner takes over the selected object's view, int_flag and pick point, so it stands where
  // the original pick was made.
  SEL_initialize_selected_object_full(replacement, owner);
  replacement->view = selected->view;
  replacement->int_flag = selected->int_flag;
  for (int i = 0; i < 3; ++i)
    replacement->point[i] = selected->point[i];
  replace(context, selected, replacement);
}

// Answers whether up-one-level would find an owner of the given kind. A component parent must also
// pass the occurrence and scope check, and any owner already selected does not count.
bool SEL__ask_upOneLevel_status(KVUI_selection_s *context, tag_t object, int kind) {
  if (context == nullptr || object == NULL_TAG)
    return false;
  switch (kind) {
  case COMPONENT_TYPE: {
    const tag_t parent = parent_occurrence(object);
    return parent != NULL_TAG && SEL_ask_occ_and_scope_ok(context, parent) && !in_list(context, parent);
  }
  case USER_DEFINED_TYPE:
    return !user_defined_owners(context, object).empty();
  case GROUP_TYPE: {
    const tag_t group = single_owning_group(object);
    return group != NULL_TAG && !in_list(context, group);
  }
  default:
    return false;
  }
}
