// Every module keeps its session-global state in one record and registers,
// once, how to bring it back to the start of a session. reset_session()
// resets every registered module, so a test or a fuzz input starts from the
// same clean session as a new process.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kvui {

// When a module is reset relative to the others: lower first. Modules that
// free what others hold reset before the holders' records are cleared; the
// last phase re-creates what a started session always has.
enum class reset_phase : int {
  early = 10,   // state that others' resets still consult
  normal = 50,
  late = 80,    // records whose owners have already been reset
  restart = 100 // what a session has from its start (memory areas)
};

// A number that changes whenever the module's state would make it act
// differently: two equal digests mean the module is where it was.
using session_digest_fn = std::function<std::uint64_t()>;

// Registers a module's reset and, where the module can say it cheaply, a
// digest of its state. Called from a static registrar object in the
// module's own file; the name shows in diagnostics.
void register_session_state(const char *name, std::function<void()> reset,
                            reset_phase phase = reset_phase::normal, session_digest_fn digest = {});

// Brings every registered module back to its start state, phase by phase,
// in registration order within a phase.
void reset_session();

// A module's registrar: `const kvui::session_registration reg{"dialog
// stack", [] { s = state_s{}; }};` next to the module's state record.
struct session_registration {
  session_registration(const char *name, std::function<void()> reset,
                       reset_phase phase = reset_phase::normal, session_digest_fn digest = {}) {
    register_session_state(name, std::move(reset), phase, std::move(digest));
  }
};

// Builds a digest from a module's values (FNV-1a over their bytes).
class state_digest {
public:
  template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>
  state_digest &add(T value) {
    return add_bytes(&value, sizeof value);
  }
  // A text counts with its length, so "ab","c" and "a","bc" differ.
  state_digest &add(std::string_view text) {
    add(text.size());
    return add_bytes(text.data(), text.size());
  }
  state_digest &add(const char *text) { return text == nullptr ? add(-1) : add(std::string_view(text)); }
  state_digest &add(const std::string &text) { return add(std::string_view(text)); }
  // A record's own bytes, hashed whole (see record_digest).
  state_digest &add_record(const void *record, std::size_t size);
  std::uint64_t value() const { return hash_; }

private:
  state_digest &add_bytes(const void *bytes, std::size_t size);
  std::uint64_t hash_ = 14695981039346656037ULL;
};

// The digest of a module's record by its own bytes. It sees every change of
// a record whose fresh form holds plain values, null pointers and empty
// containers (an element added moves a container's own pointers or counts)
// and nothing that a pointer leads to: a record whose fresh form already
// owns data elsewhere needs a digest that reads that data.
template <typename T> std::uint64_t record_digest(const T &record) {
  return state_digest{}.add_record(&record, sizeof record).value();
}

// One session kept from run to run (a fuzz target's inputs) instead of a
// whole reset before each. After a run it resets every module that has no
// digest and every module the runs may change whose digest moved, then
// checks every other module's digest against the one the freshly reset
// session had: a module that a run may not change and that is not where a
// fresh session has it is named, so that nothing a run leaves behind
// reaches the next run unnoticed.
class kept_session {
public:
  // A module outside the registry (a platform library's state), reset
  // before the registered modules, in the order given.
  struct module_s {
    std::string name;
    std::function<void()> reset;
    session_digest_fn digest;
  };
  // `touched`: the names of the modules a run may change. A name that is
  // neither registered nor among `platform` throws std::invalid_argument.
  kept_session(std::vector<module_s> platform, const std::vector<std::string> &touched);

  // Resets every module and takes each digest as the fresh session's.
  void start();
  // Puts the session back after a run; answers the first module whose
  // digest differs from the fresh session's ("" when none does).
  std::string put_back();

private:
  struct step_s {
    std::string name;
    std::function<void()> reset;
    session_digest_fn digest;
    std::uint64_t fresh = 0;
    bool changed = false; // always for a module without a digest
  };
  std::vector<step_s> steps_;
  // Positions in steps_: the digested modules runs may change, and every
  // digested module, so a put-back walks the whole list only to reset.
  std::vector<std::size_t> may_change_;
  std::vector<std::size_t> digested_;
};

} // namespace kvui
