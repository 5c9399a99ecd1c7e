// Thumbnail lists as the user sees them through the headless windowing
// layer: a dialog's thumbnail-list item gets its list when its widgets are
// made, the application fills and filters it, and the user picks a
// thumbnail; a list whose widgets cannot be made leaves no model behind.
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless_thumbnails.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/tnl.h>
#include "kvui/base/test_hooks.h"

namespace {

// One user pick as the headless layer reports it. Group and index default to -1.
struct picked_s {
  std::string title;
  int group = -1;
  int index = -1;
};
// Global because the pick callback is installed as a bare function pointer with no user data.
// SetUp empties it before each test.
std::vector<picked_s> g_picks;

void remember_pick(TNL_thumbnail_list_s *, UICOM_thumbnail_item_s *item, int group, int index) {
  g_picks.push_back({item->title, group, index});
}

// The view of the list: only titles with an "a", all in one group "With a".
bool with_a(UICOM_thumbnail_filter_action_t action, TNL_thumbnail_list_s *,
            UICOM_thumbnail_group_s ***groups, int *count, void **, UICOM_thumbnail_item_s *item,
            int *group_index) {
  // The view has one group, and returning false leaves an item out. From the filled list,
  // "bracket" and "plate" stay while "bolt" is dropped.
  if (action == UICOM_THUMBNAIL_FILTER_GROUPS) {
    auto **array = static_cast<UICOM_thumbnail_group_s **>(SM_alloc(sizeof(void *)));
    array[0] = MT_allocate_group("With a");
    *groups = array;
    *count = 1;
    return true;
  }
  *group_index = 0;
  return std::string(item->title).find('a') != std::string::npos;
}

class ThumbnailShownTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_picks.clear();
  }

  // Gets the list of dialog item 0 and installs remember_pick in layer_values_a[0], where the
  // headless layer finds the pick callback. Fills Parts with "bracket" and "bolt" and Sheets with
  // "plate".
  static TNL_thumbnail_list_s *fill(DLG_cb_data_s *h) {
    TNL_thumbnail_list_s *list = MT_ask_thumbnail_list(h, 0);
    EXPECT_NE(list, nullptr);
    if (list == nullptr)
      return nullptr;
    list->layer_values_a[0] = reinterpret_cast<void *>(&remember_pick);
    for (const char *name : {"Parts", "Sheets"}) {
      UICOM_thumbnail_group_s *group = MT_allocate_group(name);
      MT_insert_group(list, group, -1);
      MT_free_group(group);
    }
    const std::pair<int, const char *> items[] = {{0, "bracket"}, {0, "bolt"}, {1, "plate"}};
    for (const auto &[group, title] : items) {
      UICOM_thumbnail_item_s *item = MT_allocate_item(title, "a part");
      MT_insert_item(list, item, group, -1);
      MT_free_item(item);
    }
    return list;
  }

  // A snapshot of what the headless layer shows for the list. It fails the test if the layer has
  // no record of it.
  static HL_thumbnail_list_state_s seen(const TNL_thumbnail_list_s *list) {
    HL_thumbnail_list_state_s state;
    EXPECT_TRUE(HL_ask_thumbnail_list(list, &state));
    return state;
  }

  // An application callback run while the dialog waits, in queue order.
  void app(std::function<void(DLG_cb_data_s *)> fn) {
    // Queued callbacks and queued picks run in the order they were added, interleaved, while the
    // dialog waits.
    HL_queue_call([this, fn] { fn(dialog_handle()); }, "application callback");
  }

  using groups_t = std::vector<HL_thumbnail_group_view_s>;
};

// The first pick, (0,1) in the full set, is "bolt". After with_a is applied the view is {bracket,
// plate}, so the scripted pick (0,1) is "plate" in view group 0. Renaming full-set item (0,1)
// redraws only that item, and reset shows the full set again with "bolt M8".
TEST_F(ThumbnailShownTest, AnItemsListIsShownFilteredAndPickedByTheUser) {
  TNL_thumbnail_list_s *list = nullptr;
  app([&](DLG_cb_data_s *h) {
    list = fill(h);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(seen(list).in_dialog);
    EXPECT_EQ(seen(list).parent, widget(0).descriptor->widget);
    MT_thumbnail_list_reset(list);
    EXPECT_EQ(seen(list).shown, (groups_t{{"Parts", {"bracket", "bolt"}}, {"Sheets", {"plate"}}}));
  });
  HL_queue_pick_thumbnail_item("#0", 0, 1);
  app([&](DLG_cb_data_s *) {
    MT_thumbnail_apply_filter(list, with_a);
    EXPECT_EQ(seen(list).shown, (groups_t{{"With a", {"bracket", "plate"}}}));
  });
  std::string error;
  ASSERT_TRUE(HL_load_script_text("pick thumbnail #0 0 1\n", &error)) << error;
  app([&](DLG_cb_data_s *) {
    UICOM_thumbnail_item_s *renamed = MT_allocate_item("bolt M8", "a part");
    MT_update_item(list, renamed, 0, 1);
    MT_free_item(renamed);
    EXPECT_EQ(seen(list).redrawn, (std::vector<std::pair<int, int>>{{0, 1}}));
    MT_thumbnail_list_reset(list); // the list has no filter of its own
    EXPECT_EQ(seen(list).shown[0].titles, (std::vector<std::string>{"bracket", "bolt M8"}));
  });
  run({mt_item(MT_THUMBNAIL_LIST)}, {});
  ASSERT_EQ(g_picks.size(), 2u);
  EXPECT_EQ(g_picks[0].title, "bolt");
  EXPECT_EQ(g_picks[1].title, "plate") << "the pick is in the filtered view";
  EXPECT_EQ(g_picks[1].group, 0);
}

// The first pick comes before anything is shown. Group 1 holds only "plate" at index 0, so the
// pick (1,1) names no thumbnail either, giving two refusals. A name that matches no list is logged
// separately. Scripts whose index is not a number or is missing fail to load.
TEST_F(ThumbnailShownTest, PicksOutsideTheViewAndBadScriptsAreRefused) {
  app([&](DLG_cb_data_s *h) { fill(h); });
  HL_queue_pick_thumbnail_item("#0", 0, 0); // nothing is shown yet
  app([&](DLG_cb_data_s *h) {
    TNL_thumbnail_list_s *list = MT_ask_thumbnail_list(h, 0);
    MT_set_update_flag(list, false, false);
    MT_set_update_flag(list, true, false);
  });
  HL_queue_pick_thumbnail_item("#0", 1, 1);
  HL_queue_pick_thumbnail_item("No such list", 0, 0);
  run({mt_item(MT_THUMBNAIL_LIST)}, {});
  EXPECT_TRUE(g_picks.empty());
  EXPECT_EQ(logged_times("the list shows no such thumbnail"), 2);
  EXPECT_TRUE(logged("no thumbnail list \"No such list\""));
  std::string error;
  EXPECT_FALSE(HL_load_script_text("pick thumbnail #0 zero 1\n", &error));
  EXPECT_FALSE(HL_load_script_text("pick thumbnail #0 0\n", &error));
}

// HL_fail_next_thumbnail_list fails one creation only. The dialog item gets no list and the
// registry count is unchanged, and a direct create fails once and then succeeds. Outside a dialog
// the layer answers 0 for the view type, yet the model still reports 2. After deletion the layer
// keeps no record. id and title are freed here because the attribute initialiser filled them with
// SM-allocated strings.
TEST_F(ThumbnailShownTest, ListsWhoseWidgetsCannotBeMadeLeaveNoModel) {
  const int before = TNL_ask_manager_used();
  HL_fail_next_thumbnail_list();
  run({mt_item(MT_THUMBNAIL_LIST)}, {[&](DLG_cb_data_s *h) {
        EXPECT_EQ(MT_ask_thumbnail_list(h, 0), nullptr);
        EXPECT_EQ(TNL_ask_manager_used(), before);
      }});

  UICOM_thumbnail_list_attributes_t attr;
  MT_init_thumbnail_list_attributes(&attr, "PARTS", "Parts");
  HL_fail_next_thumbnail_list();
  EXPECT_EQ(MT_create_thumbnail_list(&attr), nullptr);
  TNL_thumbnail_list_s *list = MT_create_thumbnail_list(&attr);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(seen(list).in_dialog);
  EXPECT_EQ(MT_thumbnail_set_view_type(list, 2), 0);
  EXPECT_EQ(MT_thumbnail_ask_view_type(list), 2);
  MT_delete_thumbnail_list(list);
  HL_thumbnail_list_state_s gone;
  EXPECT_FALSE(HL_ask_thumbnail_list(list, &gone));
  SM_free(attr.id);
  SM_free(attr.title);
}

} // namespace
