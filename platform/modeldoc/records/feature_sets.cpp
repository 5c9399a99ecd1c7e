// Features as the modelling library relates them: dependents, instance sets,
// names and the part navigator's marks, from the model file's "dependents"
// and "iset" lines and the feature objects themselves.
#include "modeldoc/model/feature_sets.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "feature_sets_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "reader_words.h"

namespace featsets {
namespace {

// The object type that check and is_feature accept as a feature.
constexpr int FEATURE_TYPE = 205;
constexpr std::string_view MASTER_WORD = "master=";

using model_words::at_line;
using model_words::tag_word;

// Reads "dependents <feature> <dependent>..." with at least one dependent. A feature may have only
// one such line, may not name itself, and may not name a dependent twice. For example, "dependents
// 10 11 12" stores 10 -> {11,12}, while "dependents 10 11 11" is refused.
std::string read_dependents(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t feature = 0;
  if (w.size() < 3 || !tag_word(w[1], &feature))
    return "\"dependents\" needs a feature and the features that depend on it";
  if (store.dependents.count(feature) != 0)
    return "the dependents of feature " + std::to_string(feature) + " are given twice";
  // The list is built locally and stored only at the end, so a refused line leaves dependents
  // untouched.
  std::vector<std::uint32_t> list;
  std::set<std::uint32_t> seen;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::uint32_t dependent = 0;
    if (!tag_word(w[i], &dependent))
      return "bad feature \"" + std::string(w[i]) + "\"";
    if (dependent == feature)
      return "feature " + std::to_string(feature) + " cannot depend on itself";
    if (!seen.insert(dependent).second)
      return "feature " + std::to_string(dependent) + " is named twice";
    list.push_back(dependent);
  }
  // dependents_line is filled together with dependents, so check can look up the line of every
  // feature it holds.
  store.dependents.emplace(feature, std::move(list));
  store.dependents_line.emplace(feature, line);
  return {};
}

// Reads "iset <set> master=<feature> <instance>..."; a set with no instances is accepted. For
// example, "iset 20 master=5 21 22" stores set 20 with master 5 and instances 21 and 22.
std::string read_iset(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t set = 0;
  iset_s iset;
  iset.line = line;
  if (w.size() < 3 || !tag_word(w[1], &set) || w[2].substr(0, MASTER_WORD.size()) != MASTER_WORD ||
      !tag_word(w[2].substr(MASTER_WORD.size()), &iset.master))
    return "\"iset\" needs a set, master=<feature> and its instances";
  if (iset.master == set)
    return "instance set " + std::to_string(set) + " cannot be its own master";
  if (store.isets.count(set) != 0)
    return "instance set " + std::to_string(set) + " is given twice";
  for (std::size_t i = 3; i < w.size(); ++i) {
    std::uint32_t instance = 0;
    if (!tag_word(w[i], &instance))
      return "bad instance \"" + std::string(w[i]) + "\"";
    if (instance == set || instance == iset.master)
      return "instance set " + std::to_string(set) + " cannot hold itself or its master";
    // The emplace fails for a feature that already belongs to any set, including one named earlier
    // on this same line, so each feature belongs to at most one set.
    if (!store.iset_of_instance.emplace(instance, set).second)
      return "feature " + std::to_string(instance) + " is an instance of two sets";
    iset.instances.push_back(instance);
  }
  store.isets.emplace(set, std::move(iset));
  return {};
}

} // namespace

bool is_statement(std::string_view keyword) { return keyword == "dependents" || keyword == "iset"; }

std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  // Relies on the keyword having passed is_statement: anything other than "dependents" is read as
  // "iset".
  return w[0] == "dependents" ? read_dependents(store, w, line) : read_iset(store, w, line);
}

// Every tag the lines name, whether feature, dependent, set, master or instance, must have the
// feature type. The maps are ordered, so the error reported is the one for the lowest tag.
std::string check(const store_s &store, const std::function<int(std::uint32_t)> &type_of) {
  auto no_feature = [&](std::uint32_t tag) { return type_of(tag) != FEATURE_TYPE; };
  auto refuse = [](int line, std::uint32_t tag) {
    return at_line(line, "object " + std::to_string(tag) + " is no feature");
  };
  for (const auto &[feature, list] : store.dependents) {
    const int line = store.dependents_line.at(feature);
    if (no_feature(feature))
      return refuse(line, feature);
    for (std::uint32_t d : list)
      if (no_feature(d))
        return refuse(line, d);
  }
  for (const auto &[set, iset] : store.isets) {
    if (no_feature(set))
      return refuse(iset.line, set);
    if (no_feature(iset.master))
      return refuse(iset.line, iset.master);
    for (std::uint32_t i : iset.instances)
      if (no_feature(i))
        return refuse(iset.line, i);
  }
  return {};
}

} // namespace featsets

namespace {

constexpr int FEATURE_TYPE = 205;
// The feature kinds MODL_is_dual_character_type accepts.
constexpr int DUAL_CURVE_KIND = 0, DUAL_SKETCH_KIND = 2;

// The navigator's marks and highlight belong to the model they were made in.
struct navigator_s {
  // The model change count these marks were made under.
  unsigned change_count = 0;
  std::set<std::uint32_t> marked;
  std::uint32_t highlighted = 0;
};
navigator_s g_navigator;

// Every navigator accessor goes through here. When the model's change count differs from the
// stored one, the marks and the highlight are dropped and the new count is stored.
navigator_s &navigator() {
  if (g_navigator.change_count != MODEL_ask_change_count())
    g_navigator = navigator_s{MODEL_ask_change_count(), {}, 0};
  return g_navigator;
}

bool is_feature(std::uint32_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type == FEATURE_TYPE;
}

} // namespace

// The caller owns the list and frees it with CM_LIST_free.
CM_LIST_s *CM_LIST_create() { return new CM_LIST_s; }
void CM_LIST_free(CM_LIST_s *list) { delete list; }
// A null list is ignored here, and CM_LIST_contains answers false for one.
void CM_LIST_append(CM_LIST_s *list, std::uint32_t feature) {
  if (list != nullptr)
    list->items.push_back(feature);
}
bool CM_LIST_contains(const CM_LIST_s *list, std::uint32_t feature) {
  return list != nullptr && std::find(list->items.begin(), list->items.end(), feature) != list->items.end();
}

// Answers the tag itself when it is a feature, 0 otherwise.
std::uint32_t CM_ask_object_of_eid(std::uint32_t object) { return is_feature(object) ? object : 0; }

// Returns a copy of the stored list, empty for a feature with no "dependents" line.
std::vector<std::uint32_t> MODL_ask_dependents_of_feature(std::uint32_t feature) {
  const auto &deps = featsets::current().dependents;
  const auto at = deps.find(feature);
  return at == deps.end() ? std::vector<std::uint32_t>{} : at->second;
}

// Gathers each object of feature type in the work part; the callback reaches the vector through
// the data pointer.
std::vector<std::uint32_t> MODL_ask_features_of_work_part() {
  std::vector<std::uint32_t> features;
  ES_cycle_entities_by_type(
      PART_ask_work_part(), FEATURE_TYPE,
      [](MODEL_tag_t object, void *data) {
        static_cast<std::vector<std::uint32_t> *>(data)->push_back(object);
        return false;
      },
      &features);
  return features;
}

// True when the feature behind a displayed object has one of the two dual kinds, and false when
// the object has no feature.
bool MODL_is_dual_character_type(std::uint32_t object) {
  const std::uint32_t feature = MOD_UI_ask_frec_of_disp_entity(object);
  if (feature == 0)
    return false;
  const int kind = MOD_UI_ask_feature_kind(feature);
  return kind == DUAL_CURVE_KIND || kind == DUAL_SKETCH_KIND;
}

// Falls back to "FEATURE" when the name is null or empty.
std::string get_proper_feature_name(std::uint32_t feature) {
  const char *name = ES_read_entity_name(feature);
  return name != nullptr && *name != '\0' ? name : "FEATURE";
}

// For example, feature 42 named "EXTRUDE" gives "EXTRUDE(42)", and an unnamed one gives
// "FEATURE(42)".
std::string FREC_ask_feature_name_with_mark(std::uint32_t feature) {
  return get_proper_feature_name(feature) + "(" + std::to_string(feature) + ")";
}

bool FREC_is_browseable(std::uint32_t feature) { return is_feature(feature) && !FSET_frec_is_a_hidden_member(feature); }

// Sorts ascending by tag and removes duplicates.
void FREC_sort_frecs(std::vector<std::uint32_t> *features) {
  std::sort(features->begin(), features->end());
  features->erase(std::unique(features->begin(), features->end()), features->end());
}

bool ISET_is_instance_set(std::uint32_t feature) { return featsets::current().isets.count(feature) != 0; }

// 0 stands for no such instance set.
std::uint32_t ISET_ask_master_of_iset(std::uint32_t set) {
  const auto &isets = featsets::current().isets;
  const auto at = isets.find(set);
  return at == isets.end() ? 0 : at->second.master;
}

std::vector<std::uint32_t> ISET_ask_child_features(std::uint32_t set) {
  const auto &isets = featsets::current().isets;
  const auto at = isets.find(set);
  return at == isets.end() ? std::vector<std::uint32_t>{} : at->second.instances;
}

std::uint32_t ISET_ask_iset_of_instance(std::uint32_t feature) {
  const auto &of = featsets::current().iset_of_instance;
  const auto at = of.find(feature);
  return at == of.end() ? 0 : at->second;
}

// clear == 0 marks the feature; any other value unmarks it.
void MODL_feature_attention(std::uint32_t feature, int clear) {
  if (clear == 0)
    navigator().marked.insert(feature);
  else
    navigator().marked.erase(feature);
}

bool MODL_ask_feature_attention(std::uint32_t feature) { return navigator().marked.count(feature) != 0; }

// Ascending by tag, since the marks are a std::set.
std::vector<std::uint32_t> MODL_ask_features_under_attention() {
  const auto &marked = navigator().marked;
  return {marked.begin(), marked.end()};
}

// Turning the highlight off clears it only when this feature is the one highlighted, so switching
// off some other feature leaves it.
void FMI_invoke_highlight(std::uint32_t feature, int on) {
  navigator_s &n = navigator();
  if (on != 0)
    n.highlighted = feature;
  else if (n.highlighted == feature)
    n.highlighted = 0;
}

std::uint32_t FMI_ask_highlighted_feature() { return navigator().highlighted; }
