// The start-up read of the per-user layout: preference flags and window
// placements as a user's registry holds them, well formed or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <kvui/amx.h>
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include <kvui/mt.h>
#include "session_fixture.h"
#include "kvui/base/test_hooks.h"

namespace {

// Flags and placements are stored under LAYUI_REGISTRY_KEY before LAYUI_read_registry runs. An
// ASSERT inside a store helper ends only the helper on a failed write, not the test.
class LayoutReadTest : public SessionTest {
protected:
  // KVII_NO_FOLDED_MENUS is unset so a test that sets it does not affect later ones.
  void TearDown() override {
    unsetenv("KVII_NO_FOLDED_MENUS");
    SessionTest::TearDown();
  }
  static void store(const char *name, const char *text) {
    ASSERT_EQ(REG_store_string(LAYUI_REGISTRY_KEY, name, text), REG_OK);
  }
  static void store(const char *name, int number) {
    ASSERT_EQ(REG_store_int(LAYUI_REGISTRY_KEY, name, number), REG_OK);
  }
};

// With an empty registry the read keeps the built-in defaults: save layout 1, five display flags
// on, initial dialog and chevron off, stretch 0.
TEST_F(LayoutReadTest, FirstSessionReadsDefaultsAndLogsEachMissingPlacement) {
  LAYUI_read_registry();

  EXPECT_EQ(LAYUI_ask_save_layout(), 1);
  EXPECT_TRUE(LAYUI_ask_use_menu_folding());
  EXPECT_TRUE(LAYUI_ask_use_menu_folding_delay());
  EXPECT_TRUE(LAYUI_ask_show_screentips());
  EXPECT_TRUE(LAYUI_ask_show_shortcut_screentips());
  EXPECT_TRUE(LAYUI_ask_warn_user_menubar_locked());
  EXPECT_FALSE(LAYUI_ask_initial_dialog_display());
  EXPECT_FALSE(LAYUI_ask_chevron_option());
  EXPECT_EQ(LAYUI_ask_stretch_graphics(), 0);

  // Each of the eight placements missing from the registry logs one "LAY_REG::" line naming it.
  EXPECT_EQ(logged_times("LAY_REG::"), 8) << log();
  for (const char *label : {"<Main window>", "<Graphics window>", "<Info window>", "<Dialog Bar>",
                            "<DA1>", "<DA2>", "<FLOAT>", "<FSB>"})
    EXPECT_TRUE(logged(label)) << label;
  LAYUI_window_geometry_t window{};
  LAYUI_dialog_geometry_t dialog{};
  LAYUI_dialogbar_geometry_t bar{};
  // A missing placement answers 0 for each of the three record shapes.
  EXPECT_EQ(LAYUI_ask_reg_window_layout(LAYUI_MAIN_WINDOW, &window), 0);
  EXPECT_EQ(LAYUI_ask_reg_dialog_layout(LAYUI_DA1, &dialog), 0);
  EXPECT_EQ(LAYUI_ask_reg_dialogbar_layout(LAYUI_DIALOG_BAR, &bar), 0);
  // The read ends with the command model's profiles.
  EXPECT_EQ(AMX__ask_profile_reads_for_tests(), 1);
}

// A stored number turns a flag on only when it is above zero: -1 and 0 read as off, 7 reads as on,
// and a Stretch Graphics of 2 reads back as 1.
TEST_F(LayoutReadTest, StoredFlagsReadAsOnlyWhenGreaterThanZero) {
  store("Save Layout", -1);
  store("ShowScreenTips", 0);
  store("ChevronOption", 7);
  store("InitialDialogDisplay", 1);
  store("Stretch Graphics", 2);
  LAYUI_read_registry();
  EXPECT_EQ(LAYUI_ask_save_layout(), 0);
  EXPECT_FALSE(LAYUI_ask_show_screentips());
  EXPECT_TRUE(LAYUI_ask_chevron_option());
  EXPECT_TRUE(LAYUI_ask_initial_dialog_display());
  EXPECT_EQ(LAYUI_ask_stretch_graphics(), 1);
}

// With KVII_NO_FOLDED_MENUS set, the stored folding values of 1 still read as off.
TEST_F(LayoutReadTest, WithoutFoldedMenusBothFoldingFlagsAreOffWithoutReading) {
  setenv("KVII_NO_FOLDED_MENUS", "1", 1);
  store("UseMenuFolding", 1);
  store("UseMenuFoldingDelay", 1);
  LAYUI_read_registry();
  EXPECT_FALSE(LAYUI_ask_use_menu_folding());
  EXPECT_FALSE(LAYUI_ask_use_menu_folding_delay());
}

// Window placements take the form "leading,WxH+X+Y,WxH+X+Y", dialog areas "WxH+X+Y", and the
// dialog bar "leading,+X+Y,+X+Y". A minus after '+' gives a negative coordinate such as -5.
TEST_F(LayoutReadTest, WellFormedPlacementsBecomeValidRecords) {
  store("Main", "0,800x600+10+20,800x600+10+20");
  store("DA2", "300x200+-5+40");
  store("Dialog Bar", "3,+100+-20,+7+8");
  store("FSB", "0x0+70000+1");
  LAYUI_read_registry();

  LAYUI_window_geometry_t main{};
  ASSERT_EQ(LAYUI_ask_reg_window_layout(LAYUI_MAIN_WINDOW, &main), 1);
  EXPECT_EQ(main.leading, 0);
  EXPECT_EQ(main.width1, 800);
  EXPECT_EQ(main.height1, 600);
  EXPECT_EQ(main.x1, 10);
  EXPECT_EQ(main.y1, 20);
  EXPECT_EQ(main.width2, 800);
  EXPECT_EQ(main.height2, 600);
  EXPECT_EQ(main.x2, 10);
  EXPECT_EQ(main.y2, 20);
  EXPECT_EQ(main.valid, 1);

  LAYUI_dialog_geometry_t da2{};
  ASSERT_EQ(LAYUI_ask_reg_dialog_layout(LAYUI_DA2, &da2), 1);
  EXPECT_EQ(da2.width, 300);
  EXPECT_EQ(da2.height, 200);
  EXPECT_EQ(da2.x, -5);
  EXPECT_EQ(da2.y, 40);

  LAYUI_dialogbar_geometry_t bar{};
  ASSERT_EQ(LAYUI_ask_reg_dialogbar_layout(LAYUI_DIALOG_BAR, &bar), 1);
  EXPECT_EQ(bar.leading, 3);
  EXPECT_EQ(bar.x1, 100);
  EXPECT_EQ(bar.y1, -20);
  EXPECT_EQ(bar.x2, 7);
  EXPECT_EQ(bar.y2, 8);

  // A 16-bit field keeps the low 16 bits of the stored number.
  LAYUI_dialog_geometry_t fsb{};
  ASSERT_EQ(LAYUI_ask_reg_dialog_layout(LAYUI_FSB, &fsb), 1);
  EXPECT_EQ(fsb.x, static_cast<std::int16_t>(70000 & 0xffff));
}

// Each text is stored under its own placement name. The log line gives the expected field count,
// the count taken and the text.
TEST_F(LayoutReadTest, MalformedPlacementsAreLoggedAndStayInvalid) {
  struct Case {
    const char *value;
    const char *text;
    const char *line;
    int kind;
  };
  // The counts are the fields taken before the text stopped matching. "800x600+10" stops after 3,
  // a width too large for its field gives 0, "+-+5" leaves 3, and the newline stops DA2 after 2
  // and shows as '?'.
  const Case cases[] = {
      {"DA1", "800x600+10", "LAY_SET:: ERROR Expecting 4 got <3> from 800x600+10", LAYUI_DA1},
      {"FLOAT", "99999999999x1+1+1", "LAY_SET:: ERROR Expecting 4 got <0> from 99999999999x1+1+1",
       LAYUI_FLOAT},
      {"Graphics", "0,800x600+10+20", "LAY_SET:: ERROR Expecting 9 value got <5> from 0,800x600+10+20",
       LAYUI_GRAPHICS_WINDOW},
      {"Information", "", "LAY_SET:: ERROR Expecting 9 value got <0> from ", LAYUI_INFORMATION_WINDOW},
      {"Dialog Bar", "1,+2+3,+-+5", "LAY_SET:: ERROR Expecting 5 arguments got <3> from 1,+2+3,+-+5",
       LAYUI_DIALOG_BAR},
      // Control characters of the stored text do not reach the log as they are.
      {"DA2", "1x2\n+3+4", "LAY_SET:: ERROR Expecting 4 got <2> from 1x2?+3+4", LAYUI_DA2},
  };
  for (const Case &c : cases)
    store(c.value, c.text);
  LAYUI_read_registry();

  for (const Case &c : cases) {
    EXPECT_TRUE(logged(c.line)) << c.line << "\n" << log();
    LAYUI_window_geometry_t window{};
    LAYUI_dialog_geometry_t dialog{};
    LAYUI_dialogbar_geometry_t bar{};
    // Each kind is asked through its own function: the dialog bar, the two windows, and otherwise
    // a dialog area.
    const int valid = c.kind == LAYUI_DIALOG_BAR ? LAYUI_ask_reg_dialogbar_layout(c.kind, &bar)
                      : (c.kind == LAYUI_GRAPHICS_WINDOW || c.kind == LAYUI_INFORMATION_WINDOW)
                          ? LAYUI_ask_reg_window_layout(c.kind, &window)
                          : LAYUI_ask_reg_dialog_layout(c.kind, &dialog);
    EXPECT_EQ(valid, 0) << c.value;
  }
}

// A second read in the same session changes nothing, not even after a stored Save Layout of 0. The
// profiles are read only once.
TEST_F(LayoutReadTest, ReadsOnlyOncePerSession) {
  LAYUI_read_registry();
  store("Save Layout", 0);
  LAYUI_read_registry();
  EXPECT_EQ(LAYUI_ask_save_layout(), 1);
  EXPECT_EQ(AMX__ask_profile_reads_for_tests(), 1);
}

// Each function serves only its own kinds. Asking with a wrong kind logs "Incorrect index passed"
// and answers 0.
TEST_F(LayoutReadTest, KindsAFunctionDoesNotServeAreInternalErrors) {
  LAYUI_read_registry();
  LAYUI_window_geometry_t window{};
  LAYUI_dialog_geometry_t dialog{};
  LAYUI_dialogbar_geometry_t bar{};
  EXPECT_EQ(LAYUI_ask_reg_window_layout(LAYUI_DA1, &window), 0);
  EXPECT_EQ(LAYUI_ask_reg_dialog_layout(LAYUI_MAIN_WINDOW, &dialog), 0);
  EXPECT_EQ(LAYUI_ask_reg_dialogbar_layout(LAYUI_FSB, &bar), 0);
  EXPECT_EQ(logged_times("Incorrect index passed"), 3);
  // A missing record is refused, not written through.
  store("Main", "0,1x1+1+1,1x1+1+1");
  EXPECT_EQ(LAYUI_ask_reg_window_layout(LAYUI_MAIN_WINDOW, nullptr), 0);
}

} // namespace
