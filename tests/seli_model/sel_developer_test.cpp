// The selection model's developer tools: the mesh question, the feature
// mode's test list and the cursor-tip table and dialog.
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "meshobj/elem_coll.h"
#include "sel_fixture.h"
#include <kvui/sel_developer.h>
#include <kvui/sel_ui.h>

namespace {

// Fixture with a one-part model holding only object 10, which the mesh test later uses as an
// object that is not a display.
class SelDeveloperTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 box=1:0,0,10,10\n");
    start();
  }
};

// Each row adds a display and asks the question at once. Only the base class or a class derived
// from it (row 502), in collection 900, with mode 2 or 3, answers true. Mode 1, collection 901 and
// the unrelated class answer false.
TEST_F(SelDeveloperTest, AMeshIsSelectedThroughItsSolidOnlyInTheSolidModesOfItsCollection) {
  // Registers the shell class as derived from the base display class, so row 502 shows that
  // derived classes count.
  ASSERT_TRUE(SFEM__derive_class("SFEM_Shell_Display_c", SFEM_ELEM_COLL_DISPLAY_CLASS));
  // Only collection 900 is marked, so row 504 (collection 901) checks that the mark is per
  // collection.
  SFEM__set_based_on_associated_solid(900, true);
  const struct {
    tag_t display;
    const char *class_name;
    tag_t collection;
    int mode;
    bool answer;
  } rows[] = {
      {501, SFEM_ELEM_COLL_DISPLAY_CLASS, 900, 2, true}, {502, "SFEM_Shell_Display_c", 900, 3, true},
      {503, SFEM_ELEM_COLL_DISPLAY_CLASS, 900, 1, false}, {504, SFEM_ELEM_COLL_DISPLAY_CLASS, 901, 2, false},
      {505, "SFEM_Other_c", 900, 2, false},
  };
  for (const auto &row : rows) {
    SFEM__add_display(row.display, row.class_name, row.collection, row.mode);
    EXPECT_EQ(SEL_is_mesh_selection_based_on_associated_solid(row.display), row.answer) << row.display;
  }
  const int asked = SFEM__ask_mode_questions();
  EXPECT_FALSE(SEL_is_mesh_selection_based_on_associated_solid(10)) << "not a display object";
  EXPECT_EQ(SFEM__ask_mode_questions(), asked) << "no collection is asked";
}

TEST_F(SelDeveloperTest, TheFeatureModesTestListFillsOnceAndItsProceduresSpeak) {
  SEL_feature_toolbar_type(0, nullptr, nullptr);
  SEL_feature_toolbar_type(0, nullptr, nullptr);
  SEL_mode_type_list_fn_t list = nullptr;
  SEL_mode_button_fn_t button = nullptr;
  SEL_filter_fn_t filter = nullptr;
  // Mode 1's standard procedures come back through three out-parameters: the list filler, the
  // button callback and the filter.
  SEL_ask_standard_mode_procs(1, &list, &button, &filter);
  ASSERT_NE(list, nullptr);
  SEL_mode_type_toolbar_data_t data{};
  EXPECT_TRUE(list(&data));
  EXPECT_TRUE(list(&data));
  // The list holds five labels: "Any" at 0, "Feature Filter 4" at 4, and "Any" is selected.
  ASSERT_EQ(data.label_count, 5);
  EXPECT_STREQ(data.labels[0], "Any");
  EXPECT_STREQ(data.labels[4], "Feature Filter 4");
  EXPECT_EQ(data.selected_index, 0);
  testing::internal::CaptureStdout();
  button(3, &data);
  tag_t tag = 10;
  // The filter accepts tag 10 with 1 and prints the tag it was given.
  EXPECT_EQ(filter(&tag, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "button index is 3\ntag is 10\n");
}

TEST_F(SelDeveloperTest, TheTipTableGroupsTipsByCategoryAndNamesTheirBitmaps) {
  // The table is indexed by tip index. Entry 0 stands for no tip and holds no tips.
  const std::vector<SEL_cursor_tip_category_s> table = SEL_build_cursor_tip_table();
  ASSERT_GE(table.size(), 4u);
  EXPECT_TRUE(table[0].tips.empty()) << "tip 0 is no tip";
  EXPECT_EQ(table[1].name, "Handles");
  EXPECT_EQ(table[2].name, "Snapping");
  ASSERT_FALSE(table[2].tips.empty());
  // The definition and description strings carry their labels, each followed by a colon and two
  // spaces.
  EXPECT_EQ(table[2].tips[0].definition, "Definition:  GIT_TIP_END_POINT");
  EXPECT_EQ(table[2].tips[0].description, "Description:  End point of a curve or edge.");
  const struct {
    const char *bitmap;
    const char *stem;
  } rows[] = {{"tip_move_sm.bmp", "tip_move"}, {"tip_move.bmp", "tip_move.bmp"}, {"_sm.bmp", "_sm.bmp"}};
  for (const auto &row : rows)
    EXPECT_EQ(SEL_cursor_tip_stem(row.bitmap), row.stem) << row.bitmap;
  // The small and second bitmap names are built from the stem by appending "_sm.bmp" and
  // "_sc.bmp".
  EXPECT_EQ(SEL_cursor_tip_small_bitmap("tip_move"), "tip_move_sm.bmp");
  EXPECT_EQ(SEL_cursor_tip_second_bitmap("tip_move"), "tip_move_sc.bmp");

  // Asking the index of an unknown bitmap creates a tip at last + 1 with symbol "---". The rebuilt
  // table then ends with the "Stealth" category.
  const int last = GIT_TIP_ask_last_index();
  EXPECT_EQ(GIT_TIP_ask_index("my_tip_sm.bmp"), last + 1) << "a new tip of the stealth category";
  EXPECT_STREQ(GIT_TIP_ask_symbol(last + 1), "---");
  EXPECT_EQ(SEL_build_cursor_tip_table().back().name, "Stealth");
}

TEST_F(SelDeveloperTest, TheDialogShowsEveryCategoryAndANamedBitmapBecomesANewTip) {
  HL_queue_call(
      [] {
        SEL_cursor_tip_dialog(0, nullptr, nullptr);
        EVT_loop_set_return_value(1);
      },
      "open");
  HL_queue_call([] { EXPECT_EQ(HL_dialog_title(HL_dialog_on_top()), "Cursor Tips"); }, "look");
  // Typing a bitmap name turns it into a new tip, which the next step looks for among the top
  // dialog's widgets.
  HL_queue_set_item("BMP name", "my_tip_sm.bmp");
  HL_queue_call(
      [] {
        bool listed = false;
        for (void *widget : HL_desc_dialog_widgets(HL_desc_top_dialog()))
          listed = listed || HL_desc_ask_items(widget) == std::vector<std::string>{"my_tip_sm.bmp"};
        EXPECT_TRUE(listed) << "the new tip is listed";
      },
      "look at the new tips");
  HL_queue_press(HL_NAV_CANCEL);
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  // Nothing queued has run until here; entering the top-level loop consumes the steps in order.
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
}

} // namespace
