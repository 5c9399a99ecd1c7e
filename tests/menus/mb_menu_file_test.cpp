// Menu files as their authors write them: create files build a menubar
// with its cascades, edit files add, move, hide and change buttons, and a
// file the reader refuses leaves every menubar as it was.
#include <cstdlib>
#include <string>

#include "headless/headless_boxes.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "menu_fixture.h"
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>

namespace {

// Fixture for the tests below. Before each test it registers two counted actions, so ACTIONS lines
// naming t_action or t_other resolve. It also adds shortcuts for loading MAIN_FILE and for editing
// the main menubar.
class MenuFileTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The table and the actions it points at are static, so the addresses stay valid for every
    // test. The last entry is all null, and the count passed below covers only the two real
    // entries before it.
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {"t_other", counted, &other_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
  }
  // EXPECT_NE only marks the test failed; a null menubar is still returned. Callers that
  // dereference the result add their own ASSERT.
  MB_menubar_data_s *main() {
    MB_menubar_data_s *menubar = create(MAIN_FILE);
    EXPECT_NE(menubar, nullptr);
    return menubar;
  }
  // An edit of the main menubar with the given body.
  int edit_main(const std::string &body) {
    return edit("VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n" + body);
  }

  // These are static inline so the static action table in SetUp can point at them in every test.
  static inline counted_action_s action_;
  static inline counted_action_s other_;
};

TEST_F(MenuFileTest, ACreateFileBuildsTheMenubarWithItsCascades) {
  // T_ABOUT is registered as a standard button before MAIN_FILE is read, so the file's T_ABOUT
  // takes the registered id 40 and not the next user id.
  MB_standard_buttons_t about{};
  about.button_id = 40;
  about.type = MB_TYPE_BUTTON;
  about.name = "T_ABOUT";
  about.owning_menubars = 1;
  MB_register_standard_button(&about);

  MB_menubar_data_s *menubar = main();
  ASSERT_NE(menubar, nullptr);
  // In tree(), a cascade's children appear in brackets, a separator appears as "|", and a hidden
  // entry appears in parentheses, as later tests show.
  EXPECT_EQ(tree(menubar), "File[New Open | Save] Help[About]");
  EXPECT_EQ(MB_ask_menubar_by_name(MB_MAIN_MENUBAR_NAME), menubar);
  EXPECT_STREQ(MB_ask_menubar_title(menubar), "Test");
  // The Orphans cascade of the main menubar takes the first user id, so T_FILE, the first name in
  // the file, gets MB_FIRST_USER_BUTTON + 1.
  EXPECT_EQ(id_of("KV_GATEWAY_MAIN_MENUBAR_ORPHANS"), MB_FIRST_USER_BUTTON);
  EXPECT_EQ(id_of("T_FILE"), MB_FIRST_USER_BUTTON + 1) << "new names become user buttons in order";
  EXPECT_EQ(id_of("T_ABOUT"), 40) << "a standard name keeps its registered id";
  // This is the first top cascade (File) and its second child (Open). The stored mnemonic label
  // keeps the ampersand before the mnemonic letter.
  EXPECT_EQ(menubar->first->first_child->next->mnemonic_label, "&Open");

  const MB_button_attributes_s *open = MB_ask_button_attributes(menubar, id_of("T_OPEN"));
  ASSERT_NE(open, nullptr);
  // Accelerator slot 0 holds the key without its modifier; Ctrl is kept apart as a bit in
  // modifiers.
  EXPECT_STREQ(open->accelerators[0].key, "O");
  EXPECT_EQ(open->accelerators[0].modifiers, MB_MOD_CTRL);
  EXPECT_EQ(pre_actions(id_of("T_OPEN")), "t_action");
  EXPECT_TRUE(logged("MB_LOADED_MENU_FILE Successfully loaded menu file: "));
}

// Each case is refused as a whole. No menubar may remain, and no user button A may remain,
// although only the "ends inside a menu" case names A.
TEST_F(MenuFileTest, AFileThatFailsAsAWholeLeavesNoMenubar) {
  struct {
    const char *name;
    std::string text;
    int code;
  } cases[] = {
      {"another menubar", "VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE x\nTOP_MENU\n", MB_ERROR_WRONG_MENUBAR},
      {"no name", "VERSION 139\nCREATE\n", MB_ERROR_MISSING_MENUBAR_NAME},
      {"no VERSION", "CREATE KV_GATEWAY_MAIN_MENUBAR\n", MB_ERROR_VERSION_MISSING},
      {"ends inside a menu",
       "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE x\nTOP_MENU\nCASCADE_BUTTON A\n",
       MB_ERROR_MENU_FILE_SYNTAX},
      {"empty", "", MB_ERROR_VERSION_MISSING},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    EXPECT_EQ(create(c.text, MB_MAIN_MENUBAR, &result), nullptr);
    EXPECT_EQ(result, c.code);
    EXPECT_EQ(MB_ask_num_menubars(), 0);
    EXPECT_FALSE(MB_is_user_button("A", nullptr)) << "its user buttons went with it";
  }
  EXPECT_TRUE(logged("MB_MENU_FILE_LOAD_FAILED Error loading menu file: "));
  MB_menubar_data_s *menubar = nullptr;
  // A path that does not exist gives MB_ERROR_MENU_FILE_UNREADABLE here. A name asked for through
  // MB_ask_menu_file_edits gives MB_ERROR_MENU_FILE_NOT_FOUND instead.
  EXPECT_EQ(MB_create_menubar_from_file((dir_ / "missing.men").c_str(), MB_MAIN_MENUBAR,
                                        MB_OTHER_MENUBAR, 0, nullptr, &menubar),
            MB_ERROR_MENU_FILE_UNREADABLE);
  // Once the main menubar exists, creating it again is refused with MB_ERROR_MENUBAR_EXISTS.
  // Editing a menubar that was never created is refused with MB_ERROR_NO_MENUBAR.
  main();
  int result = 0;
  EXPECT_EQ(create(MAIN_FILE, MB_MAIN_MENUBAR, &result), nullptr);
  EXPECT_EQ(result, MB_ERROR_MENUBAR_EXISTS);
  EXPECT_EQ(edit("VERSION 139\nEDIT NO_SUCH_MENUBAR\n"), MB_ERROR_NO_MENUBAR);
}

TEST_F(MenuFileTest, VersionsOutsideTheKnownRangeAreReadAsTheCurrentOne) {
  main();
  const struct {
    const char *line;
    const char *message; // empty: accepted silently
  } cases[] = {
      {"VERSION 120", ""},
      {"VERSION 139", ""},
      {"VERSION 119", "Unexpected value \"119\" for keyword VERSION.  Assuming Version 139"},
      {"VERSION 140", "Unexpected value \"140\" for keyword VERSION.  Assuming Version 139"},
      {"VERSION", "No text supplied after keyword VERSION.  Assuming Version 139"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // Only the part of the log written by this edit is examined: the text past the snapshot's
    // length.
    const std::string before = log();
    EXPECT_EQ(edit(std::string(c.line) + "\nEDIT KV_GATEWAY_MAIN_MENUBAR\n"), 0);
    const std::string written = log().substr(before.size());
    // An empty message means the new log text must not mention VERSION at all.
    if (*c.message == '\0')
      EXPECT_EQ(written.find("VERSION"), std::string::npos) << written;
    else
      EXPECT_NE(written.find(std::string("line 1: ") + c.message), std::string::npos) << written;
  }
}

// An edit that changes much before its last line is refused: everything
// it did is undone.
TEST_F(MenuFileTest, ARefusedEditLeavesEveryButtonAsItWas) {
  MB_menubar_data_s *menubar = main();
  const std::string before = tree(menubar);
  // The highest user id is captured so each refused edit can be shown to hand back the ids it gave
  // T_BRAND_NEW, T_NOWHERE and T_LOST.
  const int highest = MB__ask_last_user_button_id();
  const std::string changes = R"(AFTER T_ABOUT
  BUTTON T_OPEN
  LABEL Moved Open
  ACTIONS t_other
  BUTTON T_BRAND_NEW
  LABEL Brand new
  ACTIONS t_action
  TOGGLE_BUTTON T_SAVE
END_OF_AFTER
HIDE T_NEW
MENU T_NOWHERE
  BUTTON T_LOST
  ACTIONS t_action
END_OF_MENU
)";
  // Each case's last line fails the read after all the changes above were made. The long line is
  // "HIDE " plus 140 characters, 145 in all, past the limit of 135. The zero-byte line is built
  // with an explicit length of 13 so the embedded NUL is kept. The last case opens a MENU block
  // that is never closed.
  const struct {
    const char *name;
    std::string last_line;
  } cases[] = {
      {"unknown keyword", "FROBNICATE\n"},
      {"line too long", "HIDE " + std::string(140, 'X') + "\n"},
      {"unclosed quote", "MENU T_FILE\n  BUTTON Q\n  ACTIONS \"echo hi\n"},
      {"zero byte", std::string("HIDE T_OPEN\0\n", 13)},
      {"ends inside a block", "MENU T_FILE\n"},
  };
  // After every refusal, all the changes must be gone: the tree, T_OPEN's actions, T_SAVE's type,
  // T_BRAND_NEW and the user id counter.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(edit_main(changes + c.last_line), 0);
    EXPECT_EQ(tree(menubar), before);
    EXPECT_EQ(pre_actions(id_of("T_OPEN")), "t_action");
    EXPECT_EQ(MB_ask_button_type(menubar, id_of("T_SAVE")), MB_TYPE_BUTTON);
    EXPECT_FALSE(MB_is_user_button("T_BRAND_NEW", nullptr));
    EXPECT_EQ(MB__ask_last_user_button_id(), highest);
  }
  EXPECT_TRUE(logged("edit.men, line 17: Unexpected keyword FROBNICATE.")) << "the message names the file and the line";
  EXPECT_TRUE(logged("Line is longer than 135 characters."));
  EXPECT_TRUE(logged("Unclosed quote."));

  // The same changes without the faulty line stand.
  ASSERT_EQ(edit_main(changes), 0);
  // With the failing line left out, the changes stand. T_NEW is hidden, and File keeps a trailing
  // separator. The AFTER block puts its three buttons after About in the order written. T_NOWHERE
  // lands in Orphans because no cascade of that name exists.
  EXPECT_EQ(tree(menubar), "File[(New) |] Orphans[T_NOWHERE[T_LOST]] "
                           "Help[About Moved Open Brand new Save]")
      << "a button of the wrong type keeps its type but is still placed";
  // T_SAVE stays a push button, and its action list reports "<wrong button type>".
  EXPECT_EQ(pre_actions(id_of("T_SAVE")), "<wrong button type>");
}

// The state manager takes up what an edit read adds or changes with the
// states as they stand: a new button, and one given actions that require a
// state, are greyed at once while that state is on; a new button that
// requires none greys with every other while there is no user interface.
// A manager made after the last one was let go takes up every button again.
TEST_F(MenuFileTest, ButtonsAnEditReadAddsOrChangesFollowTheirStatesAtOnce) {
  // KVSTATE_SINGLE_VIEW_LAYOUT is registered from a zero-terminated list, and job.dfa is written
  // so that an ACTIONS line naming it resolves. A button given job.dfa is then expected to grey
  // while that state is on.
  static const int job_states[] = {KVSTATE_SINGLE_VIEW_LAYOUT, 0};
  MB_register_qj_states(job_states);
  write("job.dfa", "rules\n");
  MB_menubar_data_s *menubar = main();
  const auto sensitive = [menubar](const char *name) {
    bool value = false;
    EXPECT_EQ(MB_ask_sensitivity(menubar, id_of(name), &value), MB_RESULT_OK) << name;
    return value;
  };
  // The state is entered before the edit, so the buttons the edit adds or changes must pick up a
  // state that is already on.
  smUIenterState(menubar, KVSTATE_SINGLE_VIEW_LAYOUT);
  ASSERT_EQ(edit_main("MENU T_FILE\n  BUTTON T_JOB\n  ACTIONS job.dfa\n  BUTTON T_PLAIN\n  LABEL Plain\n"
                      "END_OF_MENU\n"
                      "MODIFY\n  BUTTON T_NEW\n  ACTIONS job.dfa\nEND_OF_MODIFY\n"),
            0);
  EXPECT_FALSE(sensitive("T_JOB")) << "added by the read";
  EXPECT_FALSE(sensitive("T_NEW")) << "given actions that require the state";

  smUIexitState(menubar, KVSTATE_SINGLE_VIEW_LAYOUT);
  EXPECT_TRUE(sensitive("T_JOB"));
  EXPECT_TRUE(sensitive("T_NEW"));
  // T_PLAIN has no ACTIONS line. It still greys under KVSTATE_NO_USER_INTERFACE and comes back
  // when that state ends.
  smUIenterState(menubar, KVSTATE_NO_USER_INTERFACE);
  EXPECT_FALSE(sensitive("T_PLAIN"));
  smUIexitState(menubar, KVSTATE_NO_USER_INTERFACE);
  EXPECT_TRUE(sensitive("T_PLAIN"));

  // The manager is let go and a new one is made for the same menubar. Entering the state again
  // then shows that the new manager covers buttons added by the earlier edit.
  smUIunmanage();
  smUImanage(menubar);
  smUIenterState(menubar, KVSTATE_SINGLE_VIEW_LAYOUT);
  EXPECT_FALSE(sensitive("T_JOB")) << "taken up by the new manager";
  EXPECT_FALSE(sensitive("T_NEW"));
}

TEST_F(MenuFileTest, AfterAMissingButtonPutsAPlaceholderAndTheNewButtonsInTheOrphansMenu) {
  MB_menubar_data_s *menubar = main();
  ASSERT_EQ(edit_main("AFTER T_NOPE\n  BUTTON T_ONE\n  ACTIONS t_action\n  BUTTON T_TWO\n"
                      "  ACTIONS t_action\nEND_OF_AFTER\n"),
            0);
  // The placeholder, labelled "AFTER T_NOPE", and the new buttons sit between two separators in
  // Orphans.
  EXPECT_EQ(tree(menubar), "File[New Open | Save] Orphans[| AFTER T_NOPE T_ONE T_TWO |] Help[About]")
      << "the Orphans menu goes before the help menu";
  // orphans->first_child is the leading separator, so the placeholder is the next entry. Its
  // action list reports "<button not found>".
  const MB_button_instance_s *placeholder = menubar->orphans->first_child->next;
  EXPECT_EQ(pre_actions(placeholder->attributes->button_id), "<button not found>");

  // A MENU block for a cascade nothing defined makes it in the Orphans
  // menu; one for a cascade a PLATFORM option skipped fills the Orphans
  // menu itself.
  ASSERT_EQ(edit_main("MENU T_NEWMENU\n  BUTTON T_THREE\n  ACTIONS t_action\nEND_OF_MENU\n"
                      "TOP_MENU\n  CASCADE_BUTTON T_ELSEWHERE PLATFORM=OTHER_OS\nEND_OF_TOP_MENU\n"
                      "MENU T_ELSEWHERE\n  BUTTON T_FOUR\n  ACTIONS t_action\nEND_OF_MENU\n"),
            0);
  // T_NEWMENU becomes a cascade in Orphans that holds T_THREE. T_ELSEWHERE was skipped by its
  // PLATFORM option, so T_FOUR sits directly in Orphans.
  EXPECT_EQ(tree(menubar), "File[New Open | Save] Orphans[| AFTER T_NOPE T_ONE T_TWO | "
                           "T_NEWMENU[T_THREE] T_FOUR] Help[About]");
}

TEST_F(MenuFileTest, HideAndShowChangeTheButtonOfThisMenubar) {
  MB_menubar_data_s *menubar = main();
  // HIDE of an undefined button is only logged, so the edit still returns 0.
  ASSERT_EQ(edit_main("HIDE T_SAVE\nHIDE T_UNDEFINED\n"), 0);
  EXPECT_EQ(tree(menubar), "File[New Open | (Save)] Help[About]");
  EXPECT_TRUE(logged("Cannot HIDE button T_UNDEFINED. The button does not exist."));
  ASSERT_EQ(edit_main("SHOW T_SAVE\n"), 0);
  EXPECT_EQ(tree(menubar), "File[New Open | Save] Help[About]");
}

// An application's menu file is asked for by name: the log names the file
// found when it loads, and the name asked for, with the error's text, when
// it does not.
TEST_F(MenuFileTest, AnAskedForMenuFileIsLoggedOnceByTheNameGivenWhenItFails) {
  main();
  // good.men loads. broken.men reads but edits a menubar that does not exist. missing.men is never
  // written. KVII_DEFAULT_MENU_DIR points name lookups at the test directory.
  write("good.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nHIDE T_SAVE\n");
  write("broken.men", "VERSION 139\nEDIT NO_SUCH_MENUBAR\n");
  ::setenv("KVII_DEFAULT_MENU_DIR", dir_.c_str(), 1);
  const struct {
    const char *name;
    int code;
    std::string line;
  } cases[] = {
      {"good.men", 0, "MB_LOADED_MENU_FILE Successfully loaded menu file: " + (dir_ / "good.men").string() + "\n"},
      {"broken.men", MB_ERROR_NO_MENUBAR,
       "MB_MENU_FILE_LOAD_FAILED Error loading menu file: broken.men\n"
       "    Cannot edit menubar!  Menubar has not been created.\n"},
      {"missing.men", MB_ERROR_MENU_FILE_NOT_FOUND,
       "MB_MENU_FILE_LOAD_FAILED Error loading menu file: missing.men\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = log();
    // The edit data is set up before each call and freed after it, so nothing carries over between
    // cases.
    MB_menubar_edit_s edits{};
    MB_init_menubar_edit_data(&edits);
    EXPECT_EQ(MB_ask_menu_file_edits(0, false, c.name, &edits, false), c.code);
    const std::string added = log().substr(before.size());
    EXPECT_NE(added.find(c.line), std::string::npos) << added;
    // A failure must not be logged by its full path followed by an indented detail line. The bare
    // name must be used instead.
    EXPECT_EQ(added.find((dir_ / c.name).string() + "\n    "), std::string::npos)
        << "a failure is not logged by the path found";
    // This searches for "MB_" again after its first match, so exactly one message tag may appear.
    EXPECT_EQ(added.find("MB_", added.find("MB_") + 1), std::string::npos) << "one line: " << added;
    MB_free_menubar_edit_data(&edits);
  }
  ::unsetenv("KVII_DEFAULT_MENU_DIR");
}

// Line messages the reader shows come to the user with the file and the
// line; a HIDE of a button that does not exist is only logged.
TEST_F(MenuFileTest, LineMessagesAreShownToTheUserAndLogOnlyOnesStayInTheLog) {
  main();
  // With the UI marked up, line messages go to a message box. The queued OK answers it.
  MT__set_ui_up(true);
  HL_queue_answer("OK");
  ASSERT_EQ(edit_main("HIDE\nHIDE T_UNDEFINED\n"), 0);
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(boxes[0].lines.size(), 1u);
  EXPECT_NE(boxes[0].lines[0].find("line 3: No button name specified for HIDE keyword."),
            std::string::npos)
      << boxes[0].lines[0];
  EXPECT_TRUE(logged("line 4: Cannot HIDE button T_UNDEFINED. The button does not exist."));
}

// Each faulty statement is reported while the edit still returns 0. The search starts at the log's
// old length, so only this case's message is matched.
TEST_F(MenuFileTest, FaultyButtonStatementsAreReportedAndTheReadGoesOn) {
  MB_menubar_data_s *menubar = main();
  const struct {
    const char *body;
    const char *message;
  } cases[] = {
      {"TOP_MENU\n  BUTTON T_TOP\n  ACTIONS t_action\nEND_OF_TOP_MENU\n",
       "Only CASCADE_BUTTON type buttons are allowed on KV_GATEWAY_MAIN_MENUBAR top menu"},
      {"MODIFY\n  TOGGLE_BUTTON T_HELP\nEND_OF_MODIFY\n",
       "Attempt to redefine T_HELP from CASCADE_BUTTON to TOGGLE_BUTTON failed.  Cannot redefine "
       "the type of a button."},
      {"MENU T_FILE\n  CASCADE_BUTTON T_FILE\nEND_OF_MENU\n",
       "Cannot move cascade button T_FILE to menu T_FILE; the cascade button is a parent menu of "
       "menu T_FILE."},
      {"MODIFY\n  BUTTON T_GHOST\nEND_OF_MODIFY\n", "Cannot MODIFY button T_GHOST. The button does not exist."},
      {"MODIFY\n  BUTTON\nEND_OF_MODIFY\n",
       "No button name specified for BUTTON keyword.  Button name required for MODIFY."},
      {"MODIFY\n  BUTTON T_OPEN\n  POPUP_LOCATION 3\n  ACTIONS t_action\nEND_OF_MODIFY\n",
       "POPUP_LOCATION keyword is not valid for a non View Popup Menu"},
      {"MODIFY\n  BUTTON T_OPEN\n  VALUE ON\n  ACTIONS t_action\nEND_OF_MODIFY\n",
       "VALUE keyword is only valid for TOGGLE_BUTTON"},
      {"MODIFY\n  BUTTON T_OPEN\n  ACTIONS PRE STANDARD t_action\nEND_OF_MODIFY\n",
       "STANDARD keyword is not valid for ACTIONS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    const std::string before = log();
    EXPECT_EQ(edit_main(c.body), 0);
    EXPECT_NE(log().find(c.message, before.size()), std::string::npos);
  }
  // The refused redefinition of T_HELP as a toggle leaves it a cascade.
  EXPECT_EQ(MB_ask_button_type(menubar, id_of("T_HELP")), MB_TYPE_CASCADE) << "the type is kept";
  EXPECT_EQ(tree(menubar), "File[New Open | Save] Help[About]") << "nothing moved or was added";
}

TEST_F(MenuFileTest, AcceleratorLinesNameTheKeyAndItsModifiers) {
  main();
  // The cases run in order on the same button, and each one builds on the previous. "Ctrl+#" is
  // not parsed, so the slot keeps Ctrl+Home from the case before. "None" clears the key, its
  // modifiers and in_use.
  const struct {
    const char *line;
    const char *key;
    unsigned modifiers;
    bool in_use;
  } cases[] = {
      {"Ctrl+Shift+F12", "F12", MB_MOD_CTRL | MB_MOD_SHIFT, true},
      {"alt+x", "x", MB_MOD_ALT, true},
      {"Ctrl+Home", "Home", MB_MOD_CTRL, true},
      {"Ctrl+#", "Home", MB_MOD_CTRL, true}, // left as it was
      {"None", "", 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(edit_main(std::string("MODIFY\n  BUTTON T_NEW\n  ACCELERATOR ") + c.line +
                        "\n  ACTIONS t_action\nEND_OF_MODIFY\n"),
              0);
    const MB_accelerator_s &slot =
        MB_ask_button_attributes(MB_ask_main_menubar(), id_of("T_NEW"))->accelerators[0];
    EXPECT_STREQ(slot.key, c.key);
    EXPECT_EQ(slot.modifiers, c.modifiers);
    EXPECT_EQ(slot.in_use, c.in_use);
    if (c.in_use) {
      EXPECT_EQ(MB_ask_button_by_accelerator(c.modifiers, c.key), id_of("T_NEW"))
          << "the key still finds its button";
    }
  }
  // After "None", Ctrl+Home no longer leads to T_NEW or any other button.
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "Home"), 0) << "a removed key finds nothing";
}

TEST_F(MenuFileTest, ActionLinesReplaceAddOrMarkTheButton) {
  main();
  // Each case is one MODIFY of T_NEW. The expected string is the action list pre_actions reports
  // afterwards. Angle-bracket text marks a button with no actions or with none that are
  // registered.
  const struct {
    const char *lines;
    const char *actions;
  } cases[] = {
      {"ACTIONS\n", "<no actions specified>"},
      {"ACTIONS not_registered\n", "<actions not registered>"},
      {"ACTIONS REPLACE t_action\n  ACTIONS REPLACE t_other\n", "t_action t_other"},
      {"ACTIONS PRE t_other\n  ACTIONS REPLACE t_action\n", "t_action"},
      {"ACTIONS t_action\n  ACTIONS PRE t_other\n", "t_action t_other"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(edit_main(std::string("MODIFY\n  BUTTON T_NEW\n  ") + c.lines + "END_OF_MODIFY\n"), 0);
    EXPECT_EQ(pre_actions(id_of("T_NEW")), c.actions);
  }
}

TEST_F(MenuFileTest, OnlyTheLastButtonOfAPopUpLocationKeepsIt) {
  int result = 0;
  // T_FIT and T_ZOOM both ask for location 3, T_PAN asks for 9, and T_ROTATE gives no value.
  MB_menubar_data_s *popup = create("VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE View\nTOP_MENU\n"
                                    "  BUTTON T_FIT\n  POPUP_LOCATION 3\n  ACTIONS t_action\n"
                                    "  BUTTON T_ZOOM\n  POPUP_LOCATION 3\n  ACTIONS t_action\n"
                                    "  BUTTON T_PAN\n  POPUP_LOCATION 9\n  ACTIONS t_action\n"
                                    "  BUTTON T_ROTATE\n  POPUP_LOCATION\n  ACTIONS t_action\n"
                                    "END_OF_TOP_MENU\n",
                                    MB_VIEW_POPUP, &result);
  ASSERT_NE(popup, nullptr) << result;
  EXPECT_EQ(tree(popup), "T_FIT T_ZOOM T_PAN T_ROTATE") << "push buttons are allowed on a pop-up's top level";
  // Only the last button to ask for 3 keeps it, stored as 2, one below the written value. T_FIT
  // falls back to -1. The values 9 and empty are refused with a logged message.
  EXPECT_EQ(MB_ask_button_attributes(popup, id_of("T_FIT"))->radial_position, -1);
  EXPECT_EQ(MB_ask_button_attributes(popup, id_of("T_ZOOM"))->radial_position, 2);
  EXPECT_TRUE(logged("Unexpected value \"9\" for keyword POPUP_LOCATION."));
  EXPECT_TRUE(logged("Unexpected value \"\" for keyword POPUP_LOCATION.")) << "a line without a value";
}

} // namespace
