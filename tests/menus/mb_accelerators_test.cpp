// Keyboard accelerators of menu buttons, labels with mnemonics, pop-up
// labels and bitmaps, as the host and the user meet them.
#include <kvui/amx.h>
#include <kvui/amx_accel.h>

#include "headless/headless_commands.h"
#include "headless/headless_menubars.h"
#include "kvui/menus/menus_internal.h"
#include "menu_fixture.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

// A File menu with three buttons; Open carries the menu file's Ctrl+O and
// Help the key F1.
constexpr const char *KEYS_FILE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Keys
TOP_MENU
  CASCADE_BUTTON K_FILE
  LABEL &File
END_OF_TOP_MENU
MENU K_FILE
  BUTTON K_NEW
  LABEL &New
  ACTIONS k_action
  BUTTON K_OPEN
  LABEL &Open
  BITMAP open_icon
  POPUP_LABEL Open a Part
  ACCELERATOR Ctrl+O
  ACTIONS k_action
  BUTTON K_SAVE
  LABEL &Save
  ACTIONS k_action
  BUTTON K_HELP
  ACCELERATOR F1
  ACTIONS k_action
END_OF_MENU
)";

// Reads KEYS_FILE, makes it the main menubar and keeps the ids of New, Open and Save; all four
// buttons run k_action.
class AcceleratorTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    static const MB_action_t actions[] = {{"k_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    // action_ is static and outlives each test, so it is reset here.
    action_ = counted_action_s{};
    menubar_ = create(KEYS_FILE);
    ASSERT_NE(menubar_, nullptr);
    // The accelerator lookups below take only modifiers and a key, no menubar.
    MB_set_main_menubar(menubar_);
    MB_build_native_menus(menubar_);
    new_ = id_of("K_NEW");
    open_ = id_of("K_OPEN");
    save_ = id_of("K_SAVE");
  }
  MB_menubar_data_s *menubar_ = nullptr;
  int new_ = 0, open_ = 0, save_ = 0;
  static inline counted_action_s action_;
};

// Filters given to MB_add_accelerator: refuse turns its button down for a key, accept lets it take
// the key.
bool refuse(int, const char *, unsigned) { return false; }
bool accept(int, const char *, unsigned) { return true; }

TEST_F(AcceleratorTest, TheTextOfAnAcceleratorNamesItsModifiersInOrder) {
  const struct {
    const char *key;
    unsigned modifiers;
    const char *text;
  } cases[] = {
      {"S", MB_MOD_CTRL | MB_MOD_SHIFT, "Ctrl+Shift+S"},
      {"F5", MB_MOD_CTRL | MB_MOD_ALT | MB_MOD_SHIFT, "Ctrl+Alt+Shift+F5"},
      {"x", 0, "x"},
      {"Home", MB_MOD_ALT, "Alt+Home"},
  };
  // Modifiers are named in the order Ctrl, Alt, Shift, then the key; with no modifiers only the
  // key is left.
  for (const auto &c : cases)
    EXPECT_EQ(kvui::menus::accelerator_text(c.key, c.modifiers), c.text);
}

TEST_F(AcceleratorTest, CodeFillsSlotsOneToFourAndTheIndexFindsTheButton) {
  // A null key is refused, and id 999 belongs to no button.
  EXPECT_FALSE(MB_add_accelerator(new_, false, nullptr, MB_MOD_CTRL, nullptr));
  EXPECT_FALSE(MB_add_accelerator(999, false, "Q", MB_MOD_CTRL, nullptr)) << "no menubar has it";
  for (const char *key : {"a", "b", "c", "d"})
    EXPECT_TRUE(MB_add_accelerator(new_, false, key, MB_MOD_CTRL, nullptr)) << key;
  // Slot 0 belongs to the menu file, so code has slots 1 to 4, and a fifth addition fails.
  EXPECT_FALSE(MB_add_accelerator(new_, false, "e", MB_MOD_CTRL, nullptr)) << "slots 1 to 4 are in use";

  const MB_button_attributes_s *a = MB_ask_button_attributes(menubar_, new_);
  EXPECT_STREQ(a->accelerators[1].key, "A") << "upper case when modifiers are given";
  EXPECT_FALSE(a->accelerators[0].in_use) << "slot 0 stays the menu file's";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "C"), new_);
  // With modifiers and keep-case false, "c" was stored as "C", and the lookup compares without
  // folding case.
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "c"), 0) << "keys compare exactly";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "O"), open_) << "the menu file's key is indexed";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_ALT, "O"), 0);
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, nullptr), 0);

  // With no modifiers the key is stored as given; passing true keeps y in lower case even with
  // Alt.
  EXPECT_TRUE(MB_add_accelerator(save_, false, "x", 0, nullptr));
  EXPECT_TRUE(MB_add_accelerator(save_, true, "y", MB_MOD_ALT, nullptr));
  EXPECT_EQ(MB_ask_button_by_accelerator(0, "x"), save_) << "without modifiers the key keeps its case";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_ALT, "y"), save_) << "keep-case keeps it";
}

TEST_F(AcceleratorTest, TheButtonAddedLastWinsUnlessItIsPassedOver) {
  ASSERT_TRUE(MB_add_accelerator(new_, false, "K", MB_MOD_CTRL, nullptr));
  ASSERT_TRUE(MB_add_accelerator(save_, false, "K", MB_MOD_CTRL, nullptr));
  // New and then Save take Ctrl+K, and the lookup returns the button that was given it later.
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), save_);

  MB_set_sensitivity(menubar_, save_, false);
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), new_) << "a greyed button is passed over";
  MB_set_sensitivity(menubar_, save_, true);
  MB_hide_button(menubar_, save_);
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), new_) << "a hidden button is passed over";
  MB_show_button(menubar_, save_);

  // Open now holds Ctrl+K last, but its filter refuses, so the search falls back to Save; with
  // accept, Open's Ctrl+J is found.
  ASSERT_TRUE(MB_add_accelerator(open_, false, "K", MB_MOD_CTRL, refuse));
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), save_)
      << "a refusing filter lets the search go on to earlier buttons";
  ASSERT_TRUE(MB_add_accelerator(open_, false, "J", MB_MOD_CTRL, accept));
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "J"), open_);
}

TEST_F(AcceleratorTest, RemovingTakesTheFirstMatchingCodeSlotAndItsIndexEntry) {
  ASSERT_TRUE(MB_add_accelerator(new_, false, "K", MB_MOD_CTRL, nullptr));
  ASSERT_TRUE(MB_add_accelerator(save_, false, "K", MB_MOD_CTRL, nullptr));
  // Removal needs the key and the same modifiers, so a null key or Alt matches nothing.
  EXPECT_FALSE(MB_remove_accelerator(save_, nullptr, MB_MOD_CTRL));
  EXPECT_FALSE(MB_remove_accelerator(save_, "K", MB_MOD_ALT));
  EXPECT_TRUE(MB_remove_accelerator(save_, "K", MB_MOD_CTRL));
  EXPECT_FALSE(MB_remove_accelerator(save_, "K", MB_MOD_CTRL)) << "already gone";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), new_);
  // Open's Ctrl+O lives in slot 0, which removal does not touch, so the key still finds Open.
  EXPECT_FALSE(MB_remove_accelerator(open_, "O", MB_MOD_CTRL)) << "slot 0 is the menu file's";
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "O"), open_);

  // The freed place of the list is taken by the next addition.
  ASSERT_TRUE(MB_add_accelerator(save_, false, "K", MB_MOD_CTRL, nullptr));
  EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_CTRL, "K"), save_);
  EXPECT_TRUE(MB_add_accelerator(save_, false, "Z", MB_MOD_CTRL, nullptr))
      << "the removed slot is free again";
}

TEST_F(AcceleratorTest, TheIndexHoldsManyMoreKeysThanItsFirstBuckets) {
  std::vector<int> ids;
  // 120 buttons each get their own Alt key, k0 to k119, kept in lower case; every key must still
  // find its own button.
  for (int i = 0; i < 120; ++i) {
    MB_button_instance_s *instance = MB_create_legacy_button(
        menubar_, 0, MB_TYPE_BUTTON, ("K_MANY_" + std::to_string(i)).c_str(), "Many", false,
        nullptr, nullptr);
    ASSERT_NE(instance, nullptr);
    ids.push_back(instance->attributes->button_id);
    ASSERT_TRUE(MB_add_accelerator(ids.back(), true, ("k" + std::to_string(i)).c_str(), MB_MOD_ALT, nullptr));
  }
  for (int i = 0; i < 120; ++i)
    EXPECT_EQ(MB_ask_button_by_accelerator(MB_MOD_ALT, ("k" + std::to_string(i)).c_str()), ids[i]);
}

TEST_F(AcceleratorTest, TheMenuFilesKeyReachesTheCommandAndF1IsLocked) {
  EXPECT_EQ(HL_menu_lines("")[2], "  Open    Ctrl+O");
  EXPECT_TRUE(HL_press_key(AMX_ACCEL_CTRL, "O"));
  EXPECT_EQ(action_.runs, 1) << "the key runs the entry";

  // Each button of the menu file is also an action found by the button's name; F1 from the file is
  // bound to Help's action.
  AMX__action_s *help = AMX__find_action_by_name("K_HELP");
  ASSERT_NE(help, nullptr);
  int scope = -1;
  EXPECT_EQ(AMX__find_action_by_accelerator_text("F1", &scope), help);
  AMX__action_s *other = AMX__find_action_by_name("K_SAVE");
  // F1 cannot be bound to another action.
  EXPECT_FALSE(AMX__bind_accelerator("F1", other, AMX_ACCEL_GLOBAL)) << "F1 is locked to its command";
}

TEST_F(AcceleratorTest, ResettingAllKeysGivesTheMenuFilesKeyBackToItsEntry) {
  AMX__action_s *open = AMX__find_action_by_name("K_OPEN");
  AMX__action_s *save = AMX__find_action_by_name("K_SAVE");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(save, nullptr);
  int scope = -1;
  ASSERT_TRUE(AMX__add_accelerator(save, "Ctrl+O", AMX_ACCEL_GLOBAL));
  ASSERT_EQ(AMX__find_action_by_accelerator_text("Ctrl+O", &scope), save) << "the user took the key";

  // Resetting every key hands Ctrl+O back to Open, the entry the menu file gave it to.
  AMX__reset_all_accelerators();
  EXPECT_EQ(AMX__find_action_by_accelerator_text("Ctrl+O", &scope), open);
}

TEST_F(AcceleratorTest, LabelsKeepTheirMnemonicForTheItem) {
  const struct {
    const char *text;
    const char *label;
    const char *marked;
  } cases[] = {
      {"Sa&ve As", "Save As", "  Sa&ve As"},
      {"Save&", "Save", "  Save&"},
      {"Plain", "Plain", "  Plain"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // The label drops the & marker, and the button instance keeps the text as it was set, marker
    // included.
    MB_set_label(menubar_, save_, c.text, false);
    EXPECT_STREQ(MB_ask_label(menubar_, save_), c.label);
    EXPECT_EQ(MB__find_button_instance(menubar_, save_, 0, false)->mnemonic_label, c.text);
    EXPECT_EQ(HL_menu_lines("", true)[3], c.marked) << "the item shows the mnemonic";
  }
  EXPECT_STREQ(MB_ask_label_by_name(menubar_, "K_OPEN"), "Open");
  EXPECT_EQ(MB_ask_label_by_name(menubar_, "NO_SUCH_BUTTON"), nullptr);
  EXPECT_EQ(MB_ask_label(nullptr, save_), nullptr);

  // Setting the label with MB_set_single_label_in_app also strips the marker.
  MB_set_single_label_in_app(menubar_, save_, "&Keep", false, 0);
  EXPECT_STREQ(MB_ask_label(menubar_, save_), "Keep");
}

TEST_F(AcceleratorTest, PopupLabelsAndBitmapsFallBackInOrder) {
  // A pop-up label falls back to the label and then to the button's name.
  EXPECT_STREQ(MB_ask_popup_label(menubar_, open_), "Open a Part");
  EXPECT_STREQ(MB_ask_popup_label(menubar_, save_), "Save") << "without a pop-up label, the label";
  EXPECT_STREQ(MB_ask_popup_label(menubar_, id_of("K_HELP")), "K_HELP") << "without a label, the name";
  // A null menubar gives Unknown label, while an id that no button has gives null.
  EXPECT_STREQ(MB_ask_popup_label(nullptr, save_), "Unknown label");
  EXPECT_EQ(MB_ask_popup_label(menubar_, 55555), nullptr);

  EXPECT_STREQ(MB_ask_button_bitmap(menubar_, open_), "open_icon");
  EXPECT_EQ(MB_ask_button_bitmap(menubar_, save_), nullptr);
  EXPECT_EQ(MB_ask_button_bitmap(nullptr, open_), nullptr);
  // With no menubar given, the name still finds Open.
  EXPECT_EQ(MB_ask_button_id_by_name("K_OPEN", nullptr, 0), open_);
  EXPECT_EQ(MB_ask_button_id_by_name("NO_SUCH_BUTTON", menubar_, 0), 0);
}

} // namespace
