// The selection preferences as the user meets them: what a start-up reads
// from the registry (with its defaults and ranges), the dialog and what it
// applies and stores for the next start.
#include <cmath>
#include <cstdlib>

#include "basesvc/registry/reg.h"
#include <kvui/ds9.h>
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless.h"
#include "modeldoc/model/pick_records.h"
#include "rendersvc/dvc.h"
#include "../seli_model/sel_fixture.h"
#include <kvui/git.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_prefs.h>

namespace {

class SelPrefsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
  }
  // A failed store marks the test failed but only returns from this helper.
  static void put(const char *name, int value) {
    ASSERT_EQ(REG_store_int(SEL_PREFS_REGISTRY_KEY, name, value), REG_OK);
  }
  static int stored(const char *name) {
    // -12345 serves as both the start value and the default, so a name never stored reads -12345.
    int value = -12345;
    REG_ask_int(SEL_PREFS_REGISTRY_KEY, name, -12345, &value);
    return value;
  }
};

TEST_F(SelPrefsTest, StartUpTakesStoredValuesWithinTheirRanges) {
  // A radius outside 1..3 is replaced by 2 rather than clamped, as both 0 and 4 show. The delay is
  // clamped to 0..100, so 150 reads 100 and -3 reads 0.
  struct case_s {
    int radius, delay;
    int radius_seen, delay_seen;
  } cases[] = {{0, 150, 2, 100}, {4, -3, 2, 0}, {1, 40, 1, 40}, {3, 100, 3, 100}};
  for (const case_s &c : cases) {
    put("Radius", c.radius);
    put("Preselection Delay", c.delay);
    SEL_read_selection_preferences();
    EXPECT_EQ(GIT_ask_pick_size(), c.radius_seen) << c.radius;
    EXPECT_EQ(SEL_ask_preselection_scale(), c.delay_seen) << c.delay;
  }
}

TEST_F(SelPrefsTest, MissingOrForeignValuesGiveTheDefaults) {
  // A string where Radius is expected and a double under Preselection both count as absent, so
  // every setting checked reads its default.
  ASSERT_EQ(REG_store_string(SEL_PREFS_REGISTRY_KEY, "Radius", "large"), REG_OK);
  ASSERT_EQ(REG_store_double(SEL_PREFS_REGISTRY_KEY, "Preselection", 0.5), REG_OK);
  SEL_read_selection_preferences();
  EXPECT_EQ(GIT_ask_pick_size(), 2);
  EXPECT_TRUE(SEL_ask_preselection_mode());
  EXPECT_FALSE(GIT_ask_crosshairs());
  EXPECT_EQ(GIT_ask_confirmation_delay(), 75);
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
  EXPECT_EQ(SEL_ask_quick_pick_near_cursor(), 1);
}

TEST_F(SelPrefsTest, ConfirmationIsReadOnce) {
  put("Confirmation", 0);
  // The first ask reads the value and caches it; the later store and the full re-read do not
  // change it.
  EXPECT_EQ(SEL_ask_confirmation_pref(), 0);
  put("Confirmation", 1);
  SEL_read_selection_preferences();
  EXPECT_EQ(SEL_ask_confirmation_pref(), 0) << "the cache keeps the first reading";
}

TEST_F(SelPrefsTest, ApplyStoresAllAndRefusesAToleranceOutOfRange) {
  SEL_prefs_record_s record{};
  // Starts from the current settings and changes five of them.
  SEL_fill_prefs_record(&record);
  record.radius = 2;
  record.crosshairs = 1;
  record.chain_method = 2;
  record.thick_width = 1;
  record.chain_tolerance = -0.5;
  // A negative tolerance is made positive with a status message rather than refused: -0.5 becomes
  // 0.5, kept squared as 0.25.
  EXPECT_TRUE(SEL_apply_prefs_record(&record));
  EXPECT_EQ(HL_ask_status_bar().status, "Made the chaining tolerance positive");
  EXPECT_DOUBLE_EQ(acom.chain_tolerance_sq, 0.25);
  // The record's chain method 2 appears as 3, and its radius 2 is stored as 3.
  EXPECT_EQ(acom.chain_method, 3);
  int supported = 0, on = 0;
  ds9_ask_boolean_window_option(0, SEL_WINDOW_OPTION_THICK_WIDTH, &supported, &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(stored("Radius"), 3);
  EXPECT_EQ(stored("Crosshairs"), 1);
  // Tolerances of 20000 and 0.0001 are refused and the squared tolerance stays 0.25, yet the other
  // settings are still stored.
  for (double bad : {20000.0, 0.0001}) {
    record.chain_tolerance = bad;
    record.crosshairs = 0;
    EXPECT_FALSE(SEL_apply_prefs_record(&record)) << bad;
    EXPECT_EQ(stored("Crosshairs"), 0) << "the other settings are stored all the same";
  }
  EXPECT_DOUBLE_EQ(acom.chain_tolerance_sq, 0.25);
}

TEST_F(SelPrefsTest, TheDialogComesBackUntilTheToleranceIsAccepted) {
  start();
  // The first OK carries a tolerance that is refused, so the dialog comes back. The second OK,
  // with 1.5, is accepted, and the crosshairs set in the first round are kept.
  HL_queue_set_item("Chaining Tolerance", "20000");
  HL_queue_set_item("Cursor Crosshairs", "on");
  HL_queue_press(HL_NAV_OK);
  HL_queue_set_item("Chaining Tolerance", "1.5");
  HL_queue_press(HL_NAV_OK);
  SEL_run_selection_preferences();
  EXPECT_DOUBLE_EQ(std::sqrt(acom.chain_tolerance_sq), 1.5);
  EXPECT_TRUE(GIT_ask_crosshairs());
  EXPECT_EQ(stored("Crosshairs"), 1);
}

// What the dialog shows of the display and of its own layout, looked at
// while it is up.
struct shown_s {
  bool analysis_sensitive = false, shaded_sensitive = false;
  bool labels_beside_scales = false;
};

shown_s look_at_the_dialog() {
  shown_s seen;
  // Sensitivity is read only when both widgets are found; otherwise both flags stay false.
  const auto *analysis = HL_desc_find_widget(HL_desc_find_item("Face Analysis Views"));
  const auto *shaded = HL_desc_find_widget(HL_desc_find_item("Shaded Views"));
  if (analysis != nullptr && shaded != nullptr) {
    seen.analysis_sensitive = HL_desc_ask_sens(analysis);
    seen.shaded_sensitive = HL_desc_ask_sens(shaded);
  }
  // Starts true and must hold for both pairs: each label is laid out no higher than its toggle's
  // bottom and further right than the toggle.
  seen.labels_beside_scales = true;
  for (auto [toggle, label] : {std::pair{"Preview Selection", "Preview Delay"},
                               std::pair{"QuickPick on Delay", "QuickPick Delay"}}) {
    const auto *above = HL_desc_find_widget(HL_desc_find_item(toggle));
    const auto *beside = HL_desc_find_widget(HL_desc_find_item(label));
    seen.labels_beside_scales = seen.labels_beside_scales && above != nullptr && beside != nullptr &&
                                beside->laid_out && beside->top >= above->bottom && beside->left > above->left;
  }
  return seen;
}

TEST_F(SelPrefsTest, ViewHighlightChoicesAreOfferedOnlyOnAShadedDisplay) {
  start();
  for (bool shading : {true, false}) {
    DSS_DVC_set_shading(shading);
    shown_s seen;
    // The look runs while the dialog is up, and then Cancel closes it.
    HL_queue_call([&seen] { seen = look_at_the_dialog(); }, "look");
    HL_queue_press(HL_NAV_CANCEL);
    SEL_run_selection_preferences();
    EXPECT_EQ(seen.analysis_sensitive, shading);
    EXPECT_EQ(seen.shaded_sensitive, shading);
    EXPECT_TRUE(seen.labels_beside_scales) << "each delay's label stands beside its scale";
  }
}

TEST_F(SelPrefsTest, ApplyWithTheTraceCombinationLetsTraceLinesThrough) {
  struct case_s {
    const char *preselection, *preview_delay, *quickpick_delay, *crosshairs;
    bool traced;
  } cases[] = {
      // Near misses first: the budget, once started, stays.
      {"on", "17", "71", "on", false},
      {"off", "17", "70", "on", false},
      {"off", "17", "71", "off", false},
      {"off", "17", "71", "on", true},
  };
  // Only preselection off, preview delay 17, QuickPick delay 71 and crosshairs on together open
  // the trace budget; each near miss differs from this in one setting.
  start();
  ASSERT_FALSE(GIT_trace_budget_left());
  for (const case_s &c : cases) {
    HL_queue_set_item("Preview Selection", c.preselection);
    HL_queue_set_item("Cursor Crosshairs", c.crosshairs);
    HL_queue_set_item("#4", c.preview_delay); // the scales carry no label
    HL_queue_set_item("#8", c.quickpick_delay);
    // Apply and then Cancel: the typed delays take effect even in rounds that open no budget.
    HL_queue_press(HL_NAV_APPLY);
    HL_queue_press(HL_NAV_CANCEL);
    SEL_run_selection_preferences();
    EXPECT_EQ(GIT_trace_budget_left(), c.traced)
        << c.preselection << " " << c.preview_delay << " " << c.quickpick_delay << " " << c.crosshairs;
    EXPECT_EQ(SEL_ask_preselection_scale(), std::atoi(c.preview_delay)) << "the scales run to 100";
    EXPECT_EQ(GIT_ask_confirmation_delay(), std::atoi(c.quickpick_delay));
  }
}

} // namespace
