// Skins forwarded to the windowing layer, and the site's line fonts.
#include <kvui/kvskin.h>

#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_colour.h"
#include "kvui/toolkit/skins/kvskin_internal.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"

namespace {

using SkinTest = SessionTest;

// Two skins are added to the headless windowing layer. The list call reports them in the order
// they were added, so index 1 is "dark", and the info call looks a skin up by that id. The first
// skin added is expected to be current until set_cur_skin switches it, and the switch is visible
// in the layer.
TEST_F(SkinTest, SkinQuestionsReachTheWindowingLayer) {
  HL_add_skin({"classic", "Classic", "Corvane", "1.0"});
  HL_add_skin({"dark", "Dark", "Site", "2.1"});
  int count = 0;
  char **ids = nullptr;
  ASSERT_TRUE(KVSKIN__ask_skin_list(&count, &ids));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(ids[1], "dark");
  char *title = nullptr, *author = nullptr, *version = nullptr;
  ASSERT_TRUE(KVSKIN__ask_skin_info(ids[1], &title, &author, &version));
  EXPECT_STREQ(title, "Dark");
  EXPECT_STREQ(version, "2.1");
  EXPECT_STREQ(KVSKIN__ask_cur_skin(), "classic");
  EXPECT_STREQ(KVSKIN__set_cur_skin(ids[1]), "dark");
  EXPECT_EQ(HL_ask_current_skin(), "dark");
  // The caller owns each string the ask calls return and the id array itself, so every one is
  // released with SM_free.
  for (char *text : {title, author, version, ids[0], ids[1]})
    SM_free(text);
  SM_free(ids);
}

// At checking level 1 a null argument logs the failed condition text. Only the log is checked
// here, not a return value.
TEST_F(SkinTest, NullArgumentsAreAssertedInCheckingRuns) {
  ERROR_set_checking_level(1);
  KVSKIN__ask_skin_list(nullptr, nullptr);
  EXPECT_TRUE(logged("num_skins != NULL && skin_id_list != NULL"));
  KVSKIN__set_cur_skin(nullptr);
  EXPECT_TRUE(logged("skin_id != NULL"));
}

// Defaults KV_lineFont0 onward are set to the standard names, and then two are overridden.
// Matching is exact and case-sensitive. "Solid" differs from "SOLID", so it keeps the site's own
// label and gets no bitmap, and "AXIS_CHAIN" is treated the same way. Slots left at an exact
// standard name, such as "DASHED", get the display label "Dashed" and that font's bitmap.
TEST_F(SkinTest, SiteFontsKeepStandardLabelsOnlyWhereTheNameIsExactlyStandard) {
  const char *standard[] = {"SOLID", "DASHED", "PHANTOM", "CENTER_LINE", "DOTTED", "LONG_DASHED", "DOTTED_DASHED"};
  for (int i = 0; i < FONTUI_FONT_COUNT; ++i)
    CD_set_default(("KV_lineFont" + std::to_string(i)).c_str(), standard[i]);
  CD_set_default("KV_lineFont0", "Solid");         // case differs: the site's own name
  CD_set_default("KV_lineFont3", "AXIS_CHAIN");    // a name of its own
  FONTUI_names_t names;
  const char *labels[FONTUI_FONT_COUNT];
  const char *bitmaps[FONTUI_FONT_COUNT];
  EXPECT_EQ(FONTUI_ask_menu(names, labels, bitmaps), 0);
  EXPECT_STREQ(labels[0], "Solid");
  EXPECT_EQ(bitmaps[0], nullptr);
  EXPECT_STREQ(labels[3], "AXIS_CHAIN");
  EXPECT_EQ(bitmaps[3], nullptr);
  EXPECT_STREQ(labels[1], "Dashed");
  EXPECT_STREQ(bitmaps[1], "line_dashed_font.bmp");
  EXPECT_STREQ(labels[6], "Dotted Dashed");
  EXPECT_STREQ(bitmaps[6], "line_dotdash_font.bmp");
}

// A 60-character site name comes back as its first 32 characters. A slot the site never set reads
// as an empty string.
TEST_F(SkinTest, ALongSiteNameIsCutAtThirtyTwoCharacters) {
  CD_set_default("KV_lineFont2", std::string(60, 'X').c_str());
  // Guard bytes after the buffers show any write past them.
  struct {
    FONTUI_names_t names;
    char guard[8];
  } held{};
  // The struct is zero-initialised first and the guard is then filled with 'G', so any byte
  // written past FONTUI_names_t would change the guard.
  std::memset(held.guard, 'G', sizeof held.guard);
  EXPECT_EQ(FONTUI_ask_names(held.names), 0);
  EXPECT_EQ(std::string(held.names[2]), std::string(32, 'X'));
  EXPECT_STREQ(held.names[5], "") << "a font the site does not name is empty";
  EXPECT_EQ(std::string(held.guard, 8), std::string(8, 'G'));
}

} // namespace
