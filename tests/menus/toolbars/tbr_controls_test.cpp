// Combo boxes and option menus on toolbars, as an application registers
// them, a person uses them and a macro records and plays them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "macro_files.h"
#include "macro_header.h"
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "kvui/base/test_hooks.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/amx.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_loop.h>
#include <kvui/mt_init.h>
#include <kvui/mt_toolbar.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// What an application's callbacks heard.
struct heard_s {
  // The callback type each callback reports: a TBR_COMBOBOX_CB_* value for a box or a
  // TBR_OPTIONMENU_CB_* value for an option menu.
  int type;
  int position;
  // Empty for option menus, and for a box when neither of its text fields is set.
  std::string text;
  bool enabled; // the control's enabled flag during the call
};
// Every callback appends here; SetUp and shown_box clear it, so each test counts only the calls
// its own steps cause.
std::vector<heard_s> g_heard;

// Takes data->text when set and otherwise the iti_text field as bytes. It keeps box->enabled so
// tests can see that the library disables the box while it calls back.
void hear_box(TBR_combobox_s *box, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  const char *text = data->text != nullptr ? data->text : reinterpret_cast<const char *>(data->iti_text);
  g_heard.push_back({data->type, data->position, text != nullptr ? text : "", box->enabled});
}
// Logs the init call before filling the list, so the first entry of g_heard is always the init.
// Positions in later tests index these three entries, e.g. position 1 is "green".
void init_box(TBR_combobox_s *box, void *p, UICOM_toolbar_combobox_cb_data_t *data) {
  static const char *const ENTRIES[] = {"red", "green", "blue"};
  hear_box(box, p, data);
  MT_set_toolbar_combobox_items(box, 3, ENTRIES);
}
// Option menus carry no text here; only the type, the position and the enabled flag are kept.
void hear_menu(TBR_optionmenu_s *menu, void *, UICOM_toolbar_optionmenu_cb_data_t *data) {
  g_heard.push_back({data->type, data->position, "", menu->enabled});
}

// Every test starts with macro recording on, so any user event shows up in recorded(). Headless
// output lines are thrown away.
class ToolbarControlsTest : public SessionTest {
protected:
  // The base session comes up first. The output sink is installed before anything can print.
  // Recording must start, or every recorded() check would be meaningless.
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    g_heard.clear();
    ASSERT_TRUE(macros_.record());
  }

  // Init must come before register: registering an identifier that was never initialised returns
  // null. Calling this twice for one id logs both "already initialized" and "already registered".
  // Every callback but init goes to hear_box.
  TBR_combobox_s *box(const char *id, bool editable = false, bool international = false) {
    UICOM_toolbar_combobox_attributes_t attributes;
    MT_init_toolbar_combobox_attributes(&attributes, id);
    attributes.label = "Colour";
    attributes.editable = editable;
    attributes.international = international;
    MT_init_toolbar_combobox(&attributes);
    UICOM_toolbar_combobox_data_t data;
    MT_init_toolbar_combobox_data(&data);
    data.init_cb = init_box;
    data.value_cb = data.list_cb = data.edit_cb = data.update_cb = hear_box;
    return MT_register_toolbar_combobox(id, &data);
  }
  // The box as a toolbar that names it shows it.
  TBR_combobox_s *shown_box(const char *id, bool editable = false) {
    // Looking a box up by name is what builds its widget and calls init_box. Clearing g_heard
    // afterwards drops that init call.
    TBR_combobox_s *made = box(id, editable);
    EXPECT_EQ(TBR__find_combobox_by_name(id), made);
    g_heard.clear();
    return made;
  }
  // A palette-style menu gets its widget the first time it is looked up; a list-style one never
  // gets one. All four callbacks, init included, go to hear_menu.
  TBR_optionmenu_s *menu(const char *id, int style) {
    UICOM_toolbar_optionmenu_attributes_t attributes;
    MT_init_toolbar_optionmenu_attributes(&attributes, id);
    attributes.label = "Style";
    attributes.dimension = 0;
    MT_init_toolbar_optionmenu(&attributes, style);
    UICOM_toolbar_optionmenu_data_t data;
    MT_init_toolbar_optionmenu_data(&data);
    data.init_cb = data.value_cb = data.list_cb = data.update_cb = hear_menu;
    return MT_register_toolbar_optionmenu(id, &data);
  }
  // The lines recorded since the last look.
  std::string recorded() { return macros_.take(); }

  // Plays the lines back as a macro file: its first line is handed to
  // `play` without its "TBR <keyword> " words; the answer is the player's.
  bool play(const std::string &lines, bool (*play)(void *, const char *)) {
    // The macro header is prepended so playback accepts the file; only `lines` follow it.
    const auto file = dir_.write("played.macro", macro_header() + lines);
    EXPECT_TRUE(MACRO__start_playback(file.c_str()));
    std::string first;
    EXPECT_TRUE(MACRO__read_line(&first));
    const char *arguments = first.c_str();
    MACRO__skip_word(&arguments);
    MACRO__skip_word(&arguments);
    // The first argument is passed as null; the player reads the rest of the line and any LINE
    // pieces from the open playback.
    return play(nullptr, arguments);
  }
  // Holds the macro files written by play and the toolbar file of the control-items test.
  temp_dir dir_;
  macro_files macros_;
};

// After a second box("COLOUR") the first record must stay usable: the identifier stays bound to
// the same record through unregister and re-register.
TEST_F(ToolbarControlsTest, RegistrationStatesAreCheckedAndAnIdentifierStaysTaken) {
  TBR_combobox_s *colour = box("COLOUR");
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->registered && colour->enabled && colour->sensitive);
  box("COLOUR");
  EXPECT_TRUE(logged("Combobox <COLOUR> is already initialized"));
  EXPECT_TRUE(logged("Combobox <COLOUR> is already registered"));
  UICOM_toolbar_combobox_data_t data;
  MT_init_toolbar_combobox_data(&data);
  data.value_cb = data.init_cb = hear_box;
  // The data is registered without a matching MT_init_toolbar_combobox for "NONE", so registration
  // fails with a log line.
  EXPECT_EQ(MT_register_toolbar_combobox("NONE", &data), nullptr);
  EXPECT_TRUE(logged("Combobox <NONE> is not initialized "));

  // Unregistering clears registered, enabled and sensitive together. A second unregister only
  // logs.
  MT_unregister_toolbar_combobox(colour);
  EXPECT_FALSE(colour->registered || colour->enabled || colour->sensitive);
  MT_unregister_toolbar_combobox(colour);
  EXPECT_TRUE(logged("Combobox <COLOUR> is already unregistered"));
  // Any setter on an unregistered box is refused with "is not registered".
  MT_set_toolbar_combobox_sens(colour, true);
  EXPECT_TRUE(logged("Combobox <COLOUR> is not registered"));
  // The identifier stays taken: registering "COLOUR" again gives back the record made earlier.
  EXPECT_EQ(MT_register_toolbar_combobox("COLOUR", &data), colour) << "the same record comes back";

  // Option menus follow the same rules and the same wording, with "Optionmenu" in place of
  // "Combobox".
  TBR_optionmenu_s *style = menu("STYLE", TBR_OPTIONMENU_LIST_STYLE);
  ASSERT_NE(style, nullptr);
  menu("STYLE", TBR_OPTIONMENU_LIST_STYLE);
  EXPECT_TRUE(logged("Optionmenu <STYLE> is already initialized"));
  MT_unregister_toolbar_optionmenu(style);
  MT_unregister_toolbar_optionmenu(style);
  EXPECT_TRUE(logged("Optionmenu <STYLE> is already unregistered"));
  MT_select_toolbar_optionmenu_value(style, 1);
  EXPECT_TRUE(logged("Optionmenu <STYLE> is not registered"));
}

TEST_F(ToolbarControlsTest, ABoxGetsItsWidgetWhenAToolbarFirstShowsIt) {
  TBR_combobox_s *colour = box("COLOUR");
  // Until a toolbar shows the box there is no widget. The value is dropped rather than stored, and
  // the headless layer knows no COLOUR command.
  MT_set_toolbar_combobox_value(colour, "red");
  EXPECT_EQ(colour->value, nullptr) << "nothing is set before there is a widget";
  HL_command_s shown;
  EXPECT_FALSE(HL_ask_command("COLOUR", &shown));

  // The lookup creates the widget and action, runs init_box once, and only then does the headless
  // command exist.
  ASSERT_EQ(TBR__find_combobox_by_name("COLOUR"), colour);
  ASSERT_NE(colour->action, nullptr);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_INIT);
  EXPECT_FALSE(g_heard[0].enabled) << "the box is quiet while its init callback fills it";
  EXPECT_TRUE(colour->enabled);
  ASSERT_TRUE(HL_ask_command("COLOUR", &shown));
  EXPECT_EQ(shown.title, "Colour");
  EXPECT_EQ(shown.combobox_entries, (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(TBR__ask_combobox_action("COLOUR"), colour->action);
  // Building the widget and its init callback leave no macro line.
  EXPECT_EQ(recorded(), "") << "making the widget is no user event";

  const char *entries[] = {"cyan", nullptr};
  // Inserts count 2 at index 1. The second entry is null and becomes an empty text, giving red,
  // cyan, "", green, blue.
  MT_insert_toolbar_combobox_items(colour, 1, 2, entries);
  ASSERT_TRUE(HL_ask_command("COLOUR", &shown));
  EXPECT_EQ(shown.combobox_entries, (std::vector<std::string>{"red", "cyan", "", "green", "blue"}))
      << "a null entry is an empty text";
  // Removing two entries from index 1 restores red, green, blue, so selecting index 2 sets the
  // value "blue".
  MT_remove_toolbar_combobox_items(colour, 1, 2);
  MT_select_toolbar_combobox_value(colour, 2);
  EXPECT_STREQ(colour->value, "blue");
  // The clear index empties the value and sets value_cleared instead of picking an entry.
  MT_select_toolbar_combobox_value(colour, TBR_COMBOBOX_CLEAR_INDEX);
  EXPECT_TRUE(colour->value_cleared);
  EXPECT_STREQ(colour->value, "");
  MT_set_toolbar_combobox_sens(colour, false);
  ASSERT_TRUE(HL_ask_command("COLOUR", &shown));
  EXPECT_FALSE(shown.sensitive);
  // Only the init call is logged: nothing set by the program reaches the callbacks.
  EXPECT_EQ(g_heard.size(), 1u) << "what the application sets calls none of its callbacks";
}

TEST_F(ToolbarControlsTest, UserEventsReachTheCallbacksOnceAndAreRecorded) {
  TBR_combobox_s *colour = shown_box("COLOUR");
  // The second choice of the same entry is no change, so only one value-changed call is heard and
  // only one line is recorded.
  ASSERT_TRUE(HL_choose_combobox_entry("COLOUR", 1));
  ASSERT_TRUE(HL_choose_combobox_entry("COLOUR", 1));
  ASSERT_EQ(g_heard.size(), 1u) << "the same value twice is one change";
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_VALUE_CHANGED);
  EXPECT_EQ(g_heard[0].position, 1);
  EXPECT_EQ(g_heard[0].text, "green");
  EXPECT_FALSE(g_heard[0].enabled);
  EXPECT_TRUE(colour->enabled);
  EXPECT_STREQ(colour->value, "green");
  // A recorded event gives the callback type, the position and the number of LINE pieces that
  // follow, then each piece quoted.
  EXPECT_EQ(recorded(), "TBR COMBO COLOUR 5 1 1\n  LINE  \"green\"\n");

  // A box that is not editable takes only what its list offers.
  ASSERT_TRUE(HL_enter_combobox_text("COLOUR", "purple"));
  EXPECT_EQ(g_heard.size(), 1u);
  std::string text;
  ASSERT_TRUE(HL_ask_combobox("COLOUR", &text, nullptr));
  EXPECT_EQ(text, "green") << "the previous value is shown again";
  EXPECT_EQ(recorded(), "");

  // An editable box. Enter gives an activate call with position -1; an edit reports position 2 for
  // "pu" and is followed by an edit-end call, which records no text pieces.
  shown_box("NAME", true);
  ASSERT_TRUE(HL_enter_combobox_text("NAME", "purple"));
  ASSERT_TRUE(HL_edit_combobox_text("NAME", "pu"));
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_ACTIVATE);
  EXPECT_EQ(g_heard[0].text, "purple");
  EXPECT_EQ(g_heard[1].type, TBR_COMBOBOX_CB_EDIT);
  EXPECT_EQ(g_heard[1].position, 2);
  EXPECT_EQ(g_heard[2].type, TBR_COMBOBOX_CB_EDIT_END);
  EXPECT_EQ(recorded(), "TBR COMBO NAME 1 -1 1\n  LINE  \"purple\"\n"
                        "TBR COMBO NAME 6 2 1\n  LINE  \"pu\"\n"
                        "TBR COMBO NAME 7 -1 0\n");

  // While the library changes the widget, its notifications are not the user's.
  colour->enabled = false;
  // With enabled forced off, the headless choice does change the widget, but no callback or record
  // follows; the flag is put back at once.
  ASSERT_TRUE(HL_choose_combobox_entry("COLOUR", 0));
  colour->enabled = true;
  EXPECT_EQ(g_heard.size(), 3u);
}

// The items a toolbar file places pass their events on to the controls
// they name.
TEST_F(ToolbarControlsTest, AToolbarFilesControlItemsReachTheControlsTheyName) {
  // The module is set up before the file is parsed, so that its COMBOBOX and OPTIONMENU lines can
  // be bound to registered controls.
  TBR_init_module();
  TBR_combobox_s *colour = shown_box("COLOUR");
  TBR_optionmenu_s *style = menu("STYLE", TBR_OPTIONMENU_PALETTE_STYLE);
  const std::string path =
      dir_.write("controls.tbr", "TITLE Controls\nVERSION 170\nCOMBOBOX COLOUR\nOPTIONMENU STYLE\n");
  TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
  ASSERT_NE(toolbar, nullptr);
  // Items are numbered in file order: index 0 is the COMBOBOX line and index 1 the OPTIONMENU
  // line.
  TBR__item_s *box_item = TBR__ask_item_at(toolbar, 0);
  TBR__item_s *menu_item = TBR__ask_item_at(toolbar, 1);
  ASSERT_EQ(box_item->type, TBR__COMBOBOX_ITEM);
  ASSERT_EQ(menu_item->type, TBR__OPTIONMENU_ITEM);
  EXPECT_EQ(box_item->combobox->combobox, colour);
  EXPECT_EQ(menu_item->optionmenu->optionmenu, style);
  g_heard.clear();

  UICOM_toolbar_combobox_cb_data_t box_data;
  // The data is initialised for its type first, and only then are position and text filled in.
  TBR__init_combobox_cb_data(&box_data, TBR_COMBOBOX_CB_VALUE_CHANGED);
  box_data.position = 2;
  // A writable array, because the callback data's text field is not const.
  char blue[] = "blue";
  box_data.text = blue;
  // Dispatching through the item reaches the box's own callback, updates its value and records the
  // event, just as a user event on the box would.
  TBR__dispatch_combobox_callback(box_item, &box_data);
  UICOM_toolbar_optionmenu_cb_data_t menu_data;
  TBR__init_optionmenu_cb_data(&menu_data, TBR_OPTIONMENU_CB_SELECT);
  menu_data.position = 1;
  TBR__dispatch_optionmenu_callback(menu_item, &menu_data);
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_VALUE_CHANGED);
  EXPECT_EQ(g_heard[0].text, "blue");
  EXPECT_EQ(g_heard[1].type, TBR_OPTIONMENU_CB_SELECT);
  EXPECT_EQ(g_heard[1].position, 1);
  EXPECT_STREQ(colour->value, "blue");
  EXPECT_EQ(style->selected, 1);
  // A menu line carries only the type and the position; it has no piece count or LINE pieces.
  EXPECT_EQ(recorded(), "TBR COMBO COLOUR 5 2 1\n  LINE  \"blue\"\nTBR OPTIONMENU STYLE 1 1\n");
}

// Texts are cut every 100 characters: 0 characters give no piece, 100 give one, 101 give two, and
// 250 give three (100, 100 and 50).
TEST_F(ToolbarControlsTest, TextsAreRecordedInPiecesOfAHundredCharacters) {
  shown_box("NAME", true);
  const struct {
    std::size_t length;
    int pieces;
  } cases[] = {{0, 0}, {1, 1}, {100, 1}, {101, 2}, {250, 3}};
  for (const auto &c : cases) {
    const std::string value(c.length, 'x');
    ASSERT_TRUE(HL_enter_combobox_text("NAME", value));
    const std::string lines = recorded();
    // The line for the entered text must open the recording; rfind at position 0 checks a prefix.
    EXPECT_EQ(lines.rfind("TBR COMBO NAME 1 -1 " + std::to_string(c.pieces) + "\n", 0), 0u) << lines;
    int line_count = 0;
    std::string joined;
    // Each piece starts after the nine characters of `  LINE  "`. The value is all 'x', so the
    // next quote ends the piece.
    for (std::size_t at = lines.find("  LINE  \""); at != std::string::npos; at = lines.find("  LINE  \"", at + 1)) {
      ++line_count;
      const std::size_t from = at + 9;
      joined += lines.substr(from, lines.find('"', from) - from);
    }
    EXPECT_EQ(line_count, c.pieces) << c.length;
    EXPECT_EQ(joined, value);
  }
}

TEST_F(ToolbarControlsTest, ARecordedValueHoldingQuotesAndCommentMarksPlaysBackWhole) {
  shown_box("NAME", true);
  // The value is 117 characters long, so it is recorded in two pieces. It holds quotes, a "!" and
  // a closing quote, and all of these must survive quoting and playback.
  const std::string value = std::string("say \"hi\" ! not a comment ") + std::string(90, 'y') + "\"!";
  ASSERT_TRUE(HL_enter_combobox_text("NAME", value));
  const std::string lines = recorded();
  g_heard.clear();

  EXPECT_TRUE(play(lines, TBR__playback_combobox));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_ACTIVATE);
  EXPECT_EQ(g_heard[0].text, value);
  // An activate event plays back with the -1 position taken from its line.
  EXPECT_EQ(g_heard[0].position, -1) << "the recorded position, not a made-up one";
  EXPECT_FALSE(logged("out of step"));
}

// The event loop meets the line in a played macro and hands it on.
TEST_F(ToolbarControlsTest, APlayedLineReachesItsControlThroughTheEventLoop) {
  shown_box("COLOUR");
  // This line carries no LINE pieces, so it plays back an empty text.
  const auto file = dir_.write("loop.macro", macro_header() + "TBR COMBO COLOUR 5 3 0\n");
  ASSERT_TRUE(MACRO__start_playback(file.c_str()));
  int value = 0;
  // The loop reads and plays the pending macro line itself; `value` is only there to be filled by
  // the call.
  MACRO_break_event_loop(EVT_EVENT_TOP_LEVEL, &value); // what a loop asks before it waits
  std::vector<int> changed_to;
  // Only value-changed calls are counted: update passes made by the loop may also call the box.
  for (const heard_s &heard : g_heard)
    if (heard.type == TBR_COMBOBOX_CB_VALUE_CHANGED)
      changed_to.push_back(heard.position);
  EXPECT_EQ(changed_to, std::vector<int>{3}) << "the loop's update passes may call the box too";
  EXPECT_FALSE(logged("Out Of Sync")) << log();
}

TEST_F(ToolbarControlsTest, PlayedBackComboLinesReachTheSameCallbacks) {
  TBR_combobox_s *colour = shown_box("COLOUR");
  // A value-changed line with no pieces sets an empty value at position 3. The played event is
  // recorded again in the same form.
  EXPECT_TRUE(play("TBR COMBO COLOUR 5 3 0\n", TBR__playback_combobox));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_COMBOBOX_CB_VALUE_CHANGED);
  EXPECT_EQ(g_heard[0].position, 3);
  EXPECT_EQ(g_heard[0].text, "");
  EXPECT_STREQ(colour->value, "");
  EXPECT_EQ(recorded(), "TBR COMBO COLOUR 5 3 0\n") << "a played event is recorded again";

  // Position -7 with no pieces is the form the list callback takes.
  EXPECT_TRUE(play("TBR COMBO COLOUR 4 -7 0\n", TBR__playback_combobox));
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[1].type, TBR_COMBOBOX_CB_LIST);
  // Pieces are joined in order before the callback sees them: "gr" and "een" arrive as "green".
  EXPECT_TRUE(play("TBR COMBO COLOUR 1 0 2\n  LINE  \"gr\"\n  LINE  \"een\"\n", TBR__playback_combobox));
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[2].text, "green");
}

TEST_F(ToolbarControlsTest, HostileComboLinesEndWithTheirSyncError) {
  shown_box("COLOUR");
  // A registered box made insensitive counts as unavailable to playback, just like an unknown id.
  box("ASLEEP");
  MT_set_toolbar_combobox_sens(TBR__find_combobox_by_name("ASLEEP"), false);
  g_heard.clear();
  const struct {
    const char *lines;
    const char *error;
  } cases[] = {
      {"TBR COMBO COLOUR 5 3\n", "Macro line has insufficient parameters."},
      {"TBR COMBO COLOUR five 3 0\n", "Macro line has insufficient parameters."},
      {"TBR COMBO COLOUR 5 3 99999999999\n", "Macro line has insufficient parameters."},
      {"TBR COMBO\n", "Macro line has insufficient parameters."},
      {"TBR COMBO NOBODY 5 3 0\n", "The Combobox control with id = <NOBODY> is not available"},
      {"TBR COMBO ASLEEP 5 3 0\n", "The Combobox control with id = <ASLEEP> is not available"},
      {"TBR COMBO COLOUR 2 3 0\n", "Incorrect callback type <2> for Combobox COLOUR"},
      {"TBR COMBO COLOUR 3 -7 0\n", "Incorrect callback type <3> for Combobox COLOUR"},
      {"TBR COMBO COLOUR 4 0 0\n", "Incorrect number of lines 0 or position <0> for this callback type."},
      {"TBR COMBO COLOUR 4 -7 1\n", "Incorrect number of lines 1 or position <-7> for this callback type."},
      {"TBR COMBO COLOUR 5 0 -3\n", "Incorrect number of lines -3 or position <0> for this callback type."},
      // The file ends before the second piece: its end ends the playback.
      {"TBR COMBO COLOUR 5 0 2\n  LINE  \"a\"\n", "&MACRO PLAYBACK END"},
      {"TBR COMBO COLOUR 5 0 1\n  LINES  \"a\"\n", "The macro line has an invalid key word. "},
      {"TBR COMBO COLOUR 5 0 1\n  MENU, 0, x\n", "The macro line has an invalid key word. "},
      {"TBR COMBO COLOUR 5 0 1\n  LINE  a\n", "Incomplete line."},
      {"TBR COMBO COLOUR 5 0 1\n  LINE  \"a\n", "Incomplete line."},
  };
  // Each case must fail, log its message and end playback; the loop relies on each play starting a
  // fresh playback.
  for (const auto &c : cases) {
    EXPECT_FALSE(play(c.lines, TBR__playback_combobox)) << c.lines;
    EXPECT_TRUE(logged(c.error)) << c.lines;
    EXPECT_FALSE(MACRO_isPlayback()) << "the error ends the playback: " << c.lines;
  }
  // A rejected line never reaches a callback.
  EXPECT_TRUE(g_heard.empty());
  // Only the boxes that told of the errors; no control line.
  EXPECT_EQ(recorded().find("TBR"), std::string::npos);
}

TEST_F(ToolbarControlsTest, UpdatePassesCallEveryShownRegisteredControlUntilTheSessionEnds) {
  TBR_combobox_s *colour = shown_box("COLOUR");
  // UNSHOWN is never looked up, so it has no widget and update passes skip it.
  box("UNSHOWN");
  TBR_optionmenu_s *palette = menu("PALETTE", TBR_OPTIONMENU_PALETTE_STYLE);
  // Asking for the palette's action builds its widget; the list-style menu gets none.
  ASSERT_NE(TBR__ask_optionmenu_action("PALETTE"), nullptr);
  menu("LIST", TBR_OPTIONMENU_LIST_STYLE);
  ASSERT_EQ(TBR__find_optionmenu_by_name("LIST")->action, nullptr) << "a list has no widget";
  g_heard.clear();

  // One update pass calls COLOUR and PALETTE once each, both while disabled, and both are enabled
  // again afterwards. Update calls are not recorded.
  EVT_dispatch_update_ui_callback();
  ASSERT_EQ(g_heard.size(), 2u) << "only controls with a widget are updated";
  for (const heard_s &h : g_heard) {
    EXPECT_EQ(h.type, TBR_COMBOBOX_CB_UPDATE);
    EXPECT_FALSE(h.enabled);
  }
  EXPECT_TRUE(colour->enabled && palette->enabled);
  EXPECT_EQ(recorded(), "");

  // After the terminate reason's callbacks run, update passes skip combo boxes and still call the
  // palette, so one call is heard.
  CALLBACK_call_list(CALLBACK_ask_reason_number("KVII: terminate"), nullptr);
  g_heard.clear();
  EVT_dispatch_update_ui_callback();
  ASSERT_EQ(g_heard.size(), 1u) << "combo boxes are no longer updated";
}

TEST_F(ToolbarControlsTest, AListStyleMenuAnswersEverythingAndShowsNothing) {
  // Every setter on a list-style menu is accepted without a log line and without a callback. The
  // sensitivity flag is still stored, though no widget exists to show it.
  TBR_optionmenu_s *list = menu("LIST", TBR_OPTIONMENU_LIST_STYLE);
  const char *labels[] = {"a", "b"};
  MT_set_toolbar_optionmenu_items(list, 2, labels, nullptr);
  MT_insert_toolbar_optionmenu_items(list, 0, 2, labels, nullptr);
  MT_remove_toolbar_optionmenu_items(list, 0, 1);
  MT_set_toolbar_optionmenu_sens(list, false);
  MT_select_toolbar_optionmenu_value(list, 1);
  EXPECT_EQ(TBR__find_optionmenu_by_name("LIST"), list);
  EXPECT_EQ(list->action, nullptr);
  EXPECT_FALSE(HL_ask_optionmenu("LIST", nullptr, nullptr));
  EXPECT_EQ(list->sensitive, 0);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_FALSE(logged("Optionmenu <LIST>"));
}

TEST_F(ToolbarControlsTest, APaletteRecordsTheUsersChoiceAndPlaysItBack) {
  TBR_optionmenu_s *palette = menu("PALETTE", TBR_OPTIONMENU_PALETTE_STYLE);
  // The first lookup builds the palette's widget and calls its init once, and that call is not
  // recorded.
  ASSERT_EQ(TBR__find_optionmenu_by_name("PALETTE"), palette);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_OPTIONMENU_CB_INIT);
  EXPECT_EQ(recorded(), "") << "the init callback is not recorded";
  const char *labels[] = {"Solid", "Dashed", "Dotted"};
  MT_set_toolbar_optionmenu_items(palette, 3, labels, nullptr);
  // A palette takes its items only once; the second set is refused with a log line.
  MT_set_toolbar_optionmenu_items(palette, 3, labels, nullptr);
  EXPECT_TRUE(logged("Items for Optionmenu <PALETTE> with Palette style could be set only once"));
  MT_insert_toolbar_optionmenu_items(palette, 0, 1, labels, nullptr);
  // Removing items from a palette is refused and logged.
  MT_remove_toolbar_optionmenu_items(palette, 0, 1);
  EXPECT_TRUE(logged("Items for Optionmenu <PALETTE> with Palette style could not be removed"));

  g_heard.clear();
  // Index -1 marks no selection, and a selection made by the program calls nothing.
  MT_select_toolbar_optionmenu_value(palette, -1);
  EXPECT_TRUE(palette->no_selection);
  EXPECT_TRUE(g_heard.empty()) << "selecting by program calls nothing";

  ASSERT_TRUE(HL_choose_optionmenu_entry("PALETTE", 1));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_OPTIONMENU_CB_SELECT);
  EXPECT_EQ(g_heard[0].position, 1);
  EXPECT_FALSE(palette->no_selection);
  const std::string lines = recorded();
  EXPECT_EQ(lines, "TBR OPTIONMENU PALETTE 1 1\n");

  g_heard.clear();
  // Playing back position 2 calls SELECT, and both the record and the headless view then show
  // entry 2.
  EXPECT_TRUE(play("TBR OPTIONMENU PALETTE 1 2\n", TBR__playback_optionmenu));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].position, 2);
  EXPECT_EQ(palette->selected, 2);
  int selected = -1;
  ASSERT_TRUE(HL_ask_optionmenu("PALETTE", nullptr, &selected));
  EXPECT_EQ(selected, 2);
}

TEST_F(ToolbarControlsTest, HostileOptionMenuLinesEndWithTheirSyncError) {
  menu("PALETTE", TBR_OPTIONMENU_PALETTE_STYLE);
  // The lookup builds the widget that playback needs.
  TBR__find_optionmenu_by_name("PALETTE");
  g_heard.clear();
  const struct {
    const char *lines;
    const char *error;
  } cases[] = {
      {"TBR OPTIONMENU PALETTE 1\n", "Macro line has insufficient parameters."},
      {"TBR OPTIONMENU PALETTE 1 x\n", "Macro line has insufficient parameters."},
      {"TBR OPTIONMENU NOBODY 1 0\n", "The Optionmenu control with id = <NOBODY> is not available"},
      {"TBR OPTIONMENU PALETTE 3 -1\n", "Incorrect callback type <3> for Optionmenu PALETTE"},
      {"TBR OPTIONMENU PALETTE 4 0\n", "Incorrect position <0> for this callback type."},
  };
  for (const auto &c : cases) {
    EXPECT_FALSE(play(c.lines, TBR__playback_optionmenu)) << c.lines;
    EXPECT_TRUE(logged(c.error)) << c.lines;
  }
  // None of the rejected lines called the menu.
  EXPECT_TRUE(g_heard.empty());
  // Type 4 with position -1 is accepted and reaches the list callback.
  EXPECT_TRUE(play("TBR OPTIONMENU PALETTE 4 -1\n", TBR__playback_optionmenu));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].type, TBR_OPTIONMENU_CB_LIST);
}

TEST_F(ToolbarControlsTest, ACallbackErrorOfANativeEventIsReportedAndTheControlStaysEnabled) {
  UICOM_toolbar_optionmenu_attributes_t attributes;
  MT_init_toolbar_optionmenu_attributes(&attributes, "FAILING");
  attributes.label = "Failing";
  MT_init_toolbar_optionmenu(&attributes, TBR_OPTIONMENU_PALETTE_STYLE);
  UICOM_toolbar_optionmenu_data_t data;
  MT_init_toolbar_optionmenu_data(&data);
  data.init_cb = hear_menu;
  // The select callback raises an error.
  data.value_cb = [](TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *) { ERROR_raise(1234); };
  TBR_optionmenu_s *failing = MT_register_toolbar_optionmenu("FAILING", &data);
  TBR__find_optionmenu_by_name("FAILING");
  const char *labels[] = {"a", "b"};
  MT_set_toolbar_optionmenu_items(failing, 2, labels, nullptr);
  // The user's choice still succeeds. The error is logged under the action callback's name, and
  // the menu is enabled again after the failed call.
  EXPECT_TRUE(HL_choose_optionmenu_entry("FAILING", 0));
  EXPECT_TRUE(logged("TBR__optionmenu_action_cb"));
  EXPECT_TRUE(failing->enabled);
}

} // namespace
