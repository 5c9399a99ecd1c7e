// The registry of modules' session state, and the session kept between runs.
#include "kvui/base/session_state.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace kvui {
namespace {

constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;

struct entry_s {
  std::string name;
  std::function<void()> reset;
  reset_phase phase;
  session_digest_fn digest;
};

// Filled during static initialisation, so it must exist before any module's
// registrar runs.
std::vector<entry_s> &entries() {
  static std::vector<entry_s> all;
  return all;
}

} // namespace

void register_session_state(const char *name, std::function<void()> reset, reset_phase phase,
                            session_digest_fn digest) {
  auto &all = entries();
  // After every entry of its phase or an earlier one: the list stays in
  // phase order, and in registration order within a phase.
  const auto place = std::upper_bound(all.begin(), all.end(), phase,
                                      [](reset_phase p, const entry_s &e) { return p < e.phase; });
  all.insert(place, entry_s{name != nullptr ? name : "", std::move(reset), phase, std::move(digest)});
}

void reset_session() {
  for (const entry_s &entry : entries())
    if (entry.reset)
      entry.reset();
}

state_digest &state_digest::add_bytes(const void *bytes, std::size_t size) {
  const auto *byte = static_cast<const unsigned char *>(bytes);
  for (std::size_t i = 0; i < size; ++i)
    hash_ = (hash_ ^ byte[i]) * FNV_PRIME;
  return *this;
}

state_digest &state_digest::add_record(const void *record, std::size_t size) {
  // A record can hold kilobytes and is digested after every run: its bytes
  // go through the standard library's string hash, which runs at full speed
  // even where this code is built for checking, not through a loop here.
  const std::string_view bytes(static_cast<const char *>(record), size);
  return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes))).add(size);
}

kept_session::kept_session(std::vector<module_s> platform, const std::vector<std::string> &touched) {
  const std::unordered_set<std::string> may_change(touched.begin(), touched.end());
  std::unordered_set<std::string> named;
  const auto add = [&](const std::string &name, std::function<void()> reset, session_digest_fn digest) {
    named.insert(name);
    const bool digested = static_cast<bool>(digest);
    const bool changes = may_change.count(name) != 0;
    if (digested)
      digested_.push_back(steps_.size());
    if (digested && changes)
      may_change_.push_back(steps_.size());
    steps_.push_back(step_s{name, std::move(reset), std::move(digest)});
    steps_.back().changed = !digested;
  };
  for (module_s &module : platform)
    add(module.name, std::move(module.reset), std::move(module.digest));
  for (const entry_s &entry : entries())
    add(entry.name, entry.reset, entry.digest);
  for (const std::string &name : touched)
    if (named.count(name) == 0)
      throw std::invalid_argument("no session module is named \"" + name + "\"");
}

void kept_session::start() {
  for (const step_s &step : steps_)
    if (step.reset)
      step.reset();
  for (step_s &step : steps_)
    if (step.digest)
      step.fresh = step.digest();
}

std::string kept_session::put_back() {
  // Which modules the run changed, before any reset moves them.
  for (const std::size_t at : may_change_) {
    step_s &step = steps_[at];
    step.changed = step.digest() != step.fresh;
  }
  for (const step_s &step : steps_)
    if (step.changed && step.reset)
      step.reset();
  // A module just reset is fresh by definition (its record may own new
  // memory each time); every other one must still be as the session began.
  for (const std::size_t at : digested_) {
    step_s &step = steps_[at];
    if (step.changed)
      step.fresh = step.digest();
    else if (step.digest() != step.fresh)
      return step.name;
  }
  return "";
}

} // namespace kvui
