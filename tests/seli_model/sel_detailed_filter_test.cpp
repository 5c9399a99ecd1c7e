// The detailed filter: layers from a typed string, categories, the dialog's
// list and a picked object; the toolbar's layer box; line fonts; detailed
// types and their tables.
#include <set>

#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "modeldoc/model/layers.h"
#include "sel_fixture.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/desc_ops.h>
#include <kvui/desc_steps.h>
#include <kvui/dlg_run.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>

namespace {

// Layers 1 to 12 are selectable but for 3 (hidden) and 4 (visible only);
// the other layers are hidden. Category BOLTS is 5 to 7.
constexpr const char *DETAILED_FILTER_MODEL = R"(part 1 work
view 1 0 0 1000 800 work
layer 3 hidden
layer 4 visible
category BOLTS 5-7
category NUTS 9,11
object 10 type=3 layer=5 font=1 box=1:0,0,10,10
object 11 type=3 layer=8 font=2 box=1:20,0,30,10
object 12 type=3 layer=6 font=2 box=1:40,0,50,10
)";

// Appends a "layer n hidden" line for each layer from 13 to LAYER_LAST, so only layers 1 to 12 can
// be selectable.
std::string hidden_from_13() {
  std::string lines;
  for (int n = 13; n <= LAYER_LAST; ++n)
    lines += "layer " + std::to_string(n) + " hidden\n";
  return lines;
}

// Each test works on the persistent context, with every standard type enabled and view 1, the
// model's only view.
class SelDetailedFilterTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load((std::string(DETAILED_FILTER_MODEL) + hidden_from_13()).c_str());
    start();
    ctx_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&ctx_->filter);
    ctx_->view = 1;
  }
  // Runs `fn` at the top level of the session, where the persistent context
  // is the current one, then takes the user's actions queued after it.
  static void at_top(const std::function<void()> &fn) {
    // Setting the return value to 1 is what lets EVT_loop_enter in run_top_loop come back. Steps
    // queued before this one run first, in queue order.
    HL_queue_call(
        [fn] {
          fn();
          EVT_loop_set_return_value(1);
        },
        "test step");
  }
  // Enters the top-level loop with default attributes. It returns once a queued step has set the
  // return value, and response is never looked at.
  static void run_top_loop() {
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  }
  static void top(const std::function<void()> &fn) {
    at_top(fn);
    run_top_loop();
  }
  // The dialog opened on a page, the user's actions, and the dialog closed.
  static void dialog(int page, const std::function<void()> &user) {
    // Queues, in order: opening the dialog and switching it to page, the user's steps, closing it,
    // and an empty top-level step that ends the loop. Nothing runs until run_top_loop.
    HL_queue_call(
        [page] {
          SEL_open_detailed_filtering_dialog();
          // The switch goes through the dialog's page callback, with the page active now given as
          // the one being left.
          KVUI_property_page_switch_cb_t record{};
          record.activated_page = page;
          record.deactivated_page = SEL_dfil_ui_ask_active_page();
          DLG_generate_page_cb(SEL_dfil_ui_ask_dialog()->index, &record);
        },
        "open the dialog");
    user();
    // The dialog goes at the loop's next pass.
    HL_queue_call([] { SEL_close_detailed_filtering_dialog(); }, "close the dialog");
    at_top([] {});
    run_top_loop();
  }
  // Returns the enabled layers from the context's layer items; the EXPECT inside fails the test if
  // the items cannot be read.
  std::set<int> layers() {
    std::vector<SEL_DFIL_layer_item_s> items;
    EXPECT_TRUE(SEL_DFIL_ask_layer_items(ctx_, &items));
    std::set<int> on;
    for (const SEL_DFIL_layer_item_s &item : items)
      if (item.enabled)
        on.insert(item.layer);
    return on;
  }
  // Layers 1 to 12 minus hidden 3 and visible-only 4, which leaves ten.
  std::set<int> every_selectable() { return {1, 2, 5, 6, 7, 8, 9, 10, 11, 12}; }
  // The rectangle from (-5,-5) to (100,100) covers the boxes of all three objects (x 0 to 50, y 0
  // to 10). Anything it leaves out was therefore removed by the filter. The selection is emptied
  // first.
  std::vector<tag_t> dragged() {
    const double corners[][3] = {{-5, -5, 0}, {100, 100, 0}};
    const SEL__polygon_s rectangle{corners, 2, 5 + 3};
    SEL_free_list(&ctx_->selected_list, false);
    SEL__polygon_select(ctx_, &rectangle);
    return tags(&ctx_->selected_list);
  }
  KVUI_selection_s *ctx_ = nullptr;
};

// Rows run in order against the same context. "5-7" and its reverse both give 5 to 7, the spaces
// round " 8 " are ignored, and a category name must match in case. Every refused row leaves the
// layers of the last row taken, which are NUTS's 9 and 11.
TEST_F(SelDetailedFilterTest, ATypedLayerStringSetsALayerARangeOrACategory) {
  const struct {
    const char *text;
    bool taken;
    std::set<int> on;
  } rows[] = {
      {"5-7", true, {5, 6, 7}},   {"7-5", true, {5, 6, 7}},       {" 8 ", true, {8}},
      {"NUTS", true, {9, 11}},    {"0", false, {9, 11}},          {"250-300", false, {9, 11}},
      {"-3", false, {9, 11}},     {"99999999999999999999", false, {9, 11}},
      {"nuts", false, {9, 11}},   {"", false, {9, 11}},
  };
  top([&] {
    for (const auto &row : rows) {
      EXPECT_EQ(SEL_DFIL_set_layers_from_string(row.text), row.taken) << row.text;
      EXPECT_EQ(layers(), row.on) << row.text;
    }
  });
  // A refused number, such as "0", "250-300", "-3" or one too large for an integer, leaves this
  // message in the status bar and in the log.
  EXPECT_EQ(HL_ask_status_bar().status, "Layers are numbered from 1 to 256");
  EXPECT_TRUE(logged("Layers are numbered from 1 to 256"));
}

// With every layer on, the toolbar box lists "All" plus the ten selectable layers, shows "All",
// and the reset bit is clear. A single layer is shown by its own entry and sets the bit.
TEST_F(SelDetailedFilterTest, TheLayerBoxAndTheResetBitFollowTheLayers) {
  top([&] {
    int shown = 0;
    SEL_DFIL_enable_all_layers(ctx_);
    SEL_DFIL_refresh_layers(ctx_);
    std::vector<std::string> box = SEL_toolbar_ask_layer_box(&shown);
    ASSERT_EQ(box.size(), every_selectable().size() + 1);
    EXPECT_EQ(box.front(), "All");
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(SEL_ask_reset_bits(ctx_) & SEL_RESET_LAYERS);

    SEL_DFIL_set_layers_from_string("8");
    box = SEL_toolbar_ask_layer_box(&shown);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(box[static_cast<std::size_t>(shown)], "8");
    EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_RESET_LAYERS);

    const char *both[] = {"BOLTS", "NUTS", "NO SUCH"};
    // The unknown category name is ignored; the two known ones add their layers together.
    SEL_DFIL_set_layers_from_categories(3, both);
    EXPECT_EQ(layers(), (std::set<int>{5, 6, 7, 9, 11}));
    SEL_toolbar_ask_layer_box(&shown);
    // Five layers match no single entry of the box.
    EXPECT_EQ(shown, SEL_DFIL_NO_ENTRY);
  });
}

// The list offers only the ten selectable layers, all of them chosen at first. Choosing seven of
// them turns those off and leaves 5, 6 and 7.
TEST_F(SelDetailedFilterTest, LayersChosenInTheDialogListLimitWhatADragSelects) {
  dialog(SEL_DFIL_PAGE_LAYERS, [] {
    HL_queue_call(
        [] {
          const std::vector<std::string> shown = HL_desc_ask_items(HL_desc_find_item("#19"));
          EXPECT_EQ(shown.size(), 10u) << "hidden and visible-only layers are not listed";
        },
        "look at the list");
    // Every layer starts selected: the user leaves 5, 6 and 7.
    for (const char *layer : {"1", "2", "8", "9", "10", "11", "12"})
      HL_queue_choose_item("#19", layer);
  });
  EXPECT_EQ(layers(), (std::set<int>{5, 6, 7}));
  EXPECT_EQ(SEL_dfil_ui_ask_dialog(), nullptr) << "closed";
  // Object 11 lies on layer 8, now off; objects 10 and 12 lie on layers 5 and 6.
  EXPECT_EQ(dragged(), (std::vector<tag_t>{10, 12}));

}

TEST_F(SelDetailedFilterTest, AnObjectPickedLendsItsLayer) {
  top([&] {
    SEL_DFIL_set_layers_from_string("5");
    SEL_DFIL_start_inherit_layer();
    KVUI_selection_s *inherit = SEL_ask_current_selection_context();
    ASSERT_NE(inherit, ctx_) << "a context of its own takes the pick";
    EXPECT_EQ(GIT_ask_gesture_mask(inherit), GIT_GCB_SINGLE_SELECTION);
    SEL_selected_object_s line{};
    SEL_initialize_selected_object_full(&line, 11);
    SEL_add_to_list(&inherit->selected_list, &line);
    inherit->g = SELECT_SINGLE;
    KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, inherit};
    inherit->gesture_cb(nullptr, nullptr, &pick);
    EXPECT_EQ(SEL_ask_current_selection_context(), ctx_) << "the pick's context is gone";
    EXPECT_EQ(layers(), (std::set<int>{5, 8}));
    // Once the pick has ended the inheritance, ending it again changes nothing.
    SEL_DFIL_end_inherit_layer(); // nothing left to end
    EXPECT_EQ(SEL_ask_current_selection_context(), ctx_);
  });
}

// The type table is cleared first. Fonts are bits 1 to 7 of full_filter.fonts (mask 0xFE), and
// each entry chosen in list #25 turns its font off.
TEST_F(SelDetailedFilterTest, FontsChosenInTheDialogFilterAndNoneDisablesEveryFont) {
  SEL_set_type_filter_table(ctx_, nullptr);
  dialog(SEL_DFIL_PAGE_FONTS, [] { HL_queue_choose_item("#25", "Dashed"); });
  // Choosing Dashed clears bit 2, so 0xFE becomes 0xFA. Objects 11 and 12, drawn in font 2, then
  // drop out of the drag.
  EXPECT_EQ(ctx_->full_filter.fonts & 0xFEu, 0xFEu & ~(1u << 2));
  EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_RESET_FONTS);
  EXPECT_EQ(dragged(), (std::vector<tag_t>{10}));

  dialog(SEL_DFIL_PAGE_FONTS, [] {
    // Once the other six fonts are chosen too, every bit from 1 to 7 is clear and the drag selects
    // nothing.
    for (const char *font : {"Solid", "Phantom", "Centerline", "Dotted", "Long Dashed", "Dotted Dashed"})
      HL_queue_choose_item("#25", font);
  });
  EXPECT_EQ(ctx_->full_filter.fonts & 0xFEu, 0u);
  EXPECT_EQ(dragged(), std::vector<tag_t>{});
}

// Each table answers its rows and their count, and a table that does not exist answers nullptr.
TEST_F(SelDetailedFilterTest, DetailedTypesComeFromTheirTableAndAnUnknownOneIsRefused) {
  int count = 0;
  const SEL_type_row_s *curve = SEL_DFIL_ask_detail_entries(0, 3569, &count);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(count, 6);
  EXPECT_STREQ(curve[0].label, "Line") << "Curve shows curve kinds";
  int face_count = 0;
  const SEL_type_row_s *face = SEL_DFIL_ask_detail_entries(1, 72, &face_count);
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(face[0].label, "Plane");
  EXPECT_EQ(SEL_DFIL_ask_detail_entries(1, 74, &count), nullptr);

  // Forty rows with detailed types, all enabled: 32 are kept; the first
  // names a table that does not exist.
  char curve_label[] = "Curve", other_label[] = "Other";
  // Each row is an enabled entity-type row for table 3569; the row at index 0 names table 4 with
  // the label "Other" instead.
  std::vector<SEL_type_row_s> rows(40, SEL_type_row_s{SEL_ROW_ENTITY_TYPE, 3569, curve_label, 1, 0, 0, 1});
  rows[0] = SEL_type_row_s{SEL_ROW_ENTITY_TYPE, 4, other_label, 1, 0, 0, 1};
  const int types[] = {3, 4};
  // Types 3 and 4 are enabled so that neither row's type is filtered out before the table is
  // built.
  SEL_enable_rm_types(&ctx_->filter, 2, types);
  const SEL_type_table_s table{static_cast<int>(rows.size()), rows.data()};
  SEL_set_type_filter_table(ctx_, &table);
  const std::vector<std::string> labels = SEL_DFIL_build_detail_type_table(ctx_, &count);
  // The forty rows are cut to SEL_DFIL_MAX_DETAIL_LABELS labels.
  EXPECT_EQ(count, SEL_DFIL_MAX_DETAIL_LABELS);
  EXPECT_EQ(labels.size(), static_cast<std::size_t>(SEL_DFIL_MAX_DETAIL_LABELS));
  char label[SEL_DFIL_LABEL_SIZE] = "";
  // Index 1, the first row naming a real table, loads "Curve". An index past the table leaves the
  // label as it was. Index 0, the row whose table does not exist, raises SEL_ERR_DETAIL_SWITCH.
  SEL_DFIL_load_detail_types(ctx_, 1, label);
  EXPECT_STREQ(label, "Curve");
  SEL_DFIL_load_detail_types(ctx_, 99, label); // out of range: nothing
  EXPECT_STREQ(label, "Curve");
  EXPECT_EQ(raised([&] { SEL_DFIL_load_detail_types(ctx_, 0, label); }), SEL_ERR_DETAIL_SWITCH);
  // The built table and the context's type table are released so that later tests start without
  // them.
  SEL_DFIL_free_detail_type_table();
  SEL_set_type_filter_table(ctx_, nullptr);
}

// With only lines enabled, choosing "Component", the first entry, adds it to the types. Afterwards
// types 63, 3 and 5 pass the test, the triple {26, 4, 0} fails, and no single label names the
// filter.
TEST_F(SelDetailedFilterTest, ATypeListAppliedInTheDialogNarrowsTheTypes) {
  SEL_set_type_filter_table(ctx_, nullptr); // every standard type offered
  const int lines = 3;
  SEL_disable_all_types(&ctx_->filter);
  SEL_enable_rm_types(&ctx_->filter, 1, &lines);
  dialog(SEL_DFIL_PAGE_TYPES, [] {
    HL_queue_call([] { EXPECT_EQ(HL_desc_ask_items(HL_desc_find_item("#1")).front(), "Component"); },
                  "look at the list");
    HL_queue_choose_item("#1", "Component");
  });
  EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_RESET_TYPES);
  EXPECT_EQ(SEL_ask_type_filter_label(), nullptr) << "two entries chosen";
  const bool tests[3] = {true, false, false};
  for (int type : {63, 3, 5}) {
    const int triple[3] = {type, 0, 0};
    EXPECT_EQ(SEL_test_type(&ctx_->filter, triple, tests), 1) << type;
  }
  const int dimension[3] = {26, 4, 0};
  EXPECT_EQ(SEL_test_type(&ctx_->filter, dimension, tests), 0);
}

// A mode with its own type list: its populate procedure fills the list
// (again on every reset) and its procedure hears each entry chosen.
struct own_list_s {
  // The counters are static and survive between tests, so the test zeroes them after the mode is
  // set.
  static inline int populated = 0;
  static inline std::vector<int> chosen;
  // Counts each call and offers three labels, with the first one chosen.
  static bool populate(SEL_mode_type_toolbar_data_t *data) {
    ++populated;
    static const char *labels[] = {"Any", "Holes", "Pockets"};
    data->labels = labels;
    data->label_count = 3;
    data->selected_index = 0;
    return true;
  }
  // Records each index chosen, in order.
  static void choose(int index, SEL_mode_type_toolbar_data_t *) { chosen.push_back(index); }
};

// The types page hides the standard list #1 and shows the mode's list #2. Reset (#4) is offered
// only after the user has chosen an entry. Clicking it populates the list again and reports index
// 0 to the mode.
TEST_F(SelDetailedFilterTest, InAModeWithItsOwnListTheDialogShowsThatListAndItsReset) {
  constexpr int GENERAL = 601, FEATURES = 602, COMPONENTS = 603;
  const int ids[] = {GENERAL, FEATURES, COMPONENTS};
  // FEATURES sits at index 1 of the ids; 1 is also the mode whose procedures are registered next.
  SEL_define_sel_buttons(ids, 3, nullptr, 0);
  SEL_show_std_selection_toolbar();
  SEL_register_standard_mode_procs(1, own_list_s::populate, own_list_s::choose, nullptr);
  SEL_set_mode_button(FEATURES);
  // Zeroed after the mode became current, so the populate call made then is not counted.
  own_list_s::populated = 0;
  own_list_s::chosen.clear();
  // Queues a check of the types page: which list is shown, what entries it holds, and whether
  // Reset is offered.
  const auto look = [](const std::vector<std::string> &items, bool reset_offered) {
    HL_queue_call(
        [items, reset_offered] {
          EXPECT_FALSE(HL_desc_ask_vis(HL_desc_find_item("#1")));
          ASSERT_TRUE(HL_desc_ask_vis(HL_desc_find_item("#2")));
          EXPECT_EQ(HL_desc_ask_items(HL_desc_find_item("#2")), items);
          EXPECT_EQ(HL_desc_ask_sens(HL_desc_find_item("#4")), reset_offered);
        },
        "look at the types page");
  };
  dialog(SEL_DFIL_PAGE_TYPES, [&] {
    look({"Any", "Holes", "Pockets"}, false);
    HL_queue_choose_item("#2", "Pockets");
    look({"Any", "Holes", "Pockets"}, true);
  });
  EXPECT_EQ(own_list_s::populated, 0) << "filled when the mode became current, not again";
  EXPECT_EQ(own_list_s::chosen, (std::vector<int>{2})) << "the user's entry";
  // The mode's data keeps the user's index.
  EXPECT_EQ(SEL_ask_mode_type_toolbar_data(1)->selected_index, 2);
  EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_RESET_TYPES);

  // Reopened, the list still shows the user's entry; Reset fills it again.
  dialog(SEL_DFIL_PAGE_TYPES, [&] {
    HL_queue_call(
        [] {
          const HL_desc_widget_s *list = HL_desc_find_widget(HL_desc_find_item("#2"));
          ASSERT_NE(list, nullptr);
          // On reopening, Pockets (index 2) is still chosen.
          EXPECT_EQ(list->selected, std::vector<int>{2});
        },
        "look at the chosen entry");
    HL_queue_click_item("#4");
    look({"Any", "Holes", "Pockets"}, false);
  });
  // Reset populated the list once more and reported index 0, and the types reset bit is clear
  // again.
  EXPECT_EQ(own_list_s::populated, 1);
  EXPECT_EQ(own_list_s::chosen.back(), 0);
  EXPECT_FALSE(SEL_ask_reset_bits(ctx_) & SEL_RESET_TYPES);

  // Outside such a mode the dialog shows the type list.
  SEL_set_mode_button(GENERAL);
  // GENERAL has no registered procedures, so the standard list #1 is shown.
  dialog(SEL_DFIL_PAGE_TYPES, [] {
    HL_queue_call(
        [] {
          EXPECT_TRUE(HL_desc_ask_vis(HL_desc_find_item("#1")));
          EXPECT_FALSE(HL_desc_ask_vis(HL_desc_find_item("#2")));
        },
        "look at the types page");
  });
}

} // namespace
