// Filtered views of a thumbnail list: a set whose groups the filter defines
// and whose groups point at the very items of the full set.
#include "kvui/toolkit/thumbnails/thumbnail_list_internal.h"

namespace {

// Asks the filter for the view's groups and makes a set of them; the
// filter's records are freed whatever happens. Null on failure.
TNL_data_set_s *make_view_groups(TNL_thumbnail_list_s *list, UICOM_thumbnail_filter_fn_t filter,
                                 int *defined) {
  UICOM_thumbnail_group_s **groups = nullptr;
  int count = 0;
  void *value = nullptr;
  int unused_index = -1;
  const bool answered = filter(UICOM_THUMBNAIL_FILTER_GROUPS, list, &groups, &count, &value,
                               nullptr, &unused_index);
  if (!answered)
    return nullptr; // nothing was handed over
  if (groups == nullptr || count <= 0) {
    kvui::tnl::free_block(groups);
    return nullptr;
  }
  TNL_data_set_s *set = kvui::tnl::new_data_set(true, value);
  bool failed = set == nullptr;
  for (int i = 0; i < count && !failed; ++i)
    if (groups[i] != nullptr && kvui::tnl::append_group(set, groups[i], -1) == -1)
      failed = true;
  for (int i = 0; i < count; ++i)
    TNL_free_group_attr(groups[i]);
  kvui::tnl::free_block(groups);
  if (failed) {
    TNL_free_data_set(set);
    return nullptr;
  }
  *defined = count;
  return set;
}

// Sends one item through the filter; false when its answer cannot be used.
bool sort_item(TNL_thumbnail_list_s *list, UICOM_thumbnail_filter_fn_t filter,
               TNL_data_set_s *view, int defined, UICOM_thumbnail_item_s *item) {
  UICOM_thumbnail_item_s *copy = kvui::tnl::copy_item(item);
  if (copy == nullptr)
    return false;
  int group_index = -1;
  const bool belongs = filter(UICOM_THUMBNAIL_FILTER_ITEM, list, nullptr, nullptr, nullptr, copy,
                              &group_index);
  TNL_free_item(copy);
  if (!belongs)
    return true; // left out of the view
  TNL_group_s *group = group_index < defined ? TNL_ask_data_set_group(view, group_index) : nullptr;
  return group != nullptr && kvui::tnl::insert_at(group->items, group->count, item, -1) != -1;
}

} // namespace

TNL_data_set_s *TNL_create_filtered_data_set(TNL_thumbnail_list_s *list, TNL_data_set_s *set,
                                             UICOM_thumbnail_filter_fn_t filter) {
  if (filter == nullptr)
    return nullptr;
  int defined = 0;
  TNL_data_set_s *view = make_view_groups(list, filter, &defined);
  if (view == nullptr)
    return nullptr;
  bool failed = false;
  for (int g = 0; set != nullptr && g < set->count; ++g) {
    const TNL_group_s *group = set->group_list[g];
    for (int i = 0; i < group->count; ++i)
      if (!sort_item(list, filter, view, defined, group->items[i]))
        failed = true; // the walk goes on
  }
  if (failed) {
    TNL_free_data_set(view);
    return nullptr;
  }
  return view;
}
