// The Selection Intent toolbar as a user meets it: the curve combo box, the
// Stop at Intersection and Follow Fillet toggles, More Options and its
// chain options dialog, the sensitivities a type-filter change leaves, and
// the filters the rules set up.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "featmodel/sc/sections.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "seli/ui/intent/sc_internal.h"
#include "temp_dir.h"
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ui.h>
#include <kvui/tbr.h>

namespace {

using namespace solids_fixture;

// These menu ids are given to the three standard buttons, and MENU refers to the same buttons by
// name. T is the tag of the box body.
constexpr int STOP = 2121, FILLET = 2122, OPTIONS = 2123;
constexpr int T = 10;
// This mask fills curve_rules whenever equip() is given a nonzero curve default.
constexpr std::uint32_t ALL_CURVE_RULES = 0x3ff;

// Adapts the menu button callback signature to UI_SC_more_options and lets the menu go on.
MB_cb_status_t more_options(int, void *, MB_callback_info_t *) {
  UI_SC_more_options();
  return MB_CB_CONTINUE;
}

// Every test gets the kvui stubs, the UI marked as up, and the box model started. The three
// standard buttons are registered before the menu file that names them is written to a temporary
// directory and read into the main menubar. The toolbar module is initialised last.
class ScToolbarTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    MT__set_ui_up(true);
    load(("part 1\nview 1 0 0 1000 800 work\n" + box(T, 0, 0, 0, 100, 100, 100)).c_str());
    start();
    MB_init_module();
    const MB_standard_buttons_t buttons[] = {
        button(STOP, MB_TYPE_TOGGLE, "T_SC_STOP", UI_SC_stop_at_intersection_cb),
        button(FILLET, MB_TYPE_TOGGLE, "T_SC_FILLET", UI_SC_follow_fillet_cb),
        button(OPTIONS, MB_TYPE_BUTTON, "T_SC_OPTIONS", more_options)};
    MB_register_standard_buttons(buttons, 3);
    MB_menubar_data_s *menubar = nullptr;
    ASSERT_EQ(MB_create_menubar_from_file(dir_.write("sc.men", MENU).c_str(), MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0,
                                          nullptr, &menubar),
              0);
    MB_set_main_menubar(menubar);
    UI_SC_init_module();
  }

  static MB_standard_buttons_t button(int id, char type, const char *name, MB_button_cb_t callback) {
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = type;
    record.name = name;
    record.owning_menubars = 1;
    record.callback = callback;
    return record;
  }

  // Runs fn inside a top-level event loop after pushing a fresh selection context into context_.
  // The helpers below default to that context.
  void session(const std::function<void()> &fn) {
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
      context_ = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
      fn();
    });
  }

  // Builds collector data from the initialised defaults. All face rules (0x7f) are turned on only
  // when a face default is given, and the curve rules likewise. It enables the collectors on the
  // given context, or context_ when none is given, and returns the record that context now
  // carries.
  UI_SC_tbr_data_s *equip(std::uint32_t face_default, std::uint32_t curve_default, std::uint32_t kinds,
                          std::uint32_t any_types = 0, std::uint8_t chain_between = 0,
                          KVUI_selection_s *context = nullptr) {
    UI_SC_data_s d;
    UI_SC_init_sc_data(&d);
    d.face_default = face_default;
    d.face_rules = face_default != 0 ? 0x7f : 0;
    d.curve_default = curve_default;
    d.curve_rules = curve_default != 0 ? ALL_CURVE_RULES : 0;
    d.any_section_types = any_types;
    d.entity_kinds = kinds;
    d.options.chain_between = chain_between;
    d.sel_context = context != nullptr ? context : context_;
    UI_SC_enable_collectors(&d);
    return sc::record_of(d.sel_context);
  }

  static bool sensitive(int id) {
    bool on = false;
    EXPECT_EQ(MB_ask_sensitivity(MB_ask_main_menubar(), id, &on), MB_RESULT_OK);
    return on;
  }
  static bool toggled(int id) {
    bool on = false;
    EXPECT_EQ(MB_main_ask_toggle_state(id, &on), MB_RESULT_OK);
    return on;
  }
  static TBR_combobox_s *combo(bool faces) {
    return static_cast<TBR_combobox_s *>(faces ? sc::module().face_combo : sc::module().curve_combo);
  }
  // Calls the curve combo box's value callback directly, as the toolbar would, with the given
  // reason and entry position.
  static void choose_curve(int position, int reason = TBR_COMBOBOX_CB_ACTIVATE) {
    TBR_combobox_s *box = combo(false);
    UICOM_toolbar_combobox_cb_data_t chosen{reason, position, nullptr, nullptr};
    box->value_cb(box, box->client_data, &chosen);
  }
  // Calls the toggle callback directly with the new state in the callback info. Any id other than
  // STOP goes to Follow Fillet.
  static void press(int id, bool on) {
    MB_callback_info_t info{on ? 1 : 0, nullptr};
    if (id == STOP)
      UI_SC_stop_at_intersection_cb(id, nullptr, &info);
    else
      UI_SC_follow_fillet_cb(id, nullptr, &info);
  }

  static constexpr const char *MENU = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_SC
  LABEL &Intent
END_OF_TOP_MENU
MENU T_SC
  TOGGLE_BUTTON T_SC_STOP
  ACTIONS STANDARD
  TOGGLE_BUTTON T_SC_FILLET
  ACTIONS STANDARD
  BUTTON T_SC_OPTIONS
  ACTIONS STANDARD
END_OF_MENU
)";

  temp_dir dir_;
  KVUI_selection_s *context_ = nullptr;
};

// Before any context exists, all three buttons are grey. An edge context with a Connected curve
// default makes the two toggles, More Options and the curve box sensitive, and leaves the face box
// off because it has no face default. The selection intent button switches availability off and
// then back on.
TEST_F(ScToolbarTest, StartsInsensitiveAndFollowsTheContextsRules) {
  for (int id : {STOP, FILLET, OPTIONS})
    EXPECT_FALSE(sensitive(id)) << id;
  session([&] {
    equip(0, UI_SC_SECTION_CONNECTED, UI_SC_KIND_EDGES);
    UI_SC_update_collector_tb_dsiplay(context_); // the toolbar's update pass
    EXPECT_TRUE(sensitive(STOP));
    EXPECT_TRUE(sensitive(FILLET));
    EXPECT_TRUE(sensitive(OPTIONS));
    EXPECT_EQ(combo(false)->sensitive, 1);
    EXPECT_EQ(combo(true)->sensitive, 0);
    // The switch off greys everything; back on, the toolbar is offered again.
    UI_SC_selection_intent_button();
    for (int id : {STOP, FILLET, OPTIONS})
      EXPECT_FALSE(sensitive(id)) << id;
    EXPECT_FALSE(sc::module().available);
    UI_SC_selection_intent_button();
    EXPECT_TRUE(sc::module().available);
  });
}

TEST_F(ScToolbarTest, OnThePersistentContextTheChainTogglesStayInsensitive) {
  session([&] {
    KVUI_selection_s *persistent = SEL_ask_persistent_context();
    ASSERT_NE(persistent, nullptr);
    // On the persistent context, More Options stays sensitive for every curve rule, while the
    // chain toggles never become sensitive.
    UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_CONNECTED, UI_SC_KIND_EDGES, 0, 0, persistent);
    ASSERT_NE(record, nullptr);
    for (int rule : {UI_SC_CURVE_SINGLE, UI_SC_CURVE_CONNECTED, UI_SC_CURVE_TANGENT, UI_SC_CURVE_ANY}) {
      record->curve_rule = rule;
      UI_SC_update_collector_tb_dsiplay(persistent);
      EXPECT_FALSE(sensitive(STOP)) << rule;
      EXPECT_FALSE(sensitive(FILLET)) << rule;
      EXPECT_TRUE(sensitive(OPTIONS)) << rule;
    }
    UI_SC_disable_collectors(persistent);
  });
}

TEST_F(ScToolbarTest, ChoosingACurveRuleSetsTheChainOptions) {
  session([&] {
    // Entries in table order: Single, Connected, Tangent, ... Feature at 6.
    const struct {
      int position, rule;
      std::uint8_t awaits, chain_between;
    } cases[] = {
        {1, UI_SC_CURVE_CONNECTED, 0, 1}, // a connected chain does not wait for a start
        {2, UI_SC_CURVE_TANGENT, 1, 1},   // a tangent chain does
        {6, UI_SC_CURVE_FEATURE, 0, 0},   // feature curves run no chain between picks
        {0, UI_SC_CURVE_SINGLE, 0, 0},
    };
    for (const auto &c : cases) {
      // Each case equips a fresh record and sets chain_between to 1 and awaiting_seed to 0, so
      // both values after the choice come only from the choice.
      UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_SINGLE, UI_SC_KIND_EDGES | UI_SC_KIND_CURVES);
      record->chain_between = 1;
      record->awaiting_seed = 0;
      choose_curve(c.position);
      EXPECT_EQ(record->curve_rule, c.rule) << c.position;
      EXPECT_EQ(record->awaiting_seed, c.awaits) << c.position;
      EXPECT_EQ(record->chain_between, c.chain_between) << c.position;
    }
    // Reasons that ask nothing are quiet; others are noted and change nothing.
    ERROR_capture_log(true);
    // This first take empties anything captured before, so the log checked below holds only the
    // two calls that follow.
    ERROR_take_captured_log();
    choose_curve(1, TBR_COMBOBOX_CB_UPDATE);
    choose_curve(1, TBR_COMBOBOX_CB_LIST);
    const std::string log = ERROR_take_captured_log();
    ERROR_capture_log(false);
    EXPECT_EQ(log.find("unknown reason 2"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown reason 4"), std::string::npos) << log;
    // Neither reason changes the record, so it keeps Single from the last case of the table.
    EXPECT_EQ(sc::record_of(context_)->curve_rule, UI_SC_CURVE_SINGLE);
  });
}

TEST_F(ScToolbarTest, StopAtIntersectionByRule) {
  session([&] {
    const struct {
      std::uint32_t curve_default, any_types;
      bool on;
      int rule_after;
      std::uint32_t published;
    } cases[] = {
        {UI_SC_SECTION_SINGLE, 0, true, UI_SC_CURVE_SINGLE, UI_SC_SECTION_SINGLE},
        {UI_SC_SECTION_CONNECTED, 0, true, UI_SC_CURVE_CONNECTED, UI_SC_SECTION_CONNECTED},
        // Any that may stand for a single curve becomes Single Curve when on...
        {UI_SC_SECTION_ANY, UI_SC_SECTION_SINGLE, true, UI_SC_CURVE_SINGLE, UI_SC_SECTION_SINGLE},
        // ...but not when off, nor when it cannot stand for one.
        {UI_SC_SECTION_ANY, UI_SC_SECTION_SINGLE, false, UI_SC_CURVE_ANY, UI_SC_SECTION_ANY},
        {UI_SC_SECTION_ANY, UI_SC_SECTION_CONNECTED, true, UI_SC_CURVE_ANY, UI_SC_SECTION_ANY},
    };
    for (const auto &c : cases) {
      // Each case resets chain_between to 1 and the published curve rule to 0. Switching the
      // toggle on clears chain_between, switching it off keeps it, and the published rule must
      // then contain the case's bit.
      UI_SC_tbr_data_s *record = equip(0, c.curve_default, UI_SC_KIND_EDGES, c.any_types);
      record->chain_between = 1;
      sc::module().options.curve_rule = 0;
      press(STOP, c.on);
      EXPECT_EQ(record->stop_at_intersection, c.on ? 1 : 0) << c.curve_default << " " << c.on;
      EXPECT_EQ(record->chain_between, c.on ? 0 : 1) << c.curve_default;
      EXPECT_EQ(toggled(STOP), c.on);
      EXPECT_EQ(record->curve_rule, c.rule_after) << c.curve_default << " " << c.any_types;
      EXPECT_EQ(sc::module().options.curve_rule & c.published, c.published) << c.curve_default;
    }
    // Follow Fillet is published for the chain rules.
    UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_TANGENT_CHAIN, UI_SC_KIND_EDGES);
    press(FILLET, true);
    EXPECT_EQ(record->follow_fillet, 1);
    EXPECT_TRUE(toggled(FILLET));
    EXPECT_EQ(sc::module().options.follow_fillet, 1);
  });
}

// With no equip() the context carries no record, so the callbacks leave both toggles off.
TEST_F(ScToolbarTest, TogglesWithoutARecordChangeNothing) {
  session([&] {
    press(STOP, true);
    press(FILLET, true);
    EXPECT_FALSE(toggled(STOP));
    EXPECT_FALSE(toggled(FILLET));
  });
}

TEST_F(ScToolbarTest, MoreOptionsSwitchesToAChainRuleAndPublishes) {
  session([&] {
    UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_SINGLE, UI_SC_KIND_EDGES);
    // Stop at Intersection is switched on first, so the later checks show that the dialog's Chain
    // Between switches it off again.
    press(STOP, true);
    UI_SC_more_options();
    UI_SC_more_options(); // open already: nothing more
    EXPECT_TRUE(sc::module().options_dialog_open);
    // The launch runs when the loop next comes round.
    HL_queue_set_item("Chain Between", "on");
    HL_queue_set_item("Tangent Angle (Degrees)", "2.5");
    HL_queue_press(HL_NAV_OK);
    // The queued answers turn Chain Between on, type the angle 2.5 and press OK, and they only
    // reach the dialog when the loop's callbacks dispatch. Afterwards the record holds a Connected
    // rule with chaining, the stop toggle is off, and the same options are published with no
    // further picks pending.
    EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
    EXPECT_FALSE(sc::module().options_dialog_open);
    EXPECT_EQ(record->chain_between, 1);
    EXPECT_EQ(record->curve_rule, UI_SC_CURVE_CONNECTED);
    EXPECT_EQ(record->stop_at_intersection, 0);
    EXPECT_FALSE(toggled(STOP));
    EXPECT_DOUBLE_EQ(record->angle_tolerance, 2.5);
    const UI_SC_toolbar_method_data_s &options = sc::module().options;
    EXPECT_EQ(options.curve_rule, UI_SC_SECTION_CONNECTED);
    EXPECT_EQ(options.chain_between, 1);
    EXPECT_DOUBLE_EQ(options.tangent_angle, 2.5);
    EXPECT_EQ(options.further_picks_pending, 0);
  });
}

TEST_F(ScToolbarTest, OptionsThatCannotBeShownSayWhyAndCanBeAskedAgain) {
  session([&] {
    equip(0, UI_SC_SECTION_CONNECTED, UI_SC_KIND_EDGES);
    // Another launch waits for the loop: this one cannot be scheduled.
    MT_launch_dialog_init_t other;
    MT_init_launch_dialog(&other, [](void *, int) {}, nullptr, nullptr, MT_LAUNCH_IN_SPECIAL);
    ASSERT_EQ(MT_launch_dialog(&other), MT_LAUNCH_SCHEDULED);
    HL_queue_answer("OK");
    UI_SC_more_options();
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Selection Intent");
    ASSERT_FALSE(boxes.back().lines.empty());
    EXPECT_EQ(boxes.back().lines[0], "The options dialog cannot be displayed in the current context.");
    EXPECT_FALSE(sc::module().options_dialog_open);
  });
}

TEST_F(ScToolbarTest, EveryButtonKeepsTheTypedAngle) {
  session([&] {
    UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_CONNECTED, UI_SC_KIND_EDGES);
    struct row_s {
      int button;
      const char *typed;
      double kept;
    } rows[] = {{HL_NAV_BACK, "7", 7.0}, {HL_NAV_OK, "2.5", 2.5}, {HL_NAV_CANCEL, "1.5", 1.5}};
    // Before each row the angle is reset to 0.5. Whether the dialog is left by Back, OK or Cancel,
    // the typed angle ends up in the record.
    for (const row_s &row : rows) {
      SCOPED_TRACE(row.typed);
      record->angle_tolerance = 0.5;
      HL_queue_set_item("Tangent Angle (Degrees)", row.typed);
      HL_queue_press(row.button);
      UI_SC_chain_options_dialog(record);
      EXPECT_DOUBLE_EQ(record->angle_tolerance, row.kept);
    }
  });
}

TEST_F(ScToolbarTest, FilterChangeSensitivities) {
  session([&] {
    UI_SC_tbr_data_s *record =
        equip(UI_SC_FACE_SINGLE_BIT, UI_SC_SECTION_CONNECTED, UI_SC_KIND_FACES | UI_SC_KIND_EDGES);
    ASSERT_NE(record, nullptr);
    SEL_filter_s &filter = context_->filter;
    // Faces only: the face box and More Options, no chain toggles.
    SEL_disable_all_types(&filter);
    SEL_enable_all_faces(&filter, false);
    UI_SC_process_filter_change(context_);
    EXPECT_EQ(combo(true)->sensitive, 1);
    EXPECT_EQ(combo(false)->sensitive, 0);
    EXPECT_FALSE(sensitive(STOP));
    EXPECT_TRUE(sensitive(OPTIONS));
    // The same filter again still sets them: exactly one kind is allowed.
    MB_main_set_sensitivity(STOP, true);
    UI_SC_process_filter_change(context_);
    EXPECT_FALSE(sensitive(STOP));
    // Edges only: the curve box and both toggles, switched off.
    MB_main_set_toggle_state(STOP, true);
    SEL_disable_all_types(&filter);
    SEL_enable_all_edges(&filter, false);
    UI_SC_process_filter_change(context_);
    EXPECT_EQ(combo(true)->sensitive, 0);
    EXPECT_EQ(combo(false)->sensitive, 1);
    EXPECT_TRUE(sensitive(STOP));
    EXPECT_TRUE(sensitive(FILLET));
    EXPECT_FALSE(toggled(STOP));
    // Neither: everything grey; the same again changes nothing.
    SEL_disable_all_types(&filter);
    UI_SC_process_filter_change(context_);
    for (int id : {STOP, FILLET, OPTIONS})
      EXPECT_FALSE(sensitive(id)) << id;
    // With no kind allowed, running the same filter change again leaves a hand-set OPTIONS
    // sensitive. With faces alone, the same repeat turned STOP off again.
    MB_main_set_sensitivity(OPTIONS, true);
    UI_SC_process_filter_change(context_);
    EXPECT_TRUE(sensitive(OPTIONS));
    // Both: the display follows the record.
    SEL_enable_all_faces(&filter, false);
    SEL_enable_all_edges(&filter, false);
    UI_SC_process_filter_change(context_);
    EXPECT_EQ(combo(true)->sensitive, 1);
    EXPECT_EQ(combo(false)->sensitive, 1);
    EXPECT_TRUE(sensitive(STOP));
  });
}

TEST_F(ScToolbarTest, FilterSetUpPerRule) {
  session([&] {
    struct case_s {
      const char *what;
      std::uint32_t kinds, any_types;
      int rule;
      bool face, edge, line, point;
    } const cases[] = {
        {"edges", UI_SC_KIND_EDGES, 0, UI_SC_CURVE_CONNECTED, false, true, false, false},
        {"face edges", UI_SC_KIND_EDGES, 0, UI_SC_CURVE_FACE_EDGES, true, true, false, false},
        {"any with face edges", UI_SC_KIND_EDGES, UI_SC_SECTION_FACE_EDGES, UI_SC_CURVE_ANY, true, true, false,
         false},
        {"curves and points", UI_SC_KIND_CURVES | UI_SC_KIND_POINTS, 0, UI_SC_CURVE_SINGLE, false, false, true,
         true},
        {"faces kind", UI_SC_KIND_FACES, 0, UI_SC_CURVE_SINGLE, true, false, false, false},
    };
    // Asks the context's filter whether it accepts the given type and subtype; the subtype is
    // tested only for type 70.
    const auto accepts = [&](int type, int subtype) {
      const int triple[3] = {type, subtype, 0};
      const bool tests[3] = {type == 70, false, false};
      return SEL_test_type(&context_->filter, triple, tests) != 0;
    };
    // Each case re-equips, enables all standard types and lets the curve set-up narrow them. Each
    // row's face, edge, line and point columns are checked against (70,2), (70,3), (3,0) and
    // (2,0).
    for (const case_s &c : cases) {
      UI_SC_tbr_data_s *record = equip(0, UI_SC_SECTION_SINGLE, c.kinds, c.any_types);
      SEL_enable_all_std_types(&context_->filter);
      sc::set_filter_for_curve(context_, false, record, c.rule);
      EXPECT_EQ(accepts(70, 2), c.face) << c.what;
      EXPECT_EQ(accepts(70, 3), c.edge) << c.what;
      EXPECT_EQ(accepts(3, 0), c.line) << c.what;
      EXPECT_EQ(accepts(2, 0), c.point) << c.what;
    }
    // Face rules take faces alone.
    UI_SC_tbr_data_s *record = equip(UI_SC_FACE_SINGLE_BIT, 0, UI_SC_KIND_FACES);
    SEL_enable_all_std_types(&context_->filter);
    sc::set_filter_for_faces(context_, false, record);
    EXPECT_TRUE(accepts(70, 2));
    EXPECT_FALSE(accepts(70, 3));
    EXPECT_FALSE(accepts(3, 0));
  });
}

TEST_F(ScToolbarTest, SectionSetUpKeepsTheTypeFilterEntry) {
  session([&] {
    equip(0, UI_SC_SECTION_CONNECTED, UI_SC_KIND_EDGES);
    SC_section_s *section = nullptr;
    ASSERT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section), 0);
    // The type filter entry is set to 3 before the section is enabled. It is then reset to 0, as a
    // rebuild of the type list would leave it, and the filter update that follows for this context
    // must bring 3 back.
    SEL_set_type_filter_index(3, 0, 0);
    ASSERT_TRUE(UI_SC_collector_enable_section(context_, section));
    // The type list is built anew after the set-up; the entry comes back
    // with the filter change that follows, for this context.
    SEL_set_type_filter_index(0, 0, 0);
    context_->dfil.count = SEL_TYPE_DATA_SET_UP;
    EXPECT_EQ(SEL_update_toolbar_filters(0), 1);
    EXPECT_EQ(SEL_ask_type_filter_index(), 3);
    // section_obj is cleared before the section is deleted, so the record no longer points at it.
    sc::record_of(context_)->section_obj = nullptr;
    SC_section_delete(section);
  });
}

} // namespace
