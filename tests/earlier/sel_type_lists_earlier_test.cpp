// The earlier release's type lists as the user meets them: its own
// standard list with "Curve" first, marked from the maximal filter and the
// type filter; Select by Type keeping "Detail Filtering" in step with the
// rows chosen; the select-by dialogs marked by the earlier rules; and the
// layer box following objects that move, come and go.
#include <functional>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "modeldoc/model/layers.h"
#include "seli/model/sel_internal.h"
#include <kvui/mt.h>
#include <kvui/sel_earlier.h>
#include <kvui/sel_ui.h>

namespace {

// Each test starts from one part, two objects on layers 3 and 4, and a persistent selection
// context whose filter has every type disabled. So a row can only come out chosen through
// enable_type or a direct edit of ctx_->filter.
class SelTypeListsEarlierTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // The last test depends on this layout: layers 3 and 4 each hold one type-3 object, 9 is the
    // work layer and 1 is only visible. Of these, offered_layers lists 3, 4 and 9.
    load("part 1 work root\nview 1 0 0 1000 800 work\n"
         "layer 3 selectable\nlayer 4 selectable\nlayer 9 work\nlayer 1 visible\n"
         "object 10 type=3 layer=3\nobject 11 type=3 layer=4\n");
    start();
    // The persistent context is asked for, not created, so TearDown releases only the lists built
    // from it.
    ctx_ = SEL_ask_persistent_context();
    // An empty type filter makes the chosen marks come only from what each test enables, as with
    // Group in the Detail Filtering test.
    SEL_disable_all_types(&ctx_->filter);
  }
  void TearDown() override {
    // Releases the labels and rows that build() filled into the fixture's members.
    SEL_free_type_filter_list(&labels_, rows_);
    SelectionTest::TearDown();
  }
  // Reads ctx_'s filter, full filter and options mask as they stand, so any edit to them must come
  // before this call.
  void build() { SEL_build_type_filter_list(ctx_, &labels_, &rows_, &count_); }
  // Linear search by label that returns a pointer into rows_, valid until the next build. Nullptr
  // means no such row, which the standard-list test uses to show "Element" is absent.
  const SEL_type_row_s *row(const char *label) const {
    for (int i = 0; i < count_; ++i)
      if (std::string(rows_[i].label) == label)
        return &rows_[i];
    return nullptr;
  }
  // Copies the offered labels. Their count is one more than count_ because "Any" comes first, as
  // in 40 against 39.
  std::vector<std::string> labels() const { return {labels_.labels, labels_.labels + labels_.count}; }
  void enable_type(int type) { SEL_enable_rm_types(&ctx_->filter, 1, &type); }
  bool passes(int type) const {
    // Only the first element of the triple is tested, so this asks whether the type alone passes
    // the filter, whatever the class and subtype.
    const int triple[3] = {type, 0, 0};
    const bool tests[3] = {true, false, false};
    return SEL_test_type(&ctx_->filter, triple, tests) == 1;
  }
  // Whether the dialog on top shows its item of that label sensitive.
  static bool item_sensitive(const char *label) {
    HL_dialog_view_s view;
    // With no dialog on top there is nothing to read, so the answer is false.
    if (!HL_ask_dialog_view(HL_dialog_on_top(), &view))
      return false;
    for (const HL_dialog_item_s &item : view.items)
      if (item.label == label)
        return item.sensitive;
    // A label missing from the dialog fails the test, so a renamed item is not read as
    // insensitive.
    ADD_FAILURE() << "no item " << label;
    return false;
  }
  // Queues fn first and then lets user() queue its actions, so user() must only queue. Entering
  // the loop runs fn, which plays the queued actions while its dialog is up. fn's result, not the
  // loop's response, is returned.
  template <typename Fn> int top(Fn fn, const std::function<void()> &user) {
    int result = 0;
    HL_queue_call(
        [&] {
          result = fn();
          // Ends the top-level loop entered below once fn has returned.
          EVT_loop_set_return_value(1);
        },
        "run the dialog");
    user();
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
    return result;
  }

  KVUI_selection_s *ctx_ = nullptr;
  // Starts empty, so TearDown has nothing of a build to release when a test never builds.
  SEL_type_filter_labels_s labels_{0, nullptr, nullptr, false};
  SEL_type_row_s *rows_ = nullptr;
  int count_ = 0;
};

TEST_F(SelTypeListsEarlierTest, TheStandardListIsTheEarlierOneWithItsOwnNumbers) {
  build();
  // 39 rows in the earlier standard list, from "Curve" to "View".
  ASSERT_EQ(count_, 39);
  EXPECT_EQ(std::string(rows_[0].label), "Curve");
  EXPECT_EQ(std::string(rows_[count_ - 1].label), "View");
  struct expected_s {
    const char *label;
    int kind, number;
    bool detailed;
  };
  // Kind and number per label as this list holds them; detailed marks the rows that have a dialog
  // of their own.
  const expected_s expected[] = {
      {"Curve", 0, 3569, true},        {"Sketch", 0, 134, false},     {"Datums", 0, 1967, true},
      {"Label", 1, 28, false},         {"Mesh", 0, 232, false},       {"Load", 0, 237, false},
      {"Boundary Condition", 0, 238, false}, {"Sheet Body", 3, 1, false}, {"Routing Objects", 3, 3, true},
  };
  for (const expected_s &e : expected) {
    const SEL_type_row_s *r = row(e.label);
    ASSERT_NE(r, nullptr) << e.label;
    EXPECT_EQ(r->kind, e.kind) << e.label;
    EXPECT_EQ(r->number, e.number) << e.label;
    EXPECT_EQ(r->detailed != 0, e.detailed) << e.label;
  }
  EXPECT_EQ(row("Element"), nullptr) << "the earlier list has no non-modelling rows";
}

TEST_F(SelTypeListsEarlierTest, RowsAreOfferedByTheMaximalFilterOnlyForClassSelectionOfKindOne) {
  // Type 197 is one of the two types the Datums row sets (see the Datums test), and 232 is the
  // Mesh row's number.
  enable_type(197);
  enable_type(232);
  build();
  // 39 rows plus "Any": with no maximal filter in force, nothing is held back.
  EXPECT_EQ(labels_.count, 40) << "every row offered, after \"Any\"";
  EXPECT_TRUE(row("Datums")->chosen);
  EXPECT_TRUE(row("Mesh")->chosen);
  EXPECT_FALSE(row("Load")->chosen);
  EXPECT_EQ(row("Mesh")->applied, row("Mesh")->chosen);

  // A class selection of kind 1: the maximal filter says what is offered.
  SEL_filter_s maximal{};
  // Only types 3 and 237 go into the maximal filter. The expected list shows these offer just
  // "Curve" and "Load".
  for (int type : {3, 237})
    SEL_enable_rm_types(&maximal, 1, &type);
  // Lays the words out as types, then classes, then subtypes, and copies them into
  // full_filter.bits in that order.
  std::uint32_t bits[SEL_FILTER_BIT_WORDS];
  std::copy(std::begin(maximal.types), std::end(maximal.types), bits);
  std::copy(std::begin(maximal.classes), std::end(maximal.classes), bits + std::size(maximal.types));
  std::copy(std::begin(maximal.subtypes), std::end(maximal.subtypes),
            bits + std::size(maximal.types) + std::size(maximal.classes));
  std::copy(std::begin(bits), std::end(bits), ctx_->full_filter.bits);
  // Clears the two-bit field at bits 24–25 and sets it to 1. For example, a mask of 0x03000000
  // becomes 0x01000000, the class selection of kind one.
  ctx_->options_mask = (ctx_->options_mask & ~(3u << 24)) | (1u << 24);
  build();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Any", "Curve", "Load"}));
}

TEST_F(SelTypeListsEarlierTest, ApplyingTheDatumsRowSetsBothDatumTypes) {
  build();
  // row() hands out const pointers, but rows_ belongs to the fixture, so the test may set chosen
  // directly.
  SEL_type_row_s *datums = const_cast<SEL_type_row_s *>(row("Datums"));
  datums->chosen = 1;
  // Writes every row's chosen flag into ctx_->filter; choosing Datums sets both 196 and 197.
  SEL_apply_type_list_to_filter(ctx_, rows_);
  EXPECT_TRUE(passes(196));
  EXPECT_TRUE(passes(197));
  datums->chosen = 0;
  // Unchoosing and applying again clears both types.
  SEL_apply_type_list_to_filter(ctx_, rows_);
  EXPECT_FALSE(passes(196));
  EXPECT_FALSE(passes(197));
}

TEST_F(SelTypeListsEarlierTest, DetailFilteringFollowsTheRowsChosenAndOpensTheDatumDialog) {
  // A chosen row that is not detailed, so the first note shows it alone does not make "Detail
  // Filtering" sensitive.
  enable_type(15); // Group: chosen, without a dialog of its own
  std::vector<bool> sensitive;
  std::vector<std::string> titles;
  // The reading is queued so that it happens between the queued choices, against the dialog as it
  // stands then.
  const auto note = [&] {
    HL_queue_call([&] { sensitive.push_back(item_sensitive("Detail Filtering")); }, "note the button");
  };
  const int response = top([&] { return SEL_select_by_type(ctx_, "Choose types"); },
                           [&] {
                             note();
                             HL_queue_choose_item("Types", "Datums"); // a detailed row chosen
                             note();
                             HL_queue_choose_item("Types", "Datums"); // and unchosen again
                             note();
                             HL_queue_choose_item("Types", "Datums");
                             // With Datums chosen again, the button opens the Datums row's dialog,
                             // whose title is noted before Cancel.
                             HL_queue_click_item("Detail Filtering");
                             HL_queue_call([&] { titles.push_back(HL_dialog_title(HL_dialog_on_top())); },
                                           "note the title");
                             HL_queue_press(HL_NAV_CANCEL);
                           });
  EXPECT_EQ(response, MT_RESPONSE_CANCEL);
  // Group only, then Datums chosen, then Datums unchosen.
  EXPECT_EQ(sensitive, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Datum Filter"}));
  // The row was applied when it was chosen, so Cancel leaves type 197 passing.
  EXPECT_TRUE(passes(197)) << "the Datums row was applied as it was chosen";
}

TEST_F(SelTypeListsEarlierTest, SelectByDialogsMarkTheirRowsByTheEarlierRules) {
  // Subtype 84 without type 139 is not a chosen "Normal" facet row here;
  // the current rules would take the subtype alone.
  // The bit alone, without the type its enabling table adds.
  const int normal = 84;
  // Bit 84 lies in word 84/32 = 2, at bit 84%32 = 20.
  ctx_->filter.subtypes[normal / 32] |= 1u << (normal % 32);
  // One facet row of kind 1, number 84, ended by the SEL_ROW_END row.
  SEL_type_row_s rows[] = {{1, 84, nullptr, 1, 0, 0, 0}, {SEL_ROW_END, 0, nullptr, 0, 0, 0, 0}};
  SEL__mark_types_from_filter(ctx_, rows);
  EXPECT_EQ(rows[0].chosen, 0);

  // So a click on "Normal" chooses it and OK keeps the subtype; had the row
  // started chosen, the click would have cleared it.
  const int response = top([&] { return SEL_select_by_facet(ctx_); },
                           [&] {
                             // The row starts unchosen, so the click chooses it.
                             HL_queue_choose_item("Types", "Normal");
                             HL_queue_press(HL_NAV_OK);
                           });
  EXPECT_EQ(response, MT_RESPONSE_OK);
  // After OK the subtype bit is still set.
  EXPECT_TRUE(SEL__filter_subtype_bit(&ctx_->filter, normal));
}

TEST_F(SelTypeListsEarlierTest, TheLayerBoxFollowsObjectsThatMoveComeAndGo) {
  const MODEL_tag_t root = PART_ask_root_part();
  using kvui::earlier_selection::offered_layers;
  // Layer 1 is only visible and is not offered. Layer 9 is offered with no objects on it.
  EXPECT_EQ(offered_layers(root), (std::vector<int>{3, 4, 9}));
  // Moving object 11 from layer 4 to layer 3 leaves layer 4 empty.
  ASSERT_TRUE(ES_set_layer(11, 3));
  EXPECT_EQ(LAYER_count_objects(root, 3), 2);
  EXPECT_EQ(LAYER_count_objects(root, 4), 0);
  EXPECT_EQ(offered_layers(root), (std::vector<int>{3, 9})) << "layer 4 emptied by the move";
  ASSERT_TRUE(MODEL_delete_object(10));
  ASSERT_TRUE(MODEL_delete_object(11));
  EXPECT_EQ(LAYER_count_objects(root, 3), 0);
  // With both objects gone, only the work layer 9 remains.
  EXPECT_EQ(offered_layers(root), (std::vector<int>{9}));
  std::string error;
  // Takes an object line without its "object" keyword. On failure, error holds the reason.
  ASSERT_TRUE(MODEL_add_object_line("12 type=3 layer=4", &error)) << error;
  EXPECT_EQ(offered_layers(root), (std::vector<int>{4, 9})) << "a new object fills layer 4";
}

} // namespace
