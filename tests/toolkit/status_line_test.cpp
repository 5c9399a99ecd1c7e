// The prompt and status lines as the user sees them in the headless status
// bar, the cached status text of a dialog, timed status messages, and the
// command model's mirror.
#include <string>

#include <kvui/amx.h>
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "boxes_support.h"
#include "commonkit/stub.h"
#include <kvui/kvui_reg.h>
#include "rendersvc/stub.h"
#include <kvui/dlg_stack.h>
#include "kvui/base/test_hooks.h"

namespace {

class StatusLineTest : public BoxesTest {
protected:
  static std::string cached_status() {
    bool not_cached = true;
    char *text = DLG_ask_cache_message(UI_STATUS_AREA, &not_cached);
    std::string cached = text != nullptr && !not_cached ? text : "<none>";
    SM_free(text);
    return cached;
  }
  // Advances the headless clock by ms and then runs whatever came due. This lets timed restores be
  // checked at exact millisecond boundaries.
  static void wait(unsigned ms) {
    HL_queue_wait(ms);
    HL_run_pending();
  }
};

// A text reaches both the KVUI message store and the headless status bar. kvUIupdateMessage asks
// the layer to translate it, while the Verbatim variant does not, which last_translate shows.
// Passing null to the Verbatim variant clears the line. Area 2 is neither prompt nor status, so
// asking for it returns null.
TEST_F(StatusLineTest, LinesShowTheirTexts) {
  mtPromptArea("Select the face to offset");
  kvUIupdateMessage(UI_STATUS_AREA, "Offset applied");
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "Select the face to offset");
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Offset applied");
  EXPECT_EQ(HL_ask_status_bar().prompt, "Select the face to offset");
  EXPECT_EQ(HL_ask_status_bar().status, "Offset applied");
  EXPECT_TRUE(HL_ask_status_bar().last_translate[UI_STATUS_AREA]);
  EXPECT_EQ(printed_.back(), "status: Offset applied");

  mtClearPromptArea();
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "");
  kvUIupdateMessageVerbatim(UI_STATUS_AREA, nullptr);
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "");
  EXPECT_FALSE(HL_ask_status_bar().last_translate[UI_STATUS_AREA]);
  EXPECT_EQ(KVUI_ask_message(static_cast<UI_MESSAGE_AREA>(2)), nullptr);
}

// The status line drops a repeat of the text it already shows, so two identical updates make one
// layer call. The prompt line forwards every call. A null status text is sent to the layer as a
// single space.
TEST_F(StatusLineTest, TheSameStatusTextGoesToTheLayerOnce) {
  kvUIupdateMessage(UI_STATUS_AREA, "Ready");
  kvUIupdateMessage(UI_STATUS_AREA, "Ready");
  EXPECT_EQ(HL_ask_status_bar().set_calls[UI_STATUS_AREA], 1);
  mtPromptArea("Pick");
  mtPromptArea("Pick");
  EXPECT_EQ(HL_ask_status_bar().set_calls[UI_PROMPT_AREA], 2) << "the prompt line is not filtered";

  KVUI_set_message(UI_STATUS_AREA, nullptr, false, false);
  EXPECT_EQ(HL_ask_status_bar().status, " ") << "no text counts as a blank";
}

// Areas 5 and -1 reach neither line of the layer. The area assertion is logged only once the
// checking level is raised to 1.
TEST_F(StatusLineTest, WrongAreasAreIgnored) {
  KVUI_set_message(static_cast<UI_MESSAGE_AREA>(5), "lost", false, false);
  kvUIupdateMessage(static_cast<UI_MESSAGE_AREA>(-1), "lost");
  EXPECT_EQ(HL_ask_status_bar().set_calls[0] + HL_ask_status_bar().set_calls[1], 0);
  EXPECT_FALSE(logged("message_area == UI_PROMPT_AREA"));
  ERROR_set_checking_level(1);
  KVUI_set_message(static_cast<UI_MESSAGE_AREA>(5), "lost", false, false);
  EXPECT_TRUE(logged("message_area == UI_PROMPT_AREA || message_area == UI_STATUS_AREA"));
}

// The immediate request applies only to the next status message. The one after it is sent
// normally.
TEST_F(StatusLineTest, ImmediateUpdateIsOneShot) {
  kvUIrequestImmediateUpdate();
  kvUIupdateMessage(UI_STATUS_AREA, "Now");
  EXPECT_TRUE(HL_ask_status_bar().last_immediate[UI_STATUS_AREA]);
  kvUIupdateMessage(UI_STATUS_AREA, "Later");
  EXPECT_FALSE(HL_ask_status_bar().last_immediate[UI_STATUS_AREA]);
}

// Plain status texts are cached, and texts sent between begin and end of a transient status are
// not. The transient-once flag is used up by exactly one message, so the following message is
// cached again.
TEST_F(StatusLineTest, LastingTextsAreCachedTransientOnesAreNot) {
  kvUIupdateMessage(UI_STATUS_AREA, "Blend created");
  EXPECT_EQ(cached_status(), "Blend created");

  KVUI_begin_transient_status();
  kvUIupdateMessage(UI_STATUS_AREA, "Highlighting edge");
  KVUI_end_transient_status();
  EXPECT_EQ(cached_status(), "Blend created");

  KVUI_set_transient_status_once();
  kvUIupdateMessage(UI_STATUS_AREA, "Once");
  kvUIupdateMessage(UI_STATUS_AREA, "Lasting");
  EXPECT_EQ(cached_status(), "Lasting") << "transient once covers one message";
}

// The restore of the cached text fires 10 ms after it is requested. At 9 ms the transient text is
// still shown, and at 10 ms "Blend created" returns, sent immediately and untranslated. Requesting
// the restore twice still gives one restore.
TEST_F(StatusLineTest, TheCachedTextComesBackAfterATransientMessage) {
  kvUIupdateMessage(UI_STATUS_AREA, "Blend created");
  KVUI_set_transient_status_once();
  kvUIupdateMessage(UI_STATUS_AREA, "Point on edge");
  KVUI_replace_cached_status_message();
  KVUI_replace_cached_status_message(); // one restore at a time
  wait(9);
  EXPECT_EQ(HL_ask_status_bar().status, "Point on edge");
  wait(1);
  EXPECT_EQ(HL_ask_status_bar().status, "Blend created");
  EXPECT_TRUE(HL_ask_status_bar().last_immediate[UI_STATUS_AREA]);
  EXPECT_FALSE(HL_ask_status_bar().last_translate[UI_STATUS_AREA]);
}

// A status update made while a restore is pending cancels that restore. After 50 ms the new text
// is still shown.
TEST_F(StatusLineTest, ANewStatusTextCancelsThePendingRestore) {
  kvUIupdateMessage(UI_STATUS_AREA, "Blend created");
  KVUI_replace_cached_status_message();
  kvUIupdateMessage(UI_STATUS_AREA, "Chamfer created");
  wait(50);
  EXPECT_EQ(HL_ask_status_bar().status, "Chamfer created");
}

// "Hover" was transient, so nothing is cached and the restore sets the line to an empty string.
TEST_F(StatusLineTest, WithoutACachedTextTheRestoreBlanksTheLine) {
  KVUI_begin_transient_status();
  kvUIupdateMessage(UI_STATUS_AREA, "Hover");
  KVUI_end_transient_status();
  KVUI_replace_cached_status_message();
  wait(10);
  EXPECT_EQ(HL_ask_status_bar().status, "");
}

// With the KVUI_status debug switch on, each step writes a trace line. Stdout is captured and
// discarded, and logged() checks each expected line.
TEST_F(StatusLineTest, StatusTraceLines) {
  DEBUG_set_enabled("KVUI_status", true);
  testing::internal::CaptureStdout();
  kvUIupdateMessage(UI_STATUS_AREA, "A");
  kvUIupdateMessage(UI_STATUS_AREA, "A");
  KVUI_begin_transient_status();
  kvUIupdateMessage(UI_STATUS_AREA, "B");
  KVUI_replace_cached_status_message();
  testing::internal::GetCapturedStdout();
  for (const char *line : {"KVUI_set_message. Incoming msg is >A<", "  Caching >A<",
                           "  SAME MSG, NO UPDATE  >A<", "KVUI_begin_transient_status",
                           "  Not caching >B<", "  Flags are OK.Setting the timer."})
    EXPECT_TRUE(logged(line)) << line;
}

// A timer under 25 ms is refused with a log and shows nothing even after 100 ms. A second timer
// replaces a pending first one: "First" never appears at 100 ms, and at 200 ms "Second" is shown
// immediately and not cached. MT_remove_status_timer cancels a pending timer. A status text sent
// through the registered stub also cancels it. A null message logs in checking runs.
TEST_F(StatusLineTest, TimedStatusMessages) {
  MT_display_status_area_timer("Too soon", 24, 0, false);
  EXPECT_TRUE(logged("milliseconds must be >= 25 "));
  wait(100);
  EXPECT_EQ(HL_ask_status_bar().set_calls[UI_STATUS_AREA], 0);

  MT_display_status_area_timer("First", 100, 0, false);
  MT_display_status_area_timer("Second", 200, 1, true);
  wait(199);
  EXPECT_EQ(HL_ask_status_bar().status, "") << "the second replaced the first";
  wait(1);
  EXPECT_EQ(HL_ask_status_bar().status, "Second");
  EXPECT_TRUE(HL_ask_status_bar().last_immediate[UI_STATUS_AREA]);
  EXPECT_NE(cached_status(), "Second") << "a transient-once message is not cached";

  MT_display_status_area_timer("Never", 50, 0, false);
  MT_remove_status_timer();
  wait(100);
  EXPECT_EQ(HL_ask_status_bar().status, "Second");

  MT_display_status_area_timer("Replaced", 50, 0, false);
  STUB_register_kvui();
  STUB_ask_mtStatusArea_fp()("Direct");
  wait(100);
  EXPECT_EQ(HL_ask_status_bar().status, "Direct") << "a status text cancels the timer";

  ERROR_set_checking_level(1);
  MT_display_status_area_timer(nullptr, 100, 0, false);
  EXPECT_TRUE(logged("status_message"));
}

// Clearing through the registered stub is skipped under run environment 4 and carried out under 5.
TEST_F(StatusLineTest, ClearingTheStatusLineIsSkippedInBatchPrograms) {
  STUB_register_kvui();
  kvUIupdateMessage(UI_STATUS_AREA, "Done");
  MT__set_run_environment_for_tests(4);
  STUB_ask_mtClearStatusArea_fp()();
  EXPECT_EQ(HL_ask_status_bar().status, "Done");
  MT__set_run_environment_for_tests(5);
  STUB_ask_mtClearStatusArea_fp()();
  EXPECT_EQ(HL_ask_status_bar().status, "");
}

// The command model's status bar gets no updates until AMX__load_status_bar, so "Before" never
// reaches it. After loading, both lines and the meter's range, position, text and visibility are
// mirrored, and deleting the meter hides it there.
TEST_F(StatusLineTest, TheCommandModelsStatusBarMirrorsOnceItExists) {
  kvUIupdateMessage(UI_STATUS_AREA, "Before");
  EXPECT_EQ(AMX__ask_status_bar_state().lines[1], "");
  AMX__load_status_bar();
  mtPromptArea("Pick a point");
  kvUIupdateMessage(UI_STATUS_AREA, "After");
  EXPECT_EQ(AMX__ask_status_bar_state().lines[0], "Pick a point");
  EXPECT_EQ(AMX__ask_status_bar_state().lines[1], "After");

  int id = 0;
  ASSERT_TRUE(KVUI_create_progress_bar(true, &id));
  KVUI_set_progress_range(&id, 10, 20);
  KVUI_set_progress_pos(&id, 15);
  KVUI_set_progress_text(&id, "Faceting", true);
  KVUI_show_progress_bar(&id);
  AMX_status_bar_state_s bar = AMX__ask_status_bar_state();
  EXPECT_TRUE(bar.progress_shown);
  EXPECT_EQ(bar.progress_min, 10);
  EXPECT_EQ(bar.progress_max, 20);
  EXPECT_EQ(bar.progress_pos, 15);
  EXPECT_EQ(bar.progress_text, "Faceting");
  KVUI_delete_progress_bar(&id);
  EXPECT_FALSE(AMX__ask_status_bar_state().progress_shown);
}

// ---- The progress meter ----

TEST_F(StatusLineTest, ProgressMeterRangePositionAndText) {
  // A new meter starts at range 0 to 100, position 0, with empty untranslated text, and stays
  // hidden until shown. Only one meter exists at a time: a second create fails and overwrites its
  // id, which started at 7, with KVUI_NO_PROGRESS_BAR.
  int id = KVUI_NO_PROGRESS_BAR;
  ASSERT_TRUE(KVUI_create_progress_bar(true, &id));
  EXPECT_NE(id, KVUI_NO_PROGRESS_BAR);
  HL_status_bar_state_s bar = HL_ask_status_bar();
  EXPECT_TRUE(bar.progress_exists);
  EXPECT_FALSE(bar.progress_shown) << "shown only when asked";
  EXPECT_EQ(bar.progress_min, 0);
  EXPECT_EQ(bar.progress_max, 100);
  EXPECT_EQ(bar.progress_pos, 0);
  EXPECT_EQ(bar.progress_text, "");
  EXPECT_FALSE(bar.progress_text_translate);

  int second = 7;
  EXPECT_FALSE(KVUI_create_progress_bar(true, &second));
  EXPECT_EQ(second, KVUI_NO_PROGRESS_BAR);

  KVUI_show_progress_bar(&id);
  KVUI_set_progress_range(&id, 0, 40);
  KVUI_set_progress_pos(&id, 30);
  KVUI_set_progress_text(&id, "Meshing", true);
  bar = HL_ask_status_bar();
  EXPECT_TRUE(bar.progress_shown);
  EXPECT_EQ(bar.progress_max, 40);
  EXPECT_EQ(bar.progress_pos, 30);
  EXPECT_EQ(bar.progress_text, "Meshing");
  EXPECT_TRUE(bar.progress_text_translate);

  // An id that is not the active meter's is ignored, so the position stays at 30.
  int stale = id + 1;
  KVUI_set_progress_pos(&stale, 1);
  EXPECT_EQ(HL_ask_status_bar().progress_pos, 30) << "only the active meter moves";

  // Deleting resets the caller's id and counts one deletion in the layer. After that, a new meter
  // can be created again.
  KVUI_delete_progress_bar(&id);
  EXPECT_EQ(id, KVUI_NO_PROGRESS_BAR);
  EXPECT_FALSE(HL_ask_status_bar().progress_exists);
  EXPECT_EQ(HL_ask_status_bar().progress_deletes, 1);
  EXPECT_TRUE(KVUI_create_progress_bar(false, &id));
}

// The meter is driven here through the stub function pointers, the path the lower libraries use.
// Showing it this way also empties the prompt line.
TEST_F(StatusLineTest, ShowingTheMeterForTheLowerLibrariesClearsThePrompt) {
  STUB_register_kvui_non_batch();
  mtPromptArea("Select bodies");
  int id = 0;
  ASSERT_TRUE(STUB_ask_MT_create_progress_bar_fp()(0, true, &id));
  STUB_ask_MT_show_progress_bar_fp()(&id);
  EXPECT_EQ(HL_ask_status_bar().prompt, "");
  EXPECT_TRUE(HL_ask_status_bar().progress_shown);
}

} // namespace
