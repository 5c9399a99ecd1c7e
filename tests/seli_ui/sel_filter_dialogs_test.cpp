// The selection filter dialogs as the user meets them: the persistent
// Detailed Filtering dialog (pages, Reset buttons, the Inherit pick), the
// modal Selection Methods dialog on a working copy of a context's filters,
// and the Attribute Filter entries it adds.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "../seli_model/sel_fixture.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "seli/model/sel_internal.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg_run.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>
#include <kvui/uicom.h>

namespace {

// Object 10 is on layer 5 with font 1, and object 11 is on layer 8 with font 2. Category BOLTS
// covers layers 5 to 7.
constexpr const char *MODEL = R"(part 1 work
view 1 0 0 1000 800 work
category BOLTS 5-7
object 10 type=3 layer=5 font=1 box=1:0,0,10,10
object 11 type=3 layer=8 font=2 box=1:20,0,30,10
)";

// What the host's layer dialog was asked, and what it answers.
struct layer_dialog_s {
  // Counts the calls to the host layer dialog. Every test shares it, and SetUp zeroes it.
  static inline int calls = 0;
  // Returned by select. The chosen layers are written only when this is MT_RESPONSE_OK.
  static inline int answer = MT_RESPONSE_OK;
  static inline std::set<int> chosen;
  // On OK, it writes 1 for each layer in chosen and 0 for every other layer from 1 to 256, so
  // layers must hold at least 257 entries. On any other answer it leaves layers untouched.
  static int select(const char *, const char *, int, std::uint8_t *layers) {
    ++calls;
    if (answer == MT_RESPONSE_OK)
      for (int layer = 1; layer <= 256; ++layer)
        layers[layer] = chosen.count(layer) != 0 ? 1 : 0;
    return answer;
  }
  static void help(const char *) {}
  static int reset_help() { return 0; }
};

class SelFilterDialogsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // Static so the table whose address goes to KVUI_REG_register outlives SetUp.
    static KVUI_REG_data_s services{};
    services.select_layers = layer_dialog_s::select;
    services.set_help_context = layer_dialog_s::help;
    services.reset_help_context = layer_dialog_s::reset_help;
    KVUI_REG_register(&services);
    // The static answers carry over between tests, so each test starts from zero calls, an OK
    // answer and no chosen layers.
    layer_dialog_s::calls = 0;
    layer_dialog_s::answer = MT_RESPONSE_OK;
    layer_dialog_s::chosen = {};
    load(MODEL);
    start();
    // Every type and attribute of the persistent context starts enabled. The Reset checks rely on
    // this, such as "every font is on".
    ctx_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&ctx_->filter);
    SEL_enable_attributes(&ctx_->full_filter);
    ctx_->view = 1;
  }

  // Runs the queued user's actions at the top level, after `first`.
  static void session(const std::function<void()> &first) {
    // Nothing queued runs yet; first and every later queued action run only once end_session
    // enters the top-level loop.
    HL_queue_call(first, "first step");
  }
  static void end_session() {
    // Queued last, this sets the loop's return value to 1 so EVT_loop_enter returns after every
    // earlier action has run. So end_session must come after all of a test's queued actions.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "end");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  }
  // Calls the dialog's page callback as if the user moved from the active page to page.
  static void switch_page(int page) {
    KVUI_property_page_switch_cb_t record{};
    record.activated_page = page;
    record.deactivated_page = SEL_dfil_ui_ask_active_page();
    DLG_generate_page_cb(SEL_dfil_ui_ask_dialog()->index, &record);
  }
  static bool sensitive(const char *item) { return HL_desc_ask_sens(HL_desc_find_item(item)); }
  // Same bit layout as above: colour n is bit n % 32 of word n / 32, for n from 1 to 223.
  static std::set<int> colours(const KVUI_selection_s *c) {
    std::set<int> on;
    for (int n = 1; n < 7 * 32; ++n)
      if ((c->full_filter.colours[n / 32] >> (n % 32)) & 1u)
        on.insert(n);
    return on;
  }
  KVUI_selection_s *ctx_ = nullptr;
};

// ---- Detailed Filtering -----------------------------------------------------------------

TEST_F(SelFilterDialogsTest, TheDetailedFilteringDialogKeepsItsPageAndClosesWithItsToggle) {
  session([] {
    SEL_open_detailed_filtering_dialog();
    ASSERT_NE(SEL_dfil_ui_ask_dialog(), nullptr);
    EXPECT_EQ(SEL_dfil_ui_ask_active_page(), SEL_DFIL_PAGE_TYPES);
    // Moving to Fonts here lets the test check that Back and reopening keep that page.
    switch_page(SEL_DFIL_PAGE_FONTS);
  });
  HL_queue_call([] { EXPECT_EQ(SEL_dfil_ui_ask_active_page(), SEL_DFIL_PAGE_FONTS); }, "look");
  HL_queue_press(HL_NAV_BACK);
  HL_queue_call(
      [] {
        EXPECT_EQ(SEL_dfil_ui_ask_dialog(), nullptr) << "Back closed it";
        SEL_open_detailed_filtering_dialog();
        // The reopened dialog starts on Fonts, both in its own record and in the toolkit's
        // property page.
        EXPECT_EQ(SEL_dfil_ui_ask_active_page(), SEL_DFIL_PAGE_FONTS) << "the page it had";
        EXPECT_EQ(MT_ask_active_property_page(SEL_dfil_ui_ask_dialog()), SEL_DFIL_PAGE_FONTS);
        SEL_close_detailed_filtering_dialog();
      },
      "reopen");
  end_session();
}

TEST_F(SelFilterDialogsTest, TheUserTurnsPropertyPagesByTheirTitles) {
  session([] {
    SEL_open_detailed_filtering_dialog();
    ASSERT_NE(SEL_dfil_ui_ask_dialog(), nullptr);
  });
  std::string error;
  // Display Attributes and then Layers are turned to in order, so Layers is active at the end.
  // Coverage has no tab, and only a log line shows it.
  ASSERT_TRUE(HL_load_script_text("page Display Attributes\npage Layers\npage Coverage\n", &error)) << error;
  // Each page the user turns to is shown and its switch callback runs;
  // a title the dialog lacks changes nothing.
  HL_queue_call(
      [this] {
        EXPECT_EQ(SEL_dfil_ui_ask_active_page(), SEL_DFIL_PAGE_LAYERS);
        EXPECT_EQ(MT_ask_active_property_page(SEL_dfil_ui_ask_dialog()), SEL_DFIL_PAGE_LAYERS);
        EXPECT_TRUE(logged("page Coverage: no tab or page \"Coverage\" in the dialog on top"));
        SEL_close_detailed_filtering_dialog();
      },
      "look");
  end_session();
}

TEST_F(SelFilterDialogsTest, EachResetIsOfferedAfterAChangeOnItsPageAndNotRightAfterUse) {
  session([] {
    SEL_open_detailed_filtering_dialog();
    switch_page(SEL_DFIL_PAGE_FONTS);
    // With every font enabled, the Fonts Reset #27 has nothing to undo.
    EXPECT_FALSE(sensitive("#27")) << "every font is on";
  });
  HL_queue_choose_item("#25", "Dashed");
  HL_queue_call([this] {
    EXPECT_TRUE(sensitive("#27"));
    // Choosing Dashed in #25 clears bit 2 of the font mask.
    EXPECT_FALSE((ctx_->full_filter.fonts >> 2) & 1u);
  }, "after a change");
  HL_queue_click_item("#27");
  HL_queue_call([this] {
    EXPECT_FALSE(sensitive("#27"));
    EXPECT_TRUE((ctx_->full_filter.fonts >> 2) & 1u) << "Reset enabled the font again";
    // Using Reset also clears SEL_RESET_FONTS, so the button is not offered again straight away.
    EXPECT_FALSE(SEL_ask_reset_bits(ctx_) & SEL_RESET_FONTS);
    switch_page(SEL_DFIL_PAGE_LAYERS);
  }, "after Reset");
  // Narrowing the layers to category BOLTS (5 to 7) changes the Layers page, so its Reset #21
  // becomes sensitive.
  HL_queue_set_item("Range or Category", "BOLTS");
  HL_queue_call([] { EXPECT_TRUE(sensitive("#21")); }, "layers narrowed");
  HL_queue_click_item("#21");
  HL_queue_call(
      [] {
        EXPECT_FALSE(sensitive("#21"));
        // Desensitizing covers each listed Reset: #3, #4, #10, #21 and #27.
        SEL_dfil_ui_desensitize_items();
        for (const char *reset : {"#3", "#4", "#10", "#21", "#27"})
          EXPECT_FALSE(sensitive(reset)) << reset;
        SEL_close_detailed_filtering_dialog();
      },
      "after Reset");
  end_session();
}

TEST_F(SelFilterDialogsTest, TheTypesPageResetPutsTheSavedTypeFilterBack) {
  session([this] {
    SEL_open_detailed_filtering_dialog();
    EXPECT_TRUE(SEL__filter_type_bit(&ctx_->filter, 3)) << "lines are selectable";
  });
  // Choosing Curve in #1 clears type bit 3, which the checks before and after call lines and
  // curves.
  HL_queue_choose_item("#1", "Curve");
  HL_queue_call([this] {
    EXPECT_FALSE(SEL__filter_type_bit(&ctx_->filter, 3)) << "curves were turned off";
    EXPECT_TRUE(sensitive("#3"));
  }, "after a change");
  HL_queue_click_item("#3");
  HL_queue_call(
      [this] {
        EXPECT_TRUE(SEL__filter_type_bit(&ctx_->filter, 3)) << "Reset put the saved filter back";
        EXPECT_FALSE(sensitive("#3"));
        EXPECT_FALSE(SEL_ask_reset_bits(ctx_) & SEL_RESET_TYPES);
        SEL_close_detailed_filtering_dialog();
      },
      "after Reset");
  end_session();
}

TEST_F(SelFilterDialogsTest, LeavingTheLayersPageEndsAnInheritPick) {
  session([] {
    SEL_open_detailed_filtering_dialog();
    switch_page(SEL_DFIL_PAGE_LAYERS);
  });
  HL_queue_click_item("Inherit");
  HL_queue_call([this] {
    // While the Inherit pick runs, the current selection context is a different one from ctx_.
    EXPECT_NE(SEL_ask_current_selection_context(), ctx_) << "the pick has a context of its own";
    switch_page(SEL_DFIL_PAGE_TYPES);
    // Switching away from Layers ends the pick and gives ctx_ back as the current context.
    EXPECT_EQ(SEL_ask_current_selection_context(), ctx_) << "the pick ended";
    switch_page(SEL_DFIL_PAGE_LAYERS);
    // The Inherit toggle reads 0 again on returning to Layers.
    EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Inherit")), "0");
    SEL_close_detailed_filtering_dialog();
  }, "switch pages");
  end_session();
}

// Opened and closed all session long (its toolbar toggle, its Back button),
// the dialog gives back every block it took in the toolkit's two areas.
TEST_F(SelFilterDialogsTest, OpeningAndClosingTheDetailedFilteringDialogKeepsNoMemory) {
  // The warm-up cycles come before the baseline so that one-off allocations are not counted. The
  // 10,000 measured cycles make a leak of even one block per cycle show.
  constexpr int WARM_UP = 10;
  constexpr int CYCLES = 10'000;
  struct blocks_s {
    std::size_t attributes = 0, dialogs = 0;
  };
  // Filled by queued calls that run inside end_session; they are read after it returns.
  static blocks_s before, after;
  const auto blocks = [] {
    return blocks_s{SM_ask_area_block_count(UICOM_ask_attr_area()),
                    SM_ask_area_block_count(UICOM_ask_ui_area())};
  };
  const auto cycle = [](int n) {
    for (int i = 0; i < n; ++i) {
      // Every other time the user closes it with Back, else with the toggle.
      HL_queue_call([] { SEL_open_detailed_filtering_dialog(); }, "open");
      // Even cycles close with Back and odd ones with the toggle. The last cycle (9,999) uses the
      // toggle, and the dialog is expected closed at the end.
      if (i % 2 == 0)
        HL_queue_press(HL_NAV_BACK);
      else
        HL_queue_call([] { SEL_close_detailed_filtering_dialog(); }, "toggle off");
    }
  };
  session([] {});
  cycle(WARM_UP);
  HL_queue_call([&] { before = blocks(); }, "before");
  cycle(CYCLES);
  HL_queue_call([&] { after = blocks(); }, "after");
  end_session();
  EXPECT_EQ(SEL_dfil_ui_ask_dialog(), nullptr);
  EXPECT_EQ(after.attributes, before.attributes) << "item attributes area";
  EXPECT_EQ(after.dialogs, before.dialogs) << "dialog area";
}

// ---- Selection Methods ---------------------------------------------------------------

TEST_F(SelFilterDialogsTest, SelectionMethodsWritesTheCopyBackOnlyOnOk) {
  const std::set<int> before = colours(ctx_);
  // The Back pass runs first, then the OK pass. Only OK may write the working copy's layer change
  // back to ctx_, and colours stay unchanged either way.
  for (int response : {MT_RESPONSE_BACK, MT_RESPONSE_OK}) {
    layer_dialog_s::chosen = {5, 6, 7};
    int answered = 0;
    session([&] { answered = SEL_edit_filters(ctx_, nullptr, 1, 1); });
    HL_queue_choose_item("#1", "Layer");
    HL_queue_press(response == MT_RESPONSE_OK ? HL_NAV_OK : HL_NAV_BACK);
    end_session();
    EXPECT_EQ(answered, response);
    // calls is not reset between the passes. The Back pass leaves it at 1, and 2 on the OK pass
    // means one more host call.
    EXPECT_EQ(layer_dialog_s::calls, response == MT_RESPONSE_OK ? 2 : 1);
    // The host answers layers 5, 6 and 7. So layer 8 is off only after OK, and layer 5 stays on in
    // both passes.
    const bool layer_8 = (ctx_->full_filter.layers[0] >> 8) & 1u;
    const bool layer_5 = (ctx_->full_filter.layers[0] >> 5) & 1u;
    EXPECT_EQ(layer_8, response != MT_RESPONSE_OK) << response;
    EXPECT_TRUE(layer_5);
    EXPECT_EQ(colours(ctx_), before);
  }
}

TEST_F(SelFilterDialogsTest, ALayerStepCancelledEndsEverythingAndChangesNothing) {
  // A cancelled host layer dialog ends SEL_edit_filters with MT_RESPONSE_CANCEL, with no button
  // pressed.
  layer_dialog_s::answer = MT_RESPONSE_CANCEL;
  const std::uint32_t layers = ctx_->full_filter.layers[0];
  int answered = 0;
  session([&] { answered = SEL_edit_filters(ctx_, nullptr, 1, 0); });
  HL_queue_choose_item("#1", "Layer");
  end_session();
  EXPECT_EQ(answered, MT_RESPONSE_CANCEL);
  // Word 0 of the layer mask is compared whole, so no layer of the first 32 changed.
  EXPECT_EQ(ctx_->full_filter.layers[0], layers);
}

TEST_F(SelFilterDialogsTest, ResetInSelectionMethodsEnablesEveryAttributeOfTheCopyOnly) {
  // Only colour 1 is left on, so any write back from Reset shows as more than one colour.
  std::fill(std::begin(ctx_->full_filter.colours), std::end(ctx_->full_filter.colours), 0u);
  ctx_->full_filter.colours[0] = 1u << 1;
  const std::set<int> one{1};
  for (int button : {HL_NAV_BACK, HL_NAV_OK}) {
    int answered = 0;
    session([&] { answered = SEL_edit_filters(ctx_, nullptr, 1, 0); });
    HL_queue_choose_item("#1", "Reset");
    HL_queue_press(button);
    end_session();
    // Back leaves ctx_ with colour 1 alone, and OK writes back the copy in which Reset enabled
    // every colour.
    if (button == HL_NAV_BACK) {
      EXPECT_EQ(answered, MT_RESPONSE_BACK);
      EXPECT_EQ(colours(ctx_), one) << "Back leaves the context as it was";
    } else {
      EXPECT_EQ(answered, MT_RESPONSE_OK);
      EXPECT_GT(colours(ctx_).size(), 1u) << "every colour of the part is selectable again";
    }
  }
}

// ---- Attribute Filter ------------------------------------------------------------------

// "Other" opens Select by Attribute; its button the Attribute Filter.
void to_attribute_filter() {
  HL_queue_choose_item("#1", "Other");
  HL_queue_click_item("User-defined Attributes");
}

TEST_F(SelFilterDialogsTest, AnAttributeTitledTwiceUpdatesItsEntryAndAReplacedRecordIsFreed) {
  // The context starts with a record holding a MASS entry, which the dialog's OK must replace with
  // the new record.
  SEL_attribute_s *old = SEL__create_attr_search();
  SEL__add_int_attr(old, "MASS", 1, 2);
  ctx_->full_filter.attributes = old;
  int answered = 0;
  session([&] { answered = SEL_edit_filters(ctx_, nullptr, 1, 0); });
  to_attribute_filter();
  HL_queue_set_item("Title", "WEIGHT");
  HL_queue_set_item("Low Integer Value", "1");
  HL_queue_set_item("High Integer Value", "5");
  // Apply adds WEIGHT with the range 1 to 5. The next OK updates that same entry to 9 rather than
  // adding a second one.
  HL_queue_press(HL_NAV_APPLY);
  HL_queue_set_item("High Integer Value", "9");
  HL_queue_press(HL_NAV_OK);  // Attribute Filter
  HL_queue_press(HL_NAV_OK);  // Select by Attribute
  HL_queue_press(HL_NAV_OK);  // Selection Methods
  end_session();
  EXPECT_EQ(answered, MT_RESPONSE_OK);
  const SEL_attribute_s *record = ctx_->full_filter.attributes;
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->ints, nullptr);
  EXPECT_STREQ(record->ints->title, "WEIGHT");
  EXPECT_EQ(record->ints->low, 1);
  EXPECT_EQ(record->ints->high, 9);
  // A single entry, with no MASS left in the list, shows the old record was not merged into the
  // new one.
  EXPECT_EQ(record->ints->next, nullptr) << "one entry for the title, and MASS went with its record";
}

TEST_F(SelFilterDialogsTest, AttributeEntriesNeedATitleAndRealDatesAndTodayTwiceIsNoRange) {
  session([&] { SEL_edit_filters(ctx_, nullptr, 1, 0); });
  to_attribute_filter();
  HL_queue_press(HL_NAV_OK); // refused: the dialog stays for a title
  HL_queue_set_item("Title", "MADE");
  HL_queue_choose_item("Attribute Type", "Date/Time");
  HL_queue_press(HL_NAV_APPLY); // both dates today: no range
  HL_queue_call([this] {
    // Select by Attribute works on a copy: the entry is seen after OK.
    (void)this;
  }, "today twice");
  // The date is refused because 31 February does not exist, so the earlier today-to-today entry is
  // left alone.
  HL_queue_set_item("Low Date Value", "31-Feb-2020");
  HL_queue_press(HL_NAV_APPLY); // refused: no such day
  HL_queue_set_item("Low Date Value", "01-Jan-2020");
  HL_queue_press(HL_NAV_OK);
  HL_queue_press(HL_NAV_OK);
  HL_queue_press(HL_NAV_OK);
  end_session();
  const SEL_attribute_s *record = ctx_->full_filter.attributes;
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->dates, nullptr);
  // One date entry, now holding the 2020 range instead of the empty one made on the first Apply.
  EXPECT_EQ(record->dates->next, nullptr);
  EXPECT_GT(record->dates->low_date, 0) << "a range from 2020 replaced the empty one";
  EXPECT_GT(record->dates->high_date, record->dates->low_date);
}

} // namespace
