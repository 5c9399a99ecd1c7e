// The feature-modelling and constructs libraries' answers about features:
// which features depend on a feature, instance sets with their master and
// instances, feature names, the part navigator's attention marks and
// highlight, and the node lists operations fill with features. A model file
// gives the relations:
//
//   dependents <feature> <dependent> ...   (the features that depend on it,
//        in the order the modelling library lists them)
//   iset <set> master=<feature> <instance> ...   (an instance set, the
//        feature it repeats and its instances, its child features)
//
// Every tag named must be a feature (type 205); a feature's dependents are
// given once, a set once, an instance in one set only, and nothing names
// itself. A feature's name is its object's "name="; a linear or circular
// set says so in its type attribute ("attr=string:ATT_type__CURVES4562:LINEAR_ISET").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- Node lists ------------------------------------------------------------------
// A node list of features, in the order they were appended.
struct CM_LIST_s {
  std::vector<std::uint32_t> items;
};
CM_LIST_s *CM_LIST_create();
void CM_LIST_free(CM_LIST_s *list);
void CM_LIST_append(CM_LIST_s *list, std::uint32_t feature);
bool CM_LIST_contains(const CM_LIST_s *list, std::uint32_t feature);

// ---- Features -----------------------------------------------------------------
// The feature record of a feature object (the record is its own object here).
std::uint32_t CM_ask_object_of_eid(std::uint32_t object);
// The features that depend on a feature, as the file lists them.
std::vector<std::uint32_t> MODL_ask_dependents_of_feature(std::uint32_t feature);
// Every feature of the work part, in tag order (the order they were made).
std::vector<std::uint32_t> MODL_ask_features_of_work_part();
// Whether an object is of a dual character: a curve or sketch that is also
// the feature it displays ("feature=" of a feature of kind 0 or 2).
bool MODL_is_dual_character_type(std::uint32_t object);
// The feature's name ("name="), else "FEATURE"; with its mark, the name and
// the feature's tag in brackets, as the part navigator lists it.
std::string get_proper_feature_name(std::uint32_t feature);
std::string FREC_ask_feature_name_with_mark(std::uint32_t feature);
// Whether the part navigator lists the feature (a hidden member of a
// feature set is not listed).
bool FREC_is_browseable(std::uint32_t feature);
// Features in the order they were made (tag order), each once.
void FREC_sort_frecs(std::vector<std::uint32_t> *features);

// ---- Instance sets ---------------------------------------------------------------
bool ISET_is_instance_set(std::uint32_t feature);
std::uint32_t ISET_ask_master_of_iset(std::uint32_t set);
std::vector<std::uint32_t> ISET_ask_child_features(std::uint32_t set);
// The set an instance belongs to, 0 for none.
std::uint32_t ISET_ask_iset_of_instance(std::uint32_t feature);
// The attribute holding an instance set's kind, and its two kinds here.
inline constexpr const char *ATT_type__CURVES4562 = "ATT_type__CURVES4562";
inline constexpr const char *ISET_LINEAR_TYPE = "LINEAR_ISET";
inline constexpr const char *ISET_CIRCULAR_TYPE = "CIRCULAR_ISET";

// ---- The part navigator ------------------------------------------------------------
// Attention marks: 0 marks a feature, 1 clears its mark.
void MODL_feature_attention(std::uint32_t feature, int clear);
bool MODL_ask_feature_attention(std::uint32_t feature);
// The marked features, in tag order.
std::vector<std::uint32_t> MODL_ask_features_under_attention();
// Highlights a feature in the navigator (on 1, off 0); the last one asked.
void FMI_invoke_highlight(std::uint32_t feature, int on);
std::uint32_t FMI_ask_highlighted_feature();
