// The dialog-bar headers: creating bars, binding them to the dialogs that
// use them and freeing them when the last of those dialogs has gone.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/bars/dbar_internal.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>

namespace kvui::dbar {
namespace {

// The same state is handed to the other dialog-bar files through state().
state_s s;
// A session reset replaces the whole state, emptying both the header list and the bar-data map.
const kvui::session_registration reg{"dialog bars", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

constexpr const char *NOT_ACTIVE = "Dialog bar data does not existor its dialog is not active";

// Value-initialisation leaves the status at 0, which is DBAR__HEADER_FREE. Only the dialog needs
// an explicit empty value.
DBAR__header_s free_values() {
  DBAR__header_s h{};
  h.dialog = DLG_NULL_DIALOG;
  return h;
}

// The first free header, else a new one at the end.
int DBAR__new_header() {
  // Free slots are reused, so the index of a freed bar can later name a different bar.
  for (std::size_t i = 0; i < s.headers.size(); ++i)
    if (s.headers[i].status == DBAR__HEADER_FREE)
      return static_cast<int>(i);
  // push_back on the deque never moves existing headers, so pointers to them stay valid.
  s.headers.push_back(free_values());
  return static_cast<int>(s.headers.size()) - 1;
}

void DBAR__free_header(DBAR__header_s *header) {
  // The map entry is erased before the bar data is freed, so the map never holds the address of
  // freed data.
  s.by_data.erase(header->bar_data);
  if (header->descs != nullptr)
    DESC_free_descriptors(header->descs, static_cast<std::int16_t>(header->num_descs));
  // The header is then reset to free values, which also clears its callbacks and form.
  SM_free(header->bar_data);
  *header = free_values();
}

} // namespace

state_s &state() { return s; }

// Only the range is checked: the index of a free header still returns that header.
DBAR__header_s *header_at(int index) {
  if (index < 0 || index >= static_cast<int>(s.headers.size())) {
    if (checking())
      ERROR_check(false, "dbar_index >= 0 && dbar_index < num_dbar_headers");
    return nullptr;
  }
  return &s.headers[static_cast<std::size_t>(index)];
}

// Found through the map alone, without reading through `bar_data`, so stale or foreign pointers
// simply give null.
DBAR__header_s *header_of(const DLG_cb_data_s *bar_data) {
  const auto found = s.by_data.find(bar_data);
  return found == s.by_data.end() ? nullptr : &s.headers[static_cast<std::size_t>(found->second)];
}

} // namespace kvui::dbar

using namespace kvui::dbar;
using kvui::checking;

// DBAR_create rejects any attributes that lack this marker.
void DBAR_init_attributes(UICOM_attributes_s *attributes) {
  if (ERROR_check(attributes != nullptr, "attr != NULL"))
    attributes->init_attr = DBAR_ATTR_INIT;
}

bool DBAR_create(const UICOM_attributes_s *attributes, int count, int *index,
                 DLG_cb_data_s **bar_data) {
  // The outputs are cleared first, so every failure leaves them as DBAR__NULL_DBAR_INDEX and null.
  if (index != nullptr)
    *index = DBAR__NULL_DBAR_INDEX;
  if (bar_data != nullptr)
    *bar_data = nullptr;
  if (!ERROR_check(attributes != nullptr && attributes->init_attr == DBAR_ATTR_INIT,
                   "attr->init_attr == DBAR_ATTR_INIT") ||
      !ERROR_check(count > 0, "desc_num > 0"))
    return false;
  auto *data = static_cast<DLG_cb_data_s *>(SM_alloc_persistent(sizeof(DLG_cb_data_s)));
  KVUI_descriptor_s *descs = DESC_allocate_descriptors(count);
  // If either allocation fails, whatever was obtained is freed. No header slot has been taken yet
  // at this point.
  if (data == nullptr || descs == nullptr) {
    SM_free(data);
    if (descs != nullptr)
      DESC_free_descriptors(descs, static_cast<std::int16_t>(count));
    return false;
  }
  const int i = DBAR__new_header();
  DBAR__header_s &h = state().headers[static_cast<std::size_t>(i)];
  h.descs = descs;
  h.num_descs = count;
  h.bar_data = data;
  // The bar stays NEW until the first dialog attaches and binds it.
  h.status = DBAR__HEADER_NEW;
  *data = DLG_cb_data_s{DLG_DIALOG_BAR_DATA, i, nullptr};
  state().by_data[data] = i;
  // Each descriptor records the bar's index, which the modify callback later reads back to find
  // its bar.
  for (int k = 0; k < count; ++k)
    descs[k].dbar_index = i;
  if (index != nullptr)
    *index = i;
  if (bar_data != nullptr)
    *bar_data = data;
  return true;
}

void DBAR_set_tracking_cb(int index, DBAR_tracking_cb_t callback, void *client_data) {
  if (DBAR__header_s *h = header_at(index)) {
    h->tracking_cb = callback;
    h->tracking_data = client_data;
  }
}

void DBAR_set_modify_cb(int index, DBAR_modify_cb_t callback, void *client_data) {
  if (DBAR__header_s *h = header_at(index)) {
    h->modify_cb = callback;
    h->modify_data = client_data;
  }
}

// The first argument is ignored. Only NEW and BOUND headers count as live, and any other case is
// reported as an internal error.
bool DBAR_is_valid_dialog_bar_data(int, const DLG_cb_data_s *bar_data) {
  if (bar_data == nullptr)
    return false;
  const DBAR__header_s *h = header_of(bar_data);
  if (h != nullptr && (h->status == DBAR__HEADER_NEW || h->status == DBAR__HEADER_BOUND))
    return true;
  ERROR_internal(NOT_ACTIVE);
  return false;
}

// The first dialog attached to a NEW bar binds it. Re-attaching the bound dialog is not counted,
// while every other attach adds a reference. For example, attaching A, then B, then A again leaves
// `referenced` at 2. Once the binder has detached, the dialog is null, and later attaches only add
// references.
void DBAR_attach_dialog(int dialog, DLG_cb_data_s *bar_data) {
  DBAR__header_s *h = header_of(bar_data);
  if (!ERROR_check(h != nullptr && h->status != DBAR__HEADER_FREE, "header != NULL") ||
      !ERROR_check(dialog >= 0, "new_dialog >= 0"))
    return;
  if (h->dialog == DLG_NULL_DIALOG) {
    if (h->status == DBAR__HEADER_NEW) {
      h->dialog = dialog;
      h->status = DBAR__HEADER_BOUND;
    }
  } else if (h->dialog == dialog) {
    return;
  }
  ++h->referenced;
}

void DBAR_detach_dialog(int dialog, DLG_cb_data_s *bar_data) {
  if (bar_data == nullptr)
    return;
  DBAR__header_s *h = header_of(bar_data);
  // A bar that was never attached is still NEW and cannot be detached.
  if (h == nullptr || h->status != DBAR__HEADER_BOUND || h->referenced < 1) {
    if (checking())
      ERROR_check(false, "header->referenced >= 1");
    return;
  }
  // Other dialogs may still show the bar when the dialog that bound it
  // goes first: the bar then stays until the last of them detaches, so
  // that none of them is left holding freed bar data.
  if (h->dialog == dialog)
    h->dialog = DLG_NULL_DIALOG;
  // Only the last detach frees the bar. For example, with A and B attached, detaching A leaves 1
  // reference, and detaching B then frees the header.
  if (--h->referenced > 0)
    return;
  // The display is removed while the header is still filled in, and only then is the header freed
  // and its index made reusable.
  DBAR_remove_display(h);
  DBAR__free_header(h);
}

// `count` must equal the bar's descriptor count. Descriptor visibility is always updated, but the
// manager is told only once the bar has a form.
void DBAR_show_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible) {
  DBAR__header_s *h = header_of(bar_data);
  if (!ERROR_check(h != nullptr, "header != NULL") || !ERROR_check(visible != nullptr, "items != NULL") ||
      !ERROR_check(h->num_descs == count, "desc_num == item_num"))
    return;
  for (int i = 0; i < count; ++i)
    DESC_set_vis(&h->descs[i], visible[i] != 0);
  if (h->form != nullptr)
    manager_show_items(bar_data, count, visible);
}

DBAR__header_s *DBAR_ask_header(int index) { return header_at(index); }

KVUI_descriptor_s *DBAR_ask_header_descriptors(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr ? h->descs : nullptr;
}

int DBAR_ask_header_num_descs(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr ? h->num_descs : 0;
}

// The position must lie between 0 and the descriptor count minus 1.
KVUI_descriptor_s *DBAR_ask_item_descriptor(int index, int position) {
  const DBAR__header_s *h = header_at(index);
  if (h == nullptr ||
      !ERROR_check(position >= 0 && position < h->num_descs, "item >= 0 && item < num_descs"))
    return nullptr;
  return &h->descs[position];
}

DLG_cb_data_s *DBAR__ask_bar_data(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr ? h->bar_data : nullptr;
}

void *DBAR__ask_header_form(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr ? h->form : nullptr;
}

void DBAR__set_header_form(int index, void *form) {
  if (DBAR__header_s *h = header_at(index))
    h->form = form;
}

// The count includes free headers, so it can exceed the number of live bars.
int DBAR__ask_num_headers() { return static_cast<int>(state().headers.size()); }

void DBAR__set_header_dbar_sens(int index, bool sensitive) {
  if (DBAR__header_s *h = header_at(index))
    h->sensitivity = sensitive;
}

bool DBAR__is_dialog_bar_sens(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr && h->sensitivity;
}

void DBAR__set_header_dbar_vis(int index, bool visible) {
  if (DBAR__header_s *h = header_at(index))
    h->visibility = visible;
}

bool DBAR__is_dialog_bar_visable(int index) {
  const DBAR__header_s *h = header_at(index);
  return h != nullptr && h->visibility;
}
