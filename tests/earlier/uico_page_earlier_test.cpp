// The earlier release's palette page: its ten buttons in group 95, the
// palette replaced without a warning, undo making the restored palette the
// session's.
#include "tests/toolkit/colour/palette_page_fixture.h"

namespace {

class EarlierPalettePageTest : public PalettePageTest {};

TEST_F(EarlierPalettePageTest, TheSystemPaletteReplacesTheWorkingPaletteWithoutAWarning) {
  run_page({call([&](DLG_cb_data_s *h) {
    EXPECT_EQ(MT_ask_item_type(h, 95), MT_BUTTON_LAYOUT);
    type_number(h, 40);
    type_name(h, "Mine");
    press(h, UICO_PAGE_SYSTEM_PALETTE);
    EXPECT_EQ(widget(UICO_PAGE_NAME).value, "Color 40");
    EXPECT_EQ(widget(UICO_PAGE_CDF_LABEL).label, "System color palette");
  })});
  EXPECT_TRUE(boxes_titled("Color Palette Warning").empty());
}

TEST_F(EarlierPalettePageTest, UndoMakesTheRestoredPaletteTheSessionPalette) {
  run_page({call([&](DLG_cb_data_s *h) {
    type_number(h, 10);
    type_name(h, "Sea");
    press(h, UICO_PAGE_MAKE_SESSION);
    EXPECT_STREQ(session_palette().entries[10].name, "Sea");
    press(h, UICO_PAGE_UNDO);
    EXPECT_STREQ(session_palette().entries[10].name, "Color 10");
  })});
}

} // namespace
