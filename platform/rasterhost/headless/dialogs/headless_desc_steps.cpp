// The headless "DESCSteps" table: each selection-steps item's active step,
// step filters, visibility and sensitivity, kept per descriptor.
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/desc_steps_table.h"

namespace {

// Records the library's selection-steps calls in a per-descriptor map so they can be read back
// later; no widget stands behind them. Every call goes through S, which creates an empty entry for
// a descriptor it has not seen, so no call fails. HL_install_desc_steps registers the table, and
// HL_reset_desc_steps drops every entry.
std::map<const KVUI_descriptor_s *, HL_steps_item_s> &items() {
  static std::map<const KVUI_descriptor_s *, HL_steps_item_s> by_descriptor;
  return by_descriptor;
}

HL_steps_item_s &S(const KVUI_descriptor_s *desc) { return items()[desc]; }

int set_active_step(KVUI_descriptor_s *desc, int step) {
  HL_steps_item_s &s = S(desc);
  // Counts every set call, even one repeating the same step, and echoes the step back.
  ++s.set_active_calls;
  s.active_step = step;
  return step;
}

int ask_active_step(KVUI_descriptor_s *desc) { return S(desc).active_step; }

int set_step_filter(KVUI_descriptor_s *desc, int step, int filter) {
  S(desc).filters[step] = filter;
  return filter;
}

int ask_index_filter(KVUI_descriptor_s *desc, int index) {
  const auto &filters = S(desc).filters;
  const auto found = filters.find(index);
  // A step that was never given a filter answers 0.
  return found == filters.end() ? 0 : found->second;
}

bool set_step_visibility(KVUI_descriptor_s *desc, int step, bool flag) {
  // Hidden and insensitive flags are stored inverted, so a step never set reads as visible and
  // sensitive. Asking about such a step inserts a false entry.
  S(desc).hidden[step] = !flag;
  return true;
}

bool ask_step_visibility(KVUI_descriptor_s *desc, int step) { return !S(desc).hidden[step]; }

bool set_step_sensitivity(KVUI_descriptor_s *desc, int step, bool flag) {
  S(desc).insensitive[step] = !flag;
  return true;
}

bool ask_step_sensitivity(KVUI_descriptor_s *desc, int step) { return !S(desc).insensitive[step]; }

void change_filter_sens(KVUI_descriptor_s *desc, bool sens) { S(desc).filter_menu_sensitive = sens; }

void change_within_filter_vis(KVUI_descriptor_s *desc, int index, bool vis) {
  S(desc).filter_hidden[index] = !vis;
}

DESC_steps_table_s &table() {
  // Built once on first use and kept static, so the pointer registered with the interface stays
  // valid.
  static DESC_steps_table_s t{
      .set_active_step = set_active_step,
      .ask_active_step = ask_active_step,
      .set_step_filter = set_step_filter,
      .ask_index_filter = ask_index_filter,
      .set_step_visibility = set_step_visibility,
      .ask_step_visibility = ask_step_visibility,
      .set_step_sensitivity = set_step_sensitivity,
      .ask_step_sensitivity = ask_step_sensitivity,
      .change_filter_sens = change_filter_sens,
      .change_within_filter_vis = change_within_filter_vis,
  };
  return t;
}

} // namespace

void HL_install_desc_steps() { UIP_register_interface(DESC_STEPS_TABLE, &table()); }

// Entries are keyed by descriptor address, so after a reset a reused address starts from empty
// state.
void HL_reset_desc_steps() { items().clear(); }

HL_steps_item_s &HL_ask_steps_item(const KVUI_descriptor_s *desc) { return S(desc); }
