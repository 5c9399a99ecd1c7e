// Type rows as the toolbar, the dialogs and the user meet them: the
// standard list and its labels, rows written into a filter, tags taken
// from a list, the error texts, the global mask, the colour line, the
// layer and name boxes, and Select by Type with its select-by dialogs.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "modelview/face_kinds.h"
#include "../seli_model/sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_ui.h>

namespace {

// Model text every test loads: one part with a work view and a single object 10 of type 3, so the
// rows are built against a started, non-empty part.
constexpr const char *TYPE_ROWS_MODEL = "part 1 work\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 box=1:0,0,10,10\n";

// Works on the persistent selection context and starts each test with every type disabled in its
// filter, so a test sees as rows only the types it enables itself.
class SelTypeRowsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(TYPE_ROWS_MODEL);
    start();
    // A pointer into the persistent context, so filter edits made here reach the same state the
    // row builder and the dialogs read.
    ctx_ = SEL_ask_persistent_context();
    // Clearing every type first is what makes the label list empty until a test enables something;
    // without it the tests would inherit whatever the persistent context held.
    SEL_disable_all_types(&ctx_->filter);
  }
  void TearDown() override {
    // Runs whether or not build() ran; when it did not, it gets labels_ and rows_ with their
    // initial values.
    SEL_free_type_filter_list(&labels_, rows_);
    SelectionTest::TearDown();
  }
  // Rebuilds labels_, rows_ and count_ from the filter as it is now; tests call it again after
  // each enable so the lists reflect that change.
  void build() { SEL_build_type_filter_list(ctx_, &labels_, &rows_, &count_); }
  // Linear search over the first count_ rows by label text, giving -1 when no row carries it; the
  // row_of checks below compare against these indexes.
  int row_index(const char *label) const {
    for (int i = 0; i < count_; ++i)
      if (std::string(rows_[i].label) == label)
        return i;
    return -1;
  }
  std::vector<std::string> labels() const { return {labels_.labels, labels_.labels + labels_.count}; }
  // Only the first of the three test flags is set, and only a result of exactly 1 counts as
  // passing; the subtype defaults to 0.
  bool passes(int type, int subtype = 0) const {
    const int triple[3] = {type, subtype, 0};
    const bool tests[3] = {true, false, false};
    return SEL_test_type(&ctx_->filter, triple, tests) == 1;
  }
  // Runs a dialog from the top level with the user's actions queued after.
  template <typename Fn> int top(Fn fn, const std::function<void()> &user) {
    int result = 0;
    // The dialog call is queued rather than made here so that it runs inside the top-level loop
    // entered below; setting the loop's return value after fn returns is what ends that loop, and
    // result carries fn's value out.
    HL_queue_call(
        [&] {
          result = fn();
          EVT_loop_set_return_value(1);
        },
        "run the dialog");
    // Runs after the dialog call is queued, so the actions it queues are taken in order once the
    // dialog is up.
    user();
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    // Blocks until the queued call sets a return value; response is not used, the dialog's own
    // result is returned.
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
    return result;
  }

  KVUI_selection_s *ctx_ = nullptr;
  SEL_type_filter_labels_s labels_{0, nullptr, nullptr, false};
  SEL_type_row_s *rows_ = nullptr;
  int count_ = 0;
};

TEST_F(SelTypeRowsTest, TheLabelsOfferAnyOnlyWhenTwoRowsOrMoreAreOffered) {
  build();
  // With nothing enabled the row array still holds every standard row; only the label list is
  // empty.
  EXPECT_EQ(count_, SEL_STANDARD_TYPE_ROWS);
  // The array has one entry past count_, an end marker, so code may walk it by kind as well as by
  // count.
  EXPECT_EQ(rows_[count_].kind, SEL_ROW_END);
  EXPECT_EQ(labels_.count, 0) << "nothing enabled, nothing offered";

  const int lines = 3;
  SEL_enable_rm_types(&ctx_->filter, 1, &lines);
  build();
  EXPECT_EQ(labels(), std::vector<std::string>{"Curve"});
  EXPECT_FALSE(labels_.has_any);

  const int groups = 15;
  SEL_enable_rm_types(&ctx_->filter, 1, &groups);
  build();
  // From two labels on, "Any" comes first and maps to row 0, so a label's index differs from its
  // row's; row_of carries the mapping back.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Any", "Curve", "Group"}));
  EXPECT_EQ(labels_.row_of[0], 0);
  EXPECT_EQ(labels_.row_of[1], row_index("Curve"));
  EXPECT_EQ(labels_.row_of[2], row_index("Group"));
  // The Curve row is the one the detail dialogs later open as "Curve Filter".
  EXPECT_TRUE(rows_[row_index("Curve")].detailed);
}

TEST_F(SelTypeRowsTest, ApplyingWritesOnlyChangedRowsAndAlwaysDropsSubtypeEight) {
  SEL_enable_all_std_types(&ctx_->filter);
  build();
  const int eight = 8;
  // Subtype 8 is enabled after build(), so no row knows of it, yet applying still clears it.
  SEL_enable_rm_subtypes(&ctx_->filter, 1, &eight);
  const int group = row_index("Group"), curve = row_index("Curve");
  ASSERT_TRUE(rows_[group].chosen && rows_[curve].chosen);
  // Only the group row leaves its built state; the curve row stays chosen and is not written.
  rows_[group].chosen = 0;
  SEL_apply_type_list_to_filter(ctx_, rows_);
  EXPECT_FALSE(passes(15));
  EXPECT_TRUE(passes(3)) << "a row left as it was is not written";
  EXPECT_FALSE(SEL__filter_subtype_bit(&ctx_->filter, 8));

  // A second application with nothing changed leaves the filter alone.
  const int groups = 15;
  // The group row's change was applied already, so this second apply treats it as unchanged and
  // leaves type 15 on.
  SEL_enable_rm_types(&ctx_->filter, 1, &groups);
  SEL_apply_type_list_to_filter(ctx_, rows_);
  EXPECT_TRUE(passes(15)) << "the group row was applied already";

  rows_[curve].chosen = 0;
  SEL_apply_type_list_to_filter(ctx_, rows_);
  // One row stands for several types: clearing the Curve row turns off 3, 5, 6 and 9 together.
  for (int type : {3, 5, 6, 9})
    EXPECT_FALSE(passes(type)) << type;
}

TEST_F(SelTypeRowsTest, AMaximalFilterLimitsWhatIsOfferedAndWritten) {
  const int lines = 3, groups = 15;
  SEL_filter_s maximal{};
  SEL_enable_rm_types(&maximal, 1, &lines);
  // The maximal filter holds only type 3, so enabling 15 below still gives just the Curve label.
  SEL_load_maxFilter(ctx_, &maximal);
  ctx_->options_mask |= 1u << 24; // class selection of kind 1
  SEL_enable_rm_types(&ctx_->filter, 1, &groups);
  build();
  EXPECT_EQ(labels(), std::vector<std::string>{"Curve"});
  // Marking the group row chosen and not yet applied makes the apply try to write it; the maximal
  // filter still keeps it out.
  rows_[row_index("Group")].chosen = 1;
  rows_[row_index("Group")].applied = 0;
  SEL_disable_all_types(&ctx_->filter);
  SEL_apply_type_list_to_filter(ctx_, rows_);
  EXPECT_FALSE(passes(15)) << "outside the maximal filter";
}

TEST_F(SelTypeRowsTest, ExtractionTakesEveryTagOrTheMatchingPairs) {
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  struct object_s {
    tag_t tag;
    int type, subtype;
  } objects[] = {{10, 3, 0}, {11, 3, 4}, {12, 5, 0}, {13, 70, 2}};
  for (const object_s &o : objects) {
    SEL_selected_object_s record = object(o.tag, o.type, o.subtype);
    SEL_add_to_list(&list, &record);
  }
  tag_t *tags = nullptr;
  // With a count of 0 and no arrays every tag comes back; the caller owns the array and frees it
  // with SM_free.
  EXPECT_EQ(SEL_extract_objects(&list, 0, nullptr, nullptr, &tags), 4);
  SM_free(tags);
  const int types[] = {3, 70}, subtypes[] = {0, 2};
  // Types and subtypes pair by index: tag 12 fails on type, 11 passes with subtype 4 under the
  // pair (3, 0), and 13 matches (70, 2).
  ASSERT_EQ(SEL_extract_objects(&list, 2, types, subtypes, &tags), 3);
  EXPECT_EQ(std::vector<tag_t>(tags, tags + 3), (std::vector<tag_t>{10, 11, 13})) << "lines of any subtype";
  SM_free(tags);
  SEL_free_list(&list, false);
  // On the freed list the count is 0 and tags comes back null, so there is nothing to free.
  EXPECT_EQ(SEL_extract_objects(&list, 0, nullptr, nullptr, &tags), 0);
  EXPECT_EQ(tags, nullptr);
}

TEST_F(SelTypeRowsTest, ErrorTextsAndFilterKindsAreTheSystemsOwn) {
  SEL_register_error_table();
  EXPECT_STREQ(ERROR_decode(930016), "Invlaid edge code");
  EXPECT_STREQ(ERROR_decode(930026), "Invalid transform for face selection");
  EXPECT_EQ(ERROR_decode(930027), nullptr);
  int values[SEL_FILTER_KIND_MAX_VALUES];
  // The result is how many values were written; kind 14 writes one, while 15 and -1 write none, so
  // the buffer is sized by SEL_FILTER_KIND_MAX_VALUES.
  EXPECT_EQ(SEL_ask_filter_kind_types(values, 5), 20);
  EXPECT_EQ(SEL_ask_filter_kind_types(values, 14), 1);
  EXPECT_EQ(values[0], 92);
  EXPECT_EQ(SEL_ask_filter_kind_types(values, 15), 0);
  EXPECT_EQ(SEL_ask_filter_kind_types(values, -1), 0);
}

TEST_F(SelTypeRowsTest, TheGlobalMaskKeepsTypesAndSubtypesInTheirWords) {
  SEL_clear_global_mask();
  SEL_set_global_bit_by_sel_subtype(0, true);
  SEL_set_global_bit_by_normal_type(33, true);
  std::uint32_t mask[SEL_GLOBAL_MASK_WORDS];
  SEL_ask_global_mask(mask);
  // Subtype bits sit in later words than type bits: subtype 0 is bit 0 of word 15, and type 33 is
  // bit 1 of word 1, as 33 = 32 + 1.
  EXPECT_EQ(mask[15], 1u);
  EXPECT_EQ(mask[1], 2u);
  // Beyond the mask: refused, nothing written.
  SEL_set_global_bit_by_normal_type(480, true);
  SEL_set_global_bit_by_sel_subtype(160, true);
  SEL_set_global_bit_by_normal_type(-1, true);
  std::uint32_t after[SEL_GLOBAL_MASK_WORDS];
  SEL_ask_global_mask(after);
  EXPECT_TRUE(std::equal(mask, mask + SEL_GLOBAL_MASK_WORDS, after));
  EXPECT_FALSE(SEL_ask_global_bit_by_normal_type(480));
  EXPECT_TRUE(SEL_ask_global_bit_by_sel_subtype(0));

  // Clears earlier records so the two lists read back hold only what sel_ftn_no_faces registered.
  MODELVIEW_reset_faceless();
  sel_ftn_no_faces();
  EXPECT_EQ(MODELVIEW_ask_faceless_bodies(), std::vector<int>{71});
  EXPECT_EQ(MODELVIEW_ask_faceless_kinds(), (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 43, 65, 66}));
}

TEST_F(SelTypeRowsTest, PlaybackKeepsTheUsersSelectionSettings) {
  SEL_set_confirmation_pref(0);
  SEL_set_collect_all_candidates(1);
  SEL_macro_playback_s playback{};
  // For a macro with no selection parameters the playback forces confirmation to 1 and collect-all
  // to 0, keeping the user's values in playback for the restore.
  SEL_apply_macro_default_selection(&playback); // a macro without selection parameters
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
  EXPECT_EQ(SEL_ask_collect_all_candidates(), 0);
  SEL_restore_macro_selection_settings(&playback);
  EXPECT_EQ(SEL_ask_confirmation_pref(), 0);
  EXPECT_EQ(SEL_ask_collect_all_candidates(), 1);

  // The user set the preferences during a playback with parameters: kept.
  DSS_MACRO_pback_data_s header{};
  // A header with selection parameters; its confirmation of 1 is what the apply calls put in
  // place.
  header.has_selection = true;
  header.confirmation = 1;
  playback.header = &header;
  SEL_apply_macro_default_selection(&playback);
  SEL_apply_macro_selection_header(&playback);
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
  // Marks the preferences as set during playback, so the restore below leaves confirmation at 1
  // instead of going back to 0.
  SEL_set_macro_sel_prefs_flag();
  SEL_restore_macro_selection_settings(&playback);
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
}

TEST_F(SelTypeRowsTest, TheColourLineHoldsSevenGroupsLowestColourFirst) {
  const int colours[] = {1, 33};
  // The first argument is echoed at the front and seven groups follow, each ending in a space;
  // with -3 only the prefix is written.
  EXPECT_EQ(SEL_color_filter_line(-2, colours, 2),
            "-2 Color: 40000000 40000000 00000000 00000000 00000000 00000000 00000000 ");
  EXPECT_EQ(SEL_color_filter_line(-3, colours, 2), "-3 Color: ");

  // Every colour bit is set beforehand so the test can see which bits the played line leaves on.
  std::fill(std::begin(ctx_->full_filter.colours), std::end(ctx_->full_filter.colours), ~0u);
  ASSERT_TRUE(SEL_play_color_filter_line(ctx_, "-2 Color: 40000000 40000000"));
  // Bit 0 of word 0 is left out of this comparison; the rest of the word must hold bit 1 only.
  EXPECT_EQ(ctx_->full_filter.colours[0] & ~1u, 1u << 1);
  EXPECT_EQ(ctx_->full_filter.colours[1], 1u << 1);
  EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_FILTER_CHANGED_COLOUR);

  // Kept to show that each refused line below is rejected whole and writes nothing.
  const std::uint32_t before = ctx_->full_filter.colours[0];
  for (const char *bad : {"-3 Color: 40000000", "-2 40000000", "-2 Color: ", "-2 Color: zz",
                          "-2 Color: 1 2 3 4 5 6 7 8", "-2 Color: 123456789", "-2 Color: 80000000", ""})
    EXPECT_FALSE(SEL_play_color_filter_line(ctx_, bad)) << bad;
  EXPECT_EQ(ctx_->full_filter.colours[0], before);
}

TEST_F(SelTypeRowsTest, ALayerEntryLeavesOneLayerAndABadTextIsRefused) {
  // Attributes are enabled first so the entry has a layer filter to write into.
  SEL_enable_attributes(&ctx_->full_filter);
  ASSERT_TRUE(SEL_choose_layer_filter_entry(ctx_, 3, "12"));
  int on = 0;
  // Counts the set bits from SEL_FIRST_LAYER to SEL_LAST_LAYER, layer n at bit n % 32 of word n /
  // 32; layer 12 is bit 12 of word 0.
  for (int n = SEL_FIRST_LAYER; n <= SEL_LAST_LAYER; ++n)
    on += (ctx_->full_filter.layers[n / 32] >> (n % 32)) & 1u;
  EXPECT_EQ(on, 1);
  EXPECT_TRUE((ctx_->full_filter.layers[0] >> 12) & 1u);
  EXPECT_TRUE(SEL_ask_reset_bits(ctx_) & SEL_FILTER_CHANGED_LAYER);
  for (const char *bad : {"0", "257", "12a", "", " 5", "-3", "99999999999999999999"})
    EXPECT_FALSE(SEL_choose_layer_filter_entry(ctx_, 2, bad)) << bad;
  EXPECT_TRUE((ctx_->full_filter.layers[0] >> 12) & 1u);
  // "All" clears the changed-layer bit that the single-layer entry set.
  ASSERT_TRUE(SEL_choose_layer_filter_entry(ctx_, 0, "All"));
  EXPECT_FALSE(SEL_ask_reset_bits(ctx_) & SEL_FILTER_CHANGED_LAYER);
}

TEST_F(SelTypeRowsTest, TheNameHistorySwapsAKnownNameAndKeepsTen) {
  EXPECT_FALSE(SEL_select_by_toolbar_name(""));
  EXPECT_TRUE(SEL_ask_name_selection_history().empty());
  for (const char *name : {"A", "B", "C"})
    SEL_select_by_toolbar_name(name);
  // After A, B, C the history is C, B, A; a known name swaps places with the front entry, so "A"
  // gives A, B, C and then "B" gives B, A, C.
  SEL_select_by_toolbar_name("A");
  EXPECT_EQ(SEL_ask_name_selection_history(), (std::vector<std::string>{"A", "B", "C"})) << "swapped";
  SEL_select_by_toolbar_name("B");
  EXPECT_EQ(SEL_ask_name_selection_history(), (std::vector<std::string>{"B", "A", "C"}));
  // Each new name goes to the front and only ten are kept: after N0 to N11 the list runs from N11
  // down to N2.
  for (int i = 0; i < 12; ++i)
    SEL_select_by_toolbar_name(("N" + std::to_string(i)).c_str());
  const std::vector<std::string> names = SEL_ask_name_selection_history();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "N11");
  EXPECT_EQ(names.back(), "N2");
  // A name longer than SEL_NAME_SELECTION_MAX is cut to that length before it is stored.
  SEL_select_by_toolbar_name(std::string(500, 'x').c_str());
  EXPECT_EQ(SEL_ask_name_selection_history().front().size(), SEL_NAME_SELECTION_MAX);
}

TEST_F(SelTypeRowsTest, SelectByTypeWantsOneTypeAndItsDetailDialogsGoBack) {
  const int lines = 3, dimensions = 26, groups = 15;
  SEL_enable_rm_types(&ctx_->filter, 1, &lines);
  SEL_enable_rm_types(&ctx_->filter, 1, &dimensions);
  SEL_enable_rm_types(&ctx_->filter, 1, &groups);
  const int linear = 4;
  SEL_enable_rm_subtypes(&ctx_->filter, 1, &linear);

  // Nothing chosen: OK is refused (the dialog stays for the double click
  // that ends it).
  int response = top([&] { return SEL_select_by_type(ctx_, "Choose types"); },
                     [] {
                       for (const char *label : {"Curve", "Dimension", "Group"})
                         HL_queue_choose_item("Types", label); // each click toggles its row off
                       HL_queue_press(HL_NAV_OK);
                       HL_queue_idle(10); // the message is read
                       HL_queue_double_click_item("Types", "Group");
                     });
  EXPECT_EQ(response, MT_RESPONSE_OK);
  EXPECT_TRUE(passes(15)) << "chosen after OK was refused";
  EXPECT_FALSE(passes(3));

}

TEST_F(SelTypeRowsTest, DetailDialogsRunInListOrderAndBackGoesToThePreviousOne) {
  // Curve and Dimension chosen: their dialogs in list order; Back in the
  // second reopens the first, Back there returns to Select by Type.
  const int lines = 3, dimensions = 26, groups = 15;
  SEL_enable_rm_types(&ctx_->filter, 1, &lines);
  SEL_enable_rm_types(&ctx_->filter, 1, &dimensions);
  SEL_enable_rm_types(&ctx_->filter, 1, &groups);
  std::vector<std::string> titles;
  // Queues a call that reads the top dialog's title at that point in the action queue, so titles
  // records the dialogs in the order they were on top.
  const auto note_title = [&] {
    HL_queue_call([&] { titles.push_back(HL_dialog_title(HL_dialog_on_top())); }, "note the title");
  };
  const int response = top([&] { return SEL_select_by_type(ctx_, "Choose types"); },
                 [&] {
                   HL_queue_choose_item("Types", "Group"); // Curve and Dimension stay chosen
                   HL_queue_click_item("Detail Filtering");
                   note_title();
                   HL_queue_press(HL_NAV_OK);
                   note_title();
                   HL_queue_press(HL_NAV_BACK);
                   note_title();
                   HL_queue_press(HL_NAV_BACK);
                   note_title();
                   HL_queue_press(HL_NAV_CANCEL);
                 });
  EXPECT_EQ(response, MT_RESPONSE_CANCEL);
  EXPECT_EQ(titles, (std::vector<std::string>{"Curve Filter", "Dimension Filter", "Curve Filter", "Select by Type"}));
}

TEST_F(SelTypeRowsTest, TheBoundaryDialogTakesOkWithMembersNotChosen) {
  // OK is taken at once although no member was chosen, and no message box is shown along the way.
  const int response = top([&] { return SEL_select_by_boundary(ctx_); }, [] { HL_queue_press(HL_NAV_OK); });
  EXPECT_EQ(response, MT_RESPONSE_OK);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

} // namespace
