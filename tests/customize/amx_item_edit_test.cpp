// Edit of a customizable item: the edit menus a right click opens while
// customizing, what their entries do to the item, and the "Button Image"
// dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "command_fixture.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "sitedefaults/cd.h"
#include <kvui/amx_item_edit.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_usrcmd.h>
#include <kvui/dlg.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Fixture for the item edit menus: tools() builds the bar the cases right-click, and the static
// helpers open a menu, pick or type into its entries, and read back a command's state through the
// headless layer. TearDown clears the site default that some cases set, so a locked menubar never
// carries over into the next case.
class ItemEditTest : public CommandTest {
protected:
  void TearDown() override {
    CD_clear_default("KV_allowMenubarCustomization");
    CommandTest::TearDown();
  }
  // A program's reset of an item: what the marks name goes back to none.
  static void restore(AMX__action_list_s *, AMX__action_item_s *item, int, void *, std::uint32_t marks,
                      std::uint32_t *remaining, void *) {
    // With no item there is nothing to take back, and *remaining is left as it was.
    if (item == nullptr)
      return;
    // Each mark is checked on its own: marks of TITLE|STYLE clear the title and restore the
    // default style but keep the image.
    if ((marks & AMX_ITEM_CHANGED_TITLE) != 0)
      AMX__set_item_title(item, nullptr);
    if ((marks & AMX_ITEM_CHANGED_IMAGE) != 0)
      AMX__set_item_image(item, nullptr);
    // After this step every mark counts as handled, so *remaining is zeroed even for bits no
    // branch here tests, such as visibility.
    if ((marks & AMX_ITEM_CHANGED_STYLE) != 0)
      AMX__set_item_style(item, AMX_ITEM_STYLE_DEFAULT);
    *remaining = 0;
  }
  // A toolbar "Tools" of three system buttons A, B and C, which its
  // program can reset.
  AMX__action_list_s *tools() {
    // The cases find the bar by its name "Tools" when they right-click it or read its entries.
    AMX__action_list_s *bar = AMX__create_toolbar("Tools");
    AMX__set_action_list_title(bar, "Tools");
    // Registering restore gives the bar a program reset for its items, which the "Reset" entry
    // relies on.
    AMX__set_action_list_reset_callback(bar, restore, nullptr);
    // Made in this order, A, B and C are items[0], items[1] and items[2], the indexes right_click
    // uses.
    for (const char *name : {"A", "B", "C"})
      button(name, bar);
    return bar;
  }
  static std::string right_click(const std::string &bar, int index) { return HL_right_click_command_item(bar, index); }
  // A null text means a plain choice; type passes text for an entry that takes it, such as "Name"
  // or "Columns".
  static bool choose(const std::string &entry) { return HL_choose_in_edit_menu(entry, nullptr); }
  static bool type(const std::string &entry, const std::string &text) { return HL_choose_in_edit_menu(entry, &text); }
  // A name the headless layer does not know fails the case without stopping it and gives back a
  // default-built HL_command_s.
  static HL_command_s command(const std::string &name) {
    HL_command_s out;
    EXPECT_TRUE(HL_ask_command(name, &out)) << name;
    return out;
  }
  // sensitive is whether the command can be chosen now; available is whether it is offered at all.
  static bool sensitive(const std::string &name) { return command(name).sensitive; }
  static bool available(const std::string &name) { return command(name).available; }
};

TEST_F(ItemEditTest, TheItemMenuIsPreparedForTheClickedEntry) {
  AMX__action_list_s *tb = tools();
  // Only B gets a style of its own, so only its case finds IMAGEANDTEXT switched on.
  AMX__set_item_style(tb->items[1], AMX_ITEM_STYLE_IMAGE_AND_TEXT);
  struct case_s {
    int index;
    bool begin_group_sensitive;
    const char *name_shown;
    const char *style_on;
  };
  // C's own title replaces its command's title in the Name field; A and B show their commands'
  // titles.
  AMX__set_item_title(tb->items[2], "Own title");
  // "Begin a Group" is off for index 0 because no entry comes before it.
  const case_s cases[] = {
      {0, false, "A", "AMX_EDIT_ITEM__DEFSTYLE"},
      {1, true, "B", "AMX_EDIT_ITEM__IMAGEANDTEXT"},
      {2, true, "Own title", "AMX_EDIT_ITEM__DEFSTYLE"},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(right_click("Tools", c.index), "AMX_EDIT_ITEM_MENU");
    EXPECT_EQ(sensitive("AMX_EDIT_ITEM__BEGINGROUP"), c.begin_group_sensitive);
    EXPECT_EQ(command("AMX_EDIT_ITEM__NAME").edit_text, c.name_shown);
    // Exactly one style toggle is set per case, the one named in style_on; the other three read 0.
    for (const char *style : {"AMX_EDIT_ITEM__DEFSTYLE", "AMX_EDIT_ITEM__TEXTONLYALWAYS",
                              "AMX_EDIT_ITEM__TEXTONLYMENU", "AMX_EDIT_ITEM__IMAGEANDTEXT"})
      EXPECT_EQ(command(style).toggle_state, std::string(style) == c.style_on ? 1 : 0) << style;
    EXPECT_FALSE(sensitive("AMX_EDIT_ITEM__PASTEIMAGE")) << "nothing copied yet";
    EXPECT_FALSE(sensitive("AMX_EDIT_ITEM__EDITUSERCMD")) << "not a user command";
    EXPECT_FALSE(available("AMX_EDIT_ITEM__DROPDOWN"));
  }
  // The first visible entry is the first that counts: with A hidden, B is it.
  AMX__set_item_visibility(tb->items[0], false);
  // B is now the first visible entry even though A still holds index 0.
  right_click("Tools", 1);
  EXPECT_FALSE(sensitive("AMX_EDIT_ITEM__BEGINGROUP"));

  // The menus are made once; the palette offers its 25 images and a name.
  HL_command_bar_s palette = bar("AMX_EDIT_ITEM_IMAGE_MENU");
  // 27 entries: 25 images at 0 to 24, a separator at 25 and "Image Name..." at 26.
  ASSERT_EQ(palette.items.size(), 27u);
  EXPECT_EQ(palette.items[0].title, "arrowdown");
  EXPECT_EQ(palette.items[24].title, "exclamationred");
  EXPECT_TRUE(palette.items[25].separator);
  EXPECT_EQ(palette.items[26].title, "Image Name...");
  EXPECT_EQ(bar("AMX_EDIT_ITEM_MENU").items.size(), 20u);
  // Five columns lay the 25 images out five by five.
  EXPECT_EQ(command("AMX_EDIT_ITEM__CHANGEIMAGE").columns, 5);
  // The widget count before and after a second right-click must match, so opening the menu again
  // reuses its widgets and makes none.
  const std::size_t widgets = HL_command_widget_count();
  right_click("Tools", 2);
  EXPECT_EQ(HL_command_widget_count(), widgets);
}

TEST_F(ItemEditTest, NoMenuForASeparatorNoEntryOrALockedMenubar) {
  AMX__action_list_s *bar = tools();
  // Tools now reads A | B C; index 1 is the separator, which gets no menu.
  AMX__add_separator_item(bar, 1);
  EXPECT_EQ(right_click("Tools", 1), "");
  // Index 9 is past the last entry, so no menu opens and the name is empty.
  EXPECT_EQ(right_click("Tools", 9), "");

  AMX__action_list_s *menubar = AMX__create_menubar();
  AMX__action_s *file = AMX__create_cascade_action("FILE");
  AMX__set_action_title(file, "File");
  AMX__add_action_item("FILE", menubar, file, -1);
  AMX__action_list_s *file_menu = AMX__create_popup_menu("FILE_MENU");
  AMX__set_cascade_list(file, file_menu);
  button("NEW", file_menu);
  // The menubar was made without a name argument, so its generated name is copied for right_click.
  const std::string menubar_name = menubar->name;

  struct case_s {
    const char *allowed; // the site's default, null when not set
    bool menu;
  };
  // The unset case must come first: the default is not cleared between iterations, so "1" stays in
  // force until "0" replaces it.
  for (const case_s &c : {case_s{nullptr, true}, case_s{"1", true}, case_s{"0", false}}) {
    SCOPED_TRACE(c.allowed != nullptr ? c.allowed : "unset");
    if (c.allowed != nullptr)
      CD_set_default("KV_allowMenubarCustomization", c.allowed);
    EXPECT_EQ(right_click(menubar_name, 0) == "AMX_EDIT_ITEM_MENU", c.menu);
    // A menu reached through the menubar's cascade is locked along with the menubar.
    EXPECT_EQ(right_click("FILE_MENU", 0) == "AMX_EDIT_ITEM_MENU", c.menu) << "a menu of the menubar";
    EXPECT_EQ(right_click("Tools", 0), "AMX_EDIT_ITEM_MENU") << "toolbars stay editable";
  }

  // Locked after the menu opened: its entries change nothing.
  CD_clear_default("KV_allowMenubarCustomization");
  // The menu is opened while customizing is still allowed; the lock is set only after it is open.
  right_click("FILE_MENU", 0);
  CD_set_default("KV_allowMenubarCustomization", "0");
  // The entry still takes the text, but the item's title stays null because the menubar is now
  // locked.
  EXPECT_TRUE(type("Name", "Renamed"));
  EXPECT_EQ(file_menu->items[0]->title, nullptr);

  // Nor does a drop on it or from it.
  EXPECT_TRUE(HL_drag_command_item("Tools", 0, "FILE_MENU", 0, false, true));
  // FILE_MENU still holds only NEW, so the drop added nothing.
  EXPECT_EQ(file_menu->items.size(), 1u);
  EXPECT_TRUE(HL_drag_command_item("FILE_MENU", 0, "Tools", 0, false, true));
  // NEW stays visible in the locked menu, so the drag out of it left the original in place.
  EXPECT_TRUE(file_menu->items[0]->visible) << "moved from a locked menu: copied, not taken";
}

TEST_F(ItemEditTest, EntriesChangeTheItemAndMarkIt) {
  AMX__action_list_s *bar = tools();
  // b is B, the system button at index 1.
  AMX__action_item_s *b = bar->items[1];

  right_click("Tools", 1);
  EXPECT_TRUE(type("Name", "Bee"));
  EXPECT_STREQ(b->title, "Bee");
  // The new name goes on the item only; the command keeps "B".
  EXPECT_STREQ(b->action->title, "B") << "a system button keeps its command's title";
  EXPECT_NE(b->changed & AMX_ITEM_CHANGED_TITLE, 0u);

  right_click("Tools", 1);
  EXPECT_TRUE(choose("Text Only (Always)"));
  EXPECT_EQ(b->style, AMX_ITEM_STYLE_TEXT_ONLY);
  EXPECT_NE(b->changed & AMX_ITEM_CHANGED_STYLE, 0u);

  // Copy of an entry without any image leaves the clipboard as it was.
  right_click("Tools", 1);
  // B has no image yet, so the copy leaves the clipboard empty and Paste stays insensitive on A.
  EXPECT_TRUE(choose("Copy Button Image"));
  right_click("Tools", 0);
  EXPECT_FALSE(sensitive("AMX_EDIT_ITEM__PASTEIMAGE"));
  right_click("Tools", 1);
  // Palette entries are chosen by their titles; "arrowup" becomes B's image.
  EXPECT_TRUE(choose("arrowup"));
  EXPECT_STREQ(b->image, "arrowup");
  EXPECT_TRUE(choose("Copy Button Image"));
  right_click("Tools", 2);
  EXPECT_TRUE(sensitive("AMX_EDIT_ITEM__PASTEIMAGE"));
  // The image copied from B is pasted onto C; "Reset Button Image" then clears C's image back to
  // null.
  EXPECT_TRUE(choose("Paste Button Image"));
  EXPECT_STREQ(bar->items[2]->image, "arrowup");
  EXPECT_TRUE(choose("Reset Button Image"));
  EXPECT_EQ(bar->items[2]->image, nullptr);

  // A name past the longest is refused, not cut.
  right_click("Tools", 0);
  // One character over AMX_EDIT_NAME_MAX leaves the title null, not truncated; exactly
  // AMX_EDIT_NAME_MAX characters are kept in full.
  EXPECT_TRUE(type("Name", std::string(AMX_EDIT_NAME_MAX + 1, 'x')));
  EXPECT_EQ(bar->items[0]->title, nullptr);
  EXPECT_TRUE(type("Name", std::string(AMX_EDIT_NAME_MAX, 'x')));
  EXPECT_EQ(std::string(bar->items[0]->title).size(), static_cast<std::size_t>(AMX_EDIT_NAME_MAX));

  // Reset takes the item's own title, style and image back.
  right_click("Tools", 1);
  // Afterwards the entry reads "B", its command's title, and the style is the default again.
  EXPECT_TRUE(choose("Reset"));
  EXPECT_EQ(entries("Tools")[1], "B");
  EXPECT_EQ(b->style, AMX_ITEM_STYLE_DEFAULT);
}

TEST_F(ItemEditTest, RenamingAUserCommandRenamesEveryEntryShowingIt) {
  AMX__action_list_s *bar = tools();
  AMX__action_list_s *other = AMX__create_toolbar("Other");
  // A user command with custom origin, so its menu enables "Edit User Command" and its name
  // belongs to the command.
  AMX__action_s *command = AMX__create_my_usrcmd("USRCMD_1", AMX_ORIGIN_CUSTOM);
  ASSERT_NE(command, nullptr);
  // The same command goes on two bars; it is index 3 on Tools, after A, B and C.
  AMX__add_action_item("USRCMD_1", bar, command, -1);
  AMX__add_action_item("USRCMD_1", other, command, -1);
  right_click("Tools", 3);
  EXPECT_TRUE(sensitive("AMX_EDIT_ITEM__EDITUSERCMD"));
  // Renaming changes the command, not one item, so both bars show "Run it" and the command carries
  // the title mark.
  EXPECT_TRUE(type("Name", "Run it"));
  EXPECT_EQ(entries("Tools")[3], "Run it");
  EXPECT_EQ(entries("Other")[0], "Run it");
  EXPECT_NE(command->changed & AMX_ACTION_CHANGED_TITLE, 0u);
  EXPECT_TRUE(choose("flag"));
  EXPECT_STREQ(command->image, "flag") << "its image goes on the command too";
}

TEST_F(ItemEditTest, BeginAGroupShowsAHiddenSeparatorAddsOneOrTakesItAway) {
  AMX__action_list_s *bar = tools();
  // Tools reads A | B C; the separator is a system item, and it is hidden next.
  AMX__action_item_s *system = AMX__add_separator_item(bar, 1); // A | B C
  AMX__set_item_visibility(system, false);

  // Index 2 is B because the hidden separator still counts. The toggle reads 0 while the separator
  // before B is hidden.
  right_click("Tools", 2);
  EXPECT_EQ(command("AMX_EDIT_ITEM__BEGINGROUP").toggle_state, 0);
  // With a hidden separator before B, the entry shows it again instead of adding one.
  EXPECT_TRUE(choose("Begin a Group"));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "|", "B", "C"})) << "shown again, none added";
  EXPECT_NE(system->changed & AMX_ITEM_CHANGED_VISIBILITY, 0u);
  right_click("Tools", 2);
  EXPECT_EQ(command("AMX_EDIT_ITEM__BEGINGROUP").toggle_state, 1);
  // Turning the group off hides a system separator rather than removing it; entries shows hidden
  // items in brackets.
  EXPECT_TRUE(choose("Begin a Group"));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "[|]", "B", "C"})) << "a system separator is hidden";

  // Index 3 is C, which has no separator before it, so one is added with custom origin.
  right_click("Tools", 3);
  EXPECT_TRUE(choose("Begin a Group"));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "[|]", "B", "|", "C"}));
  AMX__action_item_s *added = bar->items[3];
  EXPECT_EQ(added->origin, AMX_ORIGIN_CUSTOM);
  // The added separator carries exactly the INDEX and VISIBILITY marks, nothing more.
  EXPECT_EQ(added->changed, AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY);
  // C has moved to index 4; turning its group off removes the user's separator completely.
  right_click("Tools", 4);
  EXPECT_TRUE(choose("Begin a Group"));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "[|]", "B", "C"})) << "the user's separator goes";
}

TEST_F(ItemEditTest, AfterTheItemGoesTheEntriesChangeNothing) {
  AMX__action_list_s *bar = tools();
  AMX__action_s *command = AMX__create_my_usrcmd("USRCMD_1", AMX_ORIGIN_CUSTOM);
  // The returned item is marked custom, so Delete removes it instead of hiding it.
  AMX__add_action_item("USRCMD_1", bar, command, -1)->origin = AMX_ORIGIN_CUSTOM; // the user put it there

  // Delete hides a system entry and marks it; it removes the user's own.
  right_click("Tools", 0);
  // A is a system item: Delete hides it ("[A]") and marks its visibility.
  EXPECT_TRUE(choose("Delete"));
  EXPECT_EQ(entries("Tools")[0], "[A]");
  EXPECT_NE(bar->items[0]->changed & AMX_ITEM_CHANGED_VISIBILITY, 0u);
  right_click("Tools", 3);
  // The user's item is removed outright, leaving three items.
  EXPECT_TRUE(choose("Delete"));
  EXPECT_EQ(bar->items.size(), 3u);
  // The menu is still open for the removed item; each entry returns true but changes nothing on
  // the bar.
  EXPECT_TRUE(type("Name", "after"));
  for (const char *entry : {"Begin a Group", "arrowup", "Reset", "Delete"})
    EXPECT_TRUE(choose(entry)) << entry;
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"[A]", "B", "C"}));

  // An item removed by another hand (a drop, a reset) is the same.
  right_click("Tools", 2);
  // C is removed directly while its menu is open; the entries chosen after that must not reach it.
  AMX__remove_action_item(bar->items[2]);
  EXPECT_TRUE(type("Name", "after"));
  EXPECT_TRUE(choose("Begin a Group"));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"[A]", "B"}));
}

TEST_F(ItemEditTest, ColumnsTakeAWholeNumberExpression) {
  AMX__action_list_s *bar = tools();
  // A drop-down the user made, appended to Tools at index 3.
  AMX__action_s *dropdown = AMX__create_my_dropdown("BAR_1", AMX_ORIGIN_CUSTOM);
  ASSERT_NE(dropdown, nullptr);
  AMX__add_action_item("BAR_1", bar, dropdown, -1);
  auto *params = static_cast<AMX__dropdown_params_s *>(dropdown->params);
  struct case_s {
    std::string text;
    int columns; // what the drop-down has after it: 9 when refused
  };
  // Text is read as an arithmetic expression that must yield a whole number: "3.00000000001"
  // counts as 3, but "3.000000001" and "2.5" do not. Blank, non-numeric, exponent and incomplete
  // text is refused. 130 spaces plus "5" is accepted, while one more space is refused.
  const case_s cases[] = {
      {"4   ", 4},
      {"2*(1+2)", 6},
      {"7/7", 1},
      {"3.00000000001", 3},
      {"2.5", 9},
      {"3.000000001", 9},
      {"abc", 9},
      {"", 9},
      {"   ", 9},
      {"1e10", 9},
      {"2+", 9},
      {std::string(130, ' ') + "5", 5},
      {std::string(131, ' ') + "5", 9},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // Each case starts from 9 columns and no marks, so a refused text shows up as 9 columns with
    // nothing marked.
    AMX__set_dropdown_columns(dropdown, 9);
    params->changed = 0;
    EXPECT_EQ(right_click("Tools", 3), "AMX_EDIT_ITEM_MENU");
    EXPECT_TRUE(available("AMX_EDIT_ITEM__COLUMNS"));
    EXPECT_EQ(command("AMX_EDIT_ITEM__COLUMNS").edit_text, "9");
    EXPECT_TRUE(type("Columns", c.text));
    EXPECT_EQ(params->columns, c.columns);
    // The command's column count follows the drop-down's parameters.
    EXPECT_EQ(command("BAR_1").columns, c.columns);
    // Only an accepted value sets the COLUMNS mark; none of the accepted cases gives 9.
    EXPECT_EQ(params->changed, c.columns == 9 ? 0u : AMX_DROPDOWN_CHANGED_COLUMNS);
  }
  // Show as menu follows the toggle both ways.
  right_click("Tools", 3);
  // Each choice flips show_as_menu, and after two choices the mark is still set.
  EXPECT_TRUE(choose("Show as Menu"));
  EXPECT_TRUE(params->show_as_menu);
  EXPECT_TRUE(choose("Show as Menu"));
  EXPECT_FALSE(params->show_as_menu);
  EXPECT_NE(params->changed & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU, 0u);

  // Options of a drop-down; the buttons a system menu opens.
  EXPECT_TRUE(available("AMX_EDIT_ITEM__DROPDOWN"));
  EXPECT_FALSE(available("AMX_EDIT_ITEM__ADDREMOVE"));
  EXPECT_FALSE(available("AMX_EDIT_ITEM__EDITUSERCMD"));
  // A system cascade whose pop-up holds M1, appended to Tools at index 4.
  AMX__action_s *menu = AMX__create_cascade_action("MENU");
  AMX__action_list_s *list = AMX__create_popup_menu("MENU");
  AMX__set_cascade_list(menu, list);
  button("M1", list);
  AMX__add_action_item("MENU", bar, menu, -1);
  right_click("Tools", 4);
  EXPECT_FALSE(available("AMX_EDIT_ITEM__DROPDOWN"));
  EXPECT_TRUE(available("AMX_EDIT_ITEM__ADDREMOVE"));
  EXPECT_TRUE(sensitive("AMX_EDIT_ITEM__ADDREMOVE"));
  // "Add or Remove Buttons" cascades to "QuickCustomize", where each button of the menu has a
  // toggle.
  EXPECT_EQ(command("AMX_EDIT_ITEM__ADDREMOVE").cascade, "QuickCustomize");
  EXPECT_TRUE(choose("M1")) << "the toggle of M1 hides it";
  EXPECT_FALSE(list->items[0]->visible);
}

TEST_F(ItemEditTest, TheCommandListOffersItsMenuOnlyForTheUsersCommands) {
  AMX__action_list_s *commands = AMX__create_dialog_bar("Commands");
  // Item 0 is a New Menu cascade and item 1 is the New User Command action; PLAIN is item 2, the
  // user's command is 3 and a system user command is 4.
  for (const char *name : {"AMX_NEW_CASCADE_ACTION", "AMX_USER_COMMAND_ACTION"}) {
    AMX__action_s *t = std::string(name) == "AMX_USER_COMMAND_ACTION" ? AMX__create_usrcmd_action(name)
                                                                      : AMX__create_cascade_action(name);
    AMX__add_action_item(name, commands, t, -1);
  }
  button("PLAIN", commands);
  AMX__action_s *mine = AMX__create_my_usrcmd("USRCMD_1", AMX_ORIGIN_CUSTOM);
  AMX__add_action_item("USRCMD_1", commands, mine, -1);
  AMX__action_s *system = AMX__create_usrcmd_action("USRCMD_SYS");
  AMX__add_action_item("USRCMD_SYS", commands, system, -1);

  EXPECT_EQ(right_click("Commands", 0), "") << "New Menu";
  EXPECT_EQ(right_click("Commands", 1), "") << "New User Command";
  EXPECT_EQ(right_click("Commands", 2), "") << "a plain button";
  // A system user command gets the action menu, but its Delete entry is insensitive.
  EXPECT_EQ(right_click("Commands", 4), "AMX_EDIT_ACTION_MENU");
  EXPECT_FALSE(sensitive("AMX_EDIT_ACTION__REMOVE"));
  // choose returns false for an insensitive entry, and USRCMD_SYS still exists.
  EXPECT_FALSE(choose("Delete")) << "insensitive";
  EXPECT_NE(AMX__find_action_by_name("USRCMD_SYS"), nullptr) << "only the user's own is deleted";
  EXPECT_EQ(right_click("Commands", 3), "AMX_EDIT_ACTION_MENU");
  EXPECT_TRUE(sensitive("AMX_EDIT_ACTION__REMOVE"));
  EXPECT_TRUE(sensitive("AMX_EDIT_ITEM__EDITUSERCMD"));
  // The user's command is deleted and can no longer be found by name.
  EXPECT_TRUE(choose("Delete"));
  EXPECT_EQ(AMX__find_action_by_name("USRCMD_1"), nullptr);
  // After the command goes, the menu has no current item, so Delete returns true and does nothing.
  EXPECT_TRUE(choose("Delete")) << "nothing is current any more: nothing happens";
}

// ---- The "Button Image" dialog ----

class ButtonImageTest : public ItemEditTest {
protected:
  void SetUp() override {
    ItemEditTest::SetUp();
    // The dialog manager is set up before any case opens a dialog.
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
  // Returns the value of the first string field of the top dialog, or "" when it has none; it also
  // checks that the top dialog is "Button Image".
  static std::string shown_text() {
    HL_dialog_view_s view;
    EXPECT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &view));
    EXPECT_EQ(view.title, "Button Image");
    for (const HL_dialog_item_s &item : view.items)
      if (item.type == KVUI_STRING)
        return item.value;
    return "";
  }
  // Queued input takes effect only when HL_run_pending runs it, as if a user had acted.
  static void user(const std::function<void()> &queue) {
    queue();
    HL_run_pending();
  }
};

TEST_F(ButtonImageTest, ShowsTheImageAndOkGivesTheTypedOne) {
  AMX__action_list_s *bar = tools();
  // B's item has no image of its own, so the dialog starts from its command's image, "sphere".
  AMX__set_action_image(bar->items[1]->action, "sphere");
  right_click("Tools", 1);
  EXPECT_TRUE(choose("Image Name..."));
  EXPECT_EQ(shown_text(), "sphere");
  user([] {
    HL_queue_set_item("#2", "camera");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
  // OK writes the typed image to the item only; the command keeps "sphere", and the item gets the
  // IMAGE mark.
  EXPECT_STREQ(bar->items[1]->image, "camera");
  EXPECT_STREQ(bar->items[1]->action->image, "sphere");
  EXPECT_NE(bar->items[1]->changed & AMX_ITEM_CHANGED_IMAGE, 0u);

  // An emptied text and Cancel change nothing.
  for (const int button : {HL_NAV_OK, HL_NAV_CANCEL}) {
    AMX__edit_item_image(bar->items[1]);
    user([button] {
      HL_queue_set_item("#2", button == HL_NAV_OK ? "" : "other");
      HL_queue_press(button);
    });
    EXPECT_STREQ(bar->items[1]->image, "camera");
  }
}

TEST_F(ButtonImageTest, AnItemThatGoesWhileTheDialogIsOpenIsNotWrittenThrough) {
  AMX__action_list_s *bar = tools();
  AMX__action_s *b = bar->items[1]->action;
  // The dialog is opened for B, then B's item is removed and a new one is added for the same
  // command.
  AMX__edit_item_image(bar->items[1]);
  AMX__remove_action_item(bar->items[1]);
  AMX__action_item_s *again = AMX__add_action_item("B", bar, b, 1);
  user([] {
    HL_queue_set_item("#2", "camera");
    HL_queue_press(HL_NAV_OK);
  });
  // OK writes nothing, neither to the new item nor to the command.
  EXPECT_EQ(again->image, nullptr);
  EXPECT_EQ(b->image, nullptr);
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
}

// The item goes while its menu or dialog is open and the next item, for the
// same command on the same bar, is made at the very address: the user's
// choice must not land on the newcomer.
TEST_F(ButtonImageTest, AnItemMadeWhereTheRemovedOneStoodIsNotWrittenThrough) {
  struct case_s {
    const char *what;
    std::function<void(AMX__action_item_s *)> open;
    std::function<void()> act;
  };
  const std::vector<case_s> cases = {
      {"item edit menu", [](AMX__action_item_s *) { right_click("Tools", 1); },
       [] {
         EXPECT_TRUE(type("Name", "after"));
         EXPECT_TRUE(choose("Begin a Group"));
       }},
      {"Button Image dialog", [](AMX__action_item_s *item) { AMX__edit_item_image(item); },
       [] {
         user([] {
           HL_queue_set_item("#2", "camera");
           HL_queue_press(HL_NAV_OK);
         });
         EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
       }},
  };
  AMX__action_list_s *bar = tools();
  AMX__action_s *b = bar->items[1]->action;
  // Freed item records are reused at once, so the item added next sits at the removed one's
  // address.
  AMX__reuse_record_places_at_once_for_tests(true);
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    AMX__action_item_s *removed = bar->items[1];
    c.open(removed);
    AMX__remove_action_item(removed);
    AMX__action_item_s *again = AMX__add_action_item("B", bar, b, 1);
    // If the address were not reused, the case would not test anything.
    ASSERT_EQ(again, removed) << "the place is reused at once";
    c.act();
    // Whatever the menu or dialog chose must not show on the newcomer: no title, image or marks,
    // and the bar is unchanged.
    EXPECT_EQ(again->title, nullptr);
    EXPECT_EQ(again->image, nullptr);
    EXPECT_EQ(again->changed, 0u);
    EXPECT_EQ(b->image, nullptr);
    EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "B", "C"}));
  }
  // Reuse goes back to its usual behaviour for later cases.
  AMX__reuse_record_places_at_once_for_tests(false);
}

TEST_F(ButtonImageTest, BrowseReplacesTheTextWithTheChosenFile) {
  AMX__action_list_s *bar = tools();
  AMX__edit_item_image(bar->items[0]);
  user([] {
    // Browse opens a file box; the typed path is accepted and replaces the dialog's text.
    HL_queue_click_item("Browse...");
    HL_queue_type_name("/images/tool.bmp");
    HL_queue_accept();
  });
  const std::vector<HL_file_box_state_s> boxes = HL_ask_shown_file_boxes();
  // Exactly one file box was shown, with the title and cue checked below.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Open Image File");
  EXPECT_EQ(boxes[0].cue, "Choose Image File to open");
  EXPECT_EQ(shown_text(), "/images/tool.bmp");
  user([] { HL_queue_press(HL_NAV_OK); });
  // The path goes on the item only after OK.
  EXPECT_STREQ(bar->items[0]->image, "/images/tool.bmp");
}

} // namespace
