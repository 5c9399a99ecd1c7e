// The command model's application stack as the session framework drives it:
// entering applications and tasks, the brackets around an application's
// user-interface start and exit, and what records made meanwhile belong to.
#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

using Test = CommandTest;

// The stack from the bottom up, walked as the bars' pop-up walks it.
std::vector<std::string> stack() {
  // Walks from the bottom through each next pointer, so out[0] is always the bottom application.
  std::vector<std::string> out;
  for (const char *name = AMX_find_first_application(); name != nullptr;
       name = AMX_find_next_application(name))
    out.emplace_back(name);
  return out;
}

using names = std::vector<std::string>;

// Pushing an application keeps the bottom entry and replaces everything above it: after A, B, then
// C, the stack is A, C. A task is pushed on top. A pop takes effect only when its name is the
// top's, and the bottom entry is never removed.
TEST_F(Test, ApplicationsReplaceTheTopTasksStackAndTheFirstApplicationStays) {
  enum op_e { APPLICATION, TASK, POP };
  struct step_s {
    op_e op;
    const char *name;
    names after;
  };
  const step_s steps[] = {
      {APPLICATION, "A", {"A"}},
      {APPLICATION, "A", {"A"}}, // the bottom's name again pushes nothing
      {APPLICATION, "B", {"A", "B"}},
      {APPLICATION, "C", {"A", "C"}},
      {TASK, "T", {"A", "C", "T"}},
      {POP, "C", {"A", "C", "T"}}, // not on top: nothing is popped
      {POP, "T", {"A", "C"}},
      {APPLICATION, "B", {"A", "B"}},
      {POP, "B", {"A"}},
      {POP, "A", {"A"}}, // the bottom is never popped
  };
  // After each step the whole stack and the top application are checked. The top must equal the
  // last name in the expected stack.
  for (const step_s &step : steps) {
    if (step.op == APPLICATION)
      AMX_push_application(step.name);
    else if (step.op == TASK)
      AMX_push_task(step.name);
    else
      AMX_pop_task(step.name);
    EXPECT_EQ(stack(), step.after) << "after " << step.op << " " << step.name;
    EXPECT_STREQ(AMX_ask_top_application(), step.after.back().c_str());
  }
  EXPECT_STREQ(AMX_find_previous_application("A"), nullptr);
  EXPECT_EQ(AMX_find_next_application("A"), nullptr) << "the next is found by the stack's own pointer";
}

// Before any push, a new list belongs to no application. After pushes, a list takes the top
// entry's name, and that is a task's name when a task is on top.
TEST_F(Test, TheStackStartsEmptyAndAListMadeMeanwhileBelongsToNoApplication) {
  EXPECT_EQ(AMX_ask_top_application(), nullptr);
  EXPECT_EQ(AMX_find_first_application(), nullptr);
  AMX__action_list_s *before = AMX__create_toolbar("before");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->application, nullptr);

  AMX_push_application("NOPART");
  AMX_push_application("MODELING");
  AMX__action_list_s *bar = AMX__create_toolbar("modelling bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_STREQ(bar->application, "MODELING");
  AMX_push_task("SKETCH");
  AMX__action_list_s *task_bar = AMX__create_toolbar("sketch bar");
  ASSERT_NE(task_bar, nullptr);
  EXPECT_STREQ(task_bar->application, "SKETCH");
}

// Pushing sets the changed flag. Suspending UI init holds the layout, and resuming clears both the
// suspend and the changed flag. Pushing the current application again sets the flag but adds no
// entry.
TEST_F(Test, TheBracketsMarkTheUserInterfaceWorkAndHoldTheLayoutUntilIdle) {
  AMX_push_application("MODELING");
  EXPECT_TRUE(AMX__application_changed());
  AMX_suspend_application_ui_init();
  EXPECT_TRUE(AMX__ask_suspend_ui_init());
  EXPECT_TRUE(AMX__is_layout_held());
  AMX_resume_application_ui_init();
  EXPECT_FALSE(AMX__ask_suspend_ui_init());
  EXPECT_FALSE(AMX__application_changed()) << "the start has ended";

  AMX_push_application("MODELING");
  EXPECT_TRUE(AMX__application_changed()) << "entering the current application again";
  EXPECT_EQ(stack(), names{"MODELING"});

  AMX_suspend_application_ui_exit();
  EXPECT_TRUE(AMX__ask_suspend_ui_exit());
  AMX_resume_application_ui_exit();
  EXPECT_FALSE(AMX__ask_suspend_ui_exit());
  // Runs the idle work procedures. The layout hold outlives both brackets and ends only here.
  EVT__dispatch_workproc_cbs();
  EXPECT_FALSE(AMX__is_layout_held()) << "the hold ends at the next idle moment";
}

} // namespace
