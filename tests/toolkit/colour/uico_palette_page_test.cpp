// The colour palette page as the user works it: the display library's page
// calls the page callbacks; the user types numbers and names, clicks the
// cube and the quick palette, presses the nine buttons and answers the
// boxes and file boxes they raise.
#include "kvui/toolkit/colour/uico_page_internal.h"
#include "tests/toolkit/colour/palette_page_fixture.h"

namespace {

namespace colour = kvui::colour;

// Colour 0 is accepted and shows the background. 216 shows white, named by its number. 217 raises
// the one error box, whose stated range starts at 1 even though 0 was accepted.
TEST_F(PalettePageTest, NumbersZeroTo216SelectAndOthersShowTheRangeOneTo216) {
  run_page({call([&](DLG_cb_data_s *h) {
              type_number(h, 0);
              // The label shows each component scaled to 0-255.
              EXPECT_EQ(widget(UICO_PAGE_RGB_LABEL).label, "Red 0 Green 0 Blue 0");
              EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Background");
              type_number(h, 216);
              EXPECT_EQ(widget(UICO_PAGE_RGB_LABEL).label, "Red 255 Green 255 Blue 255");
              EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 216");
              type_number(h, 217);
            }),
            answer("OK")});
  // Collected after the run from every box that was shown, matched by title.
  const std::vector<HL_box_state_s> errors = boxes_titled("Color Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].lines, (std::vector<std::string>{"Invalid color id.  A valid id must be between", "1 - 216"}));
}

TEST_F(PalettePageTest, TheQuickPaletteTakesTheSelectedColourAndOnlyWarnsForOneWithASquare) {
  run_page({call([&](DLG_cb_data_s *h) {
              // Undo starts off because nothing is pending.
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_UNDO));
              type_number(h, 100);
              int on = 1;
              // The toggle is set directly, so quick-palette clicks assign squares instead of
              // selecting.
              mtSetItemValue(h, UICO_PAGE_QUICK_EDIT, &on);
              // Colour 100 has no square, so it takes square 3 without a warning. Colour 4, which
              // held square 3, is left with -1.
              click_square(h, 3); // held colour 4
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_UNDO));
              // Colour 5 already owns square 4, so clicking square 7 raises the warning. Colour 5
              // keeps square 4 and colour 8 keeps square 7.
              type_number(h, 5); // colour 5 has square 4
              click_square(h, 7);
            }),
            answer("OK"),
            call([&](DLG_cb_data_s *h) {
              // Applying commits the page's edits, so the session palette can be read for the
              // squares.
              UICO_apply_cb(h, record_);
              const COLOR_clr_data_t p = session_palette();
              EXPECT_EQ(p.entries[100].favourite, 3);
              EXPECT_EQ(p.entries[4].favourite, -1);
              EXPECT_EQ(p.entries[5].favourite, 4) << "the warning changes nothing";
              EXPECT_EQ(p.entries[8].favourite, 7);
            })});
  const std::vector<HL_box_state_s> warnings = boxes_titled("Warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].lines,
            (std::vector<std::string>{"The color you have selected already exists in your quick palette."}));
}

TEST_F(PalettePageTest, UndoRestoresThePaletteAsLastAppliedAfterSeveralEdits) {
  run_page({call([&](DLG_cb_data_s *h) {
    type_number(h, 10);
    type_name(h, "Sea");
    // Applying commits "Sea" and leaves nothing to undo.
    UICO_apply_cb(h, record_);
    EXPECT_FALSE(button_sensitive(h, UICO_PAGE_UNDO));
    EXPECT_STREQ(session_palette().entries[10].name, "Sea");
    // Three pending edits across two colours. One undo drops all three and goes back to the
    // palette as last applied, redisplaying colour 11 under its default name.
    type_name(h, "Ocean");
    type_number(h, 11);
    type_name(h, "Lake");
    EXPECT_TRUE(button_sensitive(h, UICO_PAGE_UNDO));
    press(h, UICO_PAGE_UNDO);
    EXPECT_FALSE(button_sensitive(h, UICO_PAGE_UNDO));
    EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 11") << "the shown colour is shown again";
    type_number(h, 10);
    EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Sea");
    UICO_apply_cb(h, record_);
  })});
  EXPECT_STREQ(session_palette().entries[10].name, "Sea");
  EXPECT_STREQ(session_palette().entries[11].name, "Color 11");
}

TEST_F(PalettePageTest, OpeningACdfAsAnOverrideGreysTheSystemAndCustomerPalettes) {
  COLOR_clr_data_t site = session_palette();
  // A customer default is set so the customer palette button starts sensitive.
  COLOR_set_customer_default(&site, "site");
  COLOR_clr_data_t red = session_palette();
  // Entry 1 of the file is pure red, while the session's entry 1 has no red, as the last check in
  // the run shows.
  red.entries[1].red = 1;
  red.entries[1].green = red.entries[1].blue = 0;
  const std::filesystem::path file = dir_.path() / "red.cdf";
  ASSERT_EQ(COLOR_save_file(file.c_str(), &red), 0);
  run_page({call([&](DLG_cb_data_s *h) {
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_SYSTEM_PALETTE));
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_CUSTOMER_PALETTE));
              // Opening raises the replace warning, which is answered OK, and then the file box.
              press(h, UICO_PAGE_OPEN_CDF);
            }),
            answer("OK"),
            call([&](DLG_cb_data_s *) {
              // The user ticks the file box's toggle and opens the file.
              const MT_item_s *toggle = MT_fsb_get_mt_item(0);
              ASSERT_NE(toggle, nullptr);
              EXPECT_STREQ(toggle->label, "Open as an Override CDF");
              *static_cast<int *>(toggle->data) = 1;
            }),
            choose_file(file),
            call([&](DLG_cb_data_s *h) {
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_SYSTEM_PALETTE));
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_CUSTOMER_PALETTE));
              EXPECT_TRUE(COLOR_ask_in_override());
              EXPECT_EQ(widget(UICO_PAGE_OVERRIDE_LABEL).label, file.string());
              EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, file.string());
              EXPECT_EQ(session_palette().entries[1].red, 1.0);
              // Leaving override brings the part's palette back.
              int off = 0;
              // Unticking the override item and calling its callback leaves override and
              // re-enables the system palette.
              mtSetItemValue(h, UICO_PAGE_OVERRIDE, &off);
              UICO_vispref_color_override_cb(h, record_);
              EXPECT_FALSE(COLOR_ask_in_override());
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_SYSTEM_PALETTE));
              EXPECT_EQ(session_palette().entries[1].red, 0.0);
            })});
  ASSERT_EQ(boxes_titled("Color Palette Warning").size(), 1u);
  EXPECT_EQ(boxes_titled("Color Palette Warning")[0].lines,
            (std::vector<std::string>{"This operation will replace the color palette.",
                                      "The current color palette will be lost."}));
}

TEST_F(PalettePageTest, SaveAsWritesARealFileAndRefusesAnExistingNameUntilTheUserGivesUp) {
  // The first name chosen exists, so the "already exists" box is answered OK and the user chooses
  // again. The second name has no extension, and ".cdf" is appended.
  const std::filesystem::path taken = dir_.write("taken.cdf", "KVCDF 1\n");
  const std::filesystem::path fresh = dir_.path() / "fresh";
  run_page({call([&](DLG_cb_data_s *h) {
              type_number(h, 20);
              type_name(h, "Moss");
              press(h, UICO_PAGE_SAVE_CDF_AS);
            }),
            choose_file(taken), answer("OK"), choose_file(fresh),
            call([&](DLG_cb_data_s *h) {
              EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, fresh.string() + ".cdf");
              // Right after Save As nothing differs from the file, so Save is off. A rename turns
              // it on, and saving turns it off again.
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_SAVE_CDF));
              type_name(h, "Fern");
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_SAVE_CDF));
              press(h, UICO_PAGE_SAVE_CDF);
              EXPECT_FALSE(button_sensitive(h, UICO_PAGE_SAVE_CDF));
            })});
  ASSERT_EQ(boxes_titled("Color Definition File Names").size(), 1u);
  EXPECT_EQ(boxes_titled("Color Definition File Names")[0].lines,
            (std::vector<std::string>{"Specified file already exists"}));
  COLOR_clr_data_t read;
  ASSERT_EQ(COLOR_read_file((fresh.string() + ".cdf").c_str(), &read), 0);
  // The later Save overwrote the Save As file, so the entry reads "Fern" rather than "Moss".
  EXPECT_STREQ(read.entries[20].name, "Fern");
}

TEST_F(PalettePageTest, ABadCdfIsRefusedNamingTheFileAndTheWorkingPaletteStays) {
  // The reader rejects this file, and the error names its third line.
  const std::filesystem::path bad = dir_.write("bad.cdf", "KVCDF 1\n0 -1 0 0 0 Background\n1 0 2.5 0 0 Hot\n");
  run_page({call([&](DLG_cb_data_s *h) {
              type_number(h, 30);
              type_name(h, "Kept");
              press(h, UICO_PAGE_OPEN_CDF);
            }),
            answer("OK"), choose_file(bad), answer("OK"),
            call([&](DLG_cb_data_s *h) {
              EXPECT_TRUE(button_sensitive(h, UICO_PAGE_UNDO)) << "the rename is still pending";
              EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Kept");
              EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, "");
            })});
  const std::vector<HL_box_state_s> errors = boxes_titled("Color Definition File Names");
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_EQ(errors[0].lines.size(), 2u);
  EXPECT_EQ(errors[0].lines[0], bad.string());
  EXPECT_NE(errors[0].lines[1].find(bad.string() + ": line 3"), std::string::npos) << errors[0].lines[1];
}

TEST_F(PalettePageTest, OkAlwaysSilencesTheWarningAndAFailedSaveAsDropsTheReplacement) {
  run_page({call([&](DLG_cb_data_s *h) {
              type_number(h, 40);
              type_name(h, "Mine");
              // The replace warning is answered with "Save CDF As...". Dismissing that file box
              // cancels the replacement, so the pending name stays.
              press(h, UICO_PAGE_SYSTEM_PALETTE);
            }),
            answer("Save CDF As..."), dismiss_file_box(),
            call([&](DLG_cb_data_s *h) {
              EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Mine") << "nothing was replaced";
              press(h, UICO_PAGE_SYSTEM_PALETTE);
            }),
            answer("OK Always"),
            call([&](DLG_cb_data_s *h) {
              EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 40");
              EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, "System color palette");
              EXPECT_TRUE(VISOPT_ask_logical_option(UICO_PALETTE_WARNING_OPTION));
              press(h, UICO_PAGE_SYSTEM_PALETTE); // no box this time
            })});
  EXPECT_EQ(boxes_titled("Color Palette Warning").size(), 2u);
}

TEST_F(PalettePageTest, TheListingShowsEveryColourWithItsComponents) {
  run_page({call([&](DLG_cb_data_s *h) { press(h, UICO_PAGE_LIST); })});
  const std::vector<std::string> lines = HL_ask_listing().lines;
  ASSERT_GE(lines.size(), 10u);
  std::string all;
  for (const std::string &l : lines)
    all += l + "\n";
  // The listing begins with the title, an underline of 33 '=' (the title's length), and entry 0 as
  // "Background (BACKGROUND)".
  EXPECT_EQ(all.rfind("Current Color Palette Definitions\n" + std::string(33, '=') + "\nBackground      (BACKGROUND) \n", 0), 0u)
      << all;
  // Colour 216 is listed with each component as an intensity of 255.
  EXPECT_NE(all.find("Color 216       216\n     Red Component Intensity:        255\n"), std::string::npos);
  EXPECT_NE(all.find("     Blue Component Intensity:        255\n"), std::string::npos);
}

TEST_F(PalettePageTest, ACubeClickSelectsAndTheChooserEditsTheSelectedColour) {
  run_page({call([&](DLG_cb_data_s *h) {
    // Before any selection, the first expose selects colour 1.
    UICO_palette_expose_cb(h, record_);
    EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 1") << "the first expose selects colour 1";
    // Cube cell 49 holds colour 50, one above its index.
    const auto [x, y] = middle(colour::cube_cells()[49], colour::CUBE_AREA);
    UICO_palette_act_cb(h, record_, x, y);
    EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 50");
    const AW2D_picture_s *shown = AW2D__ask_shown_picture(MT_ask_widget_id(h, UICO_PAGE_CUBE_AREA));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->background, (AW2D_rgb_t{0, 0, 0}));
    // The chooser's 1, 0.5, 0 shows as 255, 128, 0 because 0.5 × 255 = 127.5 rounds up. Undo comes
    // on until the apply below.
    HL_set_colour_chooser_answer(-2, 1, 0.5, 0);
    EXPECT_TRUE(UICO_edit_color_blo_activate(h, record_, UICO_PAGE_EDIT_SELECTED));
    EXPECT_EQ(UICO_show_edit_color(h, record_), MT_RESPONSE_OK);
    EXPECT_EQ(widget(UICO_PAGE_RGB_LABEL).label, "Red 255 Green 128 Blue 0");
    EXPECT_TRUE(button_sensitive(h, UICO_PAGE_UNDO));
    UICO_apply_cb(h, record_);
  })});
  // Exactly one chooser was opened, titled "Edit color".
  EXPECT_EQ(HL_ask_colour_chooser_titles(), (std::vector<std::string>{"Edit color"}));
  EXPECT_EQ(session_palette().entries[50].green, 0.5);
}

TEST_F(PalettePageTest, AnAlternatePaletteTakesTheAppliedEditsAndTheSessionKeepsItsOwn) {
  COLOR_clr_data_t site = session_palette();
  // The page edits the alternate copy: its label shows the given name, applying writes the rename
  // into the copy and sets changed, and the session palette keeps its default name.
  UICO_alternate_palette_s alternate{&site, "site.cdf", false};
  VISPREF__data_ui_t record{&alternate};
  run_page({call([&](DLG_cb_data_s *h) {
              EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, "site.cdf");
              type_number(h, 60);
              type_name(h, "Site");
              UICO_apply_cb(h, record_);
            })},
           &record);
  EXPECT_TRUE(alternate.changed);
  EXPECT_STREQ(site.entries[60].name, "Site");
  EXPECT_STREQ(session_palette().entries[60].name, "Color 60");
}

} // namespace
