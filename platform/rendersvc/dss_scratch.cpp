/*
 * Objects keep insertion order in a list, with a set guarding against repeats; clearing resets
 * both.
 */
#include "rendersvc/dss_scratch.h"

#include <unordered_set>

namespace {
struct state_s {
  std::vector<std::pair<std::uint32_t, int>> objects;
  std::unordered_set<std::uint32_t> held;
};
state_s s;
} // namespace

void DSS_SCRATCH_add_object_to_file(std::uint32_t object, int mode) {
  // Object 0 is skipped; a repeat fails the insert, so its first mode stays.
  if (object != 0 && s.held.insert(object).second)
    s.objects.emplace_back(object, mode);
}

const std::vector<std::pair<std::uint32_t, int>> &DSS_SCRATCH_ask_objects() { return s.objects; }

void DSS_SCRATCH_clear_file() { s = state_s{}; }

int DSS_SCRATCH_ask_wf_id() { return s.objects.empty() ? 0 : 1; }
int DSS_SCRATCH_ask_wf_ent_cnt() { return static_cast<int>(s.objects.size()); }
