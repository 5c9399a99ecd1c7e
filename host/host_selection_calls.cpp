// The host's selection commands: "command detailed-filter" opens the
// Detailed Filtering dialog, as the toolbar's toggle does, and a second one
// closes it and tells the selectable layers; "command select-face" asks
// for one face and "command chain" for a chain of curves or edges through
// the blocking selection dialog, picked with clicks or typed names.
#include <string>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/model/model.h"
#include <kvui/gt.h>
#include <kvui/sel.h>
#include <kvui/sel_blocking.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

// Every line this file prints goes through here, so each shows on the transcript with the "host: "
// prefix.
void say(const std::string &line) { HL_print("host: " + line); }

// Renders an entity as its tag number, then a space and its name when ES_read_entity_name returns
// one; e.g. tag 42 named "BLOCK" becomes "42 BLOCK", an unnamed tag just "42".
std::string named(tag_t tag) {
  const char *name = ES_read_entity_name(tag);
  return std::to_string(tag) + (name != nullptr ? std::string(" ") + name : std::string());
}

void detailed_filter_command() {
  // The dialog pointer serves as the open state: with none open, the dialog is opened and the
  // pointer is asked again to report whether opening worked; otherwise the dialog is closed.
  if (SEL_dfil_ui_ask_dialog() == nullptr) {
    SEL_open_detailed_filtering_dialog();
    say(SEL_dfil_ui_ask_dialog() != nullptr ? "the Detailed Filtering dialog is open"
                                            : "the Detailed Filtering dialog did not open");
    return;
  }
  SEL_close_detailed_filtering_dialog();
  say("the Detailed Filtering dialog is closed");
  // The layers are read after closing, from the current selection context; enabled names are
  // joined with ", ", and "none" is printed when the query fails or no item is enabled.
  std::vector<SEL_DFIL_layer_item_s> items;
  std::string on;
  if (SEL_DFIL_ask_layer_items(SEL_ask_current_selection_context(), &items))
    for (const SEL_DFIL_layer_item_s &item : items)
      if (item.enabled)
        on += (on.empty() ? "" : ", ") + item.name;
  say("selectable layers: " + (on.empty() ? std::string("none") : on));
}

// The Selection Methods dialog on the current context, then what its
// filters let through.
void selection_methods_command() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  const int response = SEL_edit_filters(context, nullptr, 1, 1);
  // The response is reported whatever it is; the colour filter is counted afterwards only when
  // there is a context.
  say("selection methods answered " + std::to_string(response));
  if (context == nullptr)
    return;
  int colours = 0;
  // Counts bits 1 to 223 of the seven 32-bit colour words, colour c being bit c % 32 of word c /
  // 32; e.g. colour 33 is bit 1 of word 1, and bit 0 of word 0 is never counted.
  for (int colour = 1; colour < 32 * 7; ++colour)
    if ((context->full_filter.colours[colour / 32] >> (colour % 32)) & 1u)
      ++colours;
  say("selectable colours: " + std::to_string(colours));
}

void select_face_command() {
  static const char text[] = "Face - Select a face";
  // The cue carries the text's length without its terminating null, hence sizeof text - 1.
  const C_MSG_PTR cue{static_cast<std::int32_t>(sizeof text - 1), text};
  const int options = 0, triples = 1;
  const int types[] = {70}, subtypes[] = {0}, forms[] = {20}; // every face form
  int status = 0, view = 0;
  double point[3] = {};
  tag_t face = NULL_TAG;
  // Status, view, picked point and face come back through the pointers; the face is named only
  // when it comes back other than NULL_TAG.
  sel_ftn_select_single_face(&cue, nullptr, &options, &triples, types, subtypes, forms, &status, &view,
                             point, &face);
  say("select-face answered " + std::to_string(status) +
      (face != NULL_TAG ? " with face " + named(face) : std::string()));
}

void chain_command() {
  // Zero-filled persistent memory, released with SM_free at the end, after its lists.
  auto *context = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  SEL_set_defaults(context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  const int curves[] = {3, 5, 6, 9};
  // The filter admits the four listed entity types; edges are then handled by
  // SEL_enable_all_edges.
  SEL_enable_rm_types(&context->filter, 4, curves);
  SEL_enable_all_edges(&context->filter, false);
  context->view = DSS_VIEW_ask_work_view();
  tag_t body = NULL_TAG;
  tag_t *chain = nullptr;
  int count = 0;
  // The chain's tags also come back in chain and count, but the names printed come from the
  // context's selected list walked below.
  const int status = SEL_select_chaining("Chain", context, &body, &chain, &count);
  std::string chained;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&context->selected_list, &cursor))
    chained += (chained.empty() ? " " : ", ") + named(cursor->eid);
  say("chain answered " + std::to_string(status) + " with " + std::to_string(count) + " chained:" + chained);
  // Released in order: the chain array, the selected list, the context's other lists, then the
  // context that holds them.
  SM_free(chain);
  SEL_free_list(&context->selected_list, true);
  SEL__free_context_lists(context);
  SM_free(context);
}

} // namespace

// Binds each command word to its handler, then registers the select-by-type commands as well.
void host_register_selection_calls() {
  host_add_command("detailed-filter", detailed_filter_command);
  host_add_command("selection-methods", selection_methods_command);
  host_add_command("select-face", select_face_command);
  host_add_command("chain", chain_command);
  host_register_select_by_type();
}
