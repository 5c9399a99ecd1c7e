// The Dispatcher: the one object through which item callbacks are called,
// with a switch per reason that the application may turn off.
#include <stdexcept>
#include <string>

#include <kvui/desc.h>
#include "kvui/session/descriptors/desc_ops_internal.h"

namespace Tarvex::UI::Tools {

namespace {
// Guards every public entry below: a reason outside 0 to KVUI_NUM_CB_REASONS - 1 throws
// std::out_of_range before the bitset is touched, and the exception passes through the KVUI_ and
// desc_ops wrappers unchanged.
void check_reason(int reason) {
  if (reason < 0 || reason >= KVUI_NUM_CB_REASONS)
    throw std::out_of_range("Dispatcher: callback reason " + std::to_string(reason) +
                            " is outside 0 to 47");
}
} // namespace

// Every reason starts switched on, so callbacks run until the application turns a reason off.
Dispatcher::Dispatcher() { switches_.set(); }

Dispatcher::~Dispatcher() = default;

Dispatcher &Dispatcher::Instance() {
  // Created on first use and kept for the whole session.
  static Dispatcher *session = new Dispatcher;
  return *session;
}

// The reason is checked before the callback, so a bad reason throws even when the callback is
// null. A switched-off reason or a null callback returns without calling anything.
void Dispatcher::Dispatch(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data,
                          void *client_data, void *call_data) {
  check_reason(reason);
  if (!switches_.test(static_cast<std::size_t>(reason)) || callback == nullptr)
    return;
  callback(cb_data, client_data, call_data);
}

// Returns the value the switch had before, so a caller can turn a reason off for a while and later
// restore it with the returned value.
bool Dispatcher::SetFlag(int reason, bool on) {
  check_reason(reason);
  const bool previous = switches_.test(static_cast<std::size_t>(reason));
  switches_.set(static_cast<std::size_t>(reason), on);
  return previous;
}

bool Dispatcher::AskFlag(int reason) const {
  check_reason(reason);
  return switches_.test(static_cast<std::size_t>(reason));
}

} // namespace Tarvex::UI::Tools

bool KVUI_set_dispatch_flag(int reason, bool on) {
  return Tarvex::UI::Tools::Dispatcher::Instance().SetFlag(reason, on);
}

bool KVUI_ask_dispatch_flag(int reason) {
  return Tarvex::UI::Tools::Dispatcher::Instance().AskFlag(reason);
}

namespace kvui::desc_ops {

// The whole set of switches is copied out and back in, letting a caller save all of them and
// restore them after a section that needs its own settings.
dispatch_switches_t dispatch_switches() { return Tarvex::UI::Tools::Dispatcher::Instance().Switches(); }

void set_dispatch_switches(dispatch_switches_t switches) {
  Tarvex::UI::Tools::Dispatcher::Instance().SetSwitches(switches);
}

void dispatch(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data, void *client_data,
              void *call_data) {
  Tarvex::UI::Tools::Dispatcher::Instance().Dispatch(reason, callback, cb_data, client_data,
                                                     call_data);
}

} // namespace kvui::desc_ops
