// The bars' preferences as the user sets them, and the redraw of all icons
// when the application on top draws bitmaps of another quality.
#include <cstdlib>

#include "command_fixture.h"
#include <kvui/mt_support.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

class PreferencesTest : public CommandTest {
protected:
  // Runs before the base fixture ends the session, so no later test inherits the quality variable
  // that two tests here set.
  void TearDown() override {
    ::unsetenv("KVII_BITMAP_QUALITY");
    CommandTest::TearDown();
  }
};

TEST_F(PreferencesTest, ValuesOutsideTheirRangeAreRefusedAndTheOldOnesStay) {
  // Each row sets a value and then asks for it. Rows come in pairs: an accepted value, then a
  // refused one. A refused row's expected value is therefore the one the row before it left, which
  // is why the order of the table matters.
  struct case_s {
    const char *what;
    void (*set)(int);
    int (*ask)();
    int value;
    int expected;
  };
  const case_s cases[] = {
      {"icon size", AMX_set_icon_size, AMX_ask_icon_size, 48, 48},
      {"icon size", AMX_set_icon_size, AMX_ask_icon_size, 20, 48},
      {"menu icon size", AMX_set_menu_icon_size, AMX_ask_menu_icon_size, 32, 32},
      {"menu icon size", AMX_set_menu_icon_size, AMX_ask_menu_icon_size, 0, 32},
      {"cue position", AMX_set_cue_pos, AMX_ask_cue_pos, 1, 1},
      {"cue position", AMX_set_cue_pos, AMX_ask_cue_pos, 2, 1},
      {"docking priority", AMX_set_docking_priority, AMX_ask_docking_priority, 1, 1},
      {"docking priority", AMX_set_docking_priority, AMX_ask_docking_priority, -1, 1},
  };
  for (const case_s &c : cases) {
    c.set(c.value);
    EXPECT_EQ(c.ask(), c.expected) << c.what << " set to " << c.value;
  }
  // Only the two refused icon sizes write this log line. The refused cue position and docking
  // priority are checked by their value alone.
  EXPECT_TRUE(logged("TBR:: LAYOUT_REG unknown bitmap size <20> - setting default\n"));
  EXPECT_TRUE(logged("TBR:: LAYOUT_REG unknown bitmap size <0> - setting default\n"));
  // The last accepted icon size was 48 (the later 20 was refused), and the resource bar reports
  // that same 48.
  EXPECT_EQ(MT_ask_resource_bar_icon_size(), 48) << "the resource bar takes the icon size";

  AMX_set_icon_color(0);
  AMX_set_icon_color(5);
  // Setting 5 after 0 does not turn colour back on, so the colour stays off.
  EXPECT_FALSE(AMX_ask_icon_color());
}

TEST_F(PreferencesTest, TheQualityVariableChoosesWhichApplicationsDrawHighQualityBitmaps) {
  struct case_s {
    const char *value; // null: unset
    bool modelling, other;
  };
  // Unset, or any text other than "Standard" or "application" (in either case), gives high quality
  // to both applications. "application" gives it only to the modelling one.
  const case_s cases[] = {
      {nullptr, true, true},        {"high", true, true},        {"whatever", true, true},
      {"Standard", false, false},   {"application", true, false}, {"APPLICATION", true, false},
  };
  for (const case_s &c : cases) {
    kvui_test_reset_session(); // the variable is read once a session
    if (c.value != nullptr)
      ::setenv("KVII_BITMAP_QUALITY", c.value, 1);
    else
      ::unsetenv("KVII_BITMAP_QUALITY");
    EXPECT_EQ(AMX__bitmap_quality("KV_APP_MODELING"), c.modelling) << (c.value ? c.value : "unset");
    EXPECT_EQ(AMX__bitmap_quality("KV_APP_NOT_LISTED"), c.other) << (c.value ? c.value : "unset");
  }
}

TEST_F(PreferencesTest, SwitchingBetweenApplicationsOfAnotherQualityRedrawsAllIcons) {
  ::setenv("KVII_BITMAP_QUALITY", "application", 1);
  AMX_push_application("KV_APP_MODELING");
  // The count rises only when the quality changes: none to modelling makes 1, modelling to
  // drafting stays 1, and drafting to the unlisted one makes 2.
  EXPECT_EQ(HL_command_icons().redraws, 1) << "from no application to a high-quality one";
  EXPECT_TRUE(HL_command_icons().high_quality);
  EXPECT_EQ(HL_command_icons().icon_size, 24);
  EXPECT_EQ(HL_command_icons().menu_icon_size, 16);

  AMX_push_application("KV_APP_DRAFTING");
  EXPECT_EQ(HL_command_icons().redraws, 1) << "both draw high-quality bitmaps";

  AMX_push_application("KV_APP_NOT_LISTED");
  EXPECT_EQ(HL_command_icons().redraws, 2);
  EXPECT_FALSE(HL_command_icons().high_quality);

  // With colour off, switching back to modelling still redraws (count 3), but the icons stay low
  // quality even though this application would draw high-quality ones.
  AMX_set_icon_color(0);
  AMX_push_application("KV_APP_MODELING");
  EXPECT_EQ(HL_command_icons().redraws, 3);
  EXPECT_FALSE(HL_command_icons().coloured);
  EXPECT_FALSE(HL_command_icons().high_quality) << "plain icons are never high quality";
}

} // namespace
