// Graphics-window input fields as an application creates them and a user
// meets them: when a field is really shown, where it stands, how Tab moves
// between fields, and how fields live through redraws and re-creation.
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "headless/headless_tiles.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "mt_items.h"
#include "basesvc/session/callback.h"
#include "basesvc/memory/sm.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include "session_fixture.h"
#include <kvui/component.h>
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dss_xcb.h>
#include <kvui/dlg_gwif.h>
#include <kvui/evt.h>
#include <kvui/mt_gwif.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>
#include "kvui/base/test_hooks.h"

namespace {

// A component of one integer item that shows itself hidden or greyed as a
// whole (its frame) and leaves its item's own flags alone.
constexpr const char *ENTRY_GUID = "{E0E0E0E0-2222-3333-4444-555555555555}";
int g_entry_value = 0;
MT_component_s *entry_create(void *) {
  return static_cast<MT_component_s *>(SM_calloc_persistent(1, sizeof(MT_component_s)));
}
void entry_destroy(MT_component_s *c) { SM_free(c); }
int entry_n_items(MT_component_s *) { return 1; }
void entry_items(MT_component_s *, MT_item_s *items) {
  items[0].type = MT_INTEGER;
  items[0].label = "Inner";
  items[0].data = &g_entry_value;
}
void entry_frame(MT_component_s *, bool) {}
const MT_component_function_t ENTRY_METHODS[] = {
    {MT_COMP_CREATE, MT_comp_fn(&entry_create)},
    {MT_COMP_DESTROY, MT_comp_fn(&entry_destroy)},
    {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&entry_n_items)},
    {MT_COMP_ASK_ITEMS, MT_comp_fn(&entry_items)},
    {MT_COMP_SET_SENSITIVITY, MT_comp_fn(&entry_frame)},
    {MT_COMP_SET_VISIBILITY, MT_comp_fn(&entry_frame)},
    {MT_COMP_END_OF_METHODS, nullptr}};

// The display redraws and settles: the deferred callbacks run after it.
void redraw() {
  DSS_REFRSH_refresh_display();
  HL_queue_wait(DSS_XCB_DEFERRED_DELAY_MS);
  HL_run_pending();
}

class GwifTest : public SessionTest {
public:
  void SetUp() override {
    SessionTest::SetUp();
    // As the host does at start-up: the display calls the library back.
    DSS_XCB_init_interactive();
    DSS_REFRSH_init_interactive();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // A field of two integer items (or the items given).
  void *make(unsigned id, bool is_static = false, const MT_gwif_position_s *position = nullptr,
             bool manage = true, std::vector<MT_item_s> items = {}) {
    if (items.empty())
      items = {mt_item(MT_INTEGER, "A", &values_[0]), mt_item(MT_INTEGER, "B", &values_[1])};
    GWIF_attributes_s attributes;
    MT_gwif_init_attributes(&attributes, id);
    attributes.is_static = is_static;
    return MT_gwif_create(static_cast<int>(items.size()), items.data(), &attributes, position,
                          manage, nullptr);
  }

  static DLG_gwif_list_s *entry(void *field) {
    return DLG_list_ask_gwif_data_by_dialog_data(static_cast<DLG_cb_data_s *>(field));
  }
  static bool shown(void *field) { return entry(field) != nullptr && entry(field)->shown; }
  static HL_tile_dialog_state_s tile(void *field) {
    HL_tile_dialog_state_s state;
    const KVUI_dialog_header_s *h = DLG__ask_header(static_cast<DLG_cb_data_s *>(field)->index);
    EXPECT_NE(h, nullptr);
    if (h != nullptr)
      HL_ask_tile_dialog(h->tile_dialog, &state);
    return state;
  }
  static int marked_item() {
    const KVUI_descriptor_s *d = DLG_ask_current_marked_desc();
    return d != nullptr ? DESC_ask_cb_item_index(d) : -1;
  }
  static unsigned marked_id() {
    const DLG_gwif_list_s *e = DLG_ask_current_marked_gwif();
    return e != nullptr ? e->dialog_id : 0;
  }

  int values_[2] = {1, 2};
};

TEST_F(GwifTest, AFieldIsShownOnlyWhileEveryReasonWantsIt) {
  void *dynamic = make(5001);
  void *fixed = make(5002, true);
  ASSERT_NE(dynamic, nullptr);
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(shown(dynamic));
  EXPECT_TRUE(shown(fixed));
  EXPECT_TRUE(tile(dynamic).shown);

  // The toggle hides the dynamic field; the application's show does not
  // bring it back, the toggle does. A static field ignores the toggle.
  DLG_unmanage_list_of_gwifs(GWIF_BIT_TOGGLE);
  EXPECT_FALSE(shown(dynamic));
  EXPECT_TRUE(shown(fixed));
  MT_gwif_manage(dynamic, false);
  MT_gwif_manage(dynamic, true);
  EXPECT_FALSE(shown(dynamic));
  EXPECT_FALSE(tile(dynamic).shown);
  DLG_manage_list_of_gwifs(GWIF_BIT_TOGGLE);
  EXPECT_TRUE(shown(dynamic));
  EXPECT_TRUE(tile(dynamic).shown);

  // Hiding all and showing all again shows exactly the fields the
  // application wants shown.
  MT_gwif_manage(fixed, false);
  MT_gwif_unmanage_all_gwifs();
  EXPECT_FALSE(shown(dynamic));
  MT_gwif_manage_all_gwifs();
  EXPECT_TRUE(shown(dynamic));
  EXPECT_FALSE(shown(fixed));
  EXPECT_EQ(DLG_ask_gwif_visible_count(true), 1);
}

TEST_F(GwifTest, PlacesBesideTheCursorAtAModelPointAndStaticFieldsStay) {
  MT_gwif_position_s at_cursor;
  const int offset[2] = {10, 40};
  MT_gwif_init_pos_for_cursor(&at_cursor, offset);
  void *cursor = make(5101, false, &at_cursor);
  // Offsets that would put the field under the pointer are moved clear.
  EXPECT_EQ(tile(cursor).x, 33);
  EXPECT_EQ(tile(cursor).y, 40);

  // A model point is projected through the work view and followed when the
  // view changes and the display is redrawn.
  DSS_VIEW__set_mapping(1, 0, 300, 2.0);
  MT_gwif_position_s at_point;
  const double point[3] = {50.0, 25.0, 0.0};
  const int none[2] = {4, -4};
  MT_gwif_init_pos_for_absolute(&at_point, point, 0, none);
  void *model = make(5102, false, &at_point);
  EXPECT_EQ(tile(model).x, 104);
  EXPECT_EQ(tile(model).y, 246);
  DSS_VIEW__set_mapping(1, 10, 300, 1.0);
  redraw();
  EXPECT_EQ(tile(model).x, 64);
  EXPECT_EQ(tile(model).y, 271);
  EXPECT_TRUE(shown(model));

  // A static field keeps the layout's place and takes only the device.
  void *fixed = make(5103, true);
  const HL_tile_dialog_state_s before = tile(fixed);
  MT_gwif_position_s elsewhere = at_cursor;
  elsewhere.device = 7;
  MT_gwif_set_position(fixed, &elsewhere);
  EXPECT_EQ(tile(fixed).x, before.x);
  EXPECT_EQ(tile(fixed).y, before.y);
  EXPECT_EQ(entry(fixed)->position.device, 7);
}

// A model point through the work view of a device of the layout, handed to
// the caller's positioning function; a device outside the layout is
// reported and nothing is positioned.
TEST_F(GwifTest, AModelPointIsHandedOnAsADevicePoint) {
  DSS_VIEW__set_mapping(1, 0, 300, 2.0);
  struct call_s {
    unsigned id;
    int x, y, device;
    bool operator==(const call_s &) const = default;
  };
  static std::vector<call_s> calls;
  const double point[3] = {50.0, 25.0, 0.0};
  struct case_s {
    int device;
    std::vector<call_s> expected;
    const char *report;
  };
  const case_s cases[] = {{1, {{77, 104, 246, 1}}, nullptr},
                          {0, {{77, 104, 246, 1}}, nullptr}, // the current device
                          {2, {}, "Invalid graphics device specified 2"}};
  for (const case_s &c : cases) {
    calls.clear();
    DLG_position_gwif_at_point(77, 0, c.device, point, 4, -4,
                               [](unsigned id, int x, int y, int device) {
                                 calls.push_back({id, x, y, device});
                               });
    EXPECT_EQ(calls, c.expected) << "device " << c.device;
    if (c.report != nullptr) {
      EXPECT_TRUE(logged(c.report));
    }
  }
}

// The windowing layer lays a static field out in a row (its own layout);
// a dynamic one stacks its items like a dialog.
TEST_F(GwifTest, StaticFieldsAreLaidOutInARow) {
  void *fixed = make(5151, true);
  void *moving = make(5152);
  Tarvex::UITools::Rect a, b;
  const int fixed_dialog = static_cast<DLG_cb_data_s *>(fixed)->index;
  ASSERT_TRUE(HL_item_rect(fixed_dialog, "A", &a));
  ASSERT_TRUE(HL_item_rect(fixed_dialog, "B", &b));
  EXPECT_EQ(b.Left(), a.Right() + 2);
  EXPECT_EQ(b.Top(), a.Top());
  const int moving_dialog = static_cast<DLG_cb_data_s *>(moving)->index;
  ASSERT_TRUE(HL_item_rect(moving_dialog, "A", &a));
  ASSERT_TRUE(HL_item_rect(moving_dialog, "B", &b));
  EXPECT_EQ(b.Left(), a.Left());
  EXPECT_GT(b.Top(), a.Top());
}

TEST_F(GwifTest, TabMovesThroughTheFieldsAndWrapsInALoneOne) {
  void *first = make(5201);
  void *second = make(5202);
  ASSERT_TRUE(DLG_shift_marked_gwif(false, false, 0));
  EXPECT_EQ(marked_id(), 5201u);
  EXPECT_EQ(marked_item(), 0);
  ASSERT_TRUE(DLG_shift_marked_gwif(false, false, 0));
  EXPECT_EQ(marked_item(), 1);
  // The end of the first field leads to the start of the second.
  ASSERT_TRUE(DLG_shift_marked_gwif(false, false, 0));
  EXPECT_EQ(marked_id(), 5202u);
  EXPECT_EQ(marked_item(), 0);
  // With one field shown, Tab wraps inside it.
  MT_gwif_manage(first, false);
  ASSERT_TRUE(DLG_shift_marked_gwif(false, false, 0));
  ASSERT_TRUE(DLG_shift_marked_gwif(false, false, 0));
  EXPECT_EQ(marked_id(), 5202u);
  EXPECT_EQ(marked_item(), 0);
  // Deleting the marked field leaves nothing marked.
  MT_gwif_delete(second);
  EXPECT_EQ(DLG_ask_current_marked_gwif(), nullptr);
  EXPECT_EQ(DLG_ask_current_marked_desc(), nullptr);
}

// A shown field takes the keyboard focus a moment after it appears, on its
// first item that takes typing.
TEST_F(GwifTest, TheFocusComesToAShownFieldAfterAMoment) {
  int value = 0;
  make(5701, false, nullptr, true, {mt_item(MT_LABEL, "Depth"), mt_item(MT_INTEGER, "D", &value)});
  EXPECT_EQ(DLG_ask_current_marked_gwif(), nullptr);
  HL_queue_wait(250);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_EQ(marked_id(), 5701u);
  EXPECT_EQ(marked_item(), 1);
}

TEST_F(GwifTest, FocusOnALabelIsRefusedAndMovesToTheNextField) {
  int value = 0;
  void *labelled = make(5301, false, nullptr, true,
                        {mt_item(MT_LABEL, "Depth"), mt_item(MT_INTEGER, "D", &value)});
  void *next = make(5302);
  MT_gwif_set_focus_to_item(labelled, 0);
  EXPECT_TRUE(logged("Cannot set focus on descriptor 0. Possibly not visible."));
  // Not the field's own next item: the next field, on its first item.
  EXPECT_EQ(marked_id(), 5302u);
  EXPECT_EQ(marked_item(), 0);
  // With the other field hidden the next field round the list is the same one.
  MT_gwif_manage(next, false);
  MT_gwif_set_focus_to_item(labelled, 0);
  EXPECT_EQ(marked_id(), 5301u);
  EXPECT_EQ(marked_item(), 1);
  MT_gwif_set_focus_to_item(nullptr, 0);
  EXPECT_TRUE(logged("dialog_data is NULL"));
}

// Focus to an item inside a component follows the component: hidden or
// greyed as a whole, it refuses the focus though its item's own flags are
// set. The item that takes the focus is the field's focus item until the
// field is hidden.
TEST_F(GwifTest, FocusToAnItemFollowsItsComponentAndIsKeptByTheField) {
  const auto type = static_cast<MT_TYPE>(
      MT_register_component(ENTRY_GUID, "ENTRY", MT_NULL_ITEM, ENTRY_METHODS, nullptr));
  int value = 0;
  void *field = make(5801, false, nullptr, true,
                     {mt_item(MT_INTEGER, "A", &value), mt_item(type, "Entry")});
  make(5802);
  ASSERT_NE(field, nullptr);
  auto *handle = static_cast<DLG_cb_data_s *>(field);
  DLG_cb_data_s *inside = MT_ask_component_dialog_data(MT_ask_component(handle, 1));
  ASSERT_NE(inside, nullptr);
  KVUI_descriptor_s *inner = kvUI__resolveDescriptor(inside, 0);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(entry(field)->focus_item, GWIF_NO_FOCUS_ITEM);

  MT_gwif_set_focus_to_item(inside, 0);
  EXPECT_EQ(marked_id(), 5801u);
  EXPECT_EQ(DLG_ask_current_marked_desc(), inner);
  EXPECT_EQ(entry(field)->focus_item, DESC_ask_mt_item_index(inner));
  EXPECT_EQ(kvUI__resolveDescriptor(handle, entry(field)->focus_item), inner);

  struct case_s {
    const char *name;
    void (*change)(DLG_cb_data_s *, int, int);
  };
  const case_s cases[] = {{"hidden", mtChangeItemVisibility}, {"greyed", mtChangeItemSensitivity}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.name);
    MT_gwif_set_focus_to_item(field, 0);
    EXPECT_EQ(entry(field)->focus_item, 0);
    c.change(handle, 1, 0);
    const int notes = logged_times("Cannot set focus on descriptor 0. Possibly not visible.");
    MT_gwif_set_focus_to_item(inside, 0);
    EXPECT_EQ(logged_times("Cannot set focus on descriptor 0. Possibly not visible."), notes + 1);
    EXPECT_EQ(marked_id(), 5802u);
    EXPECT_EQ(entry(field)->focus_item, 0);
    c.change(handle, 1, 1);
  }

  // Hiding the field forgets its focus item; showing it again starts afresh.
  MT_gwif_set_focus_to_item(inside, 0);
  EXPECT_EQ(entry(field)->focus_item, DESC_ask_mt_item_index(inner));
  MT_gwif_manage(field, false);
  EXPECT_EQ(entry(field)->focus_item, GWIF_NO_FOCUS_ITEM);
  MT_gwif_manage(field, true);
  EXPECT_EQ(entry(field)->focus_item, GWIF_NO_FOCUS_ITEM);
}

TEST_F(GwifTest, AFieldCreatedDuringARedrawWaitsForItsEnd) {
  make(5401);
  static void *late = nullptr;
  static GwifTest *self = nullptr;
  self = this;
  late = nullptr;
  DSS_XCB_register_immediate_cb(
      [](void *) {
        if (late == nullptr)
          late = self->make(5402);
        EXPECT_FALSE(shown(late));
        return false;
      },
      nullptr);
  redraw();
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(shown(late));
}

TEST_F(GwifTest, ReusingAnIdentifierRetiresTheOldFieldWhole) {
  void *old_field = make(5501);
  const int old_dialog = static_cast<DLG_cb_data_s *>(old_field)->index;
  void *new_field = make(5501);
  ASSERT_NE(new_field, nullptr);
  EXPECT_EQ(DLG_ask_gwif_count(), 1);
  EXPECT_EQ(MT_gwif_ask_dialog_data(5501), new_field);
  const KVUI_dialog_header_s *h = DLG__ask_header(old_dialog);
  EXPECT_TRUE(h == nullptr || h->status != DLG_HEADER_ACTIVE ||
              static_cast<DLG_cb_data_s *>(new_field)->index == old_dialog);
  EXPECT_TRUE(shown(new_field));
}

TEST_F(GwifTest, NotificationsTellWhatChanged) {
  static std::vector<DLG_gwif_notify_s> seen;
  seen.clear();
  void *field = make(5601);
  const int reason = CALLBACK_add_reason(DLG_GWIF_VIS_REASON);
  CALLBACK_register(
      reason, [](int, void *record, void *) { seen.push_back(*static_cast<DLG_gwif_notify_s *>(record)); },
      nullptr);
  DLG_unmanage_list_of_gwifs(GWIF_BIT_TOGGLE);
  DLG_send_callback_data_on_activate(5601);
  DLG_send_callback_data_on_drag(999, 1, 2); // no such field: nothing
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, GWIF_NOTE_VISIBILITY);
  EXPECT_EQ(seen[0].bits, GWIF_BIT_TOGGLE);
  EXPECT_FALSE(seen[0].shown);
  EXPECT_EQ(seen[1].kind, GWIF_NOTE_ACTIVATED);
  EXPECT_EQ(seen[1].dialog_id, 5601);
  (void)field;
}

// Two graphics windows, a field beside a model point in each and a third
// whose position names window 1. A new work view in one window moves the
// fields standing in it, except the one fixed to its device; a window that
// is not open moves nothing. A redraw, whatever window is current, leaves
// every field in its own window, projected through that window's view.
TEST_F(GwifTest, FieldsFollowTheWorkViewOfTheirOwnWindow) {
  ASSERT_TRUE(HL_open_graphics_window(1));
  ASSERT_TRUE(HL_open_graphics_window(2));
  DSS_VIEW__set_mapping(1, 0, 300, 1.0);
  DSS_DVC__set_work_view(2, 2);
  DSS_VIEW__set_mapping(2, 0, 300, 1.0);
  const double point[3] = {50.0, 25.0, 0.0};
  const int no_offset[2] = {0, 0};
  MT_gwif_position_s beside;
  MT_gwif_init_pos_for_absolute(&beside, point, 0, no_offset);
  MT_gwif_position_s fixed = beside;
  fixed.device = 1;

  DSS_DVC__set_current_device(1);
  void *first = make(6001, false, &beside);
  void *pinned = make(6003, false, &fixed);
  DSS_DVC__set_current_device(2);
  void *second = make(6002, false, &beside);
  void *const fields[] = {first, second, pinned};
  void *const windows[] = {DSS_DVC_ask_window(1), DSS_DVC_ask_window(2), DSS_DVC_ask_window(1)};
  ASSERT_NE(windows[0], nullptr);
  ASSERT_NE(windows[1], nullptr);

  static std::vector<DLG_gwif_notify_s> seen;
  seen.clear();
  CALLBACK_register(
      CALLBACK_add_reason(DLG_GWIF_VIS_REASON),
      [](int, void *record, void *) {
        if (static_cast<DLG_gwif_notify_s *>(record)->kind == GWIF_NOTE_WORK_VIEW)
          seen.push_back(*static_cast<DLG_gwif_notify_s *>(record));
      },
      nullptr);

  struct place_s {
    int x, y;
  };
  struct case_s {
    int device;
    std::uint32_t view;
    int origin_x, origin_y;
    double scale;
    place_s expected[3]; // first, second, pinned
    std::vector<int> followed;
  };
  const case_s cases[] = {
      {1, 3, 100, 300, 2.0, {{200, 250}, {50, 275}, {50, 275}}, {6001}},
      {2, 4, 10, 310, 1.0, {{200, 250}, {60, 285}, {50, 275}}, {6002}},
      {5, 5, 0, 0, 3.0, {{200, 250}, {60, 285}, {50, 275}}, {}}, // no window open
  };
  for (const case_s &c : cases) {
    seen.clear();
    DSS_VIEW__set_mapping(c.view, c.origin_x, c.origin_y, c.scale);
    DSS_DVC__set_work_view(c.device, c.view);
    std::vector<int> followed;
    for (const DLG_gwif_notify_s &note : seen) {
      followed.push_back(note.dialog_id);
      EXPECT_EQ(note.window, c.device);
    }
    EXPECT_EQ(followed, c.followed) << "work view " << c.view << " in window " << c.device;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tile(fields[i]).x, c.expected[i].x) << "field " << i << ", view " << c.view;
      EXPECT_EQ(tile(fields[i]).y, c.expected[i].y) << "field " << i << ", view " << c.view;
      EXPECT_EQ(tile(fields[i]).graphics_window, windows[i]) << "field " << i;
    }
  }

  DSS_DVC__set_current_device(2);
  redraw();
  const place_s redrawn[3] = {{200, 250}, {60, 285}, {200, 250}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tile(fields[i]).x, redrawn[i].x) << "field " << i;
    EXPECT_EQ(tile(fields[i]).y, redrawn[i].y) << "field " << i;
    EXPECT_EQ(tile(fields[i]).graphics_window, windows[i]) << "field " << i;
    EXPECT_TRUE(shown(fields[i]));
  }
}

// The first press of the visibility toggle hides only the input fields when
// one of them stands in an open graphics window of the main window; with
// its window closed the press hides the dialog as well.
TEST_F(GwifTest, TheToggleHidesFieldsAloneFirstWhileOneStandsInAGraphicsWindow) {
  struct case_s {
    bool window_open;
    std::vector<bool> dialog_shown; // after each of four presses
    std::vector<bool> field_shown;
  };
  const case_s cases[] = {{false, {false, true, false, true}, {false, true, false, true}},
                          {true, {true, false, true, true}, {false, false, true, false}}};
  for (const case_s &c : cases) {
    if (c.window_open)
      ASSERT_TRUE(HL_open_graphics_window(1));
    else
      HL_close_graphics_window(1);
    MT_gwif_position_s beside;
    const double point[3] = {0.0, 0.0, 0.0};
    const int no_offset[2] = {0, 0};
    MT_gwif_init_pos_for_absolute(&beside, point, 0, no_offset);
    void *field = make(6101, false, &beside);
    ASSERT_TRUE(shown(field));

    static std::vector<bool> dialog_shown;
    static std::vector<bool> field_shown;
    static void *watched = nullptr;
    dialog_shown.clear();
    field_shown.clear();
    watched = field;
    for (int press = 0; press < 4; ++press)
      HL_queue_call(
          [] {
            MT_handle_F3_dialog_visibility();
            HL_tile_dialog_state_s state;
            HL_ask_tile_dialog(DLG__ask_tile_dialog(DLG_ask_current()), &state);
            dialog_shown.push_back(state.shown);
            field_shown.push_back(shown(watched));
          },
          "F3");
    HL_queue_press(HL_NAV_OK);
    int count = 1;
    std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
    mtDialog("Count", "Pattern", 1, items.data());
    EXPECT_EQ(dialog_shown, c.dialog_shown) << "window open " << c.window_open;
    EXPECT_EQ(field_shown, c.field_shown) << "window open " << c.window_open;
    MT_gwif_delete(field);
  }
}

} // namespace
