// The part library's proxy class and the methods through which objects
// offer what stands for them.
#include "modeldoc/model/proxy.h"

#include <algorithm>
#include <map>
#include <set>

#include "modeldoc/model/model.h"
#include "basesvc/memory/om.h"

namespace {

// Keeps a filter for each proxy class, and for each proxy object the class numbers it accepts and
// rejects. The ask-results functions gather candidates from a lightweight occurrence or a display
// entity and pass them through the proxy's filter. The filter is found along the class's parent
// chain; the base filter takes a candidate unless its class is rejected. PROXY_init_schema creates
// the proxy class and its attributes once.
struct proxy_state_s {
  std::map<OM_id_t, PROXY_filter_candidate_fn_t> filters; // by proxy class
  std::map<MODEL_tag_t, std::set<int>> accepted, rejected; // by proxy object
};
proxy_state_s g_proxy;

// The class compared with the accepted and rejected lists is the entity type alone; the subtype is
// discarded.
int class_of(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type;
}

// Replaces the whole set. At most PROXY_MAX_CLASSES entries are read and duplicates merge. A null
// array or a count of zero or less leaves the set empty.
void set_classes(std::set<int> &to, int count, const int classes[]) {
  to.clear();
  if (classes == nullptr)
    return;
  for (int i = 0; i < std::min(count, PROXY_MAX_CLASSES); ++i)
    to.insert(classes[i]);
}

bool base_filter(MODEL_tag_t proxy, MODEL_tag_t candidate) {
  return !PROXY_is_class_rejected(proxy, candidate);
}

// A subclass with no filter of its own inherits its nearest ancestor's. With none found on the
// chain, the base filter applies.
PROXY_filter_candidate_fn_t filter_of(MODEL_tag_t proxy) {
  OM_id_t c = OM_ask_class_of_object(proxy);
  for (; c != OM_NULL_ID; c = OM_ask_class_parent(c)) {
    const auto it = g_proxy.filters.find(c);
    if (it != g_proxy.filters.end())
      return it->second;
  }
  return base_filter;
}

// Null candidates are skipped, and a call that keeps nothing adds no empty collector.
void offer(MODEL_tag_t proxy, const std::vector<MODEL_tag_t> &candidates,
           std::vector<PROXY_collector_s> *collectors) {
  if (collectors == nullptr)
    return;
  PROXY_collector_s collector;
  const PROXY_filter_candidate_fn_t filter = filter_of(proxy);
  for (MODEL_tag_t candidate : candidates)
    if (candidate != 0 && filter(proxy, candidate))
      collector.objects.push_back(candidate);
  if (!collector.objects.empty())
    collectors->push_back(std::move(collector));
}

} // namespace

void PROXY_init_schema() {
  // Returns at once when the class exists, so a second call creates nothing. An existing schema is
  // reused.
  if (OM_special_lookup_class(PROXY_CONTEXT_CLASS) != OM_NULL_ID)
    return;
  OM_id_t schema = OM_ask_schema("PROXY");
  if (schema == OM_NULL_ID)
    schema = OM_create_schema("PROXY", 0);
  const OM_id_t proxy = OM_create_class(schema, PROXY_CONTEXT_CLASS, "OM_tagged_object", 0);
  OM_create_attribute(proxy, "accepted_classes", OM_ATTR_POINTER, 0, OM_NULL_ID, 0, 1);
  OM_create_attribute(proxy, "rejected_classes", OM_ATTR_POINTER, 0, OM_NULL_ID, 0, 1);
  OM_create_attribute(proxy, "object_eid", OM_ATTR_TAG, 0, OM_NULL_ID, 0, 1);
}

void PROXY_init_methods(OM_id_t proxy_class) {
  // Registers the base filter only when the class has none, so it does not undo an earlier
  // PROXY_set_filter_candidate_method.
  if (proxy_class != OM_NULL_ID && g_proxy.filters.count(proxy_class) == 0)
    g_proxy.filters[proxy_class] = base_filter;
}

void PROXY_set_filter_candidate_method(OM_id_t proxy_class, PROXY_filter_candidate_fn_t fn) {
  if (proxy_class != OM_NULL_ID)
    g_proxy.filters[proxy_class] = fn != nullptr ? fn : base_filter;
}

void PROXY_delete(MODEL_tag_t proxy) {
  g_proxy.accepted.erase(proxy);
  g_proxy.rejected.erase(proxy);
  OM_delete_instance(proxy);
}

void PROXY_set_accepted_classes(MODEL_tag_t proxy, int count, const int classes[]) {
  set_classes(g_proxy.accepted[proxy], count, classes);
}
void PROXY_set_rejected_classes(MODEL_tag_t proxy, int count, const int classes[]) {
  set_classes(g_proxy.rejected[proxy], count, classes);
}

// Rejection wins over acceptance, and an empty or missing accepted set accepts every class that is
// not rejected. E.g. with accepted {3} and no rejected set, a candidate of type 4 is rejected and
// one of type 3 is kept.
bool PROXY_is_class_rejected(MODEL_tag_t proxy, MODEL_tag_t candidate) {
  const int c = class_of(candidate);
  const auto rejected = g_proxy.rejected.find(proxy);
  if (rejected != g_proxy.rejected.end() && rejected->second.count(c) != 0)
    return true;
  const auto accepted = g_proxy.accepted.find(proxy);
  return accepted != g_proxy.accepted.end() && !accepted->second.empty() &&
         accepted->second.count(c) == 0;
}

void OCC_ask_proxy_results(MODEL_tag_t occurrence, MODEL_tag_t proxy,
                           std::vector<PROXY_collector_s> *collectors) {
  // Only lightweight occurrences offer anything; the candidates are the entity occurrences of the
  // real occurrence behind it.
  if (!OCC_is_lightweight(occurrence))
    return;
  offer(proxy, OCC_ask_entity_occurrences(OCC_ask_real_occurrence(occurrence)), collectors);
}

void RM_ask_proxy_results(MODEL_tag_t entity, MODEL_tag_t proxy,
                          std::vector<PROXY_collector_s> *collectors) {
  if (!RM_is_rm_object(entity))
    return;
  offer(proxy, {MOD_UI_ask_frec_of_disp_entity(entity)}, collectors);
}

void PROXY__reset_for_tests() { g_proxy = proxy_state_s{}; }
