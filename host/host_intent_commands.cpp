// The host's selection-intent commands, as an operation that collects
// curves, edges and faces would run them: "command collect" lets the user
// pick (widened by the rules "intent" equips the context with) until
// "end-pick", then prints the selection's rules, members and the collector
// made from it; "command section" edits a section through section
// completion and prints the section's output at each change, until
// "end-pick" or a snap point closes it. While a rule waits for further
// picks (the boundary faces of a region) in a context of its own over the
// command's, "end-pick" ends those picks first.
#include <string>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/sections.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "host_intent.h"
#include "modeldoc/model/model.h"
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>
#include <kvui/sel_pick.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

std::string tag_list(const std::vector<SC_tag_t> &tags) {
  std::string text;
  for (SC_tag_t tag : tags)
    text += " " + std::to_string(tag);
  return text.empty() ? " none" : text;
}

// The kinds of object the commands take: curves, points, solid edges and faces.
KVUI_selection_s *new_context() {
  auto *context = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  SEL_init_select_class(context, 0, nullptr, nullptr);
  SEL_disable_all_types(&context->filter);
  const int types[] = {2, 3, 5, 6, 9};
  SEL_enable_rm_types(&context->filter, static_cast<int>(std::size(types)), types);
  SEL_enable_all_faces(&context->filter, false);
  SEL_enable_all_edges(&context->filter, false);
  return context;
}

void free_context(KVUI_selection_s *context) {
  UI_SC_disable_collectors(context);
  SEL_free_list(&context->selected_list, true);
  SEL__free_context_lists(context);
  SM_free(context);
}

// The context of the command waiting for picks, null when none.
KVUI_selection_s *g_waiting = nullptr;

// Waits for the user's picks until "end-pick" (or a closing snap).
int run_loop(KVUI_selection_s *context) {
  KVUI_selection_s *outer = std::exchange(g_waiting, context);
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context, &response, &attributes);
  g_waiting = outer;
  return response;
}

void collect_command() {
  KVUI_selection_s *context = new_context();
  say("collect: pick curves, edges or faces; end-pick ends");
  run_loop(context);
  SEL_list_s *list = &context->selected_list;
  // Each rule with its kind and what it collects.
  int count = 0;
  int *kinds = nullptr;
  QJ_SC_input_data_s *inputs = nullptr;
  const UI_SC_rules_options_s options{false, false, false, false};
  if (UI_SC_rules_from_list(list, &options, &count, nullptr, &kinds, &inputs) == 0) {
    say("rules: " + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      SC_collector_s *one = nullptr;
      SC_sorted_collector_create(PART_ask_work_part(), 1, &kinds[i], &inputs[i], 0.0095, true, &one);
      std::vector<SC_tag_t> members;
      if (one != nullptr) {
        SC_collector_ask_members(one, &members);
        SC_collector_delete(one);
      }
      say("rule " + std::to_string(i + 1) + ": kind " + std::to_string(kinds[i]) + ", members" + tag_list(members));
    }
    UI_SC_free_rule_inputs(count, kinds, inputs);
  }
  std::vector<SC_tag_t> members;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor))
    members.push_back(cursor->eid);
  say("members:" + tag_list(members));
  if (!members.empty()) {
    try {
      SC_collector_s *collector =
          UI_SC_create_collector_from_selection_list(list, PART_ask_work_part(), true, false, false);
      std::vector<SC_tag_t> collected;
      SC_collector_ask_members(collector, &collected);
      int kind = 0;
      const int suggested = UI_SC_collector_ask_suggested_type(collector, &kind);
      say("collector " + std::to_string(SC_collector_ask_tag(collector)) + ": " +
          std::to_string(SC_collector_ask_rule_count(collector)) + " rules, suggested section type " +
          std::to_string(suggested) + ", members" + tag_list(collected));
    } catch (const ERROR_exception_s &error) {
      say(std::string("no collector: ") + error.what());
    }
  }
  free_context(context);
}

// ---- Sections ----

void print_output(SC_section_s *section, const char *why) {
  std::vector<SC_tag_t> output;
  SC_section_ask_output(section, &output);
  say(std::string("section ") + why + ":" + tag_list(output));
}

void section_changed(SC_section_s *section, tag_t, bool added, void *) {
  print_output(section, added ? "added" : "removed");
}

void section_done(SC_section_s *section, void *) {
  print_output(section, "done");
  // A section a snap point closed ends the command's wait.
  if (EVT_loop_ask_current_index() >= 1)
    EVT_loop_set_return_value(1);
}

void section_command() {
  KVUI_selection_s *context = new_context();
  SC_section_s *section = nullptr;
  if (SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section) != 0) {
    say("no section could be made");
    free_context(context);
    return;
  }
  // The context takes chains of curves and edges, and points to close on.
  UI_SC_data_s intent{};
  UI_SC_init_sc_data(&intent);
  intent.curve_default = UI_SC_SECTION_CONNECTED;
  intent.curve_rules = UI_SC_SECTION_SINGLE | UI_SC_SECTION_CONNECTED | UI_SC_SECTION_TANGENT_CHAIN;
  intent.entity_kinds = UI_SC_KIND_EDGES | UI_SC_KIND_CURVES | UI_SC_KIND_POINTS;
  intent.sel_context = context;
  UI_SC_enable_collectors(&intent);
  say("section: pick curves or edges, snap a point to close; end-pick ends");
  if (!UI_SC_collector_enable_section(context, section)) {
    say("the section needs selection intent: use intent first");
  } else {
    UI_SC_section_data_s data{};
    UI_SC_init_section_data(&data);
    data.section = section;
    data.parent_context = context;
    data.changed_cb = section_changed;
    data.done_cb = section_done;
    UI_SC_complete_section(&data);
    run_loop(SEL_ask_current_selection_context());
    UI_SC_disable_section();
  }
  print_output(section, "output");
  SC_section_delete(section);
  free_context(context);
}

} // namespace

bool host_end_further_picks() {
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  if (g_waiting == nullptr || current == nullptr || current == g_waiting)
    return false;
  SEL_pop_current_selection(current);
  say("the further picks end");
  return true;
}

void host_register_intent_calls() {
  host_add_command("collect", collect_command);
  host_add_command("section", section_command);
}
