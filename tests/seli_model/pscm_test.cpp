// The persistent selection's clients: what they are told, what they may
// select, and the Edit commands they serve, as the user meets them in the
// main window and on the Edit menu.
#include <string>
#include <vector>

#include "basesvc/session/clipboard.h"
#include "basesvc/errors/error.h"
#include "commonkit/stub.h"
#include "datakeep/undo.h"
#include "headless/headless_boxes.h"
#include "headless/headless_graphics.h"
#include "sel_fixture.h"
#include <kvui/kvui_reg.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace {

constexpr const char *PSCM_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=3 box=1:300,300,320,400
object 12 type=5 box=1:400,500,420,520
)";

struct heard_s {
  int client;
  int reason;
  tag_t object;
};
std::vector<heard_s> g_heard;
tag_t g_accepted = NULL_TAG; // 0: every object
int g_answer = 1;

template <int N> void notify(PSCM_notify_reason_e reason, void *data) {
  const auto *o = static_cast<const SEL_selected_object_s *>(data);
  const bool object_reason = reason == PSCM_OBJECT_ADDED || reason == PSCM_OBJECT_REMOVED ||
                             reason == PSCM_LAST_SELECTED;
  g_heard.push_back({N, reason, object_reason && o != nullptr ? o->eid : NULL_TAG});
}
int accept(unsigned object, unsigned *) {
  return g_accepted == NULL_TAG || object == g_accepted ? g_answer : 0;
}
bool filters(KVUI_selection_s *) { return true; }

PSCM_registration_s registration(unsigned flags, void (*fn)(PSCM_notify_reason_e, void *)) {
  PSCM_registration_s r{};
  r.flags = flags | PSCM_REG_NOTIFY;
  r.notify = fn;
  r.accept_object = accept;
  r.filters_persistent = filters;
  return r;
}

class PscmTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    STUB_register_kvui();
    load(PSCM_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    global_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&global_->filter);
    SEL_install_global_filter_proc(global_);
    g_heard.clear();
    g_accepted = NULL_TAG;
    g_answer = 1;
    CLIPBOARD__reset_for_tests();
  }
  void TearDown() override {
    SEL__free_context_lists(global_);
    SelectionTest::TearDown();
  }
  void clicks(const std::vector<std::pair<double, double>> &points) {
    for (auto [x, y] : points)
      HL_queue_click_graphics(0, x, y);
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [] {});
  }
  // The main loop waits for the user with nothing to do, once.
  void idle() {
    HL_queue_call(
        [] {
          EVT_add_workproc(
              [](void *) {
                EVT_loop_set_return_value(1);
                return true;
              },
              nullptr);
        },
        "idle");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, global_, &response, &attributes);
  }
  static std::vector<int> reasons_of(int client) {
    std::vector<int> out;
    for (const heard_s &h : g_heard)
      if (h.client == client)
        out.push_back(h.reason);
    return out;
  }
  KVUI_selection_s *global_ = nullptr;
};

// Checks the slot rules for client indexes. Indexes are handed out from 0 in order, and the slot
// freed by deregistering `a` goes to the next registration. PSCM_client_deregister answers -2 both
// for a held index and for one nobody holds, so the test judges it only by its return value.
TEST_F(PscmTest, FreedIndexesComeBackAndBadRegistrationsAreRefused) {
  PSCM_registration_s r = registration(0, notify<0>);
  const int a = PSCM_client_register(&r);
  const int b = PSCM_client_register(&r);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(PSCM_client_deregister(a), -2);
  EXPECT_EQ(PSCM_client_register(&r), a);
  r.flags |= PSCM_REG_FORMATS;
  // Once PSCM_REG_FORMATS is set, a format count on either side of the accepted range is refused
  // with -2: here -1 below it and 11 above it.
  for (int bad : {-1, 11}) {
    r.n_formats = bad;
    EXPECT_EQ(PSCM_client_register(&r), -2) << bad;
  }
  EXPECT_EQ(PSCM_client_deregister(7), -2) << "an index nobody holds changes nothing";
  EXPECT_EQ(PSCM_client_deregister(b), -2);
}

// The client accepts only object 10, so the click on 11 (inside its box 300..320 by 300..400)
// selects nothing and the click on 10 selects it. The client hears PSCM_OBJECT_ADDED for 10.
TEST_F(PscmTest, AFilteringClientDecidesWhatTheMainWindowSelects) {
  g_accepted = 10;
  PSCM_registration_s r = registration(PSCM_REG_ACCEPT_OBJECT | PSCM_REG_FILTERS_PERSISTENT,
                                       notify<0>);
  const int client = PSCM_client_register(&r);
  EXPECT_TRUE(PSCM_ask_hooks_installed());
  clicks({{310, 350}, {150, 110}});
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10}));
  bool heard_added = false;
  for (const heard_s &h : g_heard)
    heard_added = heard_added || (h.reason == PSCM_OBJECT_ADDED && h.object == 10u);
  EXPECT_TRUE(heard_added);
  g_answer = 2; // no opinion: with only such a client nothing is accepted
  clicks({{410, 510}});
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10}));
  // The mask is read before the client goes, to show that removing the last client's hooks leaves
  // the gesture mask as it was.
  const std::uint32_t mask = GIT_ask_gesture_mask(global_);
  // Deregistering runs inside the loop, with the global context current.
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [client] { PSCM_client_deregister(client); });
  EXPECT_FALSE(PSCM_ask_hooks_installed());
  EXPECT_EQ(GIT_ask_gesture_mask(global_), mask) << "global picking goes on";
  EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0) << "the clients' selection went with them";
  // With no client left, nothing filters the pick, so the click on 12 that was refused before now
  // selects it.
  clicks({{410, 510}});
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{12}));
}

// A click in a modal dialog loop reaches the client registered with no flags, but the
// PSCM_REG_ONLY_WHILE_ACTIVE client hears nothing at all.
TEST_F(PscmTest, OnlyWhileActiveClientsHearNothingInADialog) {
  PSCM_registration_s always = registration(0, notify<0>);
  PSCM_registration_s active = registration(PSCM_REG_ONLY_WHILE_ACTIVE, notify<1>);
  PSCM_client_register(&always);
  PSCM_client_register(&active);
  // The dialog context is zero-initialised on the stack, and its lists are freed by hand at the
  // end.
  KVUI_selection_s dialog{};
  SEL_set_defaults(&dialog, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
  SEL_enable_all_std_types(&dialog.filter);
  HL_queue_click_graphics(0, 150, 110);
  in_loop(EVT_EVENT_MODAL_DIALOG, &dialog, [] {});
  EXPECT_FALSE(reasons_of(0).empty());
  EXPECT_TRUE(reasons_of(1).empty());
  SEL__free_context_lists(&dialog);
}

// Raises error 650001 from inside a notification, so the test can see how notifying goes on after
// a client fails.
void failing_notify(PSCM_notify_reason_e, void *) { ERROR_raise(650001); }

// The failing client is registered first, so the good one is notified after the failure. The log
// must name the error, and the good client still hears exactly one PSCM_OBJECT_ADDED.
TEST_F(PscmTest, AClientsErrorIsLoggedAndTheOthersStillHear) {
  PSCM_registration_s bad = registration(0, failing_notify);
  PSCM_registration_s good = registration(0, notify<1>);
  PSCM_client_register(&bad);
  PSCM_client_register(&good);
  ERROR_capture_log(true);
  clicks({{150, 110}});
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);
  EXPECT_NE(log.find("failed with error 650001"), std::string::npos);
  EXPECT_EQ(reasons_of(1), (std::vector<int>{PSCM_OBJECT_ADDED}));
}

// Client `a` offers cut and copy, so Cut and Copy are on and Delete is off. When `b` also offers
// delete, a message is logged and all three go off. Once `b` withdraws, a PSCM_CUT event reaches
// `a` as before-cut, cut and after-cut, in that order.
TEST_F(PscmTest, CutCopyAndDeleteFollowTheOneClientThatOffersThem) {
  PSCM_registration_s r = registration(0, notify<0>);
  const int a = PSCM_client_register(&r);
  const int b = PSCM_client_register(&r);
  PSCM_set_client_private_selection(a, true, PSCM_SUPPORT_CUT | PSCM_SUPPORT_COPY);
  EXPECT_FALSE(kvUImenuBarInState(KVSTATE_CUT_OFF));
  EXPECT_FALSE(kvUImenuBarInState(KVSTATE_COPY_OFF));
  EXPECT_TRUE(kvUImenuBarInState(KVSTATE_DELETE_SELECTED_OFF));
  ERROR_capture_log(true);
  PSCM_set_client_private_selection(b, true, PSCM_SUPPORT_DELETE);
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);
  EXPECT_NE(log.find("More than one PSCM client is offering"), std::string::npos);
  for (int state : {KVSTATE_CUT_OFF, KVSTATE_COPY_OFF, KVSTATE_DELETE_SELECTED_OFF})
    EXPECT_TRUE(kvUImenuBarInState(state)) << state;
  g_heard.clear();
  PSCM_set_client_private_selection(b, false, 0);
  PSCM_set_client_private_selection(a, true,
                                    PSCM_SUPPORT_CUT | PSCM_SUPPORT_BEFORE_CUT | PSCM_SUPPORT_AFTER_CUT);
  PSCM_notify_user_event(PSCM_CUT, -1);
  EXPECT_EQ(reasons_of(0), (std::vector<int>{PSCM_BEFORE_CUT, PSCM_CUT, PSCM_AFTER_CUT}));
}

// Records the last information box as the title, a colon, and each line after a space. For
// example, title "Paste" with one line gives "Paste: Unable to paste ...". It returns 0.
std::string g_box;
int information_box(const char *title, const char *const *lines, int count, bool,
                    const MT_BUTTONS_t *) {
  g_box = std::string(title) + ":";
  for (int i = 0; i < count; ++i)
    g_box += std::string(" ") + lines[i];
  return 0;
}

// The client declares the "curves" format as global. Paste reaches it only when curves is on the
// clipboard and the insert status is PSCM_INSERT_SEARCHING. In every other case the client hears
// nothing and the information box is shown instead.
TEST_F(PscmTest, PasteGoesToTheClientOfTheTypeOnTheClipboard) {
  const unsigned curves = CLIPBOARD_establish_datatype("curves");
  const unsigned notes = CLIPBOARD_establish_datatype("notes");
  PSCM_registration_s r = registration(PSCM_REG_FORMATS, notify<0>);
  r.n_formats = 1;
  r.formats[0] = curves;
  r.format_global[0] = 1;
  PSCM_client_register(&r);
  STUB_register_mtInformationDialog_fp(information_box);
  struct case_s {
    unsigned on_clipboard;
    int status_before;
    bool taken;
  } cases[] = {
      {curves, PSCM_INSERT_SEARCHING, true},
      {notes, PSCM_INSERT_SEARCHING, false},
      {0, PSCM_INSERT_SEARCHING, false},
      {curves, PSCM_INSERT_REFUSED, false},
  };
  for (const case_s &c : cases) {
    g_heard.clear();
    g_box.clear();
    // Putting type 0 covers a clipboard type that no client has declared.
    CLIPBOARD_put(c.on_clipboard);
    PSCM_set_client_private_insert_status(c.status_before);
    PSCM_notify_user_event(PSCM_PASTE, -1);
    EXPECT_EQ(reasons_of(0), c.taken ? std::vector<int>{PSCM_PASTE} : std::vector<int>{})
        << c.on_clipboard;
    const bool told = g_box == "Paste: Unable to paste the type of data on the clipboard";
    EXPECT_EQ(told, !c.taken) << c.on_clipboard;
  }
}

// Records every reason as client 0. On PSCM_OBJECT_REMOVED it asks for another clear, naming
// itself (index 0) as the asker, while the first clear is still running.
void clearing_again(PSCM_notify_reason_e reason, void *) {
  g_heard.push_back({0, reason, NULL_TAG});
  if (reason == PSCM_OBJECT_REMOVED)
    PSCM_notify_user_event(PSCM_CLEAR, 0);
}

// With 10 and 11 selected, `a` asks for a clear, and its callback asks again in the middle of it.
// The nested request returns, the selection still empties, the asker never hears PSCM_CLEARED, and
// the other client's last reason is PSCM_CLEARED.
TEST_F(PscmTest, AClearAskedDuringAClearReturnsAndTheAskerIsNotTold) {
  PSCM_registration_s asker = registration(0, clearing_again);
  PSCM_registration_s other = registration(0, notify<1>);
  const int a = PSCM_client_register(&asker);
  PSCM_client_register(&other);
  clicks({{150, 110}, {310, 350}});
  g_heard.clear();
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [a] { PSCM_notify_user_event(PSCM_CLEAR, a); });
  EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0);
  for (const heard_s &h : g_heard)
    EXPECT_FALSE(h.client == 0 && h.reason == PSCM_CLEARED);
  EXPECT_EQ(reasons_of(1).back(), PSCM_CLEARED);
}

// The undo mark is set after 10 and 11 are selected, then 12 is added. Undoing inside the loop
// gives back {10, 11}, takes the highlight off 12, and tells the client PSCM_UNDONE.
TEST_F(PscmTest, AnUndoBringsTheSelectionBackAndTheClientsReload) {
  PSCM_registration_s r = registration(PSCM_REG_ACCEPT_OBJECT | PSCM_REG_FILTERS_PERSISTENT,
                                       notify<0>);
  PSCM_client_register(&r);
  clicks({{150, 110}, {310, 350}});
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "More", &mark);
  clicks({{410, 510}});
  g_heard.clear();
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [] { ASSERT_TRUE(UNDO_KV_user_undo()); });
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10, 11}));
  EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11));
  EXPECT_FALSE(ES_is_highlit(12));
  const std::vector<int> heard = reasons_of(0);
  EXPECT_NE(std::find(heard.begin(), heard.end(), PSCM_UNDONE), heard.end());
}

// Paste stays off while the clipboard holds nothing the client declared. Once curves is put there,
// Paste and Paste Special both come on. Each check follows two idle passes of the main loop.
TEST_F(PscmTest, PasteStatesFollowTheClipboardAtIdle) {
  const unsigned curves = CLIPBOARD_establish_datatype("curves");
  PSCM_registration_s r =
      registration(PSCM_REG_ACCEPT_OBJECT | PSCM_REG_FILTERS_PERSISTENT | PSCM_REG_FORMATS,
                   notify<0>);
  r.n_formats = 1;
  r.formats[0] = curves;
  r.format_global[0] = 1;
  PSCM_client_register(&r);
  idle();
  idle();
  EXPECT_TRUE(kvUImenuBarInState(KVSTATE_PASTE_OFF));
  CLIPBOARD_put(curves);
  idle();
  idle();
  EXPECT_FALSE(kvUImenuBarInState(KVSTATE_PASTE_OFF));
  EXPECT_FALSE(kvUImenuBarInState(KVSTATE_PASTE_SPECIAL_OFF));
}

} // namespace
