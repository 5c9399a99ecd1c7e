// Run-time item operations on a component item: the application changes the
// component item of a running dialog through the dialog's handle and the
// component type's own methods receive the change with its arguments.
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include <kvui/component.h>
#include "mt_item_access_fixture.h"
#include <kvui/mt_runtime.h>
#include <kvui/uitools.h>

namespace {

// Registers a component type whose methods each write one line with their arguments into a shared
// log, builds a dialog whose item 1 is that component, and performs run-time item operations on
// item 1 from a callback given the dialog handle. A second type has only create, destroy and the
// two item methods, and shows that operations it lacks are logged and answered with false, zero
// and a null pointer. Further tests check that the component's inner descriptor uses the
// component's own handle and flag, and that size notifications for dialog item 0 reach that item's
// control. The log is cleared in SetUp and again inside the dialog callback, so only the
// operations' own calls are compared.
constexpr const char *DIAL_GUID = "{D1A1D1A1-2222-3333-4444-555555555555}";
// The bare table gets its own GUID because a second registration of a GUID is only reported, and
// lookups keep finding the first type.
constexpr const char *BARE_GUID = "{BA4EBA4E-2222-3333-4444-555555555555}";

// Shared by every recording method; the first test compares the whole sequence, so the order of
// entries matters.
std::vector<std::string> g_component_access_calls;

// Both tables use this create, which allocates one zeroed MT_component_s from persistent memory;
// dial_destroy releases it with SM_free.
MT_component_s *dial_create(void *) {
  return static_cast<MT_component_s *>(SM_calloc_persistent(1, sizeof(MT_component_s)));
}
void dial_destroy(MT_component_s *c) { SM_free(c); }
// The component contributes exactly one inner item, the "Dial" label, which becomes the descriptor
// right after the begin-component descriptor.
int dial_n_items(MT_component_s *) { return 1; }
void dial_items(MT_component_s *, MT_item_s *items) {
  items[0].type = MT_LABEL;
  items[0].label = "Dial";
}
// The value comes as an untyped pointer and is read as an int, so callers must pass an int; the
// test passes 17 and expects "set value 17".
void dial_set_value(MT_component_s *, const void *value) {
  g_component_access_calls.push_back("set value " + std::to_string(*static_cast<const int *>(value)));
}
void dial_reset_value(MT_component_s *) { g_component_access_calls.push_back("reset value"); }
void dial_sensitivity(MT_component_s *, bool sens) {
  g_component_access_calls.push_back(std::string("sensitivity ") + (sens ? "on" : "off"));
}
void dial_visibility(MT_component_s *, bool vis) {
  g_component_access_calls.push_back(std::string("visibility ") + (vis ? "on" : "off"));
}
void dial_label(MT_component_s *, const char *text) { g_component_access_calls.push_back("label " + std::string(text)); }
// Set-focus and traverse both reach this method and differ only by the flag: the test's
// mtSetFocusToItem is logged as "focus" and mtTraverseToItem as "traverse".
void dial_focus(MT_component_s *, bool set) { g_component_access_calls.push_back(set ? "focus" : "traverse"); }
// Answering true lets the test tell this method's answer apart from the false the toolkit gives
// when the method is missing.
bool dial_set_spin_vis(MT_component_s *, bool vis) {
  g_component_access_calls.push_back(std::string("spin vis ") + (vis ? "on" : "off"));
  return true;
}
// The bounds are truncated to int for the log, so 2.0 and 9.0 are logged as "spin range 2..9".
void dial_spin_range(MT_component_s *, double low, double high) {
  g_component_access_calls.push_back("spin range " + std::to_string(static_cast<int>(low)) + ".." +
                    std::to_string(static_cast<int>(high)));
}
// The pointer refers to static storage, so it is still valid after the dialog closes, when the
// test reads colors[1] and expects 7.
int dial_ask_colors(MT_component_s *, int **indexes) {
  static int colors[] = {4, 7};
  *indexes = colors;
  return 2;
}

// Method ids without a named constant are given as plain numbers; the same numbers appear in the
// "cannot answer method" messages of the second test. The table ends with MT_COMP_END_OF_METHODS
// and a null function.
const MT_component_function_t DIAL_METHODS[] = {
    {MT_COMP_CREATE, MT_comp_fn(&dial_create)},
    {MT_COMP_DESTROY, MT_comp_fn(&dial_destroy)},
    {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&dial_n_items)},
    {MT_COMP_ASK_ITEMS, MT_comp_fn(&dial_items)},
    {MT_COMP_SET_VALUE, MT_comp_fn(&dial_set_value)},
    {MT_COMP_RESET_VALUE, MT_comp_fn(&dial_reset_value)},
    {MT_COMP_SET_SENSITIVITY, MT_comp_fn(&dial_sensitivity)},
    {MT_COMP_SET_VISIBILITY, MT_comp_fn(&dial_visibility)},
    {MT_COMP_CHANGE_LABEL, MT_comp_fn(&dial_label)},
    {MT_COMP_FOCUS, MT_comp_fn(&dial_focus)},
    {56, MT_comp_fn(&dial_set_spin_vis)},
    {58, MT_comp_fn(&dial_spin_range)},
    {61, MT_comp_fn(&dial_ask_colors)},
    {MT_COMP_END_OF_METHODS, nullptr}};

// A type with only the methods every type must have.
const MT_component_function_t BARE_METHODS[] = {{MT_COMP_CREATE, MT_comp_fn(&dial_create)},
                                                {MT_COMP_DESTROY, MT_comp_fn(&dial_destroy)},
                                                {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&dial_n_items)},
                                                {MT_COMP_ASK_ITEMS, MT_comp_fn(&dial_items)},
                                                {MT_COMP_END_OF_METHODS, nullptr}};

// run takes the item array and a list of lambdas, and each lambda receives the running dialog's
// handle.
class ComponentAccessTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The log is cleared after the base setup so that no entries carry over from an earlier test.
    g_component_access_calls.clear();
  }
  // 0 Before, 1 the component item.
  std::vector<MT_item_s> items_of(const char *guid, const MT_component_function_t *methods) {
    // The type is registered on each call with supertype MT_NULL_ITEM and no properties, and the
    // returned value becomes the item type of item 1.
    const std::int32_t type = MT_register_component(guid, "DIAL", MT_NULL_ITEM, methods, nullptr);
    return {mt_item(MT_INTEGER, "Before", &before), mt_item(static_cast<MT_TYPE>(type), "Dial")};
  }
  // The member's address is the data of the "Before" item, so it stays valid for the whole run.
  int before = 0;
};

TEST_F(ComponentAccessTest, ItemOperationsReachTheComponentsMethodsWithTheirArguments) {
  bool spin_answer = false;
  int color_count = 0;
  int *colors = nullptr;
  run(items_of(DIAL_GUID, DIAL_METHODS), {[&](DLG_cb_data_s *h) {
        g_component_access_calls.clear(); // what building the dialog did is not under test
        const int value = 17;
        // Item 1 is the component item, so every operation below goes to the dial's methods and
        // not to the "Before" item.
        mtSetItemValue(h, 1, &value);
        mtChangeItemSensitivity(h, 1, 0);
        mtChangeItemSensitivity(h, 1, 1);
        mtChangeItemVisibility(h, 1, 0);
        mtChangeItemLabel(h, 1, "Gauge");
        mtSetFocusToItem(h, 1);
        mtTraverseToItem(h, 1);
        // Unlike the mt calls above, these three return or fill in the component method's answer.
        spin_answer = MT_set_spin_vis(h, 1, true);
        MT_set_spin_range(h, 1, 2.0, 9.0);
        color_count = MT_ask_color_indexes(h, 1, &colors);
      }});
  // The color query adds no entry because dial_ask_colors logs nothing; its result is checked
  // separately below.
  EXPECT_EQ(g_component_access_calls, (std::vector<std::string>{"set value 17", "sensitivity off", "sensitivity on",
                                               "visibility off", "label Gauge", "focus",
                                               "traverse", "spin vis on", "spin range 2..9"}));
  EXPECT_TRUE(spin_answer);
  // This is an ASSERT so that colors is never read when the count is wrong.
  ASSERT_EQ(color_count, 2);
  EXPECT_EQ(colors[1], 7);
}

TEST_F(ComponentAccessTest, AMissingMethodIsNotedAndAnswersNeutrally) {
  // The checking level is set before the run, and the test then expects the missing-method
  // messages in the log.
  ERROR_set_checking_level(1);
  // Each starting value is the opposite of the expected answer, so the checks prove that the
  // toolkit wrote the neutral answers.
  bool spin_answer = true;
  int *colors = nullptr;
  int color_count = -1;
  run(items_of(BARE_GUID, BARE_METHODS), {[&](DLG_cb_data_s *h) {
        spin_answer = MT_set_spin_vis(h, 1, true);
        color_count = MT_ask_color_indexes(h, 1, &colors);
        MT_set_spin_range(h, 1, 2.0, 9.0);
      }});
  EXPECT_FALSE(spin_answer);
  EXPECT_EQ(color_count, 0);
  EXPECT_EQ(colors, nullptr);
  // Only the messages for ids 56 and 58 are checked; the missing color query is checked through
  // its zero count and null pointer.
  EXPECT_TRUE(logged("Component item #1 cannot answer method 56"));
  EXPECT_TRUE(logged("Component item #1 cannot answer method 58"));
}

TEST_F(ComponentAccessTest, ItemsInsideAComponentUseItsHandleAndTextFlag) {
  run(items_of(DIAL_GUID, DIAL_METHODS), {[&](DLG_cb_data_s *h) {
        // Index 0 is the "Before" item and index 1 resolves to the begin-component descriptor.
        KVUI_descriptor_s *outer = kvUI__resolveDescriptor(h, 0);
        KVUI_descriptor_s *begin = kvUI__resolveDescriptor(h, 1);
        ASSERT_NE(begin, nullptr);
        ASSERT_EQ(begin->type, KVUI_BEGIN_COMPONENT);
        KVUI_descriptor_s *inner = begin + 1; // the component's "Dial" label
        // The component has its own handle, which its inner descriptor carries, while the begin
        // descriptor itself keeps the dialog's handle.
        DLG_cb_data_s *own = DESC_ask_component_cb_data(begin);
        EXPECT_EQ(DESC_ask_cb_data(inner), own);
        EXPECT_EQ(DLG_ask_cb_data_descriptor(own), inner);
        EXPECT_EQ(DESC_ask_cb_data(outer), h);
        EXPECT_EQ(DESC_ask_cb_data(begin), h) << "the component item lies in the dialog";

        EXPECT_FALSE(DESC_ask_iti(inner));
        // The flag set on the begin descriptor is read back through the inner descriptor but not
        // through the outer item, so an inner item reports its component's setting.
        DESC_set_component_iti(begin, true);
        EXPECT_TRUE(DESC_ask_iti(inner));
        EXPECT_FALSE(DESC_ask_iti(outer));
      }});
}

// A control that counts the size notifications it is given.
class CountingControl : public Tarvex::UITools::DESCControl {
public:
  explicit CountingControl(KVUI_descriptor_s *desc) : DESCControl(desc) {}
  // The bounds and preferred-size overrides do nothing or return zero; only the two counters below
  // are under test.
  void GetBounds(Tarvex::UITools::Rect *) override {}
  void SetBounds(Tarvex::UITools::Rect *) override {}
  int GetPreferredWidth() override { return 0; }
  int GetPreferredHeight() override { return 0; }
  bool IsVisible() override { return true; }
  void OnSizeChanging() override { ++changing; }
  void OnSizeChanged() override { ++changed; }
  int changing = 0, changed = 0;
};

TEST_F(ComponentAccessTest, SizeNotificationsOfADialogItemReachItsControl) {
  run(items_of(DIAL_GUID, DIAL_METHODS), {[&](DLG_cb_data_s *h) {
        KVUI_descriptor_s *outer = kvUI__resolveDescriptor(h, 0);
        ASSERT_NE(outer, nullptr);
        // The descriptor's own control is restored before the lambda returns, so the descriptor is
        // not left pointing at the stack object after it goes out of scope.
        Tarvex::UITools::DESCControl *kept = outer->control;
        CountingControl counting(outer);
        outer->control = &counting;
        DESC_dialog_item_size_changing(h, 0);
        DESC_dialog_item_size_changed(h, 0);
        DESC_dialog_item_size_changing(h, 42); // no such item: nobody told
        outer->control = kept;
        // Each count being exactly 1 shows that the call for item 42 reached no control.
        EXPECT_EQ(counting.changing, 1);
        EXPECT_EQ(counting.changed, 1);
      }});
}

} // namespace
