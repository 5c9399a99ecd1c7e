// The part library's proxy: an object of a class derived from
// "PROXY_context" through which an object is asked which objects stand for
// it. The proxy accepts or rejects candidates by class (an object's class
// is its entity type here), its class's filter method decides each
// candidate, and what passes is collected. A light-weight occurrence offers
// its members (its occurrence method), any other modelling entity the
// feature it displays (its entity method).
#pragma once
#include <vector>

#include "basesvc/memory/om.h"

using MODEL_tag_t = std::uint32_t;

inline constexpr const char *PROXY_CONTEXT_CLASS = "PROXY_context";
inline constexpr int PROXY_MAX_CLASSES = 64;

// Registers the class "PROXY_context" (once) with its attributes
// "accepted_classes", "rejected_classes" and "object_eid".
void PROXY_init_schema();
// A proxy class's filter: whether the candidate may stand for the proxy's object.
using PROXY_filter_candidate_fn_t = bool (*)(MODEL_tag_t proxy, MODEL_tag_t candidate);
// Gives a class derived from PROXY_context the base methods: its filter
// takes what the class test lets through.
void PROXY_init_methods(OM_id_t proxy_class);
void PROXY_set_filter_candidate_method(OM_id_t proxy_class, PROXY_filter_candidate_fn_t fn);

// Forgets a proxy's classes and deletes the object.
void PROXY_delete(MODEL_tag_t proxy);

// Accepted or rejected classes of a proxy (at most PROXY_MAX_CLASSES; an
// empty accepted set accepts every class); whether a candidate's class is
// turned away.
void PROXY_set_accepted_classes(MODEL_tag_t proxy, int count, const int classes[]);
void PROXY_set_rejected_classes(MODEL_tag_t proxy, int count, const int classes[]);
bool PROXY_is_class_rejected(MODEL_tag_t proxy, MODEL_tag_t candidate);

// A collector of result objects, in the order they were offered.
struct PROXY_collector_s {
  std::vector<MODEL_tag_t> objects;
};
// The occurrence method and the entity method: each candidate the object
// offers goes through the proxy's filter into one collector (none when
// nothing passes).
void OCC_ask_proxy_results(MODEL_tag_t occurrence, MODEL_tag_t proxy,
                           std::vector<PROXY_collector_s> *collectors);
void RM_ask_proxy_results(MODEL_tag_t entity, MODEL_tag_t proxy,
                          std::vector<PROXY_collector_s> *collectors);

// Test support.
void PROXY__reset_for_tests();
