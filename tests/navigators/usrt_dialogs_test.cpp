// User-tool dialogs as the user sees and works them: the items a tool's
// components make, the auto-dismiss rule, the list's Apply and OK, the
// actions of each kind and the programs they run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/usrt/dialogs/usrt_dialogs_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include "quiln/quiln.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"
#include "temp_dir.h"
#include <kvui/dlg.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_persistent.h>

namespace {

// One entry in a component: its label, action kind, action text and an optional bitmap.
struct element_t {
  const char *label;
  int kind;
  const char *action;
  const char *bitmap = nullptr;
};

// One component as the reader makes it: its kind, an optional label, a width and its elements.
struct component_t {
  int kind;
  const char *label;
  int width;
  std::vector<element_t> elements;
};

std::vector<std::string> g_ran;

// Registered for "hello"; it records the file spec it is handed and returns 0.
int run_program(int, const char *file_spec, int *) {
  g_ran.push_back(std::string("quiln ") + file_spec);
  return 0;
}

class UsrtDialogTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_ran.clear();
    DLG_manager_init(10, 20, 800, 600);
    // Marks the interface as up before any tool dialog is built.
    MT__set_ui_up(true);
    QUILN_register_program("hello", run_program);
  }
  void TearDown() override {
    // Dialogs are deleted before their areas are freed, and an unbuilt dialog is skipped.
    for (USRT__tool_s *tool : tools_) {
      if (tool->dialog != nullptr)
        MT_delete_persistent_dialog(tool->dialog);
      SM_free_area(tool->area);
    }
    // Passing nullptr unregisters the program, so it does not reach later tests.
    QUILN_register_program("hello", nullptr);
    SessionTest::TearDown();
  }

  char *copy(SM_area_id_t area, const char *text) {
    // Null stays null. Other text is copied into the tool's area, so it is freed with that area.
    if (text == nullptr)
      return nullptr;
    auto *out = static_cast<char *>(SM_alloc_in_area(area, std::strlen(text) + 1));
    std::strcpy(out, text);
    return out;
  }

  // A tool record as the reader leaves it, its dialog built (hidden unless
  // of toolbar style).
  USRT__tool_s *tool(const char *title, const std::vector<component_t> &components,
                     bool toolbar_option = false, bool toolbar_style = false) {
    // Every string and array of the tool lives in this one area, which TearDown frees as a whole.
    const SM_area_id_t area = SM_create_area("test tool", 4096);
    auto *t = static_cast<USRT__tool_s *>(SM_calloc_in_area(area, 1, sizeof(USRT__tool_s)));
    t->area = area;
    t->title = copy(area, title);
    t->file = copy(area, "/tools/test.utd");
    // The list value and list component start at -1, meaning no list. The component loop below
    // fills in the component only for a LIST.
    t->list_value = -1;
    t->dismiss_option = USRT__DISMISS_UNSET;
    t->list_component = -1;
    t->toolbar_option = toolbar_option;
    t->toolbar_style = toolbar_style;
    const auto count = static_cast<std::int16_t>(components.size());
    t->components = static_cast<USRT__component_s *>(
        SM_calloc_in_area(area, components.size(), sizeof(USRT__component_s)));
    // The count is narrowed to int16, so more than 32767 components would wrap.
    t->components_allocated = t->component_count = count;
    for (std::size_t c = 0; c < components.size(); ++c) {
      const component_t &from = components[c];
      USRT__component_s &to = t->components[c];
      const std::size_t n = from.elements.size();
      to.label = copy(area, from.label);
      to.tool = t;
      to.kind = from.kind;
      to.value = -1;
      to.width = from.width;
      to.capacity = to.element_count = static_cast<std::int16_t>(n);
      to.element_labels = static_cast<char **>(SM_calloc_in_area(area, n, sizeof(char *)));
      to.element_bitmaps = static_cast<char **>(SM_calloc_in_area(area, n, sizeof(char *)));
      to.element_actions = static_cast<char **>(SM_calloc_in_area(area, n, sizeof(char *)));
      to.element_kinds = static_cast<int *>(SM_calloc_in_area(area, n, sizeof(int)));
      for (std::size_t e = 0; e < n; ++e) {
        to.element_labels[e] = copy(area, from.elements[e].label);
        to.element_bitmaps[e] = copy(area, from.elements[e].bitmap);
        to.element_actions[e] = copy(area, from.elements[e].action);
        to.element_kinds[e] = from.elements[e].kind;
      }
      // If there are several lists, the last one is recorded as the tool's list.
      if (from.kind == USRT__LIST)
        t->list_component = static_cast<std::int16_t>(c);
    }
    // The dialog is built only once every component is filled in.
    USRT__build_tool_dialog(t);
    tools_.push_back(t);
    return t;
  }

  static int dialog_of(const USRT__tool_s *t) { return static_cast<DLG_cb_data_s *>(t->dialog)->index; }

  static void show(USRT__tool_s *t) {
    MT_manage_persistent_dialog(t->dialog);
    // Shows the dialog and sets the record's flag to match, as the tool would.
    t->shown = true;
  }

  static bool on_screen(const USRT__tool_s *t) {
    for (int dialog : HL_dialogs_on_screen())
      if (dialog == dialog_of(t))
        return true;
    return false;
  }

  std::vector<USRT__tool_s *> tools_;
};

const component_t ICONS = {USRT__ICONS, "Shapes", 2,
                           {{"Block", USRT__ACTION_QUILN, "/nowhere/block.qln", "block.bmp"},
                            {"Menu", USRT__ACTION_MENU_BUTTON, "NO_SUCH_BUTTON", "menu.bmp"}}};
const component_t BUTTONS = {USRT__BUTTONS, "Run", 2, {{"Hello", USRT__ACTION_QUILN, "hello.qln"}}};
const component_t LIST = {USRT__LIST, nullptr, 5,
                          {{"First", USRT__ACTION_QUILN, "hello.qln"},
                           {"Second", USRT__ACTION_MACRO, "/nowhere/second.macro"}}};

TEST_F(UsrtDialogTest, ComponentsBecomeItemsAndTheNavigationFollowsTheList) {
  USRT__tool_s *full = tool("Full", {ICONS, BUTTONS, LIST});
  // Building the dialog does not show it, unless the tool is of toolbar style.
  EXPECT_FALSE(on_screen(full)) << "a tool dialog is hidden until shown";
  show(full);
  EXPECT_EQ(HL_dialog_text(dialog_of(full)),
            "=== Full ===\n"
            "  Shapes\n"
            "    - Block [block.bmp]\n"
            "    - Menu [menu.bmp] (greyed)\n" // no such menu item
            "  Run\n"
            "  #3\n"
            "    - Hello\n"
            "  #5\n"
            "    - First\n"
            "    - Second\n"
            "  Auto Dismiss = off\n"
            "  [OK]  [Apply]  (Back)  [Cancel]\n");

  USRT__tool_s *buttons = tool("Buttons", {BUTTONS});
  show(buttons);
  const std::string text = HL_dialog_text(dialog_of(buttons));
  // A tool with no list component shows OK and Apply in parentheses, as Back is, where the full
  // tool showed them bracketed.
  EXPECT_NE(text.find("  Auto Dismiss = off\n  (OK)  (Apply)  (Back)  [Cancel]\n"), std::string::npos)
      << text;

  // A toolbar: no toggle, no navigation, no closing separator; shown at once
  // when of toolbar style.
  USRT__tool_s *bar = tool("Bar", {ICONS}, true, true);
  // Of toolbar style, the dialog is on screen without show() being called.
  EXPECT_TRUE(on_screen(bar));
  EXPECT_EQ(HL_dialog_text(dialog_of(bar)),
            "=== Bar ===\n  Shapes\n    - Block [block.bmp]\n    - Menu [menu.bmp] (greyed)\n");
}

} // namespace
