// The stub registries a lower library keeps for the user interface: a slot
// per function the interface hands over (null forgets it), a test's
// observer told each slot's name as it receives a function, and a reset
// that forgets them all, as in a new process.
#pragma once

// Told the name of each registry as it receives a function ("gt101",
// "mtErrorDialog", ...), so a test can see the order of the hand-over
// across libraries.
using STUB_registration_observer_fn_t = void (*)(const char *registry);

// `Slots` is a record of function pointers, each null at first.
template <class Slots> class STUB_registry_t {
public:
  template <class Fn> void store(Fn Slots::*slot, Fn fn, const char *name) {
    slots_.*slot = fn;
    if (observer_ != nullptr)
      observer_(name);
  }
  template <class Fn> Fn ask(Fn Slots::*slot) const { return slots_.*slot; }
  void set_observer(STUB_registration_observer_fn_t observer) { observer_ = observer; }
  void reset() {
    slots_ = Slots{};
    observer_ = nullptr;
  }

private:
  Slots slots_{};
  STUB_registration_observer_fn_t observer_ = nullptr;
};
