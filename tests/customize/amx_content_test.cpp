// Profile contents: records and lookups, what the session's changes build,
// and applying contents to the bars and taking them off again.
#include <kvui/amx_accel.h>
#include <kvui/amx_content.h>

#include <memory>

#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

namespace {

// Lets a std::unique_ptr free a content through AMX__free_content. release() hands ownership to a
// call that takes the content, as the rebuild test does.
struct content_deleter {
  void operator()(AMX__content_s *content) const { AMX__free_content(content); }
};
using content_ptr = std::unique_ptr<AMX__content_s, content_deleter>;

// An empty edit content with user origin, freed when the pointer goes out of scope.
content_ptr edit_content() { return content_ptr(AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false)); }

// Every content test starts with a toolbar "Tools" holding A, B and C at indexes 0 to 2.
class Content : public CommandTest {
protected:
  void SetUp() override {
    CommandTest::SetUp();
    bar = AMX__create_toolbar("Tools");
    for (const char *name : {"A", "B", "C"})
      button(name, bar);
  }
  AMX__action_list_s *bar = nullptr;
};

// Names match case-sensitively, so "open" finds nothing. A record made with type -1 matches any
// asked type, and asking with -1 takes the first record of that name. For "Save" that is the
// button, which was added before the toggle.
TEST_F(Content, LookupsMatchTheNameExactlyAndTheTypeOrAWildcardFirstMatchWins) {
  content_ptr content = edit_content();
  AMX__action_info_s *any = AMX__new_action_info(content.get(), "Open", -1);
  AMX__action_info_s *button_info = AMX__new_action_info(content.get(), "Save", AMX_ACTION_BUTTON);
  AMX__new_action_info(content.get(), "Save", AMX_ACTION_TOGGLE);
  struct case_s {
    const char *name;
    int type;
    AMX__action_info_s *expected;
  } cases[] = {
      {"Open", AMX_ACTION_TOGGLE, any},     {"Open", -1, any},
      {"open", -1, nullptr},                {"Save", AMX_ACTION_BUTTON, button_info},
      {"Save", -1, button_info},            {"Save", AMX_ACTION_CASCADE, nullptr},
  };
  for (const case_s &c : cases)
    EXPECT_EQ(AMX__find_action_info(content.get(), c.name, c.type), c.expected) << c.name << " " << c.type;
  // Asking for the toggle type skips the earlier button record and finds the second "Save".
  EXPECT_NE(AMX__find_action_info(content.get(), "Save", AMX_ACTION_TOGGLE), button_info);
  // The existing first match is returned, so nothing is added and the count stays at 3.
  EXPECT_EQ(AMX__find_or_add_action_info(content.get(), "Save", -1), button_info);
  EXPECT_EQ(content->actions.size(), 3U);
}

// A separator's name comes from its index: appended after three items it sits at 3, giving
// "sep_3". Other items use their command name.
TEST_F(Content, ASeparatorIsNamedByItsIndex) {
  AMX__add_separator_item(bar, -1);
  EXPECT_EQ(AMX__item_name(bar->items[3]), "sep_3");
  EXPECT_EQ(AMX__item_name(bar->items[0]), "A");
}

// With no changes the build returns null. Afterwards only the user's changes on system records are
// kept. The user-added D is recorded at index 1, and the system cascade's new title is recorded.
// The user's own cascade is left out because its repository keeps it.
TEST_F(Content, BuildingAProfileContentRecordsOnlyWhatTheUserChangedOnSystemRecords) {
  EXPECT_EQ(AMX__build_content(nullptr, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false), nullptr)
      << "nothing changed: nothing to keep";
  AMX__action_s *d = AMX__create_button_action("D");
  AMX__action_item_s *added = AMX__add_action_item("D", bar, d, 1);
  added->origin = AMX_ORIGIN_CUSTOM;
  added->changed = AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY;
  AMX__action_s *system_cascade = AMX__create_cascade_action("SysMenu");
  AMX__set_action_title(system_cascade, "Renamed");
  system_cascade->changed |= AMX_ACTION_CHANGED_TITLE;
  AMX__action_s *user_cascade = AMX__create_cascade_action("UserMenu");
  user_cascade->origin = AMX_ORIGIN_CUSTOM;
  AMX__set_action_title(user_cascade, "Mine");
  user_cascade->changed |= AMX_ACTION_CHANGED_TITLE;

  content_ptr content(AMX__build_content(nullptr, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false));
  ASSERT_NE(content, nullptr);
  AMX__bar_content_s *tools = AMX__find_bar_content(content.get(), "Tools", AMX_LIST_TOOLBAR);
  ASSERT_NE(tools, nullptr);
  ASSERT_EQ(tools->items.size(), 1U) << "the toolbar's own items are not the user's";
  EXPECT_EQ(tools->items[0]->name, "D");
  EXPECT_EQ(tools->items[0]->index, 1);
  AMX__action_info_s *renamed = AMX__find_action_info(content.get(), "SysMenu", AMX_ACTION_CASCADE);
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->title, "Renamed");
  EXPECT_EQ(AMX__find_action_info(content.get(), "UserMenu", -1), nullptr) << "kept by the repository";
}

// The bar for "Elsewhere", whose toolbar is not loaded, survives the rebuild with its item. The
// "Tools" bar holds no user change and is not in the result. The result goes straight into a
// unique_ptr, so it is freed even if an assertion stops the test.
TEST_F(Content, RebuildingKeepsTheBarOfAToolbarThatIsNotLoaded) {
  content_ptr content = edit_content();
  AMX__bar_content_s *absent = AMX__new_bar_content(content.get(), "Elsewhere", AMX_LIST_TOOLBAR);
  AMX__new_item_info(absent, "X", AMX_ACTION_BUTTON)->marks = AMX_ITEM_CHANGED_VISIBILITY;
  AMX__new_bar_content(content.get(), "Tools", AMX_LIST_TOOLBAR);
  AMX__content_s *rebuilt = AMX__build_content(content.release(), AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  content_ptr kept(rebuilt);
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_EQ(rebuilt->bars.size(), 1U);
  EXPECT_EQ(rebuilt->bars[0]->name, "Elsewhere");
  EXPECT_EQ(rebuilt->bars[0]->items[0]->name, "X");
}

// Three accelerators, two distinct, become two in the copy. The live action pointer is not carried
// over, and the copy's own lookup finds its record.
TEST_F(Content, ACopyHoldsEachAcceleratorOnceAndNoLiveRecords) {
  content_ptr content = edit_content();
  AMX__action_info_s *info = AMX__new_action_info(content.get(), "A", AMX_ACTION_BUTTON);
  info->accelerators = {{"Ctrl+K", 1, 0}, {"Ctrl+K", 1, 0}, {"Ctrl+K", 0, 0}};
  info->action = AMX__find_action("A", -1);
  content_ptr copy(AMX__copy_content(content.get()));
  ASSERT_EQ(copy->actions.size(), 1U);
  EXPECT_EQ(copy->actions[0]->accelerators.size(), 2U);
  EXPECT_EQ(copy->actions[0]->action, nullptr);
  EXPECT_EQ(AMX__find_action_info(copy.get(), "A", -1), copy->actions[0].get()) << "the copy is indexed";
}

// D is placed at 0 and B at 2. A and C, which have no index, keep their order in the gaps, giving
// D, A, B, C with indexes renumbered 0 to 3.
TEST_F(Content, ItemsWithIndexesGoThereAndTheOthersKeepTheirOrder) {
  button("D", bar);
  content_ptr content = edit_content();
  AMX__bar_content_s *tools = AMX__new_bar_content(content.get(), "Tools", AMX_LIST_TOOLBAR);
  for (auto [name, index] : {std::pair{"B", 2}, std::pair{"D", 0}}) {
    AMX__item_info_s *info = AMX__new_item_info(tools, name, AMX_ACTION_BUTTON);
    info->index = index;
    info->marks = AMX_ITEM_CHANGED_INDEX;
  }
  AMX__apply_content(content.get());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"D", "A", "B", "C"}));
  EXPECT_EQ(indexes(bar), (std::vector<int>{0, 1, 2, 3}));
}

// A second apply finds the separator already at index 1 and adds none. Unloading removes the
// user's separator.
TEST_F(Content, ApplyingAnEditContentTwiceAddsItsSeparatorOnce) {
  content_ptr content = edit_content();
  AMX__bar_content_s *tools = AMX__new_bar_content(content.get(), "Tools", AMX_LIST_TOOLBAR);
  AMX__item_info_s *sep = AMX__new_item_info(tools, "sep_3", -1);
  sep->separator = true;
  sep->index = 1;
  sep->marks = AMX_ITEM_CHANGED_INDEX;
  AMX__apply_content(content.get());
  AMX__apply_content(content.get());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "|", "B", "C"}));
  AMX__unload_content(content.get());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "B", "C"})) << "the user's separator goes";
}

// D is not on Tools yet. Applying adds it before the bar's items with user origin and binds Ctrl+D
// to it. "Nowhere" names no command, so it makes no item. Unloading removes both the item and the
// key.
TEST_F(Content, AnEditContentAddsTheUsersItemsAndUnloadingTakesThemAndTheirKeysOff) {
  AMX__action_s *d = AMX__create_button_action("D");
  AMX__set_action_title(d, "D");
  content_ptr content = edit_content();
  AMX__action_info_s *keys = AMX__new_action_info(content.get(), "D", AMX_ACTION_BUTTON);
  keys->accelerators = {{"Ctrl+D", AMX_ACCEL_APPLICATION, AMX_ORIGIN_CODE}};
  AMX__item_info_s *item = AMX__new_item_info(AMX__new_bar_content(content.get(), "Tools", -1), "D", -1);
  item->visible = true;
  item->marks = AMX_ITEM_CHANGED_VISIBILITY;
  AMX__item_info_s *unknown = AMX__new_item_info(content->bars[0].get(), "Nowhere", AMX_ACTION_BUTTON);
  unknown->marks = 0;
  AMX__apply_content(content.get());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"D", "A", "B", "C"}))
      << "without indexes the content's items come first in its order; an unknown command on a bar of "
         "program code makes no item";
  EXPECT_EQ(bar->items[0]->origin, AMX_ORIGIN_CUSTOM);
  EXPECT_EQ(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, "D"), d);
  AMX__unload_content(content.get());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, "D"), nullptr);
}

// A create-kind content, whose apply makes the commands and bars it describes.
class Create : public CommandTest {
protected:
  content_ptr content{AMX__new_content(AMX_CONTENT_CREATE, AMX_ORIGIN_CUSTOM, false)};
};

// The made drop-down gets the default title "My DropDown" and is attached to its pop-up bar. Its
// first button, Cmd, becomes its current command.
TEST_F(Create, ADropDownBarAttachesToItsDropDownAndShowsItsFirstButton) {
  button("Cmd");
  AMX__new_action_info(content.get(), "DD", AMX_ACTION_SUBSTDROPDOWN);
  AMX__bar_content_s *popup = AMX__new_bar_content(content.get(), "DD", AMX_LIST_POPUPBAR);
  AMX__new_item_info(popup, "Cmd", AMX_ACTION_BUTTON);
  AMX__apply_content(content.get());
  HL_command_s dropdown;
  ASSERT_TRUE(HL_ask_command("DD", &dropdown));
  EXPECT_EQ(dropdown.cascade, "DD");
  EXPECT_EQ(dropdown.current, "Cmd");
  EXPECT_TRUE(dropdown.sensitive);
  EXPECT_EQ(dropdown.title, "My DropDown");
  const std::size_t widgets = HL_command_widget_count();
  AMX__apply_content(content.get());
  EXPECT_EQ(HL_command_widget_count(), widgets) << "applied twice, nothing new is made";
}

// A made cascade has no menu yet, so it stays insensitive. It takes the title "My Menu" and user
// origin.
TEST_F(Create, ACascadeStaysInsensitiveUntilItsMenuIsMade) {
  AMX__new_action_info(content.get(), "M", AMX_ACTION_CASCADE);
  AMX__apply_content(content.get());
  HL_command_s cascade;
  ASSERT_TRUE(HL_ask_command("M", &cascade));
  EXPECT_FALSE(cascade.sensitive);
  EXPECT_EQ(cascade.title, "My Menu");
  EXPECT_EQ(AMX__find_action("M", -1)->origin, AMX_ORIGIN_CUSTOM);
}

// An unknown button on the content's own toolbar becomes an insensitive placeholder. The new
// toolbar floats and starts hidden.
TEST_F(Create, AnUnknownButtonOnAToolbarOfTheContentIsAnInsensitivePlaceholder) {
  AMX__bar_content_s *toolbar = AMX__new_bar_content(content.get(), "Mine", AMX_LIST_TOOLBAR);
  AMX__new_item_info(toolbar, "NOT_YET_DEFINED", AMX_ACTION_BUTTON);
  AMX__apply_content(content.get());
  HL_command_s placeholder;
  ASSERT_TRUE(HL_ask_command("NOT_YET_DEFINED", &placeholder));
  EXPECT_FALSE(placeholder.sensitive);
  EXPECT_EQ(entries("Mine").size(), 1U);
  HL_command_bar_s mine = bar("Mine");
  EXPECT_EQ(mine.placement.position, AMX_DOCK_FLOAT);
  EXPECT_FALSE(mine.shown);
}

// Unloading destroys the user command it made and its Ctrl+U binding, so pressing the key runs
// nothing.
TEST_F(Create, UnloadingDestroysWhatItMadeAndItsKeysRunNothing) {
  AMX__action_info_s *cmd = AMX__new_action_info(content.get(), "U", AMX_ACTION_USRCMD);
  cmd->accelerators = {{"Ctrl+U", AMX_ACCEL_GLOBAL, AMX_ORIGIN_CODE}};
  AMX__apply_content(content.get());
  ASSERT_NE(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, "U"), nullptr);
  AMX__unload_content(content.get());
  EXPECT_EQ(AMX__find_action("U", -1), nullptr);
  EXPECT_EQ(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, "U"), nullptr) << "no freed command is run";
  EXPECT_FALSE(HL_press_key(AMX_ACCEL_CTRL, "U"));
}

// B is destroyed after the content was applied. Applying its accelerators then reports false, and
// unloading clears the record's stale action pointer. A reset of A from this content also reports
// false.
TEST_F(Content, ARememberedRecordThatIsGoneIsNotUsed) {
  content_ptr content = edit_content();
  AMX__action_info_s *info = AMX__new_action_info(content.get(), "B", AMX_ACTION_BUTTON);
  info->accelerators = {{"Ctrl+B", AMX_ACCEL_GLOBAL, AMX_ORIGIN_CODE}};
  AMX__item_info_s *item = AMX__new_item_info(AMX__new_bar_content(content.get(), "Tools", -1), "B", -1);
  item->marks = AMX_ITEM_CHANGED_VISIBILITY;
  AMX__apply_content(content.get());
  ASSERT_NE(info->action, nullptr);
  ASSERT_NE(item->item, nullptr);
  AMX__destroy_action(AMX__find_action("B", -1));
  EXPECT_FALSE(AMX__apply_content_accelerators(content.get()));
  AMX__unload_content(content.get());
  EXPECT_EQ(info->action, nullptr);
  std::uint32_t marks = 0;
  std::uint32_t params = 0;
  EXPECT_FALSE(AMX__reset_action_from_content(content.get(), AMX__find_action("A", -1), AMX_ACTION_CHANGED_TITLE,
                                              0, &marks, &params));
}

// The content holds only the title. A reset asked for title and style restores "Alpha", returns
// false, and leaves the style bit in left for the next source.
TEST_F(Content, ResettingAnItemFromAnEditContentRestoresWhatItHoldsAndAsksOn) {
  content_ptr content = edit_content();
  AMX__item_info_s *info = AMX__new_item_info(AMX__new_bar_content(content.get(), "Tools", -1), "A", -1);
  info->title = "Alpha";
  info->marks = AMX_ITEM_CHANGED_TITLE;
  AMX__apply_content(content.get());
  AMX__set_item_title(bar->items[0], "Other");
  AMX__set_item_style(bar->items[0], AMX_ITEM_STYLE_TEXT_ONLY);
  std::uint32_t left = 0;
  EXPECT_FALSE(AMX__reset_item_from_content(content.get(), bar->items[0],
                                            AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_STYLE, &left));
  EXPECT_EQ(left, AMX_ITEM_CHANGED_STYLE) << "the next source is asked for the style";
  EXPECT_EQ(entries("Tools")[0], "Alpha");
}

} // namespace
