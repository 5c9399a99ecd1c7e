// The earlier release's main menubar as the windowing layer shows it
// through its "MBMenuBar" table: entries the menubar's configuration hides
// leave the menus in runs per menu, and entries are greyed, toggled and
// taken off as the library says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earlier/menus/mb_native_earlier.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace {

// Each test starts from a fresh menubar layer. The main menubar is parsed from text with File and
// Tools menus, and native menus are built from it. chosen_ counts how often any entry's action
// ran.
class EarlierNativeMenubarTest : public SessionTest {
protected:
  // static inline so the captureless action callback can reach it; SetUp resets it to 0 before
  // each test.
  static inline int chosen_ = 0;
  // Every parsed button names this action, so choosing any entry adds one to chosen_ and lets
  // processing continue.
  static MB_cb_status_t native_test_action(int, void *, void *) {
    ++chosen_;
    return MB_CB_CONTINUE;
  }

  MB_menubar_data_s *main_ = nullptr;

  void SetUp() override {
    SessionTest::SetUp();
    chosen_ = 0;
    MB_init_module();
    // The table ends in an all-null entry, and the count of 2 handed over includes that
    // terminator.
    static const MB_action_t actions[] = {{"nat_action", native_test_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    // File holds New, a separator, Save, Close and the toggle Grid; Tools holds Measure. Only the
    // one separator exists, so hiding everything after it leaves it trailing.
    const char *text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                       "  CASCADE_BUTTON NAT_FILE\n  LABEL &File\n  CASCADE_BUTTON NAT_TOOLS\n  LABEL &Tools\n"
                       "END_OF_TOP_MENU\n"
                       "MENU NAT_FILE\n  BUTTON NAT_NEW\n  LABEL &New\n  ACTIONS nat_action\n  SEPARATOR\n"
                       "  BUTTON NAT_SAVE\n  LABEL &Save\n  ACTIONS nat_action\n"
                       "  BUTTON NAT_CLOSE\n  LABEL &Close\n  ACTIONS nat_action\n"
                       "  TOGGLE_BUTTON NAT_GRID\n  LABEL &Grid\n  ACTIONS nat_action\nEND_OF_MENU\n"
                       "MENU NAT_TOOLS\n  BUTTON NAT_MEASURE\n  LABEL &Measure\n  ACTIONS nat_action\nEND_OF_MENU\n";
    // A fatal failure here stops SetUp, and the test body does not run against a missing menubar.
    ASSERT_EQ(kvui::menus::file::create_menubar_from_text("nat.men", text, MB_MAIN_MENUBAR, &main_), 0);
    MB_set_main_menubar(main_);
    // Fills the windowing layer's table that HL_earlier_menubar_lines and
    // HL_choose_earlier_menubar_entry read. The main menubar must be set first.
    MB_build_native_menus(main_);
  }

  // The EXPECT records an unknown name with that name in the message, but the lookup still runs
  // with id 0.
  MB_button_instance_s *instance(const char *name) const {
    int id = 0;
    EXPECT_TRUE(MB_is_defined_button(name, &id)) << name;
    return MB__find_button_instance(main_, id, 0, false);
  }
  int id_of(const char *name) const { return instance(name)->attributes->button_id; }

  // An edit of the main menubar with one operation on the named buttons.
  static void edits(MB_menubar_edit_s *edit, int operation, const std::vector<MB_button_instance_s *> &instances) {
    // The edit data is initialised before records are appended and menubar_id is set, so each
    // record lands in a valid list.
    MB_init_menubar_edit_data(edit);
    edit->menubar_id = MB_MAIN_MENUBAR;
    for (MB_button_instance_s *i : instances) {
      MB_button_edit_s record{};
      // One record per instance, each carrying the same operation.
      MB_init_button_edit(&record, operation, 0, i);
      kvui::menus::append_edit(edit->edits, record, 30);
    }
  }
  // Tests take this size before an operation and compare it afterwards to count the runs handed to
  // the windowing layer.
  static std::size_t calls() { return HL_earlier_menubar_calls().size(); }
};

// Lines read without mnemonics: "&File" reads as "File", and an unset toggle reads "[ ]".
const std::vector<std::string> NATIVE_FULL_MENUBAR = {"File", "  New", "  ----", "  Save", "  Close", "  [ ] Grid",
                                               "Tools", "  Measure"};

// Hiding Save, Close and Grid would leave the separator after New at the end of File, so the
// expected lines drop it too.
TEST_F(EarlierNativeMenubarTest, HiddenEntriesAndTheirSeparatorLeaveTheMenuInOneRunAndComeBack) {
  ASSERT_EQ(HL_earlier_menubar_lines(), NATIVE_FULL_MENUBAR);
  MB_menubar_edit_s edit{};
  edits(&edit, MB_EDIT_HIDE, {instance("NAT_SAVE"), instance("NAT_CLOSE"), instance("NAT_GRID")});
  const std::size_t before = calls();
  MB_configure_menubar(0, &edit);
  EXPECT_EQ(HL_earlier_menubar_lines(), (std::vector<std::string>{"File", "  New", "Tools", "  Measure"}))
      << "the separator that would end File goes with the entries";
  const auto made = HL_earlier_menubar_calls();
  // Four entries go in a single call: the three hidden buttons plus the separator. The call has
  // manage false because they are being taken off.
  ASSERT_EQ(made.size(), before + 1) << "one run for the menu";
  EXPECT_FALSE(made.back().manage);
  EXPECT_EQ(made.back().count, 4);

  // Undoing the same edit brings back every entry, separator included.
  MB_unconfigure_menubar(&edit);
  EXPECT_EQ(HL_earlier_menubar_lines(), NATIVE_FULL_MENUBAR);
  MB_free_menubar_edit_data(&edit);
}

// An insensitive entry reads in parentheses and a set toggle reads "[x]". Passing true keeps the
// ampersands.
TEST_F(EarlierNativeMenubarTest, EntriesAreGreyedToggledAndChosenAsTheLibrarySetsThem) {
  MB_set_user_sensitivity(main_, id_of("NAT_NEW"), false);
  MB_main_set_toggle_state(id_of("NAT_GRID"), true);
  EXPECT_EQ(HL_earlier_menubar_lines(true),
            (std::vector<std::string>{"&File", "  (&New)", "  ----", "  &Save", "  &Close", "  [x] &Grid", "&Tools",
                                      "  &Measure"}));
  std::string why;
  // Choosing the greyed New fails with a reason and runs nothing. Measure then runs once, so
  // chosen_ becomes 1.
  EXPECT_FALSE(HL_choose_earlier_menubar_entry("File > New", &why));
  EXPECT_EQ(why, "the entry \"New\" is insensitive");
  EXPECT_TRUE(HL_choose_earlier_menubar_entry("Tools > Measure", &why)) << why;
  EXPECT_EQ(chosen_, 1);

  // With File's children unmanaged, File shows no entries, so "File > Save" can no longer be
  // chosen.
  MB__unmanage_cascade_children(instance("NAT_FILE"));
  EXPECT_EQ(HL_earlier_menubar_lines(), (std::vector<std::string>{"File", "Tools", "  Measure"}));
  EXPECT_FALSE(HL_choose_earlier_menubar_entry("File > Save", &why));

  // Once the main menu is disabled, even the working Measure is refused, and chosen_ stays at 1.
  MB_disable_main_menu();
  EXPECT_FALSE(HL_choose_earlier_menubar_entry("Tools > Measure", &why));
  EXPECT_EQ(why, "the main menu is disabled");
  EXPECT_EQ(chosen_, 1);
}

// A button code makes runs its function through the button's native
// callback, which hands it the toggle state of the entry chosen.
TEST_F(EarlierNativeMenubarTest, ACodeDefinedToggleRunsItsFunctionWithItsToggleState) {
  // Both are static so the captureless lambda can convert to MB_legacy_fn_t and still reach them.
  // heard gets three ints per call: id, client data and toggle state.
  static std::vector<int> heard;
  heard.clear();
  static int data = 7;
  const MB_legacy_fn_t function = [](int id, void *client_data, MB_callback_info_t *info) {
    heard.insert(heard.end(), {id, *static_cast<int *>(client_data), info->toggle_state});
  };
  // The toggle starts off (false), and its client data points at data, which holds 7.
  MB_button_instance_s *old =
      MB_create_legacy_button(main_, 0, MB_TYPE_TOGGLE, "NAT_OLD", "&Old", false, function, &data);
  ASSERT_NE(old, nullptr);
  MB_append_button_instance(instance("NAT_TOOLS"), old);
  // Rebuilds the native menus so the appended entry shows under Tools and can be chosen.
  MB_build_native_menus(main_);
  std::string why;
  ASSERT_TRUE(HL_choose_earlier_menubar_entry("Tools > Old", &why)) << why;
  ASSERT_TRUE(HL_choose_earlier_menubar_entry("Tools > Old", &why)) << why;
  const int id = id_of("NAT_OLD");
  // The first choice turns the toggle on (1), and the second turns it off again (0).
  EXPECT_EQ(heard, (std::vector<int>{id, 7, 1, id, 7, 0})) << "on, then off again";
}

TEST_F(EarlierNativeMenubarTest, AppliedEntriesJoinRunsAndKeepWhatTheyRestore) {
  // One call of MB__configure_menubar_buttons per case on Close, plus what it is expected to hand
  // over and record.
  struct case_s {
    const char *what;
    int menubar_id;
    int operation;
    bool managed_before;
    int application; // the configuring application owns the button when not 0
    bool run;        // a run of that kind is handed over
    // The state the record keeps for undoing the edit.
    int restore;
  };
  const case_s cases[] = {
      {"hide a managed entry", MB_MAIN_MENUBAR, MB_EDIT_HIDE, true, 0, true, MB_EDIT_SHOW},
      {"hide an unmanaged entry", MB_MAIN_MENUBAR, MB_EDIT_HIDE, false, 0, false, MB_EDIT_HIDE},
      {"hide on the view pop-up", MB_VIEW_POPUP, MB_EDIT_HIDE, false, 0, true, MB_EDIT_SHOW},
      {"show an unmanaged entry", MB_MAIN_MENUBAR, MB_EDIT_SHOW, false, 0, true, MB_EDIT_HIDE},
      {"show a managed entry", MB_MAIN_MENUBAR, MB_EDIT_SHOW, true, 0, false, MB_EDIT_SHOW},
      {"hide the application's own", MB_MAIN_MENUBAR, MB_EDIT_HIDE, true, 7, true, MB_EDIT_HIDE},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    MB_button_instance_s *entry = instance("NAT_CLOSE");
    // The unmanaged cases first hide Close through a full main-menubar edit.
    if (!c.managed_before) {
      MB_menubar_edit_s edit{};
      edits(&edit, MB_EDIT_HIDE, {entry});
      MB_configure_menubar(0, &edit);
      MB_free_menubar_edit_data(&edit);
    }
    // The owner is put back after the case, so later cases and the restore edit see the original
    // value.
    const int application_before = entry->application;
    entry->application = c.application;
    MB_button_edit_list_s list{};
    MB_button_edit_s record{};
    MB_init_button_edit(&record, c.operation, 0, entry);
    kvui::menus::append_edit(list, record, 30);
    const std::size_t before = calls();
    MB__configure_menubar_buttons(&list, c.application, c.menubar_id);
    const auto made = HL_earlier_menubar_calls();
    // True only when a new call was recorded and its first new call manages for a show or
    // unmanages for a hide.
    const bool ran = made.size() > before && made[before].manage == (c.operation == MB_EDIT_SHOW);
    EXPECT_EQ(ran, c.run);
    EXPECT_EQ(list.records[0].state, c.restore);
    MB_free_button_edit_list(&list);
    entry->application = application_before;
    // Back to the full menubar for the next case.
    MB_menubar_edit_s edit{};
    edits(&edit, MB_EDIT_SHOW, {entry});
    MB_configure_menubar(0, &edit);
    MB_free_menubar_edit_data(&edit);
    ASSERT_EQ(HL_earlier_menubar_lines(), NATIVE_FULL_MENUBAR);
  }
}

} // namespace
