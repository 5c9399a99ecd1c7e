// The host's feature commands, as an operation on features would run them:
// "command features" lets the user collect features in the Select Features
// dialog; "command inherit-features" takes over the user's selection as
// features (the required count from "inherit-features-count <n>").
#include <string>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/model.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

namespace {

// Set only when an inherit-features-count action runs, and read by each later inherit-features. It
// starts at 0 and keeps its value between commands.
int g_required = 0;

void say(const std::string &line) { HL_print("host: " + line); }

// Every feature of the work part the navigator lists is valid here.
void valid_features(void *list) {
  // The list arrives untyped and is cast to CM_LIST_s. Only features that FREC_is_browseable
  // accepts are appended.
  for (std::uint32_t f : MODL_ask_features_of_work_part())
    if (FREC_is_browseable(f))
      CM_LIST_append(static_cast<CM_LIST_s *>(list), f);
}
// The filter lets every tag through.
bool accept_all(tag_t) { return true; }
// Appends the feature itself before its dependents, so the list is never empty. The int and final
// pointer arguments are unused, and the result is always 0.
int dependents_of(int, tag_t feature, void *list, void *) {
  auto *nodes = static_cast<CM_LIST_s *>(list);
  CM_LIST_append(nodes, feature);
  for (std::uint32_t d : MODL_ask_dependents_of_feature(feature))
    CM_LIST_append(nodes, d);
  return 0;
}

std::string listed(SEL_list_s *list) {
  std::string text;
  int n = 0;
  SEL_selected_object_s *cursor = nullptr;
  // A null cursor makes the first call start at the head of the list.
  while (SEL_find_next_in_list(list, &cursor)) {
    text += (n++ == 0 ? " " : ", ") + FREC_ask_feature_name_with_mark(cursor->eid);
  }
  // Two features named A and B give "(2): A, B", and an empty list gives "(0):".
  return "(" + std::to_string(n) + ")" + (n == 0 ? ":" : ":" + text);
}

KVUI_selection_s *new_context() {
  // The block is zero-filled and persistent, and free_context is what releases it.
  auto *context = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  SEL_set_defaults(context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  context->view = DSS_VIEW_ask_work_view();
  SEL_setup_feature_selection(context, valid_features, accept_all, dependents_of);
  return context;
}

void free_context(KVUI_selection_s *context) {
  // Order matters: the selected list and the context's own lists are freed before the block that
  // holds them, which must not be used after SM_free.
  SEL_free_list(&context->selected_list, true);
  SEL__free_context_lists(context);
  SM_free(context);
}

void features_command() {
  KVUI_selection_s *context = new_context();
  const int response = SEL_select_features_dialog(nullptr, context);
  say("features answered " + std::to_string(response) + " with features " + listed(&context->selected_list));
  free_context(context);
}

void inherit_features_command() {
  KVUI_selection_s *context = new_context();
  // The required count is whatever the last inherit-features-count action stored, or 0 if none has
  // run.
  const int taken = SEL_inherit_features(context, g_required, accept_all);
  say("inherit-features took " + std::to_string(taken) + " " + listed(&context->selected_list));
  free_context(context);
}

bool required_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  int value = -1;
  if (!host_whole_number(arguments, &value) || value < 0) {
    *error = "inherit-features-count needs a whole number from 0";
    return false;
  }
  *action = HL_action_s{"inherit-features-count " + arguments, [value] { g_required = value; }};
  return true;
}

} // namespace

void host_register_feature_calls() {
  host_add_command("features", features_command);
  host_add_command("inherit-features", inherit_features_command);
  HL_register_script_command("inherit-features-count", required_command);
}
