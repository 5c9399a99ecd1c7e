// A clean session with the in-memory model and the selection model started,
// and helpers to run code inside event loops as the user's session would.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

class SelectionTest : public SessionTest {
protected:
  // Nothing of the selection model outlives a test (leak checks see it).
  void TearDown() override {
    kvui::reset_session();
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  static void load(const char *text) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text, &error), 0) << error;
  }

  static void start() {
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_module();
  }

  // Runs `fn` inside an event loop of `kind` entered with `context`.
  static void in_loop(EVT_event_context_t kind, KVUI_selection_s *context,
                      const std::function<void()> &fn, void *data = nullptr) {
    HL_queue_call(
        [fn] {
          fn();
          EVT_loop_set_return_value(1);
        },
        "test step");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(kind, data, context, &response, &attributes);
  }

  static SEL_selected_object_s object(tag_t tag, int type = 3, int subtype = 0) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, tag, type, subtype);
    return o;
  }

  static void add(SEL_list_s *list, tag_t tag) {
    SEL_selected_object_s o = object(tag);
    SEL_add_to_list(list, &o);
  }

  static std::vector<tag_t> tags(SEL_list_s *list) {
    std::vector<tag_t> out;
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(list, &cursor))
      out.push_back(cursor->eid);
    return out;
  }

  template <typename Fn> static int raised(Fn fn) {
    try {
      fn();
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
    return 0;
  }
};
