// Dialogs built from item arrays and run with the headless windowing layer:
// the user sets items and presses the navigation buttons through the
// action queue; the test checks the response, the application's variables,
// what the user saw and the system log.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/evt.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/mt.h>
#include <kvui/sm_ui.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/base/test_hooks.h"
#include "headless/headless_tiles.h"
#include "macro_files.h"
#include "mt_items.h"

namespace {

// Calls made by note_call, in order. SetUp clears it, and tests that compare the whole list clear
// it again before each case.
std::vector<std::string> g_build_calls;

// Notes "<name> <reason>" for each call; the name is the client data.
int note_call(DLG_cb_data_s *, void *client_data, void *call_data) {
  // A null call_data is written as reason -1. "ok 7" thus means note_call ran with client data
  // "ok" and reason 7. It always returns 1.
  const auto *record = static_cast<const KVUI_value_cb_s *>(call_data);
  g_build_calls.push_back(std::string(static_cast<const char *>(client_data)) + " " +
                    std::to_string(record ? record->reason : -1));
  return 1;
}

// Used as an OK procedure, so the error is raised inside the dialog's run.
int raise_error(DLG_cb_data_s *, void *, void *) { ERROR_raise(1234567); }

// Only stored as a menubar panic and asked back; no test expects it to run.
int menubar_panic(DLG_cb_data_s *, void *, void *) { return 0; }

// Snapshot of the top dialog filled by look(). dialog stays DLG_NULL_DIALOG and the vectors stay
// empty if the queued look never ran.
struct looked_s {
  int dialog = DLG_NULL_DIALOG;
  HL_dialog_view_s view;
  std::vector<KVUI_cb_list_s> callbacks; // the dialog's list, terminator included
  std::vector<KVUI_descriptor_s> descriptors;
};

class MtBuildTest : public SessionTest {
protected:
  // Each test starts with an empty call record and a freshly initialised dialog manager before any
  // dialog is built.
  void SetUp() override {
    SessionTest::SetUp();
    g_build_calls.clear();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // Takes a look at the dialog on top when the user's turn comes.
  void look(looked_s *out) {
    // The look is queued as an action, so it runs once the dialog is up and before any action
    // queued after it. Tests therefore call look() before queueing presses.
    HL_queue_call(
        [out] {
          out->dialog = HL_dialog_on_top();
          HL_ask_dialog_view(out->dialog, &out->view);
          const KVUI_dialog_header_s *h = DLG__ask_header(out->dialog);
          if (h == nullptr)
            return;
          // The copy ends only at the KVUI_NULL_REASON entry, which is kept. A list without that
          // entry would not stop this loop.
          for (const KVUI_cb_list_s *e = h->callback_list; e != nullptr; ++e) {
            out->callbacks.push_back(*e);
            if (e->reason == KVUI_NULL_REASON)
              break;
          }
          // Only the first nextAvailable descriptors are copied.
          for (int i = 0; h->descriptors != nullptr && i < h->nextAvailable; ++i)
            out->descriptors.push_back(h->descriptors[i]);
        },
        "look");
  }

  // The item's procedure is note_call with the name as client data. The const_cast is only to fit
  // data1, since note_call only reads the name.
  static MT_item_s callback_item(MT_TYPE type, const char *name) {
    MT_item_s it = mt_item(type);
    it.proc1 = note_call;
    it.data1 = const_cast<char *>(name);
    return it;
  }
  // Every dialog run this way has the title "Extrude", which the views are checked against.
  static int run(std::vector<MT_item_s> &items, MT_attributes_s *attributes = nullptr) {
    return mtDialogExtended("Select a face", "Extrude", static_cast<int>(items.size()),
                            items.data(), attributes);
  }
  static std::vector<int> reasons(const looked_s &seen) {
    std::vector<int> r;
    for (const KVUI_cb_list_s &e : seen.callbacks)
      r.push_back(e.reason);
    return r;
  }
  static std::vector<std::string> labels(const looked_s &seen) {
    std::vector<std::string> l;
    for (const HL_dialog_item_s &i : seen.view.items)
      l.push_back(i.label);
    return l;
  }
  // Level 1 makes the builder's warnings and reports go to the log that logged() searches.
  static void checking(int level) { ERROR_set_checking_level(level); }
};

// ---- Running a dialog ---------------------------------------------------------------
TEST_F(MtBuildTest, ItemsOfSeveralTypesRunToOkAndReachTheVariables) {
  int count = 3, flag = 0, mode = 0;
  char name[133] = "abc";
  const char *modes[] = {"Fast", "Exact"};
  MT_options_s options{2, modes, nullptr};
  std::vector<MT_item_s> items = {
      mt_item(MT_INTEGER, "Count", &count),
      mt_item(MT_STRING, "Name", name),
      mt_item(MT_TOGGLE_BUTTON, "Flag", &flag),
      mt_item(MT_OPTION_MENU, "Mode", &mode),
      mt_item(MT_BEGIN_GROUP, "Size"),
      mt_item(MT_LABEL, "Hint"),
      mt_item(MT_SEPARATOR),
      mt_item(MT_END_GROUP),
      callback_item(MT_APPLY, "apply"),
      callback_item(MT_OK, "ok"),
  };
  // The option menu takes its two choices from options, so choosing "Exact" stores 1 in mode.
  items[3].options = &options;
  // The dialog manager reads an item into its variable when the item calls
  // back for the change.
  mtVaAddExtendedAttributes(3, &items[0], &items[1], &items[2], MT_KEY_CALLBACKS,
                            KVUI_VALUE_CHANGED_REASON, note_call, "changed", 0, 0, 1, &items[3],
                            MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, note_call, "chosen", 0, 0, 0);
  // The look is queued before the user's entries and OK, so it sees the dialog before anything
  // changes.
  looked_s seen;
  look(&seen);
  HL_queue_set_item("Count", "7");
  HL_queue_set_item("Name", "xyz");
  HL_queue_set_item("Flag", "on");
  HL_queue_choose_item("Mode", "Exact");
  HL_queue_press(HL_NAV_OK);

  EXPECT_EQ(run(items), MT_OK_RESPONSE);
  EXPECT_EQ(count, 7);
  EXPECT_STREQ(name, "xyz");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(mode, 1);
  EXPECT_NE(std::find(g_build_calls.begin(), g_build_calls.end(), "ok 7"), g_build_calls.end());

  EXPECT_EQ(seen.view.title, "Extrude");
  // Eight labels for ten items: the separator and the end of the group have empty labels, and the
  // Apply and OK items make no entry.
  EXPECT_EQ(labels(seen), (std::vector<std::string>{"Count", "Name", "Flag", "Mode", "Size",
                                                    "Hint", "", ""}));
  EXPECT_TRUE(seen.view.buttons[HL_NAV_OK].visible);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_APPLY].visible);
  EXPECT_FALSE(seen.view.buttons[HL_NAV_BACK].visible); // Apply without Back
  EXPECT_TRUE(seen.view.buttons[HL_NAV_CANCEL].visible);
  // Callbacks appear in item order, followed by the terminator.
  EXPECT_EQ(reasons(seen), (std::vector<int>{KVUI_APPLY_REASON, KVUI_OK_REASON, KVUI_NULL_REASON}));
  // Descriptors know their toolkit item numbers.
  ASSERT_EQ(seen.descriptors.size(), 8u);
  // mt_index equals the item's position because the two callback items come after every descriptor
  // item.
  EXPECT_EQ(seen.descriptors[3].type, KVUI_OPTION_MENU);
  EXPECT_EQ(seen.descriptors[3].mt_index, 3);
  EXPECT_EQ(seen.descriptors[7].type, KVUI_END_GROUP);
}

// What a dialog built from freshly initialised attributes is to the user:
// shown and usable, with OK and Cancel, of a size the user cannot change, and
// without the note about uninitialised attributes.
TEST_F(MtBuildTest, DefaultAttributesShowAFixedSizeDialogWithOkAndCancel) {
  // The 0x5A fill means MT_init_attributes must itself set every field the dialog uses. Checking
  // level 1 would log the note about uninitialised attributes if it were raised.
  ERROR_set_checking_level(1);
  int count = 0;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
  MT_attributes_s attributes;
  std::memset(&attributes, 0x5A, sizeof attributes);
  MT_init_attributes(&attributes, 0);
  looked_s seen;
  look(&seen);
  HL_tile_dialog_state_s tile;
  int resize_policy = -1;
  // Queued after the look and before OK, so it also sees the dialog on screen.
  HL_queue_call(
      [&] {
        HL_ask_tile_dialog(DLG_ask_tile_dialog(HL_dialog_on_top()), &tile);
        resize_policy = DLG_ask_resize_policy(HL_dialog_on_top());
      },
      "look at the window");
  HL_queue_press(HL_NAV_OK);

  EXPECT_EQ(run(items, &attributes), MT_OK_RESPONSE);
  EXPECT_TRUE(tile.shown);
  EXPECT_TRUE(seen.view.sensitive);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_OK].visible);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_CANCEL].visible);
  EXPECT_EQ(resize_policy, UICOM_ALLOW_RESIZE_NONE_MASK);
  EXPECT_FALSE(logged("You have not used MT_init_attributes"));
}

// Items without callbacks get the user's entries when the dialog ends with
// OK and keep their values otherwise.
TEST_F(MtBuildTest, PlainItemsGetTheUsersEntriesOnlyOnOk) {
  // Each pass uses fresh variables. Only OK copies the entries into them; Cancel and Back leave
  // the starting values.
  for (const int button : {HL_NAV_OK, HL_NAV_CANCEL, HL_NAV_BACK}) {
    int count = 3, flag = 1, mode = 0;
    double length = 1.25;
    char name[133] = "abc";
    const char *modes[] = {"Fast", "Exact"};
    MT_options_s options{2, modes, nullptr};
    MT_item_s items[5];
    // The variadic list fills items[0] to items[4] in order and ends with MT_NULL_ITEM.
    mtVaAddItems(MT_INTEGER, &items[0], &count, "Count", MT_REAL, &items[1], &length, "Length",
                 MT_STRING, &items[2], name, "Name", MT_TOGGLE_BUTTON, &items[3], &flag, "Flag",
                 nullptr, MT_COLD, MT_OPTION_MENU, &items[4], &mode, &options, "Mode", MT_COLD,
                 MT_NULL_ITEM);
    HL_queue_set_item("Count", "12");
    HL_queue_set_item("Length", "30.5");
    HL_queue_set_item("Name", "flange");
    HL_queue_set_item("Flag", "off");
    HL_queue_choose_item("Mode", "Exact");
    HL_queue_press(button);
    // mtDialog is used rather than mtDialogExtended, with items that have no callbacks.
    const int response = mtDialog("Cue", "Plain", 5, items);
    const bool ok = button == HL_NAV_OK;
    EXPECT_EQ(response, ok ? MT_OK_RESPONSE
                           : button == HL_NAV_BACK ? MT_BACK_RESPONSE : MT_CANCEL_RESPONSE);
    EXPECT_EQ(count, ok ? 12 : 3) << button;
    EXPECT_DOUBLE_EQ(length, ok ? 30.5 : 1.25) << button;
    EXPECT_STREQ(name, ok ? "flange" : "abc") << button;
    EXPECT_EQ(flag, ok ? 0 : 1) << button;
    EXPECT_EQ(mode, ok ? 1 : 0) << button;
  }
}

// Each navigation button returns its own response and runs only its own procedure. g_build_calls
// is cleared per case so the whole list can be compared.
TEST_F(MtBuildTest, NavigationButtonsAnswerAndRunTheirCallbacks) {
  struct case_s {
    int button;
    int response;
    const char *call;
  };
  for (const case_s &c : {case_s{HL_NAV_OK, MT_OK_RESPONSE, "ok 7"},
                          case_s{HL_NAV_CANCEL, MT_CANCEL_RESPONSE, "cancel 8"},
                          case_s{HL_NAV_BACK, MT_BACK_RESPONSE, "back 9"}}) {
    g_build_calls.clear();
    int value = 1;
    std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Value", &value),
                                    callback_item(MT_OK, "ok"), callback_item(MT_CANCEL, "cancel"),
                                    callback_item(MT_BACK, "back")};
    HL_queue_press(c.button);
    EXPECT_EQ(run(items), c.response) << c.call;
    EXPECT_EQ(g_build_calls, std::vector<std::string>{c.call});
  }
}

// A Back item without a procedure still shows the Back button, but only Apply and the terminator
// are in the callback list.
TEST_F(MtBuildTest, BackWithoutProcedureShowsBackButRegistersNoCallback) {
  std::vector<MT_item_s> items = {callback_item(MT_APPLY, "apply"), mt_item(MT_BACK)};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_BACK);
  EXPECT_EQ(run(items), MT_BACK_RESPONSE);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_APPLY].visible);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_BACK].visible);
  EXPECT_EQ(reasons(seen), (std::vector<int>{KVUI_APPLY_REASON, KVUI_NULL_REASON}));
}

// Dialog-level and callback items make no descriptors. Their reasons follow item order. Without an
// Apply item, Back is shown and Apply is hidden, the reverse of the first test.
TEST_F(MtBuildTest, CallbackItemsAloneBuildNoDescriptors) {
  std::vector<MT_item_s> items = {callback_item(MT_DIALOG_CONSTRUCTOR, "construct"),
                                  callback_item(MT_OK, "ok"), callback_item(MT_CANCEL, "cancel"),
                                  callback_item(MT_ITEM_SENSITIVITY_CB, "sens")};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(run(items), MT_CANCEL_RESPONSE);
  EXPECT_TRUE(seen.descriptors.empty());
  EXPECT_EQ(reasons(seen), (std::vector<int>{KVUI_CONSTRUCT_REASON, KVUI_OK_REASON,
                                             KVUI_CANCEL_REASON, KVUI_SENSITIVITY_REASON,
                                             KVUI_NULL_REASON}));
  EXPECT_TRUE(seen.view.buttons[HL_NAV_BACK].visible); // no Apply item
  EXPECT_FALSE(seen.view.buttons[HL_NAV_APPLY].visible);
}

// Fifteen focus items give a callback list of fifteen entries including the terminator, so
// fourteen are kept and the last is refused with a log entry.
TEST_F(MtBuildTest, AFifteenthDialogCallbackIsRefused) {
  std::vector<MT_item_s> items;
  for (int i = 0; i < 15; ++i)
    items.push_back(callback_item(MT_DIALOG_FOCUS_CB, "focus"));
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(run(items), MT_CANCEL_RESPONSE);
  EXPECT_EQ(seen.callbacks.size(), 15u); // fourteen and the terminator
  EXPECT_TRUE(logged("Too many callbacks - you have duplicate MT item definitions"));
}

// mtEndDialogCB as the activate callback of an action button ends the run with the OK response.
TEST_F(MtBuildTest, EndDialogCallbackEndsTheRunWithOk) {
  std::vector<MT_item_s> items = {mt_item(MT_ACTION_BUTTON, "Done")};
  mtVaAddExtendedAttributes(1, &items[0], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, mtEndDialogCB,
                            nullptr, 0, 0, 0);
  HL_queue_click_item("Done");
  EXPECT_EQ(run(items), MT_OK_RESPONSE);
}

// From inside a callback, MT_ask_dialog_id returns the id given to MT_init_attributes (77) and the
// dialog is active. A null pointer or a null dialog gives false and 0.
TEST_F(MtBuildTest, CallbacksSeeTheLiveDialog) {
  struct seen_s {
    unsigned id = 0;
    bool active = false;
  } seen;
  MT_item_s ok;
  MT_add_ok_proc(
      &ok,
      [](DLG_cb_data_s *data, void *client, void *) {
        auto *s = static_cast<seen_s *>(client);
        s->id = MT_ask_dialog_id(data);
        s->active = MT_ask_dialog_active(data);
        return 1;
      },
      &seen);
  std::vector<MT_item_s> items = {ok};
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 77);
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(run(items, &attributes), MT_OK_RESPONSE);
  EXPECT_EQ(seen.id, 77u);
  EXPECT_TRUE(seen.active);
  EXPECT_FALSE(MT_ask_dialog_active(nullptr));
  DLG_cb_data_s none{DLG_DIALOG_DATA, DLG_NULL_DIALOG, nullptr};
  EXPECT_FALSE(MT_ask_dialog_active(&none));
  EXPECT_EQ(MT_ask_dialog_id(nullptr), 0u);
}

// An error raised by the OK procedure leaves run() unchanged in code. Afterwards the panic has
// been cleared: asking returns false and leaves the outputs as they were.
TEST_F(MtBuildTest, AnErrorInTheRunPassesThroughAndClearsTheMenubarPanic) {
  int data = 0;
  MT_set_menubar_panic(menubar_panic, &data);
  DLG_panic_cb_t callback = nullptr;
  void *client = nullptr;
  ASSERT_TRUE(MT_ask_menubar_panic(&callback, &client));
  EXPECT_EQ(client, &data);

  MT_item_s ok;
  MT_add_ok_proc(&ok, raise_error, nullptr);
  std::vector<MT_item_s> items = {ok};
  HL_queue_press(HL_NAV_OK);
  try {
    run(items);
    ADD_FAILURE() << "the error did not pass through";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), 1234567);
  }
  EXPECT_FALSE(MT_ask_menubar_panic(&callback, &client));
  EXPECT_EQ(client, &data); // outputs untouched when none is stored
}

// ---- Attributes and element attributes --------------------------------------------------
TEST_F(MtBuildTest, NavigationSensitivityAndStyles) {
  // Under each style, the Apply button stays hidden even though an Apply item is present. The
  // press is chosen to hit a visible button so the run ends; the Back-only style has no Cancel.
  struct case_s {
    int style;
    bool ok, apply, back, cancel;
  };
  for (const case_s &c : {case_s{MT_NAV_STYLE_OK_CANCEL_BACK_HIDDEN, true, false, false, true},
                          case_s{MT_NAV_STYLE_BACK_ONLY, false, false, true, false},
                          case_s{MT_NAV_STYLE_OK_CANCEL, true, false, false, true}}) {
    MT_attributes_s attributes;
    MT_init_attributes(&attributes, 0);
    attributes.nav_button_style = c.style;
    std::vector<MT_item_s> items = {callback_item(MT_APPLY, "apply"), mt_item(MT_BACK)};
    looked_s seen;
    look(&seen);
    HL_queue_press(c.style == MT_NAV_STYLE_BACK_ONLY ? HL_NAV_BACK : HL_NAV_CANCEL);
    run(items, &attributes);
    const HL_nav_button_s *b = seen.view.buttons;
    EXPECT_EQ(b[HL_NAV_OK].visible, c.ok) << c.style;
    EXPECT_EQ(b[HL_NAV_APPLY].visible, c.apply) << c.style;
    EXPECT_EQ(b[HL_NAV_BACK].visible, c.back) << c.style;
    EXPECT_EQ(b[HL_NAV_CANCEL].visible, c.cancel) << c.style;
  }

  // With these values, OK is sensitive and Cancel is greyed. The queued Cancel press is ignored
  // and the following OK ends the run.
  MT_nav_sensitivity_s sens{1, 1, 1, 0};
  std::vector<MT_item_s> items = {mt_item(MT_NAV_SENSITIVITY)};
  items[0].options = &sens;
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL); // greyed: nothing happens
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(run(items), MT_OK_RESPONSE);
  EXPECT_TRUE(seen.view.buttons[HL_NAV_OK].sensitive);
  EXPECT_FALSE(seen.view.buttons[HL_NAV_CANCEL].sensitive);
}

// Item 0 is hidden; item 1 is greyed with a 12-character limit; item 2 is centred and attached to
// the form on both sides.
TEST_F(MtBuildTest, ElementAttributesReachTheItems) {
  int a = 0, b = 0;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Hidden", &a),
                                  mt_item(MT_INTEGER, "Grey", &b), mt_item(MT_LABEL, "Centred")};
  mtVaAddExtendedAttributes(1, &items[0], MT_KEY_VISIBILITY, 0, 0, 1, &items[1],
                            MT_KEY_SENSITIVITY, 0, MT_KEY_MAX_STRING_LENGTH, 12, 0, 1, &items[2],
                            MT_KEY_CENTERED, MT_KEY_ATTACH_FORM, MT_SIDE_LEFT, MT_KEY_ATTACH_FORM,
                            MT_SIDE_RIGHT, 0, 0);
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  run(items);
  ASSERT_EQ(seen.view.items.size(), 3u);
  EXPECT_FALSE(seen.view.items[0].visible);
  EXPECT_TRUE(seen.view.items[1].visible);
  EXPECT_FALSE(seen.view.items[1].sensitive);
  EXPECT_EQ(seen.descriptors[1].max_string_len, 12);
  // A centred item held on both sides keeps its left side only.
  EXPECT_TRUE(logged("Item is fully constrained and centered. Right constraint has been dropped."));
  const KVUI_attachments_s &at = seen.descriptors[2].attachments;
  // The mask keeps the centre and left attachments once the right one is dropped, and the item no
  // longer uses default attachments.
  EXPECT_EQ(at.form_mask, KVUI_ATTACH_CENTER | KVUI_ATTACH_LEFT);
  EXPECT_FALSE(seen.descriptors[2].use_default_attachments);
}

// Only item 0 has a callback, so only its descriptor becomes cold, with a warning naming item 0.
// Item 1 stays hot, and the caller's array keeps is_hot at 1.
TEST_F(MtBuildTest, HotItemsWithCallbacksAreMadeCold) {
  checking(1);
  int flag = 0, other = 0;
  std::vector<MT_item_s> items = {mt_item(MT_TOGGLE_BUTTON, "Flag", &flag),
                                  mt_item(MT_TOGGLE_BUTTON, "Other", &other)};
  items[0].is_hot = 1;
  items[1].is_hot = 1;
  mtVaAddExtendedAttributes(1, &items[0], MT_KEY_CALLBACKS, KVUI_VALUE_CHANGED_REASON, note_call,
                            "changed", 0, 0, 0);
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  run(items);
  EXPECT_TRUE(logged("Warning: item 0: we are changing this to a non-hot item because it has "
                     "callbacks."));
  EXPECT_EQ(seen.descriptors[0].hot, 0);
  EXPECT_EQ(seen.descriptors[1].hot, 1);
  EXPECT_EQ(items[0].is_hot, 1); // the application's array is left as it was
}

// mtDialog refuses extended attributes. It logs the item and its type, nulls attribs in the
// caller's item, and builds the item without them, so it stays visible.
TEST_F(MtBuildTest, PlainDialogsRefuseElementAttributes) {
  checking(1);
  int value = 0;
  MT_item_s items[] = {mt_item(MT_INTEGER, "Value", &value)};
  mtVaAddExtendedAttributes(1, &items[0], MT_KEY_VISIBILITY, 0, 0, 0);
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(mtDialog("Cue", "Plain", 1, items), MT_OK_RESPONSE);
  EXPECT_EQ(items[0].attribs, nullptr);
  EXPECT_TRUE(logged("You are not permitted to put extended attributes\n\ton item 0 type "
                     "MT_INTEGER when using this dialog type"));
  ASSERT_EQ(seen.view.items.size(), 1u);
  EXPECT_TRUE(seen.view.items[0].visible);
}

// ---- Pages and structure ----------------------------------------------------------------
TEST_F(MtBuildTest, PropertyPagesRangeTheirItems) {
  // Page ranges count descriptors with the end excluded: A is descriptor 0 on page one ([0,1)) and
  // B is descriptor 1 on page two ([1,2)). Each page_index is the item index of its page's begin
  // item: 0 and 4, so the second title is asked with 4.
  int a = 0;
  char b[32] = "";
  std::vector<MT_item_s> items = {
      mt_item(MT_BEGIN_PROPERTY_PAGE, "One"), callback_item(MT_ITEM_VISIBILITY_CB, "vis"),
      mt_item(MT_INTEGER, "A", &a),           mt_item(MT_END_PROPERTY_PAGE),
      mt_item(MT_BEGIN_PROPERTY_PAGE, "Two"), mt_item(MT_STRING, "B", b),
      mt_item(MT_END_PROPERTY_PAGE)};
  looked_s seen;
  look(&seen);
  int pages = -1, range0[2] = {-1, -1}, range1[2] = {-1, -1};
  std::string title0, title1;
  HL_queue_call(
      [&] {
        const int d = HL_dialog_on_top();
        pages = DLG_ask_property_page_number(d);
        DLG_ask_property_page_item_range(d, 0, &range0[0], &range0[1]);
        DLG_ask_property_page_item_range(d, 1, &range1[0], &range1[1]);
        title0 = DLG_ask_property_page_title(d, 0) ? DLG_ask_property_page_title(d, 0) : "";
        title1 = DLG_ask_property_page_title(d, 4) ? DLG_ask_property_page_title(d, 4) : "";
      },
      "pages");
  HL_queue_press(HL_NAV_CANCEL);
  run(items);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(title0, "One");
  EXPECT_EQ(title1, "Two");
  EXPECT_EQ(range0[0], 0);
  EXPECT_EQ(range0[1], 1);
  EXPECT_EQ(range1[0], 1);
  EXPECT_EQ(range1[1], 2);
  ASSERT_EQ(seen.descriptors.size(), 2u);
  // The callback item after the first page's begin item changes no page.
  EXPECT_EQ(seen.descriptors[0].page_index, 0);
  // A has mt_index 2 because the callback item at index 1 takes a place in the array but no
  // descriptor.
  EXPECT_EQ(seen.descriptors[0].mt_index, 2);
  EXPECT_EQ(seen.descriptors[1].page_index, 4);
}

// Inside a tab control, each of the eight items has a descriptor and each page begins a tab. A
// (descriptor 2) points at control 0 with tab 0, B is on tab 1, and the control counts two pages.
TEST_F(MtBuildTest, PagesInsideATabControlAreTabs) {
  int a = 0, b = 0;
  std::vector<MT_item_s> items = {
      mt_item(MT_BEGIN_TAB_CONTROL),        mt_item(MT_BEGIN_PROPERTY_PAGE, "P"),
      mt_item(MT_INTEGER, "A", &a),         mt_item(MT_END_PROPERTY_PAGE),
      mt_item(MT_BEGIN_PROPERTY_PAGE, "Q"), mt_item(MT_INTEGER, "B", &b),
      mt_item(MT_END_PROPERTY_PAGE),        mt_item(MT_END_TAB_CONTROL)};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  run(items);
  ASSERT_EQ(seen.descriptors.size(), 8u);
  EXPECT_EQ(seen.descriptors[1].type, KVUI_BEGIN_TAB);
  EXPECT_EQ(seen.descriptors[2].tab_control_index, 0);
  EXPECT_EQ(seen.descriptors[2].tab_value, 0);
  EXPECT_EQ(seen.descriptors[5].tab_value, 1);
  EXPECT_EQ(seen.descriptors[0].options.tab_control.num_pages, 2);
}

// Each faulty layout writes its report to the log and is still built; the queued Cancel ends every
// run.
TEST_F(MtBuildTest, StructureFaultsAreReportedAndTheDialogStillRuns) {
  checking(1);
  struct case_s {
    std::vector<MT_TYPE> types;
    const char *report;
  };
  const case_s cases[] = {
      {{MT_PROPERTY_PAGE_SWITCH_CB}, "A switch callback is defined but no property pages were found"},
      {{MT_END_PROPERTY_PAGE, MT_BEGIN_PROPERTY_PAGE, MT_END_PROPERTY_PAGE},
       "MT_END_PROPERTY_PAGE can not be placed before MT_BEGIN_PROPERTY_PAGE"},
      {{MT_BEGIN_SCROLLED_WINDOW, MT_BEGIN_SCROLLED_WINDOW, MT_END_SCROLLED_WINDOW,
        MT_END_SCROLLED_WINDOW},
       "MT_BEGIN_SCROLLED_WINDOW and MT_END_SCROLLED_WINDOW are unbalanced or nested"},
      {{MT_BEGIN_ROW_COLUMN, MT_BEGIN_GROUP, MT_END_GROUP, MT_END_ROW_COLUMN},
       "A group item can not be inserted into row column"},
      {{MT_BEGIN_GROUP, MT_SEPARATOR}, "MT_BEGIN_GROUP found with no MT_END_GROUP"},
      {{MT_BEGIN_PROPERTY_PAGE, MT_OK, MT_END_PROPERTY_PAGE},
       "Dialog level items can be defined only outside property pages"},
  };
  for (const case_s &c : cases) {
    std::vector<MT_item_s> items;
    for (MT_TYPE t : c.types)
      items.push_back(mt_item(t));
    HL_queue_press(HL_NAV_CANCEL);
    EXPECT_EQ(run(items), MT_CANCEL_RESPONSE) << c.report;
    EXPECT_TRUE(logged(c.report)) << c.report;
  }
}

// Both block items are logged as invalid and take no descriptor. B is descriptor 1 but keeps
// mt_index 2, and only "A" and "B" are shown.
TEST_F(MtBuildTest, BlockItemsAreInvalidAndTakeNoPosition) {
  checking(1);
  int a = 0;
  char b[16] = "";
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "A", &a), mt_item(MT_BEGIN_BLOCK),
                                  mt_item(MT_STRING, "B", b), mt_item(MT_END_BLOCK)};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_CANCEL);
  run(items);
  EXPECT_TRUE(logged("Invalid item type (67) sent to dialog builder"));
  EXPECT_TRUE(logged("Invalid item type (68) sent to dialog builder"));
  ASSERT_EQ(seen.descriptors.size(), 2u);
  EXPECT_EQ(seen.descriptors[1].type, KVUI_STRING);
  EXPECT_EQ(seen.descriptors[1].mt_index, 2);
  EXPECT_EQ(labels(seen), (std::vector<std::string>{"A", "B"}));
}

// ---- Refused builds -------------------------------------------------------------------------
TEST_F(MtBuildTest, BadArraysAreRefusedBeforeAnythingIsBuilt) {
  // Each bad array returns MT_REFUSED_RESPONSE with its report. The header count and the empty
  // screen show nothing was allocated or shown. Thirty-two items make sixteen pages, one more than
  // allowed.
  std::vector<MT_item_s> sixteen_pages;
  for (int i = 0; i < 16; ++i) {
    sixteen_pages.push_back(mt_item(MT_BEGIN_PROPERTY_PAGE, "Page"));
    sixteen_pages.push_back(mt_item(MT_END_PROPERTY_PAGE));
  }
  std::vector<MT_item_s> component = {mt_item(MT_LABEL, "Before"), mt_item(MT_COMPONENT)};
  std::vector<MT_item_s> registered = {mt_item(static_cast<MT_TYPE>(MT_COMPONENT_TYPE_BIT | 2))};
  struct case_s {
    int count;
    MT_item_s *items;
    const char *report;
  };
  const case_s cases[] = {
      {2, nullptr, "No items (2) given to the dialog builder"},
      {-1, component.data(), "No items (-1) given to the dialog builder"},
      {32, sixteen_pages.data(), "Dialogs can not have more than 15 property pages"},
      {2, component.data(), "MT component item 1 cannot be built: its component could not be made"},
      {1, registered.data(), "Invalid MT_TYPE 1073741826"},
  };
  // The count taken before the cases is compared after them.
  const int headers = DLG_ask_num_headers();
  for (const case_s &c : cases) {
    EXPECT_EQ(mtDialogExtended("Cue", "Bad", c.count, c.items, nullptr), MT_REFUSED_RESPONSE)
        << c.report;
    EXPECT_TRUE(logged(c.report)) << c.report;
  }
  EXPECT_EQ(DLG_ask_num_headers(), headers); // no dialog was allocated
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
}

// Type 3 is refused. Type 1 builds one multiple-select list descriptor whose load procedure is the
// one given in procs.
TEST_F(MtBuildTest, ListBoxes) {
  EXPECT_EQ(mtListBox("Cue", "List", 3, "Rows", nullptr, nullptr), MT_REFUSED_RESPONSE);
  EXPECT_TRUE(logged("Invalid type (3) supplied to mtListBox"));

  MT_LIST_PROCS procs{note_call, const_cast<char *>("load"), nullptr, nullptr};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(mtListBox("Cue", "List", 1, "Rows", &procs, nullptr), MT_OK_RESPONSE);
  ASSERT_EQ(seen.descriptors.size(), 1u);
  EXPECT_EQ(seen.descriptors[0].type, KVUI_LIST_MULTIPLE_SELECT);
  EXPECT_EQ(seen.descriptors[0].list_load_proc, note_call);
  EXPECT_EQ(seen.view.title, "List");
}

// ---- Session state ------------------------------------------------------------------------
TEST_F(MtBuildTest, ADialogBuiltWhileTheFileBoxIsUpIsModal) {
  // Each call queues its look before OK. The dialog is modal only between entering and leaving the
  // file box state.
  std::vector<MT_item_s> items = {mt_item(MT_LABEL, "Hint")};
  auto built_modal = [&] {
    bool modal = false;
    HL_queue_call([&modal] { modal = DLG_ask_header_modal(HL_dialog_on_top()); }, "look");
    HL_queue_press(HL_NAV_OK);
    EXPECT_EQ(run(items), MT_OK_RESPONSE);
    return modal;
  };
  EXPECT_FALSE(built_modal());
  smUIenterState(nullptr, KVSTATE_IN_FILEBOX);
  EXPECT_TRUE(built_modal());
  smUIexitState(nullptr, KVSTATE_IN_FILEBOX);
  EXPECT_FALSE(built_modal());
}

// ---- Custom dialogs ---------------------------------------------------------------------------
TEST_F(MtBuildTest, CustomDialogRunsWithTheCallersCallbacks) {
  // The caller's list is used as given. OK runs note_call with reason 7, and the dialog's class is
  // custom.
  KVUI_cb_list_s list[] = {{KVUI_OK_REASON, note_call, const_cast<char *>("ok"), 0, 1},
                           {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  looked_s seen;
  look(&seen);
  HL_queue_press(HL_NAV_OK);
  EXPECT_EQ(MT_create_custom_dialog("Cue", "Custom", 2, list, nullptr, nullptr), MT_OK_RESPONSE);
  EXPECT_EQ(g_build_calls, std::vector<std::string>{"ok 7"});
  EXPECT_EQ(seen.view.title, "Custom");
  EXPECT_EQ(DLG_ask_dialog_class(seen.dialog), KVUI_DIALOG_CLASS_CUSTOM);
}

TEST_F(MtBuildTest, CustomDialogDuringPlaybackAnsweredNoBuildsNothing) {
  // With a macro playing, a custom dialog first asks the user. "No" returns the cancel response
  // and allocates no header.
  STUB_register_kvui();
  MT__set_ui_up(true);
  macro_files macros;
  ASSERT_TRUE(macros.play("RESET\n"));
  const int headers = DLG_ask_num_headers();
  HL_queue_answer("No");
  EXPECT_EQ(MT_create_custom_dialog("Cue", "Custom", 0, nullptr, nullptr, nullptr),
            MT_CANCEL_RESPONSE);
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Custom Dialog");
  std::string text;
  // The box's lines are joined with line feeds, so the whole message can be compared at once.
  for (const std::string &line : boxes[0].lines)
    text += (text.empty() ? "" : "\n") + line;
  EXPECT_EQ(text, "You are about to invoke a Custom Dialog.\nThis will cause the macro to "
                  "fail.\nDo you want to continue?");
  EXPECT_EQ(DLG_ask_num_headers(), headers);
}

// ---- Debugging and timing ---------------------------------------------------------------------
TEST_F(MtBuildTest, IncrementalBuildGrowsTheDialogToWholeBlocks) {
  // With loop debugging on, each OK rebuilds the dialog with more items: 1, then 2, then all 5.
  // The group's three items arrive together. The status area reports progress, and Back ends the
  // loop.
  int a = 0;
  char b[16] = "";
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "A", &a), mt_item(MT_STRING, "B", b),
                                  mt_item(MT_BEGIN_GROUP, "G"), mt_item(MT_LABEL, "L"),
                                  mt_item(MT_END_GROUP)};
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 12);
  MT_set_loop_debug(true, 1);
  std::vector<std::size_t> sizes;
  std::vector<std::string> status;
  // Three looks and presses are queued: two OKs that continue the build, then Back, which ends it.
  for (int run_number = 0; run_number < 3; ++run_number) {
    HL_queue_call(
        [&] {
          HL_dialog_view_s view;
          HL_ask_dialog_view(HL_dialog_on_top(), &view);
          sizes.push_back(view.items.size());
          status.push_back(KVUI_ask_message(UI_STATUS_AREA));
        },
        "look");
    HL_queue_press(run_number < 2 ? HL_NAV_OK : HL_NAV_BACK);
  }
  EXPECT_EQ(run(items, &attributes), MT_BACK_RESPONSE);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 5}));
  EXPECT_EQ(status.back(), "Building 5 items of 5");
  EXPECT_EQ(attributes.dialog_id, 12u); // the caller's attributes stay as given

  // The switch is spent: the next dialog is built once.
  HL_queue_press(HL_NAV_OK);
  // The switch is used up after one dialog: a single OK ends this run and no queued action is left
  // over.
  EXPECT_EQ(run(items), MT_OK_RESPONSE);
  EXPECT_EQ(HL_pending_actions(), 0u);
}

TEST_F(MtBuildTest, ItemTraceNamesEachBuiltItem) {
  // The trace logs each item's index and type name, and for item 0 also its label.
  MT_set_item_debug(true, true, false);
  int a = 0;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "A", &a), callback_item(MT_OK, "ok")};
  HL_queue_press(HL_NAV_OK);
  run(items);
  EXPECT_TRUE(logged("MT debug: item 0 MT_INTEGER"));
  EXPECT_TRUE(logged("MT debug: item 1 MT_OK"));
  EXPECT_TRUE(logged("label: A"));
}

TEST_F(MtBuildTest, DialogTimingReportsTheBuiltDialog) {
  // The variable is read by UICOM_init_dialog_timing and can be unset right after.
  setenv(UICOM_DIALOG_TIMING_VARIABLE, "1", 1);
  UICOM_init_dialog_timing();
  unsetenv(UICOM_DIALOG_TIMING_VARIABLE);
  int a = 0;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "A", &a), mt_item(MT_LABEL, "B"),
                                  callback_item(MT_OK, "ok")};
  // The user presses OK once the dialog has been idle.
  HL_queue_call(
      [] {
        EVT_add_workproc(
            [](void *) {
              HL_queue_press(HL_NAV_OK);
              return true;
            },
            nullptr);
      },
      "idle, then OK");
  run(items);
  EXPECT_TRUE(logged("Application Initialization (0 gwifs, 0 descs)"));
  // Two descriptors, for A and B; the OK item makes none.
  EXPECT_TRUE(logged("Created Extrude dialog (2 descs, 0 gwifs (0 descs))"));
}

} // namespace
