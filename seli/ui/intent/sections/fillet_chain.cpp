// The two entries into the feature-modelling library that need the
// display's octree: following a chain across fillets, and searching a
// chain for the curves that cross it.
#include <algorithm>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/sorting.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/model/part_update.h"
#include "mxkernel/kernel.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// What owns a chain member for the fillet rule: an edge's body, a curve's
// feature, else the curve itself.
struct owners_s {
  // Each list holds distinct non-null tags, in the order they were first added.
  std::vector<SC_tag_t> features, bodies, curves;
  // An edge adds its body; a non-edge with a feature adds the feature; anything else is kept as a
  // curve.
  void add(tag_t entity) {
    if (sc::is_edge(entity)) {
      add_once(&bodies, ES_solid_ask_body(entity));
    } else if (const tag_t feature = sc::chains::feature_of(entity); feature != NULL_TAG) {
      add_once(&features, feature);
    } else {
      add_once(&curves, entity);
    }
  }
  static void add_once(std::vector<SC_tag_t> *list, SC_tag_t tag) {
    if (tag != NULL_TAG && std::find(list->begin(), list->end(), tag) == list->end())
      list->push_back(tag);
  }
};

} // namespace

// Follows fillets from the seed through the display's octree and collects the distinct entities of
// the tracks. It builds a fillet-chain rule from their owners and returns both the rule and the
// entity list. The outputs are cleared first, and the call returns 0.
int UI_SC_discover_fillet_chain(tag_t seed, const double pick_point[3], tag_t end_entity, bool direction,
                                bool tangent, double chaining_tolerance, double angle_tolerance,
                                UI_SC_fillet_filter_fn_t filter, UI_SC_tbr_data_s *record, int *count,
                                tag_t **entities, std::uint8_t *closed, UI_SC_chain_rule_s **rule) {
  *count = 0;
  *entities = nullptr;
  *closed = 0;
  *rule = nullptr;
  const double origin[3] = {0, 0, 0};
  // A null pick point is searched, and stored in the rule, as the origin.
  const double *pick = pick_point != nullptr ? pick_point : origin;
  UI_SC_intersection_filter_data_s data{record, NULL_TAG};
  std::vector<SC_fillet_track_s> tracks;
  SC_follow_fillet_get_all_wireframes(DISPLAY_ask_octree(), seed, pick, end_entity, direction, tangent,
                                      chaining_tolerance, angle_tolerance, filter, &data, &tracks);
  std::vector<tag_t> chain;
  for (const SC_fillet_track_s &track : tracks) {
    // Edge references become their displayed entities. A repeated entity is not added again, so
    // the chain keeps the order in which tracks first showed each entity.
    const tag_t entity = track.is_edge_reference ? MOD_UI_disp_entity_of_ref(track.entity) : track.entity;
    if (entity != NULL_TAG && std::find(chain.begin(), chain.end(), entity) == chain.end())
      chain.push_back(entity);
    // A temporary entity made by the search is logged for deletion, whether or not its track added
    // to the chain.
    if (track.temporary != NULL_TAG)
      UPDATE_log_entity_to_delete(track.temporary);
  }
  owners_s owners;
  // The seed is added first, so its owner heads its list even when no track includes it.
  owners.add(seed);
  for (tag_t entity : chain)
    owners.add(entity);
  // The fillet input's arrays point into owners, so the rule data must be made while owners is
  // still in scope.
  QJ_SC_input_data_s input{};
  SC_init_input_data(SC_CURVE_FILLET_CHAIN, &input);
  SC_fillet_input_s &fillet = input.fillet;
  fillet.feature_count = static_cast<int>(owners.features.size());
  fillet.features = owners.features.data();
  fillet.body_count = static_cast<int>(owners.bodies.size());
  fillet.bodies = owners.bodies.data();
  fillet.curve_count = static_cast<int>(owners.curves.size());
  fillet.curves = owners.curves.data();
  fillet.seed = seed;
  fillet.end = end_entity;
  fillet.direction = direction;
  fillet.tangent = tangent;
  std::copy(pick, pick + 3, fillet.pick_point);
  fillet.chaining_tolerance = chaining_tolerance;
  fillet.angle_tolerance = angle_tolerance;
  // The rule comes from UI_SC_calloc and its entity array from UI_SC_alloc. The entity array
  // returned separately comes from SM_alloc.
  auto *made = static_cast<UI_SC_chain_rule_s *>(UI_SC_calloc(1, sizeof(UI_SC_chain_rule_s)));
  made->n_entities = static_cast<std::int32_t>(chain.size());
  // At least one slot is allocated, so an empty chain still gets a non-null array.
  made->entities = static_cast<tag_t *>(UI_SC_alloc(std::max<std::size_t>(1, chain.size()) * sizeof(tag_t)));
  std::copy(chain.begin(), chain.end(), made->entities);
  made->rule = sc::make_rule_data(SC_CURVE_FILLET_CHAIN, &input);
  *rule = made;
  *count = static_cast<int>(chain.size());
  *entities = static_cast<tag_t *>(SM_alloc(std::max<std::size_t>(1, chain.size()) * sizeof(tag_t)));
  std::copy(chain.begin(), chain.end(), *entities);
  *closed = 1;
  // With the debug flag on, the returned chain's tags are logged one per line.
  if (RDEBUG_ask_flag("UI_SC_discover_chains", RDEBUG_FLAG_ON)) {
    ERROR_lprintf("UI_SC_discover_chains: Returning Chain\n");
    for (tag_t entity : chain)
      ERROR_lprintf("UI_SC_discover_chains:    %u\n", entity);
  }
  return 0;
}

// Passes every argument unchanged to the library's intersection search, adds the display's octree,
// and returns the search's result.
int UI_SC_collector_discover_intersections(SC_collector_s *sorted, int count, const tag_t *members,
                                           const bool *reversed, bool flag, tag_t seed, const double pick_point[3],
                                           double distance_tolerance, UI_SC_intersection_filter_fn_t filter,
                                           void *filter_data, tag_t *start_connector, tag_t *end_connector,
                                           SC_sort_sin_reference_data_s *reference) {
  return SC_collector_use__discover_intersections(sorted, DISPLAY_ask_octree(), count, members, reversed, flag,
                                                  seed, pick_point, distance_tolerance, filter, filter_data,
                                                  start_connector, end_connector, reference);
}
