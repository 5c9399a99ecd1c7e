// Component types registered with method tables, built into dialogs from
// item arrays and run with the headless windowing layer: the user changes an
// item inside a component and presses OK; the test checks the methods and
// callbacks that ran, the component-relative item numbers and the log.
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>
#include <kvui/mt.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "session_fixture.h"
#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "mt_items.h"

namespace {

// Registers a gauge type whose objects put the registry's MT_component_s first, followed by their
// own data, and whose methods log create, init, attributes, update and destroy. The registry tests
// cover type values, supertypes, copied properties, duplicate and invalid registrations, and a
// create that raises an error. The dialog test queues headless actions before mtDialogExtended: a
// look callback, setting "Width" to 42 and pressing OK. In the mt_index of an inner item, the high
// half is one more than the descriptor index of its component item and the low half is the inner
// item's number; width_cb and the last test rely on this.
constexpr const char *GAUGE_GUID = "{11111111-2222-3333-4444-555555555555}";
constexpr const char *PLAIN_GUID = "{AAAAAAAA-2222-3333-4444-555555555555}";

// Cleared in SetUp; the tests count entries with contains instead of comparing order.
std::vector<std::string> g_component_calls;

// The test type's object: the registry's fields, then its own data.
struct gauge_s {
  // base must stay first, because a gauge_s and its base share an address; gauge_create returns
  // &g->base, and gauge_n_items, gauge_items and gauge_update cast it back.
  MT_component_s base;
  // Set to 5 at creation; it is the data of the inner "Width" item, so the edit to 42 is written
  // here.
  int width;
  // Copied from the creation data when the object is made, so gauge_n_items and gauge_items always
  // agree on whether there is a third item.
  bool with_sensitivity_cb;
};

// Passed as the data of the component item and handed to gauge_create; a null pointer leaves both
// options off.
struct gauge_data_s {
  bool with_sensitivity_cb = false;
  bool fail_create = false;
};

// Only its presence matters: it is attached to the second gauge and found by the reason iteration.
int sens_cb(DLG_cb_data_s *, void *, void *) { return 1; }

// The component item's own callback, reached through pass-on.
int component_item_cb(DLG_cb_data_s *, void *, void *call_data) {
  const auto *record = static_cast<const KVUI_value_cb_s *>(call_data);
  // Here item_index is the component item's number in the dialog, 1 for "Gauge", which gives
  // "component item 1".
  g_component_calls.push_back("component item " + std::to_string(record->item_index));
  return 1;
}

// The callback of the gauge's inner "Width" item.
int width_cb(DLG_cb_data_s *dialog_data, void *, void *call_data) {
  const auto *record = static_cast<const KVUI_value_cb_s *>(call_data);
  // The result is null when the dialog data does not belong to a component, and the log then says
  // "alone".
  MT_component_s *component = MT_ask_component_of_dialog_data(dialog_data);
  g_component_calls.push_back("width item " + std::to_string(record->item_index) +
                    (component != nullptr ? " in component" : " alone"));
  // Item 0 of the component's own handle is the same inner item.
  KVUI_value_cb_s value{};
  // The read goes through the component's handle, so after the edit it returns the new value,
  // logged as "width value 42".
  mtAskItemValue(MT_ask_component_dialog_data(component), 0, &value);
  g_component_calls.push_back("width value " + std::to_string(value.integer_value));
  // The same call_data is forwarded, and the component item's callback then sees the component
  // item's number instead of the inner number 0.
  return MT_pass_on_component_callback(dialog_data, nullptr, call_data);
}

MT_component_s *gauge_create(void *data) {
  const auto *d = static_cast<const gauge_data_s *>(data);
  // The error is raised before any allocation, so nothing is left to free; the dialog test with
  // fail_create expects the dialog to be refused.
  if (d != nullptr && d->fail_create)
    ERROR_raise(7654321);
  auto *g = static_cast<gauge_s *>(SM_calloc_persistent(1, sizeof(gauge_s)));
  g->width = 5;
  g->with_sensitivity_cb = d != nullptr && d->with_sensitivity_cb;
  g_component_calls.push_back("create");
  return &g->base;
}
void gauge_destroy(MT_component_s *c) {
  g_component_calls.push_back("destroy");
  SM_free(c);
}
void gauge_init(MT_component_s *, MT_item_s *item) {
  // A null label is logged as "init " with nothing after it.
  g_component_calls.push_back(std::string("init ") + (item->label ? item->label : ""));
}
// The dialog test expects init_check to be 42 for each component.
void gauge_attrs(MT_component_s *, MT_attributes_s *copy) {
  g_component_calls.push_back("attrs " + std::to_string(copy->init_check));
}
// The count must match the entries that gauge_items fills in: 2 normally and 3 with the
// sensitivity callback.
int gauge_n_items(MT_component_s *c) {
  return reinterpret_cast<gauge_s *>(c)->with_sensitivity_cb ? 3 : 2;
}
void gauge_items(MT_component_s *c, MT_item_s *items) {
  auto *g = reinterpret_cast<gauge_s *>(c);
  items[0].type = MT_INTEGER;
  items[0].label = "Width";
  items[0].data = &g->width;
  items[0].is_hot = MT_COLD;
  // The callback list ends with KVUI_NULL_REASON and is attached to the Width item, so width_cb
  // runs when that item's value changes.
  const KVUI_cb_list_s list[] = {{KVUI_VALUE_CHANGED_REASON, width_cb, nullptr, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&items[0], list);
  items[1].type = MT_LABEL;
  items[1].label = "Units";
  if (g->with_sensitivity_cb) {
    // This entry is an item of type MT_ITEM_SENSITIVITY_CB, not a visible control, and it gives
    // the second gauge the only KVUI_SENSITIVITY_REASON callback.
    items[2].type = MT_ITEM_SENSITIVITY_CB;
    items[2].proc1 = sens_cb;
  }
}
void gauge_update(MT_component_s *c) {
  g_component_calls.push_back("update " + std::to_string(reinterpret_cast<gauge_s *>(c)->width));
}
// A no-op that is listed first for MT_COMP_SET_VALUE in the duplicate-method table; the later
// entry replaces it.
void first_set_value(MT_component_s *, const void *) {}

// The table has no set-value method, so setting the component's value falls to the default, which
// the dialog test expects to log a refusal.
const MT_component_function_t GAUGE_METHODS[] = {
    {MT_COMP_CREATE, MT_comp_fn(&gauge_create)},
    {MT_COMP_DESTROY, MT_comp_fn(&gauge_destroy)},
    {MT_COMP_INIT_COMP, MT_comp_fn(&gauge_init)},
    {MT_COMP_ASK_DIALOG_ATTRS, MT_comp_fn(&gauge_attrs)},
    {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&gauge_n_items)},
    {MT_COMP_ASK_ITEMS, MT_comp_fn(&gauge_items)},
    {MT_COMP_UPDATE_APP_VAR, MT_comp_fn(&gauge_update)},
    {MT_COMP_END_OF_METHODS, nullptr}};

class MtComponentTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_component_calls.clear();
    // Each test starts with a freshly set-up dialog manager whose top is made current before any
    // dialog is shown.
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // Returns an item with is_hot set to MT_COLD.
  static MT_item_s cold_item(int type, const char *label = nullptr, void *data = nullptr) {
    MT_item_s it = mt_item(static_cast<MT_TYPE>(type), label, data);
    it.is_hot = MT_COLD;
    return it;
  }

  // Counting exact matches keeps the checks independent of how the calls of two components
  // interleave.
  static int contains(const std::string &text) {
    int n = 0;
    for (const std::string &call : g_component_calls)
      n += call == text;
    return n;
  }
};

// ---- The registry -----------------------------------------------------------------------
TEST_F(MtComponentTest, RegistrationHandsOutTypesAndKeepsCopies) {
  // Each property holds six words; the copy is expected to cover both rows.
  const MT_component_property_s properties[] = {{{1, 2, 3, 4, 5, 6}}, {{7, 8, 9, 0, 0, 0}}};
  const std::int32_t gauge = MT_register_component(GAUGE_GUID, "GAUGE", MT_INTEGER,
                                                   GAUGE_METHODS, properties);
  const MT_component_function_t twice[] = {{MT_COMP_CREATE, MT_comp_fn(&gauge_create)},
                                           {MT_COMP_DESTROY, MT_comp_fn(&gauge_destroy)},
                                           {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&gauge_n_items)},
                                           {MT_COMP_ASK_ITEMS, MT_comp_fn(&gauge_items)},
                                           {MT_COMP_SET_VALUE, MT_comp_fn(&first_set_value)},
                                           {MT_COMP_SET_VALUE, MT_comp_fn(&gauge_update)},
                                           {MT_COMP_END_OF_METHODS, nullptr}};
  // PLAIN uses gauge as its supertype and a table that lists MT_COMP_SET_VALUE twice.
  const std::int32_t plain = MT_register_component(PLAIN_GUID, "PLAIN", gauge, twice, nullptr);

  EXPECT_NE(gauge & MT_COMPONENT_TYPE_BIT, 0);
  EXPECT_EQ(plain, gauge + 1); // values follow the order of registration
  EXPECT_EQ(MT_ask_component_type(GAUGE_GUID), gauge);
  EXPECT_STREQ(MT_ask_component_type_name(plain), "PLAIN");
  EXPECT_EQ(MT_ask_component_type_supertype(plain), gauge);
  const MT_component_property_s *copy = MT_ask_component_type_properties(gauge);
  // The registry keeps its own copy instead of the caller's array.
  EXPECT_NE(copy, properties);
  EXPECT_EQ(copy[1].words[0], 7); // up to and including the terminator
  // A type registered without properties still answers a list, whose first word is -1.
  EXPECT_EQ(MT_ask_component_type_properties(plain)[0].words[0], -1);

  MT_component_s *object = MT_create_component(plain, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->type, plain);
  EXPECT_EQ(object->flags, 0);
  // fn is indexed by method id minus one, and the second MT_COMP_SET_VALUE entry replaced the
  // first.
  EXPECT_EQ(object->methods->fn[MT_COMP_SET_VALUE - 1], MT_comp_fn(&gauge_update));
  MT_destroy_component(object);
  // The two entries show that MT_create_component called the type's create and
  // MT_destroy_component called its destroy.
  EXPECT_EQ(g_component_calls, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(MtComponentTest, BadRegistrationsAreRefusedWithClearErrors) {
  ERROR_set_checking_level(1);
  // GAUGE is registered first so that the duplicate case below has a GUID to clash with.
  MT_register_component(GAUGE_GUID, "GAUGE", MT_NULL_ITEM, GAUGE_METHODS, nullptr);
  struct case_s {
    const char *guid;
    std::int32_t supertype;
    const MT_component_function_t *functions;
    const char *report;
  };
  // Each report is both the text expected in the log and the message shown when the check fails.
  const case_s cases[] = {
      {nullptr, 0, GAUGE_METHODS, "strlen(component_guid) == 38"},
      {"{1234}", 0, GAUGE_METHODS, "strlen(component_guid) == 38"},
      {PLAIN_GUID, 69, GAUGE_METHODS, "MT_IS_VALID_TYPE(supertype)"},
      {PLAIN_GUID, MT_COMPONENT_TYPE_BIT | 77, GAUGE_METHODS,
       "lookup_reg_comp(supertype) != NULL"},
      {PLAIN_GUID, 0, nullptr, "functions != NULL"},
  };
  for (const case_s &c : cases) {
    // A refused registration returns 0 instead of a type value.
    EXPECT_EQ(MT_register_component(c.guid, "BAD", c.supertype, c.functions, nullptr), 0)
        << c.report;
    EXPECT_TRUE(logged(c.report)) << c.report;
  }
  // PLAIN_GUID was never accepted, so the lookup returns 0 and logs that the component is not
  // registered.
  EXPECT_EQ(MT_ask_component_type(PLAIN_GUID), 0);
  EXPECT_TRUE(logged("Component '" + std::string(PLAIN_GUID) +
                     "' has not been registered with the MT Toolkit"));

  // A second registration of a GUID is reported; lookups find the first.
  const std::int32_t first = MT_ask_component_type(GAUGE_GUID);
  MT_register_component(GAUGE_GUID, "AGAIN", MT_NULL_ITEM, GAUGE_METHODS, nullptr);
  EXPECT_TRUE(logged("Component already registered: GUID '" + std::string(GAUGE_GUID) +
                     "' already registered as GAUGE"));
  // The duplicate registration does not replace the first, so the type value is unchanged.
  EXPECT_EQ(MT_ask_component_type(GAUGE_GUID), first);

  // A method id outside 1 to 62 and missing required methods are reported.
  const MT_component_function_t odd[] = {{63, MT_comp_fn(&gauge_create)},
                                         {MT_COMP_END_OF_METHODS, nullptr}};
  // The odd table has neither create nor ask_items under their own ids, so both required-method
  // reports appear.
  MT_register_component("{BBBBBBBB-2222-3333-4444-555555555555}", "ODD", 0, odd, nullptr);
  EXPECT_TRUE(logged("COMP_METHOD(new_comp, create) != NULL"));
  EXPECT_TRUE(logged("COMP_METHOD(new_comp, ask_items) != NULL"));
}

TEST_F(MtComponentTest, AFailingCreateIsTrappedAndTheDialogRefused) {
  const std::int32_t gauge =
      MT_register_component(GAUGE_GUID, "GAUGE", MT_INTEGER, GAUGE_METHODS, nullptr);
  gauge_data_s data;
  data.fail_create = true;
  // The creation data travels as the item's data pointer to gauge_create, which raises the error.
  std::vector<MT_item_s> items = {cold_item(gauge, "Gauge", &data)};
  // The count 1 matches the single item in the array.
  EXPECT_EQ(mtDialogExtended("Cue", "Broken", 1, items.data(), nullptr), MT_REFUSED_RESPONSE);
  EXPECT_TRUE(logged("MT Component GAUGE failed in 'create' function"));
  EXPECT_TRUE(logged("MT component item 0 cannot be built"));
}

// ---- A component in a dialog --------------------------------------------------------------
TEST_F(MtComponentTest, UserChangesAnItemInsideTheComponentAndPressesOk) {
  const std::int32_t gauge =
      MT_register_component(GAUGE_GUID, "GAUGE", MT_INTEGER, GAUGE_METHODS, nullptr);
  int before = 0;
  // Only the second gauge asks for the sensitivity callback, which makes it the only component
  // visited by the reason iteration.
  gauge_data_s first_data, second_data;
  second_data.with_sensitivity_cb = true;
  std::vector<MT_item_s> items = {cold_item(MT_INTEGER, "Before", &before),
                                  cold_item(gauge, "Gauge", &first_data),
                                  cold_item(gauge, "Second", &second_data)};
  const KVUI_cb_list_s component_list[] = {
      {KVUI_VALUE_CHANGED_REASON, component_item_cb, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  // The callbacks go on component item 1 only, so the pass-on from width_cb reaches
  // component_item_cb from the first gauge.
  MT_set_item_callbacks(&items[1], component_list);

  struct seen_s {
    std::vector<int> mt_index;
    std::vector<int> types;
    int component_visits = 0;
    bool outputs_cleared = false;
    std::string name;
  } seen;
  // These actions are queued before mtDialogExtended starts the dialog: the look callback, then
  // the Width edit, then OK.
  HL_queue_call(
      [&seen] {
        const KVUI_dialog_header_s *h = DLG__ask_header(HL_dialog_on_top());
        ASSERT_NE(h, nullptr);
        // nextAvailable bounds the filled descriptors, 9 for three items here.
        for (int i = 0; i < h->nextAvailable; ++i) {
          seen.mt_index.push_back(h->descriptors[i].mt_index);
          seen.types.push_back(h->descriptors[i].type);
        }
        // Only the second component has a reason-33 callback.
        KVUI_descriptor_s *cursor = nullptr;
        DLG_cb_data_s *cb_data = nullptr;
        KVUI_cb_fn_t callback = nullptr;
        void *client_data = nullptr;
        // Each true return moves the cursor to the next component that has a callback for the
        // reason; the test expects one visit.
        while (DESC_iterate_component_dialog_cb(HL_dialog_on_top(), KVUI_SENSITIVITY_REASON,
                                                &cursor, &cb_data, &callback, &client_data))
          ++seen.component_visits;
        // When the iteration ends, it resets the cursor, handle and callback outputs to null.
        seen.outputs_cleared = cursor == nullptr && cb_data == nullptr && callback == nullptr;
        seen.name = DESC_ask_component_type_name(&h->descriptors[1]);
        // The type has no base item, so the default set-value cannot forward.
        const int value = 3;
        DESC__set_component_value(&h->descriptors[1], &value);
      },
      "look");
  HL_queue_set_item("Width", "42");
  HL_queue_press(HL_NAV_OK);
  // The count 3 matches the three items in the array.
  EXPECT_EQ(mtDialogExtended("Cue", "Gauges", 3, items.data(), nullptr), MT_OK_RESPONSE);

  // Builder's calls: create, init and attributes per component.
  EXPECT_EQ(contains("create"), 2);
  EXPECT_EQ(contains("init Gauge"), 1);
  // Both components log attrs 42 because each asks for the dialog attributes, while init is
  // checked only for the first component's label.
  EXPECT_EQ(contains("attrs 42"), 2);
  // Descriptors: Before, begin, Width, Units, end, begin, Width, Units, end.
  ASSERT_EQ(seen.types.size(), 9u);
  EXPECT_EQ(seen.types[1], KVUI_BEGIN_COMPONENT);
  EXPECT_EQ(seen.types[4], KVUI_END_COMPONENT);
  EXPECT_EQ(seen.mt_index[1], 1);             // the component item itself
  EXPECT_EQ(seen.mt_index[2], (2 << 16) | 0); // Width: item 0 of the component at 1
  EXPECT_EQ(seen.mt_index[3], (2 << 16) | 1);
  // The second component item is at descriptor 5, so the high half of its Width item is 6.
  EXPECT_EQ(seen.mt_index[6], (6 << 16) | 0);
  EXPECT_EQ(seen.component_visits, 1);
  EXPECT_TRUE(seen.outputs_cleared);
  EXPECT_EQ(seen.name, "GAUGE");
  EXPECT_TRUE(logged("Cannot call mtSetItemValue on component type GAUGE"));

  // The inner item called back with its number inside the component, read
  // itself through the component's own handle and was passed on to the
  // component item's callback with the component item's number.
  EXPECT_EQ(contains("width item 0 in component"), 1);
  EXPECT_EQ(contains("width value 42"), 1);
  EXPECT_EQ(contains("component item 1"), 1);
  // The objects the toolkit made went with their dialog.
  EXPECT_EQ(contains("destroy"), 2);
}

// ---- Descriptor side ----------------------------------------------------------------------
TEST_F(MtComponentTest, ItemIndicesTakeTheComponentHalf) {
  KVUI_descriptor_s desc{};
  desc.type = KVUI_INTEGER;
  desc.mt_index = (5 << 16) | 3; // item 3 of the component at descriptor 4
  // Only the item half is replaced: 5 * 65536 + 7 keeps the component half 5 and puts in item 7.
  EXPECT_EQ(DESC_convert_mt_item_index(&desc, 7), 5 * 65536 + 7);
  // An attachment index of -1 passes through unchanged.
  EXPECT_EQ(DESC_convert_attachment_index(&desc, -1), -1);
  EXPECT_EQ(DESC_ask_cb_item_index(&desc), 3);
  // The component index is the high half minus one, 5 - 1 = 4, while the item index above is the
  // low half, 3.
  EXPECT_EQ(DESC_ask_component_index(&desc), 4);

  KVUI_descriptor_s begin{};
  begin.type = KVUI_BEGIN_COMPONENT;
  // A begin descriptor with no component set up answers the generic name "MT_COMPONENT".
  EXPECT_STREQ(DESC_ask_component_type_name(&begin), "MT_COMPONENT");
}

} // namespace
