// The earlier release's selection toolbar and type rows as the user sees
// them: the availability each state of the table gives the toolbar's
// buttons (a state applied again changes nothing), the layer value with
// its mask and the layers the layer box offers, and the rows of a type
// list marked from a filter.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "main_menubar_toggles.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/sel_internal.h"
#include <kvui/mb.h>
#include <kvui/sel_earlier.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>
#include <kvui/tbr.h>

namespace {

// Exercises the selection toolbar: the availability each table state gives, disable flags, the
// debug toggles, the update pass, class selection, the layer filter and its text box, the layers
// offered, and type rows marked from a filter. The fixture makes a menubar over these eight
// buttons, in the order availability() prints them, names the first three as modes and the rest as
// standard, and shows the toolbar. Tests that need a current context make one with
// SEL_set_defaults, run inside in_loop, and free its lists afterwards.
constexpr std::initializer_list<int> EARLIER_TOOLBAR_BUTTONS = {2084, 2085, 2086, 2087, 2090, 2091, 2092, 2093};

class SelToolbarRowsEarlierTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // Layers 3 and 4 are selectable, 9 is the work layer and 1 is visible; only layer 3 holds an
    // object.
    load("part 1 work root\nview 1 0 0 1000 800 work\n"
         "layer 3 selectable\nlayer 4 selectable\nlayer 9 work\nlayer 1 visible\n"
         "object 10 type=3 layer=3\n");
    start();
    menubar_ = make_main_menubar_toggles(EARLIER_TOOLBAR_BUTTONS);
    const int modes[] = {2084, 2085, 2086};
    const int standard[] = {2087, 2090, 2091, 2092, 2093};
    // The first three buttons are the mode buttons and the other five the standard ones, the split
    // the state table works on.
    SEL_define_sel_buttons(modes, 3, standard, 5);
    SEL_show_std_selection_toolbar();
  }

  bool available(int id) const { return MB_is_button_available(menubar_, id); }
  // One character per button in list order; for example, "11101011" means 2084 to 2086, 2090, 2092
  // and 2093 are available, while 2087 and 2091 are not.
  std::string availability() const {
    std::string out;
    for (int id : EARLIER_TOOLBAR_BUTTONS)
      out += available(id) ? '1' : '0';
    return out;
  }
  void set_all(bool on) {
    for (int id : EARLIER_TOOLBAR_BUTTONS)
      MB_set_availability(menubar_, id, on);
  }

  // Layer n is bit n % 32 of word n / 32; for example, layer 17 is bit 17 of word 0 and layer 256
  // is bit 0 of word 8.
  static bool layer_on(const KVUI_selection_s *c, int layer) {
    return (c->full_filter.layers[layer / 32] & (1u << (layer % 32))) != 0;
  }

  MB_menubar_data_s *menubar_ = nullptr;
};

TEST_F(SelToolbarRowsEarlierTest, EachStateSetsItsColumnsAndLeavesTheOthers) {
  // Buttons in order 2084 2085 2086 2087 2090 2091 2092 2093; the mode
  // buttons are 2084 to 2086, so 2085 takes column A, then column G.
  struct case_s {
    int state;
    bool start_on;
    const char *after;
  };
  const case_s cases[] = {
      {0, false, "11101011"},  // every column available (2087 and 2091 are not the table's)
      {1, true, "00010110"},   // dialog single: no modes, 2090, 2085 or 2093
      {4, false, "11100000"},  // features: no 2090, 2092 or 2093
      {5, true, "00010000"},   // no selection: 2086, 2091 too go (2087 is the update pass's)
      {7, true, "10110111"},   // 2085 and 2090 go, the rest stays as it was
      {7, false, "00000000"},
  };
  for (const case_s &c : cases) {
    // Buttons are reset both before and after the priming call, so only the case's state decides
    // the result from start_on.
    set_all(c.start_on);
    // Leave the state last applied so that the case's state applies.
    set_toolbar_sensitivity(nullptr, "", c.state == 9 ? 10 : 9, 0);
    set_all(c.start_on);
    set_toolbar_sensitivity(nullptr, "", c.state, 0);
    EXPECT_EQ(availability(), c.after) << "state " << c.state << (c.start_on ? " from all on" : " from all off");
    // The state applied is remembered and read back after each case.
    EXPECT_EQ(SEL__ask_toolbar_state(), c.state);
  }
}

TEST_F(SelToolbarRowsEarlierTest, ApplyingTheSameStateAgainChangesNothing) {
  set_toolbar_sensitivity(nullptr, "", 5, 0);
  ASSERT_FALSE(available(2092));
  MB_set_availability(menubar_, 2092, true); // another path
  // State 5 is already current, so the call changes nothing and 2092 stays available.
  set_toolbar_sensitivity(nullptr, "", 5, 0);
  EXPECT_TRUE(available(2092));
  // States outside 0 to 10 leave the current state, 5, in force.
  for (int bad : {-1, 11, 1000}) {
    set_toolbar_sensitivity(nullptr, "", bad, 0);
    EXPECT_EQ(SEL__ask_toolbar_state(), 5) << "state " << bad << " is refused";
  }
  EXPECT_TRUE(logged("set_toolbar_sensitivity: state 11 is not one of 0 to 10"));
}

TEST_F(SelToolbarRowsEarlierTest, DisabledItemsOverrideTheColumns) {
  // Disable flags apply on top of state 9's columns: filtering takes 2092, selection takes 2085,
  // 2090, 2093 and 2091, and the mode button 2084 stays.
  set_toolbar_sensitivity(nullptr, "", 9, SEL_EARLIER_DISABLE_FILTERING | SEL_EARLIER_DISABLE_SELECTION);
  EXPECT_FALSE(available(2092)) << "no filtering";
  EXPECT_FALSE(available(2085)) << "no selection";
  EXPECT_FALSE(available(2090));
  EXPECT_FALSE(available(2093));
  EXPECT_FALSE(available(2091));
  EXPECT_TRUE(available(2084)) << "the mode buttons follow column A";
}

TEST_F(SelToolbarRowsEarlierTest, TheDisableItemsTogglesAddUpOnTheCurrentContext) {
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 0x04, 0, nullptr, nullptr, nullptr);
  // Inside in_loop this context is the current one, which the toggles change.
  in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
    using namespace kvui::earlier_selection;
    // Only the three toggle bits are compared until the last check, which needs the whole value to
    // be zero.
    constexpr std::uint32_t ITEM_BITS = 0x07;
    // Worked: the name box is bit 1, filtering is bit 2, and the all toggle sets all three, giving
    // 7.
    SEL__toolbar_debug_toggle_cb(DEBUG_NAME_BOX, true);
    EXPECT_EQ(context.disabled_tb_items & ITEM_BITS, 1u);
    SEL__toolbar_debug_toggle_cb(DEBUG_FILTERING, true);
    EXPECT_EQ(context.disabled_tb_items & ITEM_BITS, 3u);
    SEL__toolbar_debug_toggle_cb(DEBUG_NAME_BOX, false);
    EXPECT_EQ(context.disabled_tb_items & ITEM_BITS, 2u) << "a toggle set off takes its bit away";
    SEL__toolbar_debug_toggle_cb(DEBUG_ALL, true);
    EXPECT_EQ(context.disabled_tb_items & ITEM_BITS, 7u);
    SEL__toolbar_debug_toggle_cb(DEBUG_ALL, false);
    SEL__toolbar_debug_toggle_cb(DEBUG_FILTERING, false);
    EXPECT_EQ(context.disabled_tb_items, 0u);
  });
  SEL__free_context_lists(&context);
}

TEST_F(SelToolbarRowsEarlierTest, SelectabilityByReferenceFollowsTheCommonFilter) {
  load("part 1 work root\nview 1 0 0 1000 800 work\nobject 10 type=3 box=1:0,0,10,10\n");
  dsp598(1); // the view the test takes its view data from
  struct case_s {
    bool lines_enabled;
    int status;
  };
  for (const case_s &c : {case_s{true, 1}, case_s{false, 0}}) {
    SEL_filter_s filter{};
    SEL_full_filter_s full{};
    SEL_enable_attributes(&full);
    if (c.lines_enabled) {
      const int line = 3;
      SEL_enable_rm_types(&filter, 1, &line);
    }
    // The check sees the filters only after they are loaded here.
    SEL__load_filters_in_common(&filter, &full);
    const tag_t object = 10;
    const int option = 0;
    int status = -1;
    EXPECT_EQ(sel_ftn_test_selectability_(&object, &option, &status), c.status);
    EXPECT_EQ(status, c.status) << "the status is stored for the caller too";
  }
}

TEST_F(SelToolbarRowsEarlierTest, TheUpdatePassChoosesTheStateFromTheContext) {
  struct case_s {
    std::uint32_t mask;
    int state;
    bool components; // button 2086
  };
  const case_s cases[] = {
      {0x04, 1, false},
      {0x10, 2, false},
      {0x20, 2, true},
      {0x400000, 5, false},
  };
  for (const case_s &c : cases) {
    KVUI_selection_s context{};
    SEL_set_defaults(&context, c.mask, 0, nullptr, nullptr, nullptr);
    in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
      type_update_cb(); // sets the toolbar's filters up for the context first
      type_update_cb();
      EXPECT_EQ(SEL__ask_toolbar_state(), c.state) << "mask " << c.mask;
      EXPECT_EQ(available(2086), c.components) << "mask " << c.mask;
      EXPECT_FALSE(available(2087)) << "nothing selected to restore";
    });
    SEL__free_context_lists(&context);
  }
  type_update_cb();
  // With no context in a loop, the pass falls back to the no-selection state.
  EXPECT_EQ(SEL__ask_toolbar_state(), SEL_EARLIER_STATE_NO_SELECTION) << "no context";
}

TEST_F(SelToolbarRowsEarlierTest, ClassSelectionShowsNoSelectionAndStopsTheUpdatePass) {
  // Entering class selection shows the no-selection state at once.
  SEL__toolbar_in_class_selection(true);
  EXPECT_EQ(SEL__ask_toolbar_state(), SEL_EARLIER_STATE_NO_SELECTION);
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 0x04, 0, nullptr, nullptr, nullptr);
  in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
    type_update_cb();
    type_update_cb();
    EXPECT_EQ(SEL__ask_toolbar_state(), SEL_EARLIER_STATE_NO_SELECTION) << "the pass waits for class selection";
    // Leaving class selection lets the next two passes pick state 1 for mask 0x04.
    SEL__toolbar_in_class_selection(false);
    type_update_cb();
    type_update_cb();
    EXPECT_EQ(SEL__ask_toolbar_state(), 1);
  });
  SEL__free_context_lists(&context);
}

TEST_F(SelToolbarRowsEarlierTest, TheLayerValueSetsTheMaskAndBadLayersAreRefused) {
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 0x04, 0, nullptr, nullptr, nullptr);
  in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
    KVUI_selection_s *c = SEL_ask_current_selection_context();
    ASSERT_EQ(c, &context);
    // Worked: layer 17 sets only its own bit, so 1, 16, 18 and 256 read off; 17 again reports no
    // change; 0 turns every layer on.
    EXPECT_TRUE(SEL__set_layer_filter(17));
    for (int layer : {1, 16, 17, 18, 256})
      EXPECT_EQ(layer_on(c, layer), layer == 17) << layer;
    EXPECT_FALSE(SEL__set_layer_filter(17)) << "no change";
    EXPECT_TRUE(SEL__set_layer_filter(0));
    for (int layer : {1, 17, 256})
      EXPECT_TRUE(layer_on(c, layer)) << layer;
    // Values outside 0 to 256 are refused and logged, and layer 0 stays in force.
    for (int bad : {-1, 257, 100000}) {
      EXPECT_FALSE(SEL__set_layer_filter(bad)) << bad;
      EXPECT_EQ(SEL__ask_layer_value(c), 0) << "the value in force stays";
    }
  });
  SEL__free_context_lists(&context);
  EXPECT_TRUE(logged("Layer Filter: layer 257 is outside the layers 0 to 256"));
}

TEST_F(SelToolbarRowsEarlierTest, TypedLayerTextsAreReadOrRefusedClearly) {
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 0x04, 0, nullptr, nullptr, nullptr);
  in_loop(EVT_EVENT_MODAL_DIALOG, &context, [&] {
    struct case_s {
      const char *text;
      int value;
    };
    // Worked: "4" sets 4 and empty text sets 0; "12x" and "300" are refused and leave 0; "7" sets
    // 7, which "-3" and the twenty-digit text both leave.
    for (const case_s &t : {case_s{"4", 4}, case_s{"", 0}, case_s{"12x", 0}, case_s{"300", 0}, case_s{"7", 7},
                            case_s{"-3", 7}, case_s{"99999999999999999999", 7}}) {
      UICOM_toolbar_combobox_cb_data_t data{};
      data.text = const_cast<char *>(t.text);
      SEL__layer_activate_cb(nullptr, nullptr, &data);
      EXPECT_EQ(SEL__ask_layer_value(&context), t.value) << '"' << t.text << '"';
    }
    // Accepted layer texts mark the layer filter as changed in the context's reset bits.
    EXPECT_NE(SEL_ask_reset_bits(&context) & SEL_FILTER_CHANGED_LAYER, 0u);
  });
  SEL__free_context_lists(&context);
  EXPECT_TRUE(logged("Layer Filter: \"12x\" is not a layer number"));
  EXPECT_TRUE(logged("Layer Filter: \"300\" is outside the layers 0 to 256"));
}

TEST_F(SelToolbarRowsEarlierTest, TheLayerBoxOffersSelectableLayersWithObjectsAndTheWorkLayer) {
  // Layer 4 is selectable but empty; layer 9 is the work layer, empty too;
  // every layer the file does not name is selectable and empty.
  EXPECT_EQ(kvui::earlier_selection::offered_layers(PART_ask_root_part()), (std::vector<int>{3, 9}));
  load("part 1 work root\nview 1 0 0 1000 800 work\nlayer 3 hidden\nobject 10 type=3 layer=3\n"
       "object 11 type=3 layer=200\n");
  // Layer 200 is offered because object 11 lies on it.
  EXPECT_EQ(kvui::earlier_selection::offered_layers(PART_ask_root_part()), (std::vector<int>{1, 200}))
      << "a hidden layer is not offered however full";
}

TEST_F(SelToolbarRowsEarlierTest, RowsAreMarkedFromTheTypeFilter) {
  struct case_s {
    const char *what;
    int kind, number;
    std::vector<int> types, subtypes, classes;
    bool chosen;
  };
  const case_s cases[] = {
      {"Sheet Body needs subtype 71 and class 35", 3, 1, {}, {71}, {35}, true},
      {"Sheet Body without class 35", 3, 1, {}, {71}, {}, false},
      {"Sheet Body without subtype 71", 3, 1, {}, {}, {35}, false},
      {"Note by type 13 alone", 1, 27, {13}, {}, {}, true},
      {"Note of type 25 needs subtype 27", 1, 27, {25, 13}, {}, {}, false},
      {"Curve by any of its types", 0, 3569, {9}, {}, {}, true},
      {"Datums by type 197", 0, 1967, {197}, {}, {}, true},
      {"a plain entity type", 0, 63, {63}, {}, {}, true},
      {"subtype 2 only while type 6", 1, 2, {}, {2}, {}, false},
      {"subtype 2 with type 6", 1, 2, {6}, {2}, {}, true},
      {"Symbol by type 26 with subtype 10", 1, 2500, {26}, {10}, {}, true},
      {"edge classes only with subtype 73", 2, 4, {}, {}, {4}, false},
      {"edge classes with subtype 73", 2, 4, {}, {73}, {4}, true},
      {"Routing Objects by class 91", 3, 3, {}, {}, {91}, true},
  };
  KVUI_selection_s context{};
  SEL_set_defaults(&context, 0x04, 0, nullptr, nullptr, nullptr);
  KVUI_selection_s *c = &context;
  for (const case_s &t : cases) {
    // The bits alone, without what the enabling tables add besides.
    c->filter = SEL_filter_s{};
    for (int type : t.types)
      c->filter.types[type / 32] |= 1u << (type % 32);
    for (int subtype : t.subtypes)
      c->filter.subtypes[subtype / 32] |= 1u << (subtype % 32);
    for (int cls : t.classes)
      c->filter.classes[cls / 32] |= 1u << (cls % 32);
    // One row to mark, followed by the end row that closes the table.
    SEL_type_row_s rows[] = {{t.kind, t.number, nullptr, 0, 7, 7, 0}, {SEL_ROW_END, 0, nullptr, 0, 0, 0, 0}};
    SEL__mark_types_from_filter(c, rows);
    // Worked: Sheet Body is chosen only with both subtype 71 and class 35, and Note is not chosen
    // when type 25 is set without subtype 27, even with type 13.
    EXPECT_EQ(rows[0].chosen != 0, t.chosen) << t.what;
    // The applied mark is expected to match the chosen one after marking.
    EXPECT_EQ(rows[0].applied, rows[0].chosen) << t.what;
  }
  SEL__free_context_lists(&context);
}

TEST_F(SelToolbarRowsEarlierTest, FeatureShortcutsEnableTheirGroups) {
  SEL_filter_s f{};
  // Enabling all features sets type 205, subtype 70 and classes 40, 47 and 55, but not class 56.
  SEL_enable_all_features(&f, true);
  EXPECT_TRUE(SEL__filter_type_bit(&f, 205));
  EXPECT_TRUE(SEL__filter_subtype_bit(&f, 70));
  for (int cls : {40, 47, 55})
    EXPECT_TRUE(SEL__filter_class_bit(&f, cls)) << cls;
  EXPECT_FALSE(SEL__filter_class_bit(&f, 56));
  SEL_filter_s g{};
  const int classes[] = {44};
  // Enabling features by class sets only the classes listed.
  SEL_enable_features(&g, 1, classes);
  EXPECT_TRUE(SEL__filter_class_bit(&g, 44));
  EXPECT_FALSE(SEL__filter_class_bit(&g, 40));
  SEL_filter_s h{};
  // The sfem shortcut sets types 232, 237, 238, 146, 87 and 176.
  SEL_enable_sfem_types(&h);
  for (int type : {232, 237, 238, 146, 87, 176})
    EXPECT_TRUE(SEL__filter_type_bit(&h, type)) << type;
}

} // namespace
