// The developers' flexible-priority dialog: flexible priority on or off,
// the quick-pick list or the older confirmation dialog, and snaps to
// occluded objects.
#include <array>

#include "kvui/base/session_state.h"
#include "seli/model/priority/sel_fp_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>

namespace {

// The dialog's handle and the three toggle values. The toggle items point at these ints, so each
// toggle shows the value stored here when the dialog is built.
struct state_s {
  void *dialog = nullptr;
  int flexible = 0, quick_pick = 0, occluded = 0;
};
state_s s;
// On a session reset, s goes back to its defaults; the digest covers the whole record.
const kvui::session_registration reg{"flexible priority test dialog", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Missing call data reads as 0, so a toggle without it switches its setting off.
int value_of(void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  return value != nullptr ? value->integer_value : 0;
}

int flexible_toggled(DLG_cb_data_s *, void *, void *call_data) {
  sel::fp::set_on(value_of(call_data) != 0);
  return 0;
}
int quick_pick_toggled(DLG_cb_data_s *, void *, void *call_data) {
  GIT_set_use_quick_pick(value_of(call_data) != 0);
  return 0;
}
int occluded_toggled(DLG_cb_data_s *, void *, void *call_data) {
  sel::fp::set_allow_occluded_snaps(value_of(call_data) != 0);
  return 0;
}
int post_construct(DLG_cb_data_s *, void *, void *) { return 0; }
// Clearing the handle lets the next SELFP_TEST__create_dialog build the dialog again.
int cancelled(DLG_cb_data_s *, void *, void *) {
  if (s.dialog != nullptr)
    MT_delete_persistent_dialog(s.dialog);
  s.dialog = nullptr;
  return 1;
}

MT_item_s toggle(const char *label, int *value, KVUI_cb_fn_t fn) {
  MT_item_s it;
  MT_initialize_item(&it);
  it.type = MT_TOGGLE_BUTTON;
  it.label = label;
  it.data = value;
  // The callback list ends with a KVUI_NULL_REASON row; fn runs on each change of value.
  const KVUI_cb_list_s list[] = {{KVUI_VALUE_CHANGED_REASON, fn, nullptr, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&it, list);
  return it;
}

} // namespace

void SELFP_TEST__create_dialog() {
  // Only one dialog exists at a time: a second call while it is open does nothing.
  if (s.dialog != nullptr)
    return;
  // The toggles start from the live settings, not from values kept in s.
  s.flexible = SEL_is_fp_active() ? 1 : 0;
  s.quick_pick = GIT_ask_use_quick_pick() ? 1 : 0;
  s.occluded = sel::fp::allow_occluded_snaps() ? 1 : 0;
  std::array<MT_item_s, 5> items{toggle("Flexible Pririties", &s.flexible, flexible_toggled),
                                 toggle("Radial QuickPick", &s.quick_pick, quick_pick_toggled),
                                 toggle("Allow Occluded Snaps", &s.occluded, occluded_toggled), MT_item_s{},
                                 MT_item_s{}};
  // Items 3 and 4 carry the post-constructor and the cancel procedure rather than toggles.
  MT_initialize_item(&items[3]);
  items[3].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[3].proc1 = post_construct;
  MT_add_cancel_proc(&items[4], cancelled, nullptr);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  s.dialog = MT_create_persistent_dialog(nullptr, "Flex Pri Controls", static_cast<int>(items.size()),
                                         items.data(), &attributes, false);
  // A failed create leaves s.dialog null, so a later call tries again.
  if (s.dialog == nullptr)
    return;
  MT_persistent_attributes_s shown;
  MT_init_persistent_attr(&shown);
  MT_show_persistent_dialog(s.dialog, &shown);
}

bool SELFP_TEST_ask_allow_occluded_snaps() { return sel::fp::allow_occluded_snaps(); }
