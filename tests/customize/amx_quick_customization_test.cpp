// The quick-customization menu as the user gets it over the bars: a menu per
// bar (greyed where the bar may not be changed), a toggle per entry with its
// key that shows or hides the entry, the bar's reset, and the Customize
// command below.
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>

#include <string>
#include <vector>

#include "command_fixture.h"
#include "kvui/base/test_hooks.h"
#include "sitedefaults/cd.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/amx_status_bar_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

class QuickCustomizationTest : public CommandTest {
protected:
  // Builds a menubar titled "Main" and a TOOLS toolbar titled "Tools" holding SAVE, a separator
  // and PRINT, in that order. It also builds a KV_TOOLS_CUSTOMIZE action that is put on no bar.
  void SetUp() override {
    CommandTest::SetUp();
    // The site default is cleared before and after each test, so a value set by one test never
    // reaches another.
    CD_clear_default("KV_allowMenubarCustomization");
    menubar = AMX__create_menubar();
    AMX__set_action_list_title(menubar, "Main");
    tools = AMX__create_toolbar("TOOLS");
    AMX__set_action_list_title(tools, "Tools");
    save = button("SAVE", tools);
    AMX__add_separator_item(tools, -1);
    button("PRINT", tools);
    customize = button("KV_TOOLS_CUSTOMIZE");
    AMX__set_action_title(customize, "Customize...");
  }
  void TearDown() override {
    CD_clear_default("KV_allowMenubarCustomization");
    CommandTest::TearDown();
  }

  // A missing command is reported as a non-fatal failure. The caller then gets a
  // default-constructed HL_command_s.
  static HL_command_s command(const std::string &name) {
    HL_command_s out;
    EXPECT_TRUE(HL_ask_command(name, &out)) << name;
    return out;
  }
  // The commands a menu shows, in order (separators as "|").
  static std::vector<std::string> commands_of(const std::string &menu) {
    std::vector<std::string> out;
    for (const HL_command_item_s &item : bar(menu).items)
      out.push_back(item.separator ? "|" : item.action);
    return out;
  }

  AMX__action_list_s *menubar = nullptr;
  AMX__action_list_s *tools = nullptr;
  AMX__action_s *save = nullptr;
  AMX__action_s *customize = nullptr;
};

TEST_F(QuickCustomizationTest, EachBarGetsAMenuUnlessItMayNotBeChanged) {
  AMX__action_list_s *status = AMX__create_status_bar();
  AMX__set_action_list_title(status, "Status");
  AMX__action_list_s *mine = AMX__create_toolbar("MINE");
  AMX__set_action_list_title(mine, "Mine");
  mine->origin = AMX_ORIGIN_CUSTOM;
  // Gives the menubar an entry to offer.
  button("MENU_ENTRY", menubar);

  struct case_s {
    const char *site_default; // null: not set
    std::vector<bool> sensitive; // Main, Tools, Status, Mine
  };
  // The unset case must come first, because a default set in the loop is not cleared between
  // cases. With it unset, only Main and Tools may be changed. Status and the user's own Mine never
  // may. Setting it to "0" greys Main as well.
  const std::vector<case_s> cases{
      {nullptr, {true, true, false, false}},
      {"0", {false, true, false, false}},
  };
  for (const case_s &c : cases) {
    if (c.site_default != nullptr)
      CD_set_default("KV_allowMenubarCustomization", c.site_default);
    // Cascades are named CustCascadeAction0..3 by their position in the requested list. They are
    // followed by a separator and the Customize command.
    const std::string menu = HL_open_quick_customization({menubar->name, "TOOLS", status->name, "MINE"});
    ASSERT_EQ(menu, "QuickCustomize");
    EXPECT_EQ(commands_of(menu), (std::vector<std::string>{"CustCascadeAction0", "CustCascadeAction1",
                                                           "CustCascadeAction2", "CustCascadeAction3", "|",
                                                           "KV_TOOLS_CUSTOMIZE"}));
    const std::vector<std::string> titles{"Main", "Tools", "Status", "Mine"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const HL_command_s cascade = command("CustCascadeAction" + std::to_string(i));
      EXPECT_EQ(cascade.title, titles[i]);
      // A null site default is printed as "unset".
      EXPECT_EQ(cascade.sensitive, c.sensitive[i]) << titles[i] << " site default " << (c.site_default ?: "unset");
      // A greyed cascade opens no submenu, so its cascade name is empty.
      EXPECT_EQ(cascade.cascade.empty(), !c.sensitive[i]) << titles[i];
    }
  }
}

TEST_F(QuickCustomizationTest, TogglesShowTheEntriesWithTheirKeysAndHideThem) {
  ASSERT_TRUE(AMX__add_accelerator_with_origin(save, "Ctrl+S", AMX_ORIGIN_CUSTOM, 0));
  // GONE is made unavailable, so it gets no toggle. OWN's item on TOOLS is marked as the user's
  // own, which makes its toggle insensitive.
  AMX__action_s *gone = button("GONE", tools);
  AMX__set_action_available(gone, false, false);
  AMX__action_s *own = button("OWN", tools);
  own->items[0]->origin = AMX_ORIGIN_CUSTOM;
  // Item places on TOOLS are now 0 SAVE, 1 separator, 2 PRINT, 3 GONE and 4 OWN. These are the
  // numbers the toggle names carry.
  AMX__set_item_visibility(tools->items[2], false); // PRINT hidden

  ASSERT_EQ(HL_open_quick_customization({"TOOLS"}), "QuickCustomize");
  const std::string tools_menu = command("CustCascadeAction0").cascade;
  ASSERT_EQ(tools_menu, "CustCascadeAction0");
  // One toggle per offered entry, named by the entry's place; no separator,
  // nothing for a command that is not available; then the reset.
  EXPECT_EQ(commands_of(tools_menu),
            (std::vector<std::string>{"CustToggleVisAction0_TOOLS", "CustToggleVisAction2_TOOLS",
                                      "CustToggleVisAction4_TOOLS", "|", "CustCascadeActionReset_TOOLS"}));
  const HL_command_s save_toggle = command("CustToggleVisAction0_TOOLS");
  EXPECT_EQ(save_toggle.title, "SAVE");
  EXPECT_EQ(save_toggle.accelerator, AMX__accelerator_display_text("Ctrl+S"));
  EXPECT_TRUE(save_toggle.quick_toggle) << "marked for the windowing layer";
  // A state of 1 means the entry is shown, and 0 means it is hidden.
  EXPECT_EQ(save_toggle.toggle_state, 1);
  EXPECT_EQ(command("CustToggleVisAction2_TOOLS").toggle_state, 0) << "PRINT is hidden";
  EXPECT_FALSE(command("CustToggleVisAction4_TOOLS").sensitive) << "the user's own entry";
  EXPECT_EQ(command("CustCascadeActionReset_TOOLS").title, "Reset Toolbar");

  // Choosing the toggle by its title hides SAVE, which entries() then shows bracketed like the
  // already hidden PRINT. The item's visibility-changed bit is set so the change is stored.
  ASSERT_TRUE(HL_choose_in_edit_menu("SAVE", nullptr));
  EXPECT_EQ(entries("TOOLS"), (std::vector<std::string>{"[SAVE]", "|", "[PRINT]", "GONE", "OWN"}));
  EXPECT_NE(tools->items[0]->changed & AMX_ITEM_CHANGED_VISIBILITY, 0u) << "kept in the profile";
  ASSERT_TRUE(HL_choose_in_edit_menu("PRINT", nullptr));
  EXPECT_EQ(entries("TOOLS"), (std::vector<std::string>{"[SAVE]", "|", "PRINT", "GONE", "OWN"}));

  // The reset takes away the user's own OWN entry. SAVE stays hidden and PRINT stays shown.
  ASSERT_TRUE(HL_choose_in_edit_menu("Reset Toolbar", nullptr));
  EXPECT_EQ(entries("TOOLS"), (std::vector<std::string>{"[SAVE]", "|", "PRINT", "GONE"})) << "the user's entry goes";
}

TEST_F(QuickCustomizationTest, AToggleWhoseEntryWentLeavesAnEntryMadeInItsPlace) {
  ASSERT_EQ(HL_open_quick_customization({"TOOLS"}), "QuickCustomize");
  AMX__action_item_s *removed = tools->items[0];
  // The hook is on only around the remove and re-add, so the new item gets the removed item's
  // place at once. It is switched off again before the checks.
  AMX__reuse_record_places_at_once_for_tests(true);
  AMX__remove_action_item(removed);
  AMX__action_item_s *again = AMX__add_action_item("SAVE", tools, save, 0);
  AMX__reuse_record_places_at_once_for_tests(false);
  ASSERT_EQ(again, removed) << "the place is reused at once";
  // The toggle was made for the removed entry. Choosing it leaves the new entry visible and
  // unchanged, with changed still 0.
  ASSERT_TRUE(HL_choose_in_edit_menu("SAVE", nullptr));
  EXPECT_EQ(entries("TOOLS"), (std::vector<std::string>{"SAVE", "|", "PRINT"}));
  EXPECT_EQ(again->changed, 0u);
}

TEST_F(QuickCustomizationTest, CustomizeIsOfferedOnlyOutsideCustomizing) {
  for (const bool customizing : {false, true}) {
    // Customize is sensitive only while customize mode is off. The mode is switched off after the
    // loop so later tests start outside it.
    MT_set_customize_mode(customizing);
    ASSERT_EQ(HL_open_quick_customization({"TOOLS"}), "QuickCustomize");
    EXPECT_EQ(command("KV_TOOLS_CUSTOMIZE").sensitive, !customizing);
  }
  MT_set_customize_mode(false);
}

TEST_F(QuickCustomizationTest, TheNextMenuTakesThePreviousAwayButKeepsCustomize) {
  ASSERT_EQ(HL_open_quick_customization({menubar->name, "TOOLS"}), "QuickCustomize");
  // The widget count after the first opening is the baseline. Reopening three times must not raise
  // it, because each opening takes the previous menu away.
  const std::size_t widgets = HL_command_widget_count();
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(HL_open_quick_customization({menubar->name, "TOOLS"}), "QuickCustomize");
  EXPECT_EQ(HL_command_widget_count(), widgets) << "nothing of an earlier menu is left";
  EXPECT_NE(AMX__find_action_by_name("KV_TOOLS_CUSTOMIZE"), nullptr);
  // Tools is the second requested bar, so its menu is CustCascadeAction1.
  EXPECT_EQ(commands_of("CustCascadeAction1").size(), 4u) << "SAVE, PRINT, separator, reset";

  // A bar that went while its menu was up: its reset does nothing.
  AMX__destroy_action_list(tools);
  tools = nullptr;
  // The reset of a bar destroyed while its menu is up is still accepted as chosen, but has no bar
  // to act on.
  EXPECT_TRUE(HL_choose_in_edit_menu("Reset Toolbar", nullptr));
  // An unknown bar yields no menu name.
  EXPECT_EQ(HL_open_quick_customization({"Nowhere"}), "") << "no such bar";
}

TEST_F(QuickCustomizationTest, OneBarsMenuOffersAResetNamedByTheBarsKind) {
  // The callback does nothing. Installing it is what gives a list its own reset entry, which is
  // why PLAIN, left without one, shows none.
  const AMX_list_reset_cb_t refill = [](AMX__action_list_s *, AMX__action_item_s *, int, void *, std::uint32_t,
                                        std::uint32_t *, void *) {};
  AMX__action_list_s *menu = AMX__create_popup_menu("FILE_POPUP");
  AMX__action_list_s *dropdown = AMX__create_popup_bar("DROP_BAR");
  AMX__action_list_s *plain = AMX__create_toolbar("PLAIN");
  for (AMX__action_list_s *list : {menu, dropdown, tools})
    AMX__set_action_list_reset_callback(list, refill, nullptr);
  struct case_s {
    AMX__action_list_s *list;
    const char *reset; // null: the bar has no reset of its own
  };
  for (const case_s &c : {case_s{menu, "Reset Menu"}, case_s{dropdown, "Reset Drop-down"},
                          case_s{tools, "Reset Toolbar"}, case_s{plain, nullptr}}) {
    // Adds one entry to each list so that its menu has a toggle.
    button((std::string("IN_") + c.list->name).c_str(), c.list);
    AMX__action_list_s *popup = AMX__open_bar_quick_customization(c.list);
    ASSERT_NE(popup, nullptr);
    // The quick-customization popup itself cannot be customized.
    EXPECT_FALSE(popup->customizable);
    const std::vector<std::string> shown = commands_of("QuickCustomize");
    ASSERT_FALSE(shown.empty()) << c.list->name;
    if (c.reset == nullptr) {
      // rfind with start 0 returning 0 means the last command name begins with
      // "CustToggleVisAction", so a toggle, not a reset, closes the menu.
      EXPECT_EQ(shown.back().rfind("CustToggleVisAction", 0), 0u) << "no reset entry for " << c.list->name;
      continue;
    }
    // The reset's name carries the list's name, and its title depends on the kind of list: menu,
    // drop-down or toolbar.
    const std::string reset = std::string("CustCascadeActionReset_") + c.list->name;
    EXPECT_EQ(shown.back(), reset);
    EXPECT_EQ(command(reset).title, c.reset);
  }
}

} // namespace
