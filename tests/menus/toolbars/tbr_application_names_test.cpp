// An application toolbar asked for by its bare name is found by the toolbar
// files' extension, in the application directories and then in the site's
// menu directory.
#include <cstdlib>

#include "toolbar_files_fixture.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

TEST_F(ToolbarFilesTest, AnApplicationToolbarAskedForByItsBareNameIsFound) {
  setenv("KVOPEN_CUSTOM_DIRS", (dir.path() / "custom").c_str(), 1);
  setenv("KVII_DEFAULT_MENU_DIR", (dir.path() / "site").c_str(), 1);
  const std::string app = write("custom/application/app.tbr", "TITLE From application\nVERSION 170\nBUTTON B\n");
  const std::string site = write("site/site.tbr", "TITLE From site\nVERSION 170\nBUTTON B\n");

  char path[TBR__MAX_PATH + 1];
  ASSERT_TRUE(TBR__find_application_toolbar_file(path, sizeof path, "app"));
  EXPECT_EQ(path, app);
  ASSERT_TRUE(TBR__find_application_toolbar_file(path, sizeof path, "site"));
  EXPECT_EQ(path, site);
  EXPECT_FALSE(TBR__find_application_toolbar_file(path, sizeof path, "missing"));

  const TBR_toolbar_id *loaded = TBR_load_application_toolbar("app", true);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->title, "From application");
}

} // namespace
