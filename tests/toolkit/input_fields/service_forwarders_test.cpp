// The windowing layer's bitmap, resource-bar and browser services as an
// application reaches them through the toolkit, and what the user then sees.
#include <string>

#include "basesvc/registry/reg.h"
#include "headless/headless_bitmap.h"
#include "headless/headless_resource_bar.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/mt_init.h>
#include <kvui/mt_support.h>
#include <kvui/mt_tree.h>

namespace {

using ServiceForwardersTest = SessionTest;

TEST_F(ServiceForwardersTest, BitmapsAreFoundByPlainNameInTheSearchPlaces) {
  temp_dir places;
  // Both files hold just the bitmap file header bytes, which is enough for them to be found.
  places.write("folder.bmp", "BM");
  places.write("sub/inner.bmp", "BM");
  // Before any search path is set, no bitmap is found.
  EXPECT_FALSE(MT_ask_if_bitmap_exist("folder"));
  // The first entry of the colon-separated path does not exist and is passed over, so lookups fall
  // through to the temporary directory.
  MT_set_bitmap_search_path(("/no/such/place:" + places.path().string()).c_str());
  const struct {
    const char *name;
    bool found;
  } cases[] = {
      {"folder", true},     {"folder.bmp", true}, {"file", false},
      {"sub/inner", false}, {"../folder", false}, {"", false},
  };
  // A name is found with or without its extension, but only directly in a search place. A
  // subdirectory, a parent reference or an empty name finds nothing.
  for (const auto &c : cases)
    EXPECT_EQ(MT_ask_if_bitmap_exist(c.name), c.found) << c.name;

  // A tree shows the icon made at the size asked for.
  MT_set_bitmap_size(0);
  EXPECT_EQ(MT_ask_bitmap_size(), 0);
  void *icon = MT_ask_tree_icon(nullptr, "folder");
  const HL_bitmap_icon_s *shown = HL_bitmap_icon(icon);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->file, (places.path() / "folder.bmp").string());
  EXPECT_EQ(shown->size, 0);
  // Asking again for the same bitmap at the same size gives back the same icon.
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "folder"), icon) << "one icon per bitmap and size";

  // Missing bitmaps are reported unless that is switched off.
  EXPECT_TRUE(MT_show_bitmap_errors(false)) << "reported from the start";
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "file"), nullptr);
  EXPECT_TRUE(HL_missing_bitmaps().empty());
  EXPECT_FALSE(MT_show_bitmap_errors(true));
  EXPECT_EQ(MT_ask_tree_icon(nullptr, "file"), nullptr);
  EXPECT_EQ(HL_missing_bitmaps(), std::vector<std::string>{"file"});
  EXPECT_TRUE(logged("MTBitmap: bitmap \"file\" not found"));

  // Without a search path the bitmap found earlier is no longer found.
  MT_unset_bitmap_search_path();
  EXPECT_FALSE(MT_ask_if_bitmap_exist("folder"));
}

TEST_F(ServiceForwardersTest, ResourceBarSettingsSurviveInTheRegistry) {
  MT_set_resource_bar_icon_size(32);
  // Values that are not accepted are ignored and leave the earlier setting in place, here 32 and
  // then dock side 1.
  MT_set_resource_bar_icon_size(20); // not a toolbar icon size
  EXPECT_EQ(MT_ask_resource_bar_icon_size(), 32);
  MT_set_resource_bar_dock_side(1);
  MT_set_resource_bar_dock_side(9);
  EXPECT_EQ(MT_ask_resource_bar_dock_side(), 1);
  MT_set_resource_bar_auto_flyout(true);
  MT_set_resource_bar_visibility(false);
  MT_write_resource_bar_registry();

  int stored = 0;
  EXPECT_EQ(REG_ask_int(HL_RESOURCE_BAR_KEY, "IconSize", 0, &stored), REG_OK);
  EXPECT_EQ(stored, 32);
  // Resetting the headless bar stands for a new session, which reads every setting back from the
  // registry.
  HL_reset_resource_bar(); // the next session reads them back
  EXPECT_EQ(MT_ask_resource_bar_icon_size(), 32);
  EXPECT_EQ(MT_ask_resource_bar_dock_side(), 1);
  EXPECT_TRUE(MT_ask_resource_bar_auto_flyout());
  EXPECT_FALSE(MT_ask_resource_bar_visibility());

  // Resetting the registry restores the defaults, icon size 24 and visible, and removes the stored
  // key.
  MT_reset_resource_bar_registry();
  EXPECT_EQ(MT_ask_resource_bar_icon_size(), 24);
  EXPECT_TRUE(MT_ask_resource_bar_visibility());
  EXPECT_EQ(REG_ask_int(HL_RESOURCE_BAR_KEY, "IconSize", 0, &stored), REG_KEY_NOT_FOUND);
}

TEST_F(ServiceForwardersTest, TabsAndBrowsersAreKnownByName) {
  int navigator = 0;
  EXPECT_TRUE(MT_register_navigator("Parts", &navigator));
  EXPECT_FALSE(MT_register_navigator("Parts", &navigator)) << "one tab per name";
  EXPECT_TRUE(MT_register_palette_window("Colours", nullptr));
  EXPECT_FALSE(MT_activate_resource_bar_tab("Layers"));
  EXPECT_TRUE(MT_activate_resource_bar_tab("Colours"));
  MT_show_arrow_menu("Parts");
  // Unregistering the palette also clears the active tab that pointed at it.
  MT_unregister_palette_window("Colours");
  const HL_resource_bar_state_s bar = HL_ask_resource_bar();
  EXPECT_EQ(bar.navigators, std::vector<std::string>{"Parts"});
  EXPECT_TRUE(bar.palettes.empty());
  EXPECT_EQ(bar.active_tab, "") << "the active tab went with its window";
  EXPECT_EQ(bar.arrow_menus, std::vector<std::string>{"Parts"});

  EXPECT_TRUE(MT_is_browser_available());
  MT_set_browser_home_page("https://example.org/help");
  EXPECT_STREQ(MT_ask_browser_home_page(), "https://example.org/help");
  EXPECT_TRUE(MT_display_url("https://example.org/a"));
  // An empty address is refused. A browser not registered cannot be given an address, and an
  // unregistered browser has no home page.
  EXPECT_FALSE(MT_display_url(""));
  EXPECT_TRUE(MT_register_web_browser("Help"));
  EXPECT_TRUE(MT_set_web_browser_home_page("Help", "https://example.org/h"));
  EXPECT_FALSE(MT_set_web_browser_url("Other", "https://example.org/x"));
  EXPECT_TRUE(MT_activate_web_browser("Help"));
  EXPECT_STREQ(MT_ask_web_browser_home_page("Help"), "https://example.org/h");
  MT_unregister_web_browser("Help");
  EXPECT_EQ(MT_ask_web_browser_home_page("Help"), nullptr);
  const HL_browser_state_s browser = HL_ask_browser();
  EXPECT_EQ(browser.displayed, std::vector<std::string>{"https://example.org/a"});
  EXPECT_EQ(browser.active, "");
}

TEST_F(ServiceForwardersTest, WithoutTheServicesCallsAnswerNothing) {
  // Registering null service tables takes the services away. Every query then answers false, zero
  // or null, and writing the registry only logs that the table is not registered.
  for (const char *name : {MT_BITMAP_TABLE, MT_BROWSER_TABLE, MT_RESOURCE_BAR_TABLE})
    UIP_register_interface(name, nullptr);
  EXPECT_FALSE(MT_ask_if_bitmap_exist("folder"));
  EXPECT_EQ(MT_ask_bitmap_size(), 0);
  EXPECT_FALSE(MT_is_browser_available());
  EXPECT_EQ(MT_ask_browser_home_page(), nullptr);
  EXPECT_EQ(MT_ask_resource_bar_icon_size(), 0);
  MT_write_resource_bar_registry();
  EXPECT_TRUE(logged("\"MT_RESOURCE_BAR\" is not registered"));
}

} // namespace
