// The palette page's background and the graphics device: the user presses
// "Edit Background", changes the types and colours while the graphics
// window previews them, and keeps them with OK or puts them back with
// Cancel; undo, "make session" and the exit hand colours to the device.
#include "kvui/toolkit/colour/uico_page_internal.h"
#include "tests/toolkit/colour/palette_page_fixture.h"

#include "headless/headless_dialogs.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/background.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"

#include <cmath>

namespace {

// Every preview and kept-attribute check in these tests reads this part tag, so the part that
// SetUp displays must be the same one.
constexpr PART_tag_t PART = 7;

class PaletteBackgroundTest : public PalettePageTest {
protected:
  void SetUp() override {
    PalettePageTest::SetUp();
    // Displaying the part lets the background edit preview on it; the cases in the third test show
    // what happens when no part is displayed.
    PART_set_display_parts(PART, PART);
  }

  // The user presses "Edit Background": the page ends its loop and shows
  // the edit.
  static op_t edit_background() {
    // EDIT_GROUP is the extra button layout that run_page appends after the page items, and an
    // item is addressed as "#" followed by its number. Choosing this option runs edit_pressed,
    // which shows the edit only if UICO_edit_color_blo_activate returns true.
    return [] { HL_queue_choose_item("#" + std::to_string(EDIT_GROUP), "Edit Background"); };
  }
  static op_t choose(int item, const char *option) {
    return [item, option] { HL_queue_choose_item("#" + std::to_string(item), option); };
  }
  // Presses a colour item and answers the chooser with the colour.
  static op_t pick_colour(int item, double red, double green, double blue) {
    // The chooser answer is queued as its own step ahead of the click. It is therefore set when
    // this step is reached in the queue, not when run_page lays out the ops.
    return [=] {
      HL_queue_call([=] { HL_set_colour_chooser_answer(-2, red, green, blue); }, "chooser answer");
      HL_queue_click_item("#" + std::to_string(item));
    };
  }
  static op_t click(const std::string &item) {
    return [item] { HL_queue_click_item(item); };
  }
  static op_t press_nav(int button) {
    return [button] { HL_queue_press(button); };
  }
  static op_t check(std::function<void()> step) {
    return [step] { HL_queue_call(step, "check"); };
  }

  // Reads what the graphics device shows for PART. If nothing is set, the test fails and a zeroed
  // struct is returned.
  static CGP_part_attr_s shown() {
    CGP_part_attr_s a{};
    EXPECT_TRUE(CGP_ask_part_attr(PART, &a));
    return a;
  }
  // Copies a three-float colour into a std::array so that EXPECT_EQ can compare and print it
  // whole.
  static std::array<float, 3> rgb(const float (&c)[3]) { return {c[0], c[1], c[2]}; }
  // The background of the picture drawn on an item. If no picture is found, the test fails and a
  // zero colour is returned.
  static AW2D_rgb_t face(int item) {
    const AW2D_picture_s *picture = AW2D__ask_shown_picture(HL_desc_find_item("#" + std::to_string(item)));
    EXPECT_NE(picture, nullptr) << "no face on item " << item;
    return picture != nullptr ? picture->background : AW2D_rgb_t{};
  }

};

TEST_F(PaletteBackgroundTest, OkKeepsTheGraduatedShadedBackgroundAndTheNewPlainColour) {
  // Sampled before the page runs, so the last check proves that exactly one refresh happens across
  // the whole run.
  const int refreshes = DSS_REFRSH__ask_refresh_count();
  run_page({edit_background(),
            check([] {
              EXPECT_EQ(HL_dialog_title(HL_dialog_on_top()), "Edit Background");
              // The shaded type starts as plain, so its graduated colour fields begin insensitive
              // and only the plain colour can be picked.
              EXPECT_FALSE(widget(UICO_BG_SHADED_TOP).sensitive) << "plain views have no top colour";
              EXPECT_FALSE(widget(UICO_BG_SHADED_BOTTOM_FACE).sensitive);
              EXPECT_TRUE(widget(UICO_BG_PLAIN).sensitive);
            }),
            choose(UICO_BG_SHADED_TYPE, "Graduated"),
            check([] {
              EXPECT_TRUE(widget(UICO_BG_SHADED_TOP).sensitive);
              // Only the shaded type was switched, so the wire top stays insensitive.
              EXPECT_FALSE(widget(UICO_BG_WIRE_TOP).sensitive);
              EXPECT_EQ(shown().shaded_type, DISPLAY_BACKGROUND_GRADUATED) << "previewed at once";
            }),
            pick_colour(UICO_BG_SHADED_TOP, 1, 0, 1),
            check([] {
              EXPECT_EQ(rgb(shown().shaded_top), (std::array<float, 3>{1, 0, 1}));
              EXPECT_EQ(face(UICO_BG_SHADED_TOP_FACE), (AW2D_rgb_t{1, 0, 1}));
              // The preview goes to the device attributes that shown() reads, while the part's
              // kept attributes stay empty until OK.
              EXPECT_FALSE(DSS_PART_ask_part_attr(PART, nullptr)) << "the part keeps nothing before OK";
            }),
            pick_colour(UICO_BG_PLAIN, 0, 1, 0),
            check([] {
              EXPECT_EQ(rgb(shown().plain), (std::array<float, 3>{0, 1, 0}));
              EXPECT_EQ(face(UICO_BG_PLAIN_FACE), (AW2D_rgb_t{0, 1, 0}));
            }),
            press_nav(HL_NAV_OK),
            call([this](DLG_cb_data_s *h) {
              // edit_pressed stores the result of UICO_show_edit_color once the edit closes, so
              // the response can be checked back on the page.
              EXPECT_EQ(edit_response_, MT_RESPONSE_OK);
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_UNDO)) << "the palette was committed";
            })});
  // Both start at -1, so an output that is never filled fails the checks below.
  int shaded = -1, wire = -1;
  DISPLAY_ask_background_type(&shaded, &wire);
  EXPECT_EQ(shaded, DISPLAY_BACKGROUND_GRADUATED);
  EXPECT_EQ(wire, DISPLAY_BACKGROUND_PLAIN);
  DISPLAY_graduate_data_s data{};
  DISPLAY_ask_graduate_background_data(&data);
  EXPECT_EQ((std::array<double, 3>{data.shaded_top[0], data.shaded_top[1], data.shaded_top[2]}),
            (std::array<double, 3>{1, 0, 1}));
  CGP_part_attr_s kept{};
  ASSERT_TRUE(DSS_PART_ask_part_attr(PART, &kept));
  EXPECT_EQ(kept.shaded_type, DISPLAY_BACKGROUND_GRADUATED);
  EXPECT_EQ(rgb(kept.plain), (std::array<float, 3>{0, 1, 0}));
  // The plain colour picked as 0,1,0 is kept as entry 0 of the session palette, the background
  // entry.
  EXPECT_EQ(session_palette().entries[0].green, 1.0);
  EXPECT_EQ(session_palette().entries[0].red, 0.0);
  EXPECT_EQ(DSS_REFRSH__ask_refresh_count(), refreshes + 1) << "the window is updated once";
}

TEST_F(PaletteBackgroundTest, CancelPutsBackWhatTheWindowShowedAndLeavesThePaletteAsItWas) {
  // A stored colour too small to show is previewed as exactly 0.
  DISPLAY_graduate_data_s start{};
  // Starts from the defaults, then stores a wire bottom blue of 1e-17, which is accepted.
  DISPLAY_ask_default_graduate_background_data(&start);
  start.wire_bottom[2] = 1e-17;
  ASSERT_EQ(DISPLAY_set_graduate_background_data(&start), 0);
  // Shaded views plain and wire views graduated, so the tiny blue is in use when the edit opens.
  ASSERT_EQ(DISPLAY_set_background_type(DISPLAY_BACKGROUND_PLAIN, DISPLAY_BACKGROUND_GRADUATED), 0);
  run_page({edit_background(),
            choose(UICO_BG_WIRE_TYPE, "Plain"),
            check([] { EXPECT_EQ(shown().wire_bottom[2], 0.0f); }),
            choose(UICO_BG_WIRE_TYPE, "Graduated"),
            pick_colour(UICO_BG_WIRE_BOTTOM, 1, 1, 1),
            pick_colour(UICO_BG_PLAIN, 1, 0, 0),
            click("Default Graduated Colors"),
            check([] {
              DISPLAY_graduate_data_s defaults{};
              DISPLAY_ask_default_graduate_background_data(&defaults);
              EXPECT_EQ(shown().wire_bottom[0], static_cast<float>(defaults.wire_bottom[0]));
              EXPECT_NE(shown().wire_bottom[2], 0.0f);
              EXPECT_EQ(rgb(shown().plain), (std::array<float, 3>{1, 0, 0}));
            }),
            press_nav(HL_NAV_CANCEL),
            call([this](DLG_cb_data_s *h) {
              EXPECT_EQ(edit_response_, MT_RESPONSE_CANCEL);
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_UNDO)) << "nothing is left to undo";
              // Selects colour 0, the background entry. The plain colour checked after the run is
              // still black, so the cancelled red pick never reached that entry.
              type_number(h, 0);
            })});
  // After Cancel the device again shows what it showed at the start: wire graduated, blue
  // previewed as 0, and plain black.
  const CGP_part_attr_s back = shown();
  EXPECT_EQ(back.wire_type, DISPLAY_BACKGROUND_GRADUATED);
  EXPECT_EQ(back.wire_bottom[2], 0.0f);
  EXPECT_EQ(back.wire_bottom[0], static_cast<float>(start.wire_bottom[0]));
  EXPECT_EQ(rgb(back.plain), (std::array<float, 3>{0, 0, 0}));
  DISPLAY_graduate_data_s after{};
  DISPLAY_ask_graduate_background_data(&after);
  EXPECT_EQ(after.wire_bottom[2], 1e-17) << "the display library keeps its own";
  // Nothing reached the part's kept attributes.
  EXPECT_FALSE(DSS_PART_ask_part_attr(PART, nullptr));
  EXPECT_EQ(session_palette().entries[0].red, 0.0);
}

TEST_F(PaletteBackgroundTest, WithoutAModelViewOfThePartsOwnPaletteTheBackgroundIsEditedAsAColour) {
  struct case_s {
    const char *what;
    PART_tag_t part;
    bool alternate;
    int drawing;
  };
  // In each case "Edit Background" opens the colour chooser on the background entry instead of the
  // background edit: with part 0 (none displayed), with an alternate palette in the record, or
  // with drawing 3 current.
  const case_s cases[] = {
      {"no part displayed", 0, false, 0},
      {"an alternate palette", PART, true, 0},
      {"a drawing current", PART, false, 3},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    PART_set_display_parts(c.part, c.part);
    DISPLAY__set_current_drawing(c.drawing, c.drawing);
    COLOR_clr_data_t site = session_palette();
    // The alternate palette is a copy of the session palette with its changed flag false; only the
    // second case puts it in the record.
    UICO_alternate_palette_s alternate{&site, "site.cdf", false};
    VISPREF__data_ui_t record{c.alternate ? &alternate : nullptr};
    // Counted first, so the check after the run sees exactly one new chooser.
    const std::size_t choosers = HL_ask_colour_chooser_titles().size();
    // The answer 0,0,1 appears on the page as "Red 0 Green 0 Blue 255", with components scaled to
    // 0-255.
    HL_set_colour_chooser_answer(-2, 0, 0, 1);
    run_page({edit_background(), call([this](DLG_cb_data_s *h) {
                EXPECT_EQ(edit_response_, MT_RESPONSE_OK);
                EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Background");
                EXPECT_EQ(widget(UICO_PAGE_RGB_LABEL).label, "Red 0 Green 0 Blue 255");
                // The edit is pending on the page rather than applied, so undo is available.
                EXPECT_TRUE(button_sensitive(h, UICO_PAGE_UNDO));
              })},
             &record);
    ASSERT_EQ(HL_ask_colour_chooser_titles().size(), choosers + 1);
    EXPECT_EQ(HL_ask_colour_chooser_titles().back(), "Edit color");
    EXPECT_FALSE(CGP_ask_part_attr(PART, nullptr)) << "no preview";
  }
}

TEST_F(PaletteBackgroundTest, UndoAndMakeSessionHandTheColoursToTheGraphicsDevice) {
  double device[DSS_DEVICE_COLOURS][3];
  // Fetches the whole device table for PART and returns the red of one colour. The test fails if
  // the device has none.
  const auto device_red = [&device](int colour) {
    EXPECT_TRUE(DSS_DVC_ask_colours(PART, device));
    return device[colour][0];
  };
  // The part's own palette: undo shows the restored palette on the device.
  run_page({call([&](DLG_cb_data_s *h) {
    type_number(h, 12);
    // Selects colour 12, edits it to white through the chooser, and then undoes. The device must
    // show the session's entry 12 again, not the white.
    HL_set_colour_chooser_answer(-2, 1, 1, 1);
    UICO_edit_color_blo_activate(h, record_, UICO_PAGE_EDIT_SELECTED);
    UICO_show_edit_color(h, record_);
    press(h, UICO_PAGE_UNDO);
    EXPECT_EQ(device_red(12), session_palette().entries[12].red);
  })});
  // An alternate palette: "make session" shows it on the device only, undo
  // and the exit bring the session's colours back.
  COLOR_clr_data_t site = session_palette();
  // Entry 20 of the alternate copy differs from the session, as the assert below requires, so the
  // device shows which palette it holds.
  site.entries[20].red = 1;
  UICO_alternate_palette_s alternate{&site, "site.cdf", false};
  VISPREF__data_ui_t record{&alternate};
  const double session_red = session_palette().entries[20].red;
  ASSERT_NE(session_red, 1.0);
  int refreshes = 0;
  run_page({call([&](DLG_cb_data_s *h) {
              // "Make session" loads the alternate palette onto the device only, while the session
              // palette keeps its own entry 20.
              press(h, UICO_PAGE_MAKE_SESSION);
              EXPECT_EQ(device_red(20), 1.0);
              EXPECT_EQ(session_palette().entries[20].red, session_red);
              type_number(h, 20);
              type_name(h, "Site red");
              // Undo drops the pending rename and puts the session's colours back on the device.
              press(h, UICO_PAGE_UNDO);
              EXPECT_EQ(device_red(20), session_red);
              // The count is sampled after a second "make session", so the checks after the run
              // prove that the exit restores the session's red with exactly one refresh.
              press(h, UICO_PAGE_MAKE_SESSION);
              refreshes = DSS_REFRSH__ask_refresh_count();
            })},
           &record);
  EXPECT_EQ(device_red(20), session_red);
  EXPECT_EQ(DSS_REFRSH__ask_refresh_count(), refreshes + 1);
}

TEST(DisplayBackgroundTest, RefusesWhatTheWindowCannotShowAndChangesNothing) {
  // A plain TEST without the fixture, so the session is reset to start from its own state.
  RENDERSVC_reset_session();
  DISPLAY_graduate_data_s bad{};
  DISPLAY_ask_graduate_background_data(&bad);
  const DISPLAY_graduate_data_s before = bad;
  // A component of 1.5 and a NaN are both refused with 1, and the stored value stays as before.
  bad.shaded_top[1] = 1.5;
  EXPECT_EQ(DISPLAY_set_graduate_background_data(&bad), 1);
  bad.shaded_top[1] = std::nan("");
  EXPECT_EQ(DISPLAY_set_graduate_background_data(&bad), 1);
  DISPLAY_graduate_data_s now{};
  DISPLAY_ask_graduate_background_data(&now);
  EXPECT_EQ(now.shaded_top[1], before.shaded_top[1]);
  // The type pair (2, 0) is refused too.
  EXPECT_EQ(DISPLAY_set_background_type(2, 0), 1);

  CGP_part_attr_s a{};
  a.part = PART;
  EXPECT_EQ(CGP_change_part_attr(&a, 2), 1) << "a mask without the background";
  // The part-attribute store refuses a negative component with 1.
  a.plain[0] = -0.5f;
  EXPECT_EQ(DSS_PART_change_part_attr(&a, CGP_PART_ATTR_BACKGROUND), 1);
  a.plain[0] = 0;
  // With the colour valid again, part tag 0 is what is refused.
  a.part = 0;
  EXPECT_EQ(CGP_change_part_attr(&a, CGP_PART_ATTR_BACKGROUND), 1);
  // None of the refused calls left device attributes for PART.
  EXPECT_FALSE(CGP_ask_part_attr(PART, nullptr));
  double colours[DSS_DEVICE_COLOURS][3] = {};
  // One component of 2 makes the whole load refused, and the device keeps no colours for PART.
  colours[216][2] = 2;
  EXPECT_EQ(DSS_DVC_load_colours(PART, colours), 1);
  EXPECT_FALSE(DSS_DVC_ask_colours(PART, nullptr));
}

} // namespace
