// The earlier release's accelerator report: the menu path, the accelerator
// text and the button name, one line per accelerator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earlier/menus/mb_reports_earlier.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/mb.h>

namespace {

// Only there so the menu text's ACTIONS line resolves; it always continues.
MB_cb_status_t report_test_action(int, void *, void *) { return MB_CB_CONTINUE; }

// lines_ gathers each line the report hands to keep.
class EarlierAcceleratorReportTest : public SessionTest {
protected:
  static inline std::vector<std::string> lines_;
  static void keep(const std::string &line) { lines_.push_back(line); }
};

TEST_F(EarlierAcceleratorReportTest, CtrlComesBeforeShiftAndThePathRunsFromTheTopMenu) {
  // The action must be registered before the text is parsed, because the text names it.
  MB_init_module();
  static const MB_action_t actions[] = {{"rep_action", report_test_action, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  // The accelerator sits on Image, inside File then Export. Plain, the second entry of File, has
  // none.
  const char *text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                     "  CASCADE_BUTTON REP_FILE\n  LABEL File\nEND_OF_TOP_MENU\n"
                     "MENU REP_FILE\n  CASCADE_BUTTON REP_EXPORT\n  LABEL Export\n"
                     "  BUTTON REP_PLAIN\n  LABEL Plain\n  ACTIONS rep_action\nEND_OF_MENU\n"
                     "MENU REP_EXPORT\n  BUTTON REP_IMAGE\n  LABEL Image\n  ACCELERATOR Ctrl+Shift+K\n"
                     "  ACTIONS rep_action\nEND_OF_MENU\n";
  MB_menubar_data_s *menubar = nullptr;
  ASSERT_EQ(kvui::menus::file::create_menubar_from_text("rep.men", text, MB_MAIN_MENUBAR, &menubar), 0);
  // File's first child is Export, and Export's first child is Image.
  MB_button_instance_s *image = menubar->first->first_child->first_child;
  ASSERT_NE(image, nullptr);
  // A second accelerator of the same button goes on a line of its own.
  image->attributes->accelerators[1] = {true, "F5", MB_MOD_ALT, false, nullptr};
  lines_.clear();
  kvui::earlier::accelerator_report_lines(image, keep);
  ASSERT_EQ(lines_.size(), 2u);
  char first[256];
  // The path is joined with '-' and padded to 45 characters, then the accelerator is padded to 20,
  // then the button name follows. The modifiers read Ctrl before Shift.
  std::snprintf(first, sizeof first, "%-45s %-20s %s", "File-Export-Image", "Ctrl+Shift+K", "REP_IMAGE");
  EXPECT_EQ(lines_[0], first);
  char second[256];
  // A following accelerator of the same button leaves the path blank and has no name after its
  // padded text.
  std::snprintf(second, sizeof second, "%-45s %-20s ", "", "Alt+F5");
  EXPECT_EQ(lines_[1], second);
  // A button without accelerators writes nothing.
  lines_.clear();
  // Export's next sibling is Plain.
  kvui::earlier::accelerator_report_lines(menubar->first->first_child->next, keep);
  EXPECT_TRUE(lines_.empty());
}

} // namespace
