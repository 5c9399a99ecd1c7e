// The pop-up over the bars offers the bars of toolbar files apart from the
// toolbars each application makes.
#include "toolbar_files_fixture.h"

#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

TEST_F(ToolbarFilesTest, BarsOfToolbarFilesAreOfferedAfterTheApplicationsToolbars) {
  std::vector<std::string> lines;
  HL_set_output([&lines](const std::string &line) { lines.push_back(line); });
  AMX_push_application("MODELING");
  AMX__action_list_s *tools = AMX__create_toolbar("Tools");
  AMX__set_action_list_title(tools, "Tools");
  AMX__show_action_list(tools, true);
  ASSERT_NE(load("views.tbr", "TITLE Views\nVERSION 170\nDOCK TOP\nBUTTON V_FIT\nLABEL Fit\n"), nullptr);
  AMX__show_common_popup_menu(0, 0);
  HL_set_output(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pop-up Dynamic Popup: Tools | Views | Customize..."),
            lines.end())
      << testing::PrintToString(lines);
}

} // namespace
