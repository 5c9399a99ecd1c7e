// Tree controls of dialogs: the tree the windowing layer has made for the
// item when its widgets were built, asked, made again at the dialog area's
// width and deleted while the dialog is up; misuse and tree icons.
#include "tests/toolkit/mt_item_access_fixture.h"
#include "winlayer/uip.h"
#include <kvui/kvtl.h>
#include <kvui/mt_tree.h>

namespace {

class TreeControlTest : public RuntimeTest {
protected:
  static TL__tree_state_s state_of(const TL_tree_list_s *tree) {
    TL__tree_state_s state;
    EXPECT_TRUE(TL__ask_tree_state(tree, &state));
    return state;
  }
};

TEST_F(TreeControlTest, TheItemsTreeIsAskedRecreatedAndDeleted) {
  run({mt_item(MT_TREE_CONTROL), mt_item(MT_LABEL, "Label")}, {[&](DLG_cb_data_s *h) {
        TL_tree_list_s *tree = MT_ask_tree_control(h, 0);
        ASSERT_NE(tree, nullptr);
        const KVUI_descriptor_s *item = widget(0).descriptor;
        EXPECT_EQ(state_of(tree).parent, item->widget);
        EXPECT_TRUE(state_of(tree).shown);
        EXPECT_EQ(TL_tree_ask_request(tree, TL_REQUEST_OWNER), item);
        EXPECT_TRUE(TL__is_initialized());

        EXPECT_EQ(MT_recreate_tree_control(h, 0), tree) << "an item with a tree keeps it";
        EXPECT_EQ(TL__ask_num_trees(), 1);

        MT_delete_tree_control(h, 0);
        EXPECT_EQ(MT_ask_tree_control(h, 0), nullptr);
        EXPECT_EQ(TL__ask_num_trees(), 0);
        EXPECT_EQ(KVTL__ask_num_dialog_trees(), 0);
        MT_delete_tree_control(h, 0);
        EXPECT_TRUE(logged("The widgets for this item are not build"));

        TL_tree_list_s *again = MT_recreate_tree_control(h, 0);
        ASSERT_NE(again, nullptr);
        const TL__tree_state_s made = state_of(again);
        EXPECT_EQ(made.width, 395) << "the dialog area is 400 wide";
        EXPECT_EQ(made.height, 100);
        EXPECT_EQ(made.parent, item->widget) << "the item kept its parent";
        EXPECT_EQ(KVTL__ask_num_dialog_trees(), 1);
      }});
  EXPECT_EQ(TL__ask_num_trees(), 0) << "the dialog's end deletes its tree";
}

TEST_F(TreeControlTest, MisuseIsReportedAndAnswersNothing) {
  struct case_s {
    bool null_handle;
    int item;
    const char *message;
  };
  const case_s cases[] = {
      {true, 0, "dialog_data is NULL."},
      {false, 7, "Descriptor is NULL."},
      {false, 1, "This function is only used for tree control items"},
  };
  run({mt_item(MT_TREE_CONTROL), mt_item(MT_LABEL, "Label")}, {[&](DLG_cb_data_s *h) {
        for (const case_s &c : cases) {
          SCOPED_TRACE(c.message);
          DLG_cb_data_s *handle = c.null_handle ? nullptr : h;
          const int before = logged_times(c.message);
          EXPECT_EQ(MT_ask_tree_control(handle, c.item), nullptr);
          EXPECT_EQ(MT_recreate_tree_control(handle, c.item), nullptr);
          MT_delete_tree_control(handle, c.item);
          EXPECT_EQ(logged_times(c.message), before + 3);
        }
      }});
}

TEST_F(TreeControlTest, IconsComeFromTheBitmapService) {
  UIP_register_interface("MTBitmap", nullptr);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "folder"), nullptr) << "no bitmap service";
  struct bitmap_table_s {
    void (*slot0)();
    void *(*ask_tree_icon)(DLG_cb_data_s *, const char *);
  };
  static int icon = 0;
  static bitmap_table_s table{nullptr, [](DLG_cb_data_s *, const char *name) -> void * {
                                return std::string(name) == "folder" ? &icon : nullptr;
                              }};
  UIP_register_interface("MTBitmap", &table);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "folder"), &icon);
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "file"), nullptr);
}

} // namespace
