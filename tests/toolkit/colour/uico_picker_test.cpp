// The colour picker as a user drives it: clicks in the cube, the favourite
// strip and the quick palette, its fields and buttons, and what the owner's
// callback receives.
#include <kvui/uico.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_colour.h"
#include "kvui/toolkit/colour/colour_internal.h"
#include "modeltools/color.h"
#include "headless/headless_desc.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/mt_persistent.h>

namespace {

namespace colour = kvui::colour;

// Records what the latest owner callback received; `calls` counts callbacks so a test can check
// that exactly one report was made.
struct report_s {
  int reason = 0;
  std::vector<int> colours;
  int calls = 0;
};
report_s g_report;

// The array is owned by the callback: it is copied, then freed with SM_free. In these tests
// `reason` is either UICO_CHOSEN_REASON or UICO_CANCEL_REASON.
void uico_picker_owner_cb(int *colours, int count, int reason, bool, void *, bool) {
  ++g_report.calls;
  g_report.reason = reason;
  g_report.colours.assign(colours, colours + count);
  SM_free(colours);
}

// Device point of a cell's middle.
std::pair<int, int> middle(const colour::cell_s &cell, colour::area_t area) {
  // The centre of the cell's bounds, still in picture coordinates. The bounds are doubles, and the
  // cast on the next line truncates the result.
  const double x = (cell.bounds.left + cell.bounds.right) / 2, y = (cell.bounds.bottom + cell.bounds.top) / 2;
  // Flips y from a picture y counted from the area's bottom into a device row counted from the
  // top. In a 720-high area, a middle at y 10.5 becomes row 720 - 1 - 10 = 709.
  return {static_cast<int>(x), colour::area_size(area).height - 1 - static_cast<int>(y)};
}

void click_cube(int id, unsigned modifiers = 0) {
  // Cube ids start at 1 but cube_cells() starts at 0, so id 1 is cells[0] and id 216 is the last
  // cell.
  const auto [x, y] = middle(colour::cube_cells()[id - 1], colour::CUBE_AREA);
  HL_queue_colour_click(HL_COLOUR_CUBE_AREA, x, y, modifiers);
}

void click_quick(int square, unsigned modifiers = 0) {
  // Quick squares are numbered from 0, the same as quick_face_squares().
  const auto [x, y] = middle(colour::quick_face_squares()[square], colour::QUICK_AREA);
  HL_queue_colour_click(HL_COLOUR_QUICK_AREA, x, y, modifiers);
}

// Queues a picker control to run when the script reaches it, inside run().
void then(void (*control)(), const char *what = "picker control") { HL_queue_call(control, what); }

const AW2D_picture_s &shown(colour::area_t area) {
  // An empty picture returned when the area has shown nothing yet, so callers can read its regions
  // and lines without a null check.
  static const AW2D_picture_s none;
  const AW2D_picture_s *picture = AW2D__ask_shown_picture(colour::face_area_widget(area));
  return picture != nullptr ? *picture : none;
}

// The palette colour of the newest region filling exactly `box`, -1 when
// nothing fills it.
int filled(const AW2D_picture_s &picture, const colour::box_s &box) {
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  // Walks from the newest region back, so the last region drawn over a box decides its colour.
  for (auto r = picture.regions.rbegin(); r != picture.regions.rend(); ++r) {
    // A region counts only if it is a four-point region whose first corner is the box's
    // bottom-left and whose third corner is its top-right.
    if (r->points.size() != 4 || r->points[0] != std::vector<double>{box.left, box.bottom, 0} ||
        r->points[2] != std::vector<double>{box.right, box.top, 0})
      continue;
    // Colours before the background, which the built-in palette's colour 1
    // matches.
    for (int c = 1; c <= COLOR_PALETTE_SIZE; ++c) {
      // c runs from 1 to COLOR_PALETTE_SIZE, so on the final turn c % size gives 0. The background
      // entry is therefore tried last, and a region that matches both colour 1 and the background
      // reports 1.
      const COLOR_entry_t &e = palette.entries[c % COLOR_PALETTE_SIZE];
      if (r->colour == AW2D_rgb_t{e.red, e.green, e.blue})
        return c % COLOR_PALETTE_SIZE;
    }
  }
  // Also reached when a matching region's colour is in no palette entry.
  return -1;
}

// The start and picked swatches of the favourites strip.
std::pair<int, int> strip_swatches() {
  const AW2D_picture_s &picture = shown(colour::FAVOURITES_AREA);
  // Swatch 0 shows the start colour and swatch 1 the pick; each is -1 when nothing fills it.
  return {filled(picture, colour::strip_swatch(0)), filled(picture, colour::strip_swatch(1))};
}

std::vector<std::string> quick_labels() {
  std::vector<std::string> labels;
  // The quick face's three labels, read in the order #5, #6, #7.
  for (const char *item : {"#5", "#6", "#7"})
    labels.push_back(HL_desc_ask_label(HL_desc_find_item(item)));
  return labels;
}

class ColourPickerTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
    // Resets the report so every test starts with no calls and no colours.
    g_report = {};
  }
  void TearDown() override {
    // Removes the colour limit so a value set by one test cannot reach the next.
    unsetenv(UICO_ALLOW_N_COLORS_VARIABLE);
    SessionTest::TearDown();
  }
  // Runs the picker over what was queued.
  void run(int maximum, bool full, std::vector<int> start = {}, bool background = false) {
    // Blocks while the queued script drives the picker. An empty `start` passes a count of 0.
    UICO_create_color_cube_dialog(maximum, start.data(), static_cast<int>(start.size()), background, full, uico_picker_owner_cb,
                                  nullptr);
    // Every run has to leave the picker closed, whether it ended by OK, Cancel or an at-once
    // report.
    EXPECT_FALSE(UICO_is_color_picker_up());
  }
};

TEST_F(ColourPickerTest, ShiftRangesRunFromTheAnchorWhichStaysWhereItWas) {
  // Clicking 10 makes it the anchor. Shift on 5 then picks 5..10 in ascending order, and shift on
  // 12 replaces that range with 10..12.
  click_cube(10);
  click_cube(5, HL_MOD_SHIFT);
  HL_queue_call([] {
    std::vector<int> seen;
    for (const auto &p : colour::view().picked)
      seen.push_back(p.colour);
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(colour::view().anchor.colour, 10);
  }, "check");
  click_cube(12, HL_MOD_SHIFT);
  then(colour::ok);
  run(216, true);
  EXPECT_EQ(g_report.reason, UICO_CHOSEN_REASON);
  EXPECT_EQ(g_report.colours, (std::vector<int>{10, 11, 12}));
}

TEST_F(ColourPickerTest, CtrlAddsAndRemovesAndAFullListReplacesItsLast) {
  click_cube(1);
  click_cube(2, HL_MOD_CTRL);
  click_cube(3, HL_MOD_CTRL);
  // With a maximum of 3 the list {1,2,3} is full, so 4 replaces 3, giving {1,2,4}. Ctrl on 1 then
  // removes it, leaving {2,4}.
  click_cube(4, HL_MOD_CTRL); // the list holds 3: 4 replaces 3
  click_cube(1, HL_MOD_CTRL); // picked: removed
  then(colour::ok);
  run(3, true);
  EXPECT_EQ(g_report.colours, (std::vector<int>{2, 4}));
}

TEST_F(ColourPickerTest, TheCubeFollowsTheScreenSizeAndClicksFindTheirCells) {
  // On a 2560x2048 screen the test expects a 444x720 cube area, with the last cell reaching past
  // half that width (222) but staying inside it.
  HL_set_screen_dimensions(2560, 2048);
  EXPECT_EQ(colour::area_size(colour::CUBE_AREA).width, 444);
  EXPECT_EQ(colour::area_size(colour::CUBE_AREA).height, 720);
  const colour::box_s last = colour::cube_cells().back().bounds;
  EXPECT_GT(last.right, 222) << "cells fill the larger area";
  EXPECT_LE(last.right, 444);
  // The click points are computed from the resized cells, and the report keeps pick order: 216,
  // then 100.
  click_cube(216);
  click_cube(100, HL_MOD_CTRL);
  then(colour::ok);
  run(5, true);
  EXPECT_EQ(g_report.colours, (std::vector<int>{216, 100}));
}

TEST_F(ColourPickerTest, OkWithNothingPickedReportsNoneOrTheBackground) {
  then(colour::ok);
  run(5, true);
  // OK with nothing picked reports {-1}. When the background is selectable and toggled on, OK
  // reports {0}. Cancel reports UICO_CANCEL_REASON with no colours, even after a pick.
  EXPECT_EQ(g_report.colours, (std::vector<int>{-1}));
  HL_queue_call([] { colour::background_toggled(true); }, "background");
  then(colour::ok);
  run(5, true, {}, true);
  EXPECT_EQ(g_report.colours, (std::vector<int>{0}));
  click_cube(7);
  then(colour::cancel);
  run(5, true);
  EXPECT_EQ(g_report.reason, UICO_CANCEL_REASON);
  EXPECT_TRUE(g_report.colours.empty());
}

TEST_F(ColourPickerTest, AllowNColorsLimitsThePickableColours) {
  const struct {
    const char *value;
    int limit;
  } cases[] = {{"0", 216}, {"217", 216}, {"many", 216}, {"50", 50}};
  for (const auto &c : cases) {
    setenv(UICO_ALLOW_N_COLORS_VARIABLE, c.value, 1);
    HL_queue_call([] {}, "nothing");
    click_cube(60);
    then(colour::ok);
    run(1, true);
    // Colour 60 can be picked only when the limit is at least 60. Otherwise the click adds nothing
    // and OK reports -1.
    EXPECT_EQ(g_report.colours, (std::vector<int>{c.limit < 60 ? -1 : 60})) << c.value;
    EXPECT_EQ(colour::view().limit, c.limit) << c.value;
  }
  // The message left over from the last case, whose limit is 50.
  EXPECT_EQ(colour::view().message, "Colors with an index > 50 are set as non selectable.");
}

TEST_F(ColourPickerTest, TheLimitSparesTheStartColoursAndSelectAllStopsAtIt) {
  setenv(UICO_ALLOW_N_COLORS_VARIABLE, "50", 1);
  // 70 is over the limit and is not a start colour, so the message appears and the fields show
  // colour 1.
  HL_queue_set_item("Number", "70"); // above the limit: colour 1 instead
  HL_queue_call([] {
    EXPECT_EQ(colour::view().message, "Colors with an index > 50 are set as non selectable.");
    EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Color Name")), "Color 1");
  }, "check");
  HL_queue_set_item("Number", "60"); // a start colour: pickable
  then(colour::ok);
  // Setting Number replaces the picks with that one colour, so only 60 is reported, although 3 is
  // also a start colour.
  run(216, true, {60, 3});
  EXPECT_EQ(g_report.colours, (std::vector<int>{60}));

  HL_queue_click_item("Select All Colors");
  then(colour::ok);
  run(216, true);
  // Select All picks 1..50 and stops at the limit.
  ASSERT_EQ(g_report.colours.size(), 50u);
  EXPECT_EQ(g_report.colours.back(), 50);
}

TEST_F(ColourPickerTest, RefusedStartColoursAreLeftOut) {
  then(colour::ok);
  // 0 is refused and logged because the background is not selectable. 300 is beyond the cube's
  // colours and is dropped as well, so only 7 remains.
  run(5, true, {0, 300, 7});
  EXPECT_TRUE(logged("MT color item data has a 0 but the selection of the background color is not turned on."));
  EXPECT_EQ(g_report.colours, (std::vector<int>{7}));
  then(colour::ok);
  run(5, true, {-1});
  EXPECT_EQ(g_report.colours, (std::vector<int>{-1})) << "a single -1 picks nothing";
  // With checking level 1, a negative start colour is logged and left out.
  ERROR_set_checking_level(1);
  then(colour::ok);
  run(5, true, {3, -5});
  EXPECT_TRUE(logged("MT color item data has a negative value! -5"));
  EXPECT_EQ(g_report.colours, (std::vector<int>{3}));
}

TEST_F(ColourPickerTest, TheNumberFieldPicksOrRefusesAndTheNameFieldIgnoresCase) {
  // 217 is refused with "Invalid color id." and the single pick stays. 0 then selects the
  // background: picked becomes empty and the name reads "Background". Name matching ignores case,
  // so "COLOR 33" picks 33.
  HL_queue_call([] { colour::number_activated(217); }, "number");
  HL_queue_call([] {
    EXPECT_EQ(colour::view().message, "Invalid color id.");
    EXPECT_EQ(colour::view().picked.size(), 1u);
    colour::number_activated(0);
    EXPECT_TRUE(colour::view().picked.empty());
    EXPECT_EQ(colour::view().name_text, "Background");
    colour::name_activated("COLOR 33");
  }, "check");
  then(colour::ok);
  run(1, true, {}, true);
  EXPECT_EQ(g_report.colours, (std::vector<int>{33}));
}

TEST_F(ColourPickerTest, TheQuickPaletteReportsAtOnceInSingleSelection) {
  // In single selection on the quick face, a click reports at once: one call, with no OK.
  click_quick(4); // the built-in palette's square 4 holds colour 5
  run(1, false);
  EXPECT_EQ(g_report.calls, 1);
  EXPECT_EQ(g_report.colours, (std::vector<int>{5}));
}

TEST_F(ColourPickerTest, ShiftInTheQuickPaletteTogglesTheSquaresUpToTheClick) {
  // The anchor is square 2 (colour 3). Shift on 5 toggles squares 3-5 on, picking colours 3-6.
  // Shift on 3 toggles squares 3 and 4 off again, leaving squares 2 and 5, which are colours 3 and
  // 6.
  click_quick(2);
  click_quick(5, HL_MOD_SHIFT); // toggles 3, 4, 5 on
  click_quick(3, HL_MOD_SHIFT); // from 3 up to the square before 5: toggles 3, 4 off
  then(colour::ok);
  run(30, false);
  EXPECT_EQ(g_report.colours, (std::vector<int>{3, 6}));
}

TEST_F(ColourPickerTest, TheFacesAreDialogsWhoseControlsDriveThePicker) {
  // The quick face's More Colors opens the full face. Number 42 fills the name and RGB labels.
  // Number 217 shows the invalid message in #2. Typing "color 7" picks 7 alone, replacing the
  // Select All picks.
  HL_queue_click_item("More Colors");
  HL_queue_set_item("Number", "42");
  HL_queue_call([] {
    EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Color Name")), "Color 42");
    EXPECT_EQ(HL_desc_ask_label(HL_desc_find_item("#3")), "RGB Value: Red 51 Green 0 Blue 255");
  }, "check");
  HL_queue_click_item("Select All Colors");
  HL_queue_set_item("Number", "217");
  HL_queue_call([] { EXPECT_EQ(HL_desc_ask_label(HL_desc_find_item("#2")), "Invalid color id."); }, "check");
  HL_queue_set_item("Color Name", "color 7");
  HL_queue_click_item("OK");
  run(5, false);
  EXPECT_EQ(g_report.colours, (std::vector<int>{7}));
  // A single selection hides the selection buttons; Cancel reports a cancel.
  HL_queue_call([] { EXPECT_FALSE(HL_desc_ask_vis(HL_desc_find_item("Select All"))); }, "check");
  HL_queue_click_item("Cancel");
  run(1, false);
  EXPECT_EQ(g_report.reason, UICO_CANCEL_REASON);
}

TEST_F(ColourPickerTest, MoreColoursOpensTheFullFace) {
  // Square 0 is colour 1. The full face takes over the anchor's information, and Ctrl on 200 adds
  // to the pick, giving {1, 200}.
  click_quick(0);
  then(colour::more_colours);
  HL_queue_call([] {
    EXPECT_TRUE(colour::view().full_up && !colour::view().quick_up);
    EXPECT_FALSE(MT_is_managed_persistent_dialog(colour::face_dialog(false))) << "the quick face is hidden";
    EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item("Color Name")), "Color 1") << "the anchor's information";
  }, "check");
  click_cube(200, HL_MOD_CTRL);
  then(colour::ok);
  run(30, false);
  EXPECT_EQ(g_report.colours, (std::vector<int>{1, 200}));
}

TEST_F(ColourPickerTest, CellsAreFilledAndPickedCellsOutlinedAgainstTheBackgroundsLuminance) {
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  for (const double background : {0.0, 0.9}) {
    // Sets the background's grey to 0.0, then to 0.9. The outline is black when the background's
    // red is above 0.8, and white otherwise.
    palette.entries[0].red = palette.entries[0].green = palette.entries[0].blue = background;
    COLOR_set_color_data(&palette);
    click_cube(100);
    HL_queue_call([] {
      const AW2D_picture_s *picture = AW2D__ask_shown_picture(colour::face_area_widget(colour::CUBE_AREA));
      ASSERT_NE(picture, nullptr);
      // 216 cells filled with their colours, then over them one outline
      // and two dashes.
      ASSERT_EQ(picture->regions.size(), 216u);
      const colour::cell_s &cell = colour::cube_cells()[99];
      const COLOR_entry_t &e = colour::view().palette.entries[cell.colour];
      EXPECT_EQ(picture->regions[99].colour, (AW2D_rgb_t{e.red, e.green, e.blue}));
      EXPECT_EQ(picture->regions[99].points.size(), 8u);
      EXPECT_EQ(picture->regions.back().lines_before, 0u);
      ASSERT_EQ(picture->lines.size(), 3u);
      const AW2D_polyline_s &outline = picture->lines[0];
      const double expected = colour::view().palette.entries[0].red > 0.8 ? 0.0 : 1.0;
      EXPECT_EQ(outline.colour, (AW2D_rgb_t{expected, expected, expected}));
      EXPECT_EQ(outline.points.front(), (std::vector<double>{cell.bounds.left, cell.bounds.bottom, 0}));
      EXPECT_EQ(picture->lines[1].line_type, AW2D_LINE_DASHED);
    }, "check");
    then(colour::ok);
    run(1, true);
  }
  // Checked after both runs: closing the picker frees every drawing context it made.
  EXPECT_EQ(AW2D__ask_context_count(), 0) << "the contexts are freed when the picker closes";
}

TEST_F(ColourPickerTest, ASingleSelectionComparesTheStartColourWithThePickInTheStrip) {
  const struct {
    std::vector<int> start;
    int maximum;
    std::pair<int, int> at_start, after_ctrl, after_shift;
  } cases[] = {
      {{7}, 1, {7, 7}, {7, 20}, {7, 30}},
      {{-1}, 1, {-1, -1}, {-1, 20}, {-1, 30}},
      {{}, 1, {-1, -1}, {-1, 20}, {-1, 30}},
      {{7}, 5, {-1, -1}, {-1, -1}, {-1, -1}}, // several picks: no swatches
  };
  // Each case runs a Ctrl click on 20 and a Shift click on 30, looking at the strip before each
  // click and after the second. With several picks allowed, the strip shows no swatches.
  for (const auto &c : cases) {
    // Static so the queued lookups, which run later inside run(), reach the same vector.
    static std::vector<std::pair<int, int>> seen;
    seen.clear();
    const auto look = [] { seen.push_back(strip_swatches()); };
    HL_queue_call(look, "look");
    click_cube(20, HL_MOD_CTRL);
    HL_queue_call(look, "look");
    click_cube(30, HL_MOD_SHIFT);
    HL_queue_call(look, "look");
    HL_queue_call([] {
      // One line parts the two swatches, in the outline colour.
      const auto &lines = shown(colour::FAVOURITES_AREA).lines;
      const bool parted = std::any_of(lines.begin(), lines.end(), [](const AW2D_polyline_s &l) {
        // A line starting at swatch 1's top parts the two swatches; it must be present exactly
        // when the picker is in single selection.
        return l.points.front()[1] == colour::strip_swatch(1).top;
      });
      EXPECT_EQ(parted, colour::view().single);
    }, "check");
    then(colour::ok);
    run(c.maximum, true, c.start);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{c.at_start, c.after_ctrl, c.after_shift}))
        << c.start.size() << " start colours, maximum " << c.maximum;
    // Whatever the case, 30 ends up as the last colour reported.
    EXPECT_EQ(g_report.colours.back(), 30);
  }
}

TEST_F(ColourPickerTest, TheQuickSwatchShowsTheAnchorAndRedrawsOnceForAShiftRange) {
  // The built-in palette's square n holds colour n + 1.
  static std::vector<int> swatches;
  static std::vector<std::vector<std::string>> labels;
  // The frame of the latest lookup, used to show that a shift range redraws the quick area only
  // once.
  static unsigned long frame = 0;
  swatches.clear();
  labels.clear();
  const auto look = [] {
    swatches.push_back(filled(shown(colour::QUICK_AREA), colour::quick_swatch()));
    labels.push_back(quick_labels());
    frame = shown(colour::QUICK_AREA).frame;
  };
  HL_queue_call(look, "look"); // nothing picked
  click_quick(2);
  HL_queue_call(look, "look");
  click_quick(5, HL_MOD_CTRL);
  // Ctrl adds square 5 (colour 6) and then removes it, yet the anchor stays on square 5, so the
  // next lookup's swatch shows 6.
  click_quick(5, HL_MOD_CTRL); // removed again: the anchor stays
  HL_queue_call(look, "look");
  // Toggles squares 6-9, which are colours 7-10.
  click_quick(9, HL_MOD_SHIFT); // toggles 6 to 9 on
  HL_queue_call([] {
    EXPECT_EQ(shown(colour::QUICK_AREA).frame, frame + 1) << "drawn once after the range";
    std::vector<int> picked;
    for (const auto &p : colour::view().picked)
      picked.push_back(p.colour);
    // Colour 3 comes from square 2, and colour 6 is missing because it was removed.
    EXPECT_EQ(picked, (std::vector<int>{3, 7, 8, 9, 10}));
  }, "check");
  HL_queue_call(look, "look");
  then(colour::cancel);
  run(30, false);
  // -1 before any pick, then 3, then 6 for the anchor that stayed, then 10 after the range.
  EXPECT_EQ(swatches, (std::vector<int>{-1, 3, 6, 10}));
  EXPECT_EQ(labels[0], (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(labels[1][0], "Color  3");
  EXPECT_EQ(labels[2][0], "Color  6");
  EXPECT_EQ(labels[3][2], "Color 10");
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_entry_t &e = palette.entries[10];
  char rgb[32];
  // %.3d pads each component to three digits; each is a 0..1 value scaled by 255 and truncated.
  std::snprintf(rgb, sizeof rgb, "RGB %.3d,%.3d,%.3d", int(e.red * 255), int(e.green * 255), int(e.blue * 255));
  EXPECT_EQ(labels[3][1], rgb);
}

TEST_F(ColourPickerTest, WithoutAnAnchorTheQuickSwatchTakesAMarkedSquaresColour) {
  // Select All picks without moving the anchor; the swatch takes the first
  // marked square.
  HL_queue_click_item("Select All");
  HL_queue_call([] {
    EXPECT_EQ(filled(shown(colour::QUICK_AREA), colour::quick_swatch()), 1);
    EXPECT_EQ(quick_labels()[0], "Color  1");
  }, "check");
  then(colour::cancel);
  run(216, false);
  // A start colour is the anchor.
  HL_queue_click_item("Select All");
  // With start colours {40, 12} the test expects the swatch to show 12, the last start colour.
  HL_queue_call([] { EXPECT_EQ(filled(shown(colour::QUICK_AREA), colour::quick_swatch()), 12); }, "check");
  then(colour::cancel);
  run(216, false, {40, 12});
}

TEST_F(ColourPickerTest, TheNumberFieldHasTheColourBoundsAndKeepsTheFocus) {
  for (const bool background : {false, true}) {
    HL_queue_set_item("Number", "42");
    HL_queue_call([] {
      const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item("Number"));
      ASSERT_NE(w, nullptr);
      // The minimum is 0 only when the background is selectable; the maximum is the cube's 216;
      // the field keeps the focus after its value is set.
      EXPECT_EQ(w->minimum, colour::view().background_selectable ? 0 : 1);
      EXPECT_EQ(w->maximum, 216);
      EXPECT_TRUE(w->focus);
    }, "check");
    then(colour::ok);
    run(1, true, {}, background);
    EXPECT_EQ(g_report.colours, (std::vector<int>{42}));
  }
}

TEST_F(ColourPickerTest, AnErrorInsideThePickerClosesItsFacesAndPasses) {
  // The script ends while the picker is still waiting, so the call throws ERROR_exception_s.
  // Before the exception leaves, the faces are closed and the contexts freed.
  click_cube(3); // then the script runs out while the picker waits
  EXPECT_THROW(UICO_create_color_cube_dialog(1, nullptr, 0, false, true, uico_picker_owner_cb, nullptr), ERROR_exception_s);
  EXPECT_FALSE(UICO_is_color_picker_up());
  EXPECT_EQ(AW2D__ask_context_count(), 0);
}

TEST_F(ColourPickerTest, ColourItemFacesShowOneColourNoneOrStripes) {
  int widget = 0;
  AW2D__context_s *context = AW2D_create_context(&widget);
  std::vector<int> many(30);
  for (int i = 0; i < 30; ++i)
    many[i] = i + 1;
  UICO_draw_mt_color_item(context, 40, 20, 30, many.data(), false);
  const AW2D_picture_s *picture = AW2D__ask_shown_picture(&widget);
  // 30 colours in a 40x20 item draw 15 stripes, one for every second colour: 1, 3, 5 and so on, so
  // stripe 1 has colour 3.
  ASSERT_EQ(picture->regions.size(), 15u) << "every second colour in 15 filled stripes";
  EXPECT_TRUE(picture->lines.empty());
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  EXPECT_EQ(picture->regions[1].colour, (AW2D_rgb_t{palette.entries[3].red, palette.entries[3].green, palette.entries[3].blue}));
  EXPECT_EQ(picture->regions[14].points[2], (std::vector<double>{40, 20, 0})) << "the last stripe ends at the edge";

  const int none = -1;
  // -1 draws no fill, only one dashed line.
  UICO_draw_mt_color_item(context, 40, 20, 1, &none, false);
  EXPECT_TRUE(picture->regions.empty());
  ASSERT_EQ(picture->lines.size(), 1u);
  EXPECT_EQ(picture->lines[0].line_type, AW2D_LINE_DASHED);

  const int packed = 0xFF8000;
  // With the last argument true, the value is packed RGB: 0xFF8000 becomes red 1.0, green 128/255
  // and blue 0 for the background.
  UICO_draw_mt_color_item(context, 40, 20, 1, &packed, true);
  EXPECT_EQ(picture->background, (AW2D_rgb_t{1.0, 128 / 255.0, 0.0}));
}

TEST_F(ColourPickerTest, TheWindowingLayersChooserAnswersThroughItsTable) {
  HL_set_colour_chooser_answer(-2, 0.25, 0.5, 0.75);
  double in[3] = {0, 0, 0}, out[3] = {};
  // The dialog returns the queued answer, -2, and writes the queued colour into `out`.
  EXPECT_EQ(UICO_select_color_dialog("Edit color", "", in, out, nullptr, nullptr), -2);
  EXPECT_EQ(out[2], 0.75);
  EXPECT_EQ(HL_ask_colour_chooser_titles(), (std::vector<std::string>{"Edit color"}));
}

} // namespace
