// The blocking selection calls: the selection dialog's statuses, typed
// names, the caller's button row, calls on a temporary context, chaining,
// and the wrappers for callers that pass everything by address.
#include "basesvc/memory/sm.h"
#include "datakeep/ki_lists.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "sel_fixture.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_blocking.h>

namespace {

// Three lines end to end (100 to 102), a face, and edges: 110 and 111 end
// to end on body 200 (a triangular sheet, closed by 113 on face 21), 112 on
// body 201.
constexpr const char *BLOCKING_MODEL = R"(part 1 work
view 1 0 0 1000 800 work
object 100 type=3 name=l100 ends=0,0,100,0 box=1:0,0,100,1
object 101 type=3 name=l101 ends=100,0,100,100 box=1:100,0,101,100
object 102 type=3 name=l102 ends=100,100,0,100 box=1:0,100,100,101
object 20 type=70 subtype=2 form=22 name=top_face box=1:500,100,800,400
object 200 type=70 subtype=0 name=block box=1:600,0,800,100
object 201 type=70 subtype=0 name=pin box=1:900,0,950,100
object 110 type=70 subtype=3 form=3 name=e110 body=200 ends=600,0,700,0 box=1:600,0,700,1
object 111 type=70 subtype=3 form=3 name=e111 body=200 ends=700,0,700,100 box=1:700,0,701,100
object 112 type=70 subtype=3 form=3 name=e112 body=201 ends=900,0,950,0 box=1:900,0,950,1
object 21 type=70 subtype=2 form=22 name=sheet_face
object 113 type=70 subtype=3 form=3 name=e113 body=200 ends=700,100,600,0 box=1:600,0,700,100
body 200 sheet
loop 21 200 600,0,0:110 700,0,0:111 700,100,0:113
)";

// Each test gets a heap context for single selection, with all standard types and edges enabled in
// view 1. TearDown frees its lists before the context itself.
class SelBlockingTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(BLOCKING_MODEL);
    start();
    STUB_register_kvui();
    ctx_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(ctx_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_enable_all_std_types(&ctx_->filter);
    SEL_enable_all_edges(&ctx_->filter, false);
    ctx_->view = 1;
  }
  void TearDown() override {
    SEL__free_context_lists(ctx_);
    SM_free(ctx_);
    SelectionTest::TearDown();
  }
  // Runs `call` at the top level; the user's actions queued by `user`
  // answer the dialogs it shows.
  static void session(const std::function<void()> &call, const std::function<void()> &user) {
    // The call is queued before the user's actions, so those actions wait behind the dialogs it
    // opens. Setting return value 1 once the call returns ends the top-level loop.
    HL_queue_call(
        [call] {
          call();
          EVT_loop_set_return_value(1);
        },
        "the call");
    user();
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  }
  // Queues typing into the name field, in order among the other queued user actions.
  static void type_name(const char *name) { HL_queue_set_item(SEL_BLOCKING_NAME_LABEL, name); }
  // The check is queued, so it looks at the field at that point in the user's actions, not when
  // the session starts.
  static void expect_name_field(const std::string &value) {
    HL_queue_call([value] { EXPECT_EQ(HL_desc_ask_value(HL_desc_find_item(SEL_BLOCKING_NAME_LABEL)), value); },
                  "look at the name");
  }
  KVUI_selection_s *ctx_ = nullptr;
};

// A name that matches nothing empties the field and keeps the dialog up. The name l101 then
// selects that line, with status SEL_STATUS_BY_NAME.
TEST_F(SelBlockingTest, ANameThatMatchesNothingIsClearedAndAGoodOneSelects) {
  int status = 0, view = -1;
  double point[3] = {};
  session([&] { status = SEL_select_single("Pick a line", "Line", 0, nullptr, ctx_, &view, point); },
          [] {
            type_name("no_such_line");
            HL_queue_press(HL_NAV_OK);
            expect_name_field("");
            type_name("l101");
            HL_queue_press(HL_NAV_OK);
          });
  EXPECT_EQ(status, SEL_STATUS_BY_NAME);
  EXPECT_EQ(tags(&ctx_->selected_list), std::vector<tag_t>{101});
}

// OK with an empty selection leaves the dialog up until Cancel gives SEL_STATUS_CANCEL. With
// option bit 0x4 set, the same OK returns SEL_STATUS_OK.
TEST_F(SelBlockingTest, OkWithNothingSelectedKeepsTheDialogUnlessTheOptionsAllowIt) {
  int status = 0;
  session([&] { status = SEL_select_multiple("Pick lines", "Lines", 0, nullptr, ctx_); },
          [] {
            HL_queue_press(HL_NAV_OK);
            HL_queue_call([] { EXPECT_NE(HL_dialog_on_top(), DLG_NULL_DIALOG) << "still up"; }, "look");
            HL_queue_press(HL_NAV_CANCEL);
          });
  EXPECT_EQ(status, SEL_STATUS_CANCEL);

  ctx_->options_mask |= 0x4;
  session([&] { status = SEL_select_multiple("Pick lines", "Lines", 0, nullptr, ctx_); },
          [] { HL_queue_press(HL_NAV_OK); });
  EXPECT_EQ(status, SEL_STATUS_OK);
}

// The caller's three buttons in row "#1" give 7, 8 and 9. Ending the loop with a response the
// dialog does not own, here 42, gives SEL_STATUS_CANCEL and logs it.
TEST_F(SelBlockingTest, EveryButtonOfTheRowGivesItsStatusAndAStrangeResponseCancels) {
  const char *labels[] = {"Left", "Middle", "Right"};
  const struct {
    const char *button;
    int status;
  } rows[] = {{"Left", 7}, {"Middle", 8}, {"Right", 9}};
  for (const auto &row : rows) {
    int status = 0;
    session([&] { status = SEL_select_multiple("Pick or choose", "Choice", 3, labels, ctx_); },
            [&] { HL_queue_choose_item("#1", row.button); });
    EXPECT_EQ(status, row.status) << row.button;
  }
  int status = 0;
  session([&] { status = SEL_select_multiple("Pick or choose", "Choice", 3, labels, ctx_); },
          [] { HL_queue_call([] { mtEndEventLoop(DLG_ask_cb_data(DLG_ask_current()), 42); }, "stray"); });
  EXPECT_EQ(status, SEL_STATUS_CANCEL);
  EXPECT_TRUE(logged("response 42 is none of its own"));
}

// The dialog title is the cue's text before the dash, "Faces ". The name l100 is refused because
// it is not a face, and top_face is then selected. On the body call, Cancel leaves the count at 0.
TEST_F(SelBlockingTest, FacesOnATemporaryContextComeBackWithTheTitleFromTheMessage) {
  const char text[] = "Faces - Pick the faces";
  // The length is sizeof minus 1 so that the terminating NUL is left out of the message.
  const C_MSG_PTR cue{static_cast<std::int32_t>(sizeof text - 1), text};
  const SEL_filter_triple_s faces[] = {{70, 0, 20}}; // every face form
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  int count = -1, status = 0;
  session([&] { status = SEL_select_faces(&cue, nullptr, 0, 1, faces, &count, &list); },
          [] {
            HL_queue_call([] { EXPECT_EQ(HL_dialog_title(HL_dialog_on_top()), "Faces "); }, "look");
            type_name("l100"); // not a face
            HL_queue_press(HL_NAV_OK);
            type_name("top_face");
            HL_queue_press(HL_NAV_OK);
          });
  EXPECT_EQ(status, SEL_STATUS_BY_NAME);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tags(&list), std::vector<tag_t>{20});
  SEL_free_list(&list, false);

  count = -1;
  session([&] { status = SEL_select_bodies(&cue, nullptr, 0, 1, faces, &count, &list); },
          [] { HL_queue_press(HL_NAV_CANCEL); });
  EXPECT_EQ(status, SEL_STATUS_CANCEL);
  EXPECT_EQ(count, 0);
}

// Line l100 runs from x 0 to 100, so a pick at x 90 is nearer its end at 100. The chain therefore
// goes 100, 101, 102. After the start is named, the dialog retitles itself "Chaining".
TEST_F(SelBlockingTest, ACurveChainRunsFromTheStartToTheEnd) {
  tag_t *chain = nullptr;
  int count = 0, status = 0;
  // The chain leaves the start from its end nearer where the user pointed.
  ctx_->point[0] = 90;
  session([&] { status = SEL_select_chain_curves("Chain", ctx_, &chain, &count); },
          [] {
            type_name("l100");
            HL_queue_press(HL_NAV_OK);
            HL_queue_call([] { EXPECT_EQ(HL_dialog_title(HL_dialog_on_top()), "Chaining"); }, "look");
            type_name("l102");
            HL_queue_press(HL_NAV_OK);
          });
  EXPECT_EQ(status, SEL_STATUS_BY_NAME);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(chain, nullptr) << "a curve chain hands back its count only";
  EXPECT_EQ(tags(&ctx_->selected_list), (std::vector<tag_t>{100, 101, 102}));
}

TEST_F(SelBlockingTest, AnEdgeEndOnAnotherSolidIsRefusedAndTheEndIsAskedAgain) {
  const C_MSG_PTR cue{5, "Chain"};
  const int options = 0, body_flag = 0;
  tag_t body = 0, start = 0;
  int list = -1, count = -1, status = 0;
  // The wrapper takes every argument by address, even the constant options and body flag, and
  // hands back the status through a pointer too.
  session([&] { sel_ftn_select_chain_edges(&cue, &options, &body_flag, &body, &list, &start, &count, &status); },
          [] {
            // Edge e110 becomes the start. Edge e112 lies on body 201, so it is refused with a
            // status-bar message and the end is asked for again. Edge e111, on body 200, is then
            // accepted.
            type_name("e110");
            HL_queue_press(HL_NAV_OK);
            type_name("e112");
            HL_queue_press(HL_NAV_OK);
            HL_queue_call([] {
              EXPECT_EQ(HL_ask_status_bar().status, "Selected edges not part of same solid");
              EXPECT_NE(HL_dialog_on_top(), DLG_NULL_DIALOG) << "the end is asked again";
            }, "look");
            type_name("e111");
            HL_queue_press(HL_NAV_OK);
          });
  EXPECT_EQ(status, SEL_STATUS_BY_NAME);
  EXPECT_EQ(body, 200u);
  EXPECT_EQ(start, 110u);
  // Named edges leave the pick where it was (the origin): the chain leaves
  // 110 by its end there, (600, 0), and reaches 111 round the sheet's loop.
  EXPECT_EQ(count, 3);
  // The result is a list identifier, which must be positive before KI_ask_list reads it.
  ASSERT_GT(list, 0);
  EXPECT_EQ(KI_ask_list(list), (std::vector<std::uint32_t>{110, 113, 111}));
}

} // namespace
