// Thumbnail lists as an application drives them: groups and items, filtered
// views that borrow the full set's items, the update flag, resets, and the
// registry of live lists; the windowing layer's side is a recording table.
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "mt_item_access_fixture.h"
#include <kvui/tnl.h>
#include "winlayer/graphics/uip.h"
#include "kvui/base/test_hooks.h"

namespace {

// Records one show_data_set call: which set was shown and the flag passed with it.
struct shown_s {
  TNL_data_set_s *set;
  bool flag;
};

// Counts and records every call the thumbnail table receives. create_result lets a test make list
// creation fail.
struct layer_s {
  bool create_result = true;
  int creates = 0;
  int destroys = 0;
  std::vector<shown_s> shown;
  std::vector<bool> clears;
  std::vector<std::pair<int, int>> redrawn;
};
// The state is a function-local static, so the table's captureless lambdas can reach it. SetUp
// resets it for each test.
layer_s &layer() {
  static layer_s state;
  return state;
}

// The table is built once, and each entry records its call into layer(). set_view_type answers
// type + 100, so a caller getting 102 for view type 2 proves the layer's answer came back.
MT_thumbnail_list_table_s &recording_table() {
  static MT_thumbnail_list_table_s table = [] {
    MT_thumbnail_list_table_s t{};
    t.create = [](TNL_thumbnail_list_s *) {
      ++layer().creates;
      return layer().create_result;
    };
    t.destroy = [](TNL_thumbnail_list_s *) { ++layer().destroys; };
    t.show_data_set = [](TNL_thumbnail_list_s *, TNL_data_set_s *set, bool flag) {
      layer().shown.push_back({set, flag});
    };
    t.clear = [](TNL_thumbnail_list_s *, bool flag) { layer().clears.push_back(flag); };
    t.update_item = [](TNL_thumbnail_list_s *, int g, int i) { layer().redrawn.push_back({g, i}); };
    t.set_view_type = [](TNL_thumbnail_list_s *, int type) { return type + 100; };
    return t;
  }();
  return table;
}

// Two groups: even title lengths to group 0, the others to group 1.
bool even_odd_filter(UICOM_thumbnail_filter_action_t action, TNL_thumbnail_list_s *,
                     UICOM_thumbnail_group_s ***groups, int *count, void **value,
                     UICOM_thumbnail_item_s *item, int *group_index) {
  // For the groups action, an SM_alloc'd array of two new groups is handed over together with the
  // filter value 7. The block count in the failing-filter test shows these are freed when the
  // filter is abandoned. For an item, the title length picks the group: "ab" goes to 0, while
  // "abc" and "x" go to 1.
  if (action == UICOM_THUMBNAIL_FILTER_GROUPS) {
    auto **array = static_cast<UICOM_thumbnail_group_s **>(SM_alloc(2 * sizeof(void *)));
    array[0] = MT_allocate_group("Even");
    array[1] = MT_allocate_group("Odd");
    *groups = array;
    *count = 2;
    *value = reinterpret_cast<void *>(7);
    return true;
  }
  *group_index = std::string(item->title).size() % 2 == 0 ? 0 : 1;
  return true;
}

// Defines two groups but sends every item to a third.
bool out_of_range_filter(UICOM_thumbnail_filter_action_t action, TNL_thumbnail_list_s *list,
                         UICOM_thumbnail_group_s ***groups, int *count, void **value,
                         UICOM_thumbnail_item_s *item, int *group_index) {
  // Reuses the even/odd groups but answers group 2 for every item, although only groups 0 and 1
  // were defined.
  even_odd_filter(action, list, groups, count, value, item, group_index);
  if (action == UICOM_THUMBNAIL_FILTER_ITEM)
    *group_index = 2;
  return true;
}

class ThumbnailListTest : public RuntimeTest {
protected:
  // The recording table is registered before each test and removed in TearDown, so the thumbnail
  // layer calls always land in a fresh layer_s.
  void SetUp() override {
    RuntimeTest::SetUp();
    layer() = layer_s{};
    UIP_register_interface(TNL_WINDOW_TABLE, &recording_table());
  }
  void TearDown() override {
    UIP_register_interface(TNL_WINDOW_TABLE, nullptr);
    RuntimeTest::TearDown();
  }

  // The attributes go through MT_init_thumbnail_list_attributes because zero-initialised
  // attributes are refused, as the layer-failure test shows.
  static TNL_thumbnail_list_s *create(UICOM_thumbnail_filter_fn_t filter = nullptr) {
    UICOM_thumbnail_list_attributes_t attr;
    MT_init_thumbnail_list_attributes(&attr, "parts", "Parts");
    attr.filter = filter;
    return MT_create_thumbnail_list(&attr);
  }

  // The group is freed right after insertion, so the list must keep its own copy. Returns the
  // index it was placed at, or -1.
  static int add_group(TNL_thumbnail_list_s *list, const char *name, int index = -1) {
    UICOM_thumbnail_group_s *group = MT_allocate_group(name);
    const int at = MT_insert_group(list, group, index);
    MT_free_group(group);
    return at;
  }

  // Like add_group, the item is freed after insertion, and the result is the stored index or -1.
  static int add_item(TNL_thumbnail_list_s *list, const char *title, int group, int index = -1) {
    UICOM_thumbnail_item_s *item = MT_allocate_item(title, "description");
    const int at = MT_insert_item(list, item, group, index);
    MT_free_item(item);
    return at;
  }

  // Walks a group until TNL_ask_data_set_item returns null, so an empty or missing group yields an
  // empty vector.
  static std::vector<std::string> titles(TNL_data_set_s *set, int group) {
    std::vector<std::string> out;
    for (int i = 0; TNL_ask_data_set_item(set, group, i) != nullptr; ++i)
      out.emplace_back(TNL_ask_data_set_item(set, group, i)->title);
    return out;
  }

  // Scans area ids 0 to 63 for the thumbnail-list area and returns its block count, or 0 if none
  // is found. Comparing counts before and after an operation shows whether anything leaked.
  static std::size_t blocks() {
    for (int id = 0; id < 64; ++id)
      if (SM_is_valid_area(id) && std::string(SM_ask_area_name(id)) == TNL_AREA_NAME)
        return SM_ask_area_block_count(id);
    return 0;
  }
};

// Before the first group there is no full set, so an item is refused with -1. "Nuts" at index 0
// pushes "Bolts" to 1, and index 3 with two groups is refused. Items "b", "c" and "d" go into
// group 1. "a" is placed at 0, and index 4, equal to the count, appends "tail". Index 6, index -2
// and group 2 are refused without leaving blocks behind, while -1 is the only negative that means
// append.
TEST_F(ThumbnailListTest, ItemsGoWhereTheIndexSaysAndABadIndexLeaksNothing) {
  TNL_thumbnail_list_s *list = create();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(add_item(list, "early", 0), -1) << "no full set yet";
  EXPECT_EQ(add_group(list, "Bolts"), 0);
  EXPECT_EQ(add_group(list, "Nuts", 0), 0);
  EXPECT_EQ(add_group(list, "Washers", 3), -1);
  for (const char *title : {"b", "c", "d"})
    add_item(list, title, 1);
  EXPECT_EQ(add_item(list, "a", 1, 0), 0);
  EXPECT_EQ(add_item(list, "tail", 1, 4), 4) << "an index equal to the count appends";
  const std::size_t before = blocks();
  EXPECT_EQ(add_item(list, "lost", 1, 6), -1);
  EXPECT_EQ(add_item(list, "lost", 1, -2), -1);
  EXPECT_EQ(add_item(list, "lost", 2), -1);
  EXPECT_EQ(blocks(), before);
  EXPECT_EQ(titles(list->data_set, 1), (std::vector<std::string>{"a", "b", "c", "d", "tail"}));
  EXPECT_EQ(MT_thumbnail_ask_group_count(list), 2);
  EXPECT_EQ(MT_thumbnail_ask_item_count(list, 1), 5);
  for (int bad : {-1, 2})
    EXPECT_EQ(MT_thumbnail_ask_item_count(list, bad), 0);

  // Lookups by index return caller-owned copies. The name pointer differs from the stored one, and
  // a copy is not found by TNL_ask_item_indexes, which sets both indexes to -1.
  UICOM_thumbnail_group_s *group = MT_ask_group_by_index(list, 0);
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->name, "Nuts");
  EXPECT_NE(group->name, list->data_set->group_list[0]->name) << "a copy";
  MT_free_group(group);
  EXPECT_EQ(MT_ask_group_by_index(list, 2), nullptr);

  UICOM_thumbnail_item_s *item = MT_ask_item_by_index(list, 1, 2);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->title, "c");
  int g = 0, i = 0;
  EXPECT_FALSE(TNL_ask_item_indexes(list->data_set, item, &g, &i)) << "copies are not stored";
  EXPECT_EQ(g, -1);
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(TNL_ask_item_indexes(list->data_set, TNL_ask_data_set_item(list->data_set, 1, 2), &g, &i));
  EXPECT_EQ(g, 1);
  EXPECT_EQ(i, 2);
  MT_free_item(item);
  MT_delete_thumbnail_list(list);
}

// The update replaces the stored title, description and value in place and asks the layer to
// redraw only (0, 0). Index 1 in a one-item group and group -1 are refused, and neither triggers a
// redraw.
TEST_F(ThumbnailListTest, UpdatingAnItemReplacesItsTextsAndRedrawsIt) {
  TNL_thumbnail_list_s *list = create();
  add_group(list, "Bolts");
  add_item(list, "M6", 0);
  UICOM_thumbnail_item_s *item = MT_allocate_item("M8", "longer");
  item->value = reinterpret_cast<void *>(42);
  item->pairs[4].text = nullptr;
  EXPECT_EQ(MT_update_item(list, item, 0, 0), 0);
  EXPECT_EQ(MT_update_item(list, item, 0, 1), -1);
  EXPECT_EQ(MT_update_item(list, item, -1, 0), -1);
  MT_free_item(item);
  UICOM_thumbnail_item_s *stored = TNL_ask_data_set_item(list->data_set, 0, 0);
  EXPECT_STREQ(stored->title, "M8");
  EXPECT_STREQ(stored->description1, "longer");
  EXPECT_EQ(stored->value, reinterpret_cast<void *>(42));
  EXPECT_EQ(layer().redrawn, (std::vector<std::pair<int, int>>{{0, 0}}));
  MT_delete_thumbnail_list(list);
}

// Titles "ab" (2), "abc" (3), "abcd" (4) and "x" (1) split into Even {ab, abcd} and Odd {abc, x}.
// The view stores the same item pointers as the full set, so view (1,1) is full-set (1,0).
// Applying the filter clears the layer once with false and shows the view once.
TEST_F(ThumbnailListTest, AFilteredViewBorrowsTheItemsOfTheFullSet) {
  TNL_thumbnail_list_s *list = create();
  add_group(list, "A");
  add_group(list, "B");
  for (const char *title : {"ab", "abc", "abcd"})
    add_item(list, title, 0);
  add_item(list, "x", 1);
  MT_thumbnail_apply_filter(list, even_odd_filter);
  TNL_data_set_s *view = list->filtered_set;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->borrows_items);
  EXPECT_EQ(view->filter_value, reinterpret_cast<void *>(7));
  EXPECT_EQ(titles(view, 0), (std::vector<std::string>{"ab", "abcd"}));
  EXPECT_EQ(titles(view, 1), (std::vector<std::string>{"abc", "x"}));
  EXPECT_EQ(TNL_ask_data_set_item(view, 1, 1), TNL_ask_data_set_item(list->data_set, 1, 0));
  ASSERT_EQ(layer().shown.size(), 1u);
  EXPECT_EQ(layer().shown[0].set, view);
  EXPECT_EQ(layer().clears, std::vector<bool>{false});

  // The list has no filter of its own: a reset shows the full set again.
  MT_thumbnail_list_reset(list);
  EXPECT_EQ(list->filtered_set, nullptr);
  EXPECT_EQ(layer().shown.back().set, list->data_set);
  EXPECT_EQ(titles(list->data_set, 0), (std::vector<std::string>{"ab", "abc", "abcd"}));
  MT_delete_thumbnail_list(list);
}

// A single out-of-range group answer abandons the whole filter. No view is made, the layer is
// neither cleared nor shown anything, and the filter's groups and the partial view are freed. The
// direct TNL call returns null for the same reason.
TEST_F(ThumbnailListTest, AFilterAnsweringAGroupItDidNotDefineChangesNothing) {
  TNL_thumbnail_list_s *list = create();
  add_group(list, "A");
  add_item(list, "ab", 0);
  const std::size_t before = blocks();
  MT_thumbnail_apply_filter(list, out_of_range_filter);
  EXPECT_EQ(list->filtered_set, nullptr);
  EXPECT_TRUE(layer().shown.empty());
  EXPECT_TRUE(layer().clears.empty());
  EXPECT_EQ(blocks(), before) << "the filter's groups and the view are freed";
  EXPECT_EQ(TNL_create_filtered_data_set(list, list->data_set, out_of_range_filter), nullptr);
  MT_delete_thumbnail_list(list);
}

// This list has its own filter. The three calls return true, true and false, which match the
// flag's state before each call. Switching the flag on rebuilds the view with the list's filter
// and shows it once with flag true.
TEST_F(ThumbnailListTest, TheUpdateFlagRebuildsTheViewWhenSwitchedOn) {
  TNL_thumbnail_list_s *list = create(even_odd_filter);
  add_group(list, "A");
  add_item(list, "ab", 0);
  EXPECT_TRUE(MT_set_update_flag(list, true, true));
  EXPECT_TRUE(layer().shown.empty()) << "no change, nothing shown";
  EXPECT_TRUE(MT_set_update_flag(list, false, true));
  EXPECT_TRUE(layer().shown.empty());
  EXPECT_FALSE(MT_set_update_flag(list, true, true));
  ASSERT_EQ(layer().shown.size(), 1u);
  EXPECT_EQ(layer().shown[0].set, list->filtered_set);
  EXPECT_TRUE(layer().shown[0].flag);
  EXPECT_EQ(titles(list->filtered_set, 0), std::vector<std::string>{"ab"});
  MT_delete_thumbnail_list(list);
}

// Reset on a list with its own filter builds a filtered view. Resetting the content clears the
// layer with true and drops both sets. Items are then refused until a group exists again.
TEST_F(ThumbnailListTest, ResettingTheContentEmptiesTheList) {
  TNL_thumbnail_list_s *list = create(even_odd_filter);
  add_group(list, "A");
  add_item(list, "ab", 0);
  MT_thumbnail_list_reset(list);
  ASSERT_NE(list->filtered_set, nullptr);
  MT_thumbnail_list_reset_content(list, true);
  EXPECT_EQ(layer().clears.back(), true);
  EXPECT_EQ(list->data_set, nullptr);
  EXPECT_EQ(list->filtered_set, nullptr);
  EXPECT_EQ(MT_thumbnail_ask_group_count(list), 0);
  EXPECT_EQ(add_item(list, "ab", 0), -1);
  EXPECT_EQ(add_group(list, "A"), 0);
  EXPECT_EQ(add_item(list, "ab", 0), 0);
  MT_delete_thumbnail_list(list);
}

// Six lists make the registry allocate 10 slots, so it grows in steps of five. Deleting entry 1
// calls the layer's destroy once and shifts later entries down: 2 to 1 and 5 to 4, leaving slot 5
// empty.
TEST_F(ThumbnailListTest, TheRegistryGrowsByFiveAndClosesGaps) {
  std::vector<TNL_thumbnail_list_s *> lists;
  for (int i = 0; i < 6; ++i)
    lists.push_back(create());
  EXPECT_EQ(TNL_ask_manager_allocated(), 10);
  EXPECT_EQ(TNL_ask_manager_used(), 6);
  MT_delete_thumbnail_list(lists[1]);
  EXPECT_EQ(layer().destroys, 1);
  EXPECT_EQ(TNL_ask_manager_used(), 5);
  EXPECT_EQ(TNL_ask_manager_entry(1), lists[2]);
  EXPECT_EQ(TNL_ask_manager_entry(4), lists[5]);
  EXPECT_EQ(TNL_ask_manager_entry(5), nullptr);
}

// When the layer's create fails, the list is not registered. Attributes that were not initialised
// are refused before the layer is called, so creates stays at 1.
TEST_F(ThumbnailListTest, ALayerThatCannotCreateTheListLeavesNoModel) {
  layer().create_result = false;
  EXPECT_EQ(create(), nullptr);
  EXPECT_EQ(layer().creates, 1);
  EXPECT_EQ(TNL_ask_manager_used(), 0);

  UICOM_thumbnail_list_attributes_t raw{};
  raw.id = const_cast<char *>("x");
  raw.title = const_cast<char *>("x");
  layer().create_result = true;
  EXPECT_EQ(MT_create_thumbnail_list(&raw), nullptr) << "attributes not initialised";
  EXPECT_EQ(layer().creates, 1);
}

// The view type passes through to the layer (2 gives 102). Each bad argument is refused: a null
// list returns 0, an empty popup returns -1, and bad tab data or a null filter logs the failed
// condition.
TEST_F(ThumbnailListTest, PassThroughsReachTheLayerAndBadArgumentsDoNot) {
  ERROR_set_checking_level(1);
  TNL_thumbnail_list_s *list = create();
  EXPECT_EQ(MT_thumbnail_set_view_type(list, 2), 102);
  EXPECT_EQ(MT_thumbnail_set_view_type(nullptr, 2), 0);
  EXPECT_TRUE(logged("tnl != NULL"));
  UICOM_thumbnail_popup_menu_s empty{nullptr, 0};
  EXPECT_EQ(MT_thumbnail_show_item_popup_menu(list, 0, 0, 0, 0, &empty), -1);
  EXPECT_TRUE(logged("popup_menu != NULL && popup_menu->count > 0"));
  MT_thumbnail_set_tab_width(reinterpret_cast<void *>(1), 0);
  EXPECT_TRUE(logged("tab_data != NULL && width > 0"));
  MT_thumbnail_apply_filter(list, nullptr);
  EXPECT_TRUE(logged("tnl != NULL && filter_cb != NULL"));
  EXPECT_EQ(MT_thumbnail_ask_tab_width(nullptr), 0);
  MT_delete_thumbnail_list(list);
}

// found starts as a non-null marker, so the final check proves the callback ran and got null back.
// Item 0 is a label, so it is refused. Item 7 does not exist and logs a null descriptor.
TEST_F(ThumbnailListTest, AskingADialogItemForItsList) {
  EXPECT_EQ(MT_ask_thumbnail_list(nullptr, 0), nullptr);
  EXPECT_TRUE(logged("dialog_data is NULL."));
  TNL_thumbnail_list_s *found = reinterpret_cast<TNL_thumbnail_list_s *>(1);
  run({mt_item(MT_LABEL, "Label"), mt_item(MT_THUMBNAIL_LIST)}, {[&](DLG_cb_data_s *handle) {
        EXPECT_EQ(MT_ask_thumbnail_list(handle, 0), nullptr);
        EXPECT_TRUE(logged("This function is only used for thumbnail_list items"));
        EXPECT_EQ(MT_ask_thumbnail_list(handle, 7), nullptr);
        EXPECT_TRUE(logged("Descriptor is NULL."));
        found = MT_ask_thumbnail_list(handle, 1);
      }});
  EXPECT_EQ(found, nullptr) << "the headless layer makes no model for the item";
}

} // namespace
