// User-tool dialogs as the user sees and works them: the items a tool's
// components make, the auto-dismiss rule, the list's Apply and OK, the
// actions of each kind and the programs they run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/usrt/dialogs/usrt_dialogs_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include "quiln/quiln.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"
#include "temp_dir.h"
#include <kvui/dlg.h>
#include <kvui/desc.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/ui_states.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>

namespace {

struct element_t {
  const char *label;
  int kind;
  const char *action;
  const char *bitmap = nullptr;
};

struct component_t {
  int kind;
  const char *label;
  int width;
  std::vector<element_t> elements;
};

std::vector<std::string> g_ran;
int g_watched = -1;

bool dialog_shown(int dialog) {
  for (int shown : HL_dialogs_on_screen())
    if (shown == dialog)
      return true;
  return false;
}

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
    MT__set_ui_up(true);
    QUILN_register_program("hello", run_program);
  }
  void TearDown() override {
    for (USRT__tool_s *tool : tools_) {
      if (tool->dialog != nullptr)
        MT_delete_persistent_dialog(tool->dialog);
      SM_free_area(tool->area);
    }
    QUILN_register_program("hello", nullptr);
    SessionTest::TearDown();
  }

  char *copy(SM_area_id_t area, const char *text) {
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
    const SM_area_id_t area = SM_create_area("test tool", 4096);
    auto *t = static_cast<USRT__tool_s *>(SM_calloc_in_area(area, 1, sizeof(USRT__tool_s)));
    t->area = area;
    t->title = copy(area, title);
    t->file = copy(area, "/tools/test.utd");
    t->list_value = -1;
    t->dismiss_option = USRT__DISMISS_UNSET;
    t->list_component = -1;
    t->toolbar_option = toolbar_option;
    t->toolbar_style = toolbar_style;
    const auto count = static_cast<std::int16_t>(components.size());
    t->components = static_cast<USRT__component_s *>(
        SM_calloc_in_area(area, components.size(), sizeof(USRT__component_s)));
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
      if (from.kind == USRT__LIST)
        t->list_component = static_cast<std::int16_t>(c);
    }
    USRT__build_tool_dialog(t);
    tools_.push_back(t);
    return t;
  }

  static int dialog_of(const USRT__tool_s *t) { return static_cast<DLG_cb_data_s *>(t->dialog)->index; }

  static void show(USRT__tool_s *t) {
    MT_manage_persistent_dialog(t->dialog);
    t->shown = true;
  }

  static bool on_screen(const USRT__tool_s *t) { return dialog_shown(dialog_of(t)); }

  std::vector<USRT__tool_s *> tools_;
  temp_dir dir_;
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
  EXPECT_FALSE(on_screen(full)) << "a tool dialog is hidden until shown";
  show(full);
  // Separators show as empty lines, unlabelled items as blank ones.
  EXPECT_EQ(HL_dialog_text(dialog_of(full)),
            "=== Full ===\n"
            "  Shapes\n"
            "    - Block [block.bmp]\n"
            "    - Menu [menu.bmp] (greyed)\n" // no such menu item
            "  \n"
            "  Run\n"
            "  \n"
            "    - Hello\n"
            "  \n"
            "  \n"
            "    - First\n"
            "    - Second\n"
            "  \n"
            "  Auto Dismiss = off\n"
            "  [OK]  [Apply]  [Cancel]\n");

  USRT__tool_s *buttons = tool("Buttons", {BUTTONS});
  show(buttons);
  const std::string text = HL_dialog_text(dialog_of(buttons));
  EXPECT_NE(text.find("  Auto Dismiss = off\n  (OK)  (Apply)  [Cancel]\n"), std::string::npos)
      << text;

  // A toolbar: no toggle, no navigation, no closing separator; shown at once
  // when of toolbar style.
  USRT__tool_s *bar = tool("Bar", {ICONS}, true, true);
  EXPECT_TRUE(on_screen(bar));
  EXPECT_EQ(HL_dialog_text(dialog_of(bar)),
            "=== Bar ===\n  Shapes\n    - Block [block.bmp]\n    - Menu [menu.bmp] (greyed)\n");
}

// Auto Dismiss on: the dialog goes before the action runs, and the tool is
// no longer marked shown.
TEST_F(UsrtDialogTest, AutoDismissHidesTheDialogBeforeTheActionRuns) {
  CD_set_default("KV_defaultDir2", dir_.path().c_str());
  dir_.write("hello.qln", "");
  USRT__tool_s *t = tool("Buttons", {BUTTONS});
  show(t);
  HL_queue_set_item("Auto Dismiss", "on");
  HL_run_pending();
  EXPECT_EQ(t->dismiss_option, USRT__DISMISS_ON);
  g_watched = dialog_of(t);
  QUILN_register_program("hello", [](int, const char *, int *) {
    g_ran.push_back(dialog_shown(g_watched) ? "ran shown" : "ran hidden");
    return 0;
  });
  HL_queue_choose_item("#1", "Hello");
  HL_run_pending();
  EXPECT_EQ(g_ran, std::vector<std::string>{"ran hidden"});
  EXPECT_FALSE(t->shown);

  // Off again: the dialog stays while the action runs.
  show(t);
  g_ran.clear();
  HL_queue_set_item("Auto Dismiss", "off");
  HL_queue_choose_item("#1", "Hello");
  HL_run_pending();
  EXPECT_EQ(g_ran, std::vector<std::string>{"ran shown"});
  EXPECT_TRUE(t->shown);
}

// Apply and OK act on the chosen row; without one nothing runs.
TEST_F(UsrtDialogTest, ApplyAndOkRunTheChosenRowAndOkAlwaysHides) {
  CD_set_default("KV_defaultDir2", dir_.path().c_str());
  dir_.write("hello.qln", "");
  USRT__tool_s *t = tool("List", {LIST});
  show(t);
  HL_queue_press(HL_NAV_APPLY);
  try {
    HL_run_pending();
    ADD_FAILURE() << "Apply without a row goes on";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), USRT_ERR_NO_LIST_ITEM);
  }
  EXPECT_TRUE(g_ran.empty());
  EXPECT_TRUE(logged("You can't deselect on single select list")) << log();
  EXPECT_TRUE(on_screen(t));

  HL_queue_choose_item("#0", "First");
  HL_queue_press(HL_NAV_APPLY);
  HL_run_pending();
  EXPECT_EQ(g_ran, std::vector<std::string>{"quiln " + (dir_.path() / "hello.qln").string()});
  EXPECT_TRUE(on_screen(t)) << "Apply leaves the dialog up";

  HL_queue_press(HL_NAV_OK);
  HL_run_pending();
  EXPECT_EQ(g_ran.size(), 2u);
  EXPECT_FALSE(on_screen(t)) << "OK hides the dialog with Auto Dismiss off";
  EXPECT_FALSE(t->shown);
}

// Each kind of action logs its line and does its work; a refused kind runs
// nothing.
TEST_F(UsrtDialogTest, EachActionKindLogsItsLineAndRuns) {
  // A macro the session cannot open by its name is looked for in the
  // default macro folder, made in the temporary directory: the test's own.
  setenv("TMPDIR", dir_.path().c_str(), 1);
  dir_.write("hello.qln", "");
  const std::string program = (dir_.path() / "hello.qln").string();
  struct Case {
    int kind;
    std::string text;
    std::string line;
    std::vector<std::string> ran;
  } cases[] = {
      {USRT__ACTION_QUILN, program, "*USRT: Launch quiln program " + program, {"quiln " + program}},
      {USRT__ACTION_QJUN, program, "*USRT: Launch qjun program " + program, {}},
      {USRT__ACTION_MENU_BUTTON, "NO_SUCH_BUTTON", "*USRT: Launch Menubar button NO_SUCH_BUTTON", {}},
      {USRT__ACTION_MACRO, "/nowhere/x.macro", "*USRT: Playback macro /nowhere/x.macro", {}},
      {USRT__ACTION_NONE, program, "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    g_ran.clear();
    HL_reset_boxes();
    const std::size_t logged_before = log().size();
    USRT__tool_s *t = tool("Kinds", {{USRT__BUTTONS, nullptr, 1, {{"Go", c.kind, c.text.c_str()}}}});
    HL_queue_answer("OK"); // a user function that is no library says so
    USRT__run_action(0, &t->components[0]);
    HL_run_pending();
    EXPECT_EQ(g_ran, c.ran);
    if (!c.line.empty())
      EXPECT_TRUE(logged(c.line)) << log();
    else
      EXPECT_EQ(log().find("*USRT:", logged_before), std::string::npos) << "a refused kind runs nothing";
  }
}

// A program runs only from a regular file at an absolute path: the text as
// written, or a relative text in the default directory of its kind.
TEST_F(UsrtDialogTest, ProgramsRunOnlyFromRegularFilesAtAbsolutePaths) {
  dir_.write("hello.qln", "");
  std::filesystem::create_directories(dir_.path() / "folder.qln");
  const std::string d = dir_.path().string();
  struct Case {
    const char *text;
    bool with_default;
    bool runs;
    const char *line;
  } cases[] = {
      {"hello.qln", true, true, nullptr},
      {"hello.qln", false, false, "File does not exist"}, // never through the working directory
      {"folder.qln", true, false, "Not a regular file"},
      {"missing.qln", true, false, "File does not exist"},
  };
  std::filesystem::current_path(dir_.path());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    g_ran.clear();
    HL_reset_boxes();
    if (c.with_default)
      CD_set_default("KV_defaultDir2", d.c_str());
    else
      CD_clear_default("KV_defaultDir2");
    if (!c.runs)
      HL_queue_answer("OK");
    EXPECT_EQ(USRT_run_quiln_program(c.text), c.runs);
    HL_run_pending();
    EXPECT_EQ(g_ran.size(), c.runs ? 1u : 0u);
    if (c.runs) {
      EXPECT_TRUE(logged("*USRT: Run quiln program file " + d + "/hello.qln"));
    }
    if (c.line != nullptr) {
      const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Quiln program file error", c.text, "", c.line}));
    }
  }
  const std::string long_name(300, 'x');
  HL_reset_boxes();
  HL_queue_answer("OK");
  EXPECT_FALSE(USRT_run_user_function(long_name.c_str()));
  HL_run_pending();
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines.back(), "Filename too long, maximum 256 characters");
}

// A program asked for while a dialog is up runs only once the dialog stack
// has been rewound to the top, never inside the callback that asked.
TEST_F(UsrtDialogTest, AProgramAskedForUnderADialogRunsWhenTheRewindCompletes) {
  dir_.write("hello.qln", "");
  const std::string program = (dir_.path() / "hello.qln").string();
  DLG_main_init();
  kvUIsetModuleTop();
  KVUI_enter_global_da2([] {}, [] {
    MT_item_s label;
    MT_initialize_item(&label);
    label.type = MT_LABEL;
    label.label = "Busy";
    mtDialog("", "Edit Feature", 1, &label);
  }, nullptr, nullptr);
  bool started = false;
  std::size_t ran_when_asked = 99;
  HL_queue_call([&] {
    started = USRT_run_quiln_program(program.c_str());
    ran_when_asked = g_ran.size();
  }, "icon");
  HL_queue_wait(10);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_TRUE(started);
  EXPECT_EQ(ran_when_asked, 0u) << "the program waits for the rewind";
  EXPECT_EQ(g_ran, std::vector<std::string>{"quiln " + program});
  EXPECT_FALSE(kvUIinGlobalDa2());
}

// A dialog that stays up when the rewind presses its Cancel: its callback
// refuses, as an application's does that insists on an answer.
int usrt_refuse_cancel(DLG_cb_data_s *, void *, void *) { return 0; }

void open_insisting_dialog() {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog =
      DLG_allocate_dialog(0, false, KVUI_DIALOG_CLASS_TOOLKIT, "", "", 0, 0, false, &attributes);
  attributes->title = "Edit Feature";
  DLG_set_header_has_nav_buttons(dialog, true);
  const KVUI_cb_list_s callbacks[] = {{KVUI_CANCEL_REASON, usrt_refuse_cancel, nullptr, 0, 1},
                                      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  DLG_add_dialog_cb_list(dialog, 2, callbacks);
  int response[DLG_RESPONSE_SIZE] = {0, 0};
  DLG_create_dialog(dialog, nullptr, response);
}

// The user kept the dialog the program waited for: the rewind ends as the
// user's cancel, and the program neither runs nor reports a failure.
TEST_F(UsrtDialogTest, AProgramWhoseRewindTheUserCancelledNeitherRunsNorComplains) {
  dir_.write("hello.qln", "");
  const std::string program = (dir_.path() / "hello.qln").string();
  DLG_main_init();
  kvUIsetModuleTop();
  KVUI_enter_global_da2([] {}, open_insisting_dialog, nullptr, nullptr);
  bool started = false;
  bool dialog_kept = false;
  HL_queue_call([&] { started = USRT_run_quiln_program(program.c_str()); }, "icon");
  HL_queue_wait(10);
  HL_queue_call([&] { dialog_kept = DLG_ask_current() != DLG_NULL_DIALOG; }, "look");
  HL_queue_press(HL_NAV_OK);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_TRUE(started) << "the program waited for the rewind";
  EXPECT_TRUE(dialog_kept);
  EXPECT_TRUE(g_ran.empty());
  EXPECT_TRUE(HL_ask_shown_boxes().empty()) << "a rewind the user cancelled is no failure";
  EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
}

// A user function named without a folder is found in the default directory
// of user functions and runs from there.
TEST_F(UsrtDialogTest, AUserFunctionIsFoundInItsDefaultDirectory) {
  const std::filesystem::path library = KVUI_TEST_MENU_LIBRARY;
  CD_set_default("KV_defaultDir3", library.parent_path().c_str());
  ::unsetenv("KVUI_TEST_QJUSR");
  EXPECT_TRUE(USRT_run_user_function(library.filename().c_str()));
  HL_run_pending();
  EXPECT_TRUE(logged("*USRT: Run qjun program file " + library.string())) << log();
  EXPECT_NE(std::getenv("KVUI_TEST_QJUSR"), nullptr) << "the library's user function ran";
  EXPECT_TRUE(HL_ask_shown_boxes().empty());

  // The folder of Quiln programs is not the user functions' folder.
  CD_clear_default("KV_defaultDir3");
  CD_set_default("KV_defaultDir2", library.parent_path().c_str());
  HL_reset_boxes();
  HL_queue_answer("OK");
  EXPECT_FALSE(USRT_run_user_function(library.filename().c_str())) << "not from the Quiln programs' folder";
  HL_run_pending();
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines,
            (std::vector<std::string>{"User Function program file error", library.filename().string(), "",
                                      "File does not exist"}));
}

} // namespace
