// Feature chains asked directly: the same collection the feature-chain
// rules make.
#include "featmodel/sc/feature_chains.h"

namespace {

int collect(int kind, SC_tag_t feature, SC_tag_t seed, double chaining_tolerance, double angle_tolerance,
            std::vector<SC_tag_t> *curves) {
  // The input is zeroed and describes exactly one feature chain. It is passed straight to the
  // curve collection, whose status is returned and which fills curves.
  QJ_SC_input_data_s input{};
  SC_init_input_data(kind, &input);
  input.feature_chain.count = 1;
  input.feature_chain.feature = feature;
  input.feature_chain.seed = seed;
  input.feature_chain.chaining_tolerance = chaining_tolerance;
  input.feature_chain.angle_tolerance = angle_tolerance;
  return SC_CURVE_find_collected_curves_from_kveids(kind, &input, true, curves);
}

} // namespace

int SC_CURVE_ask_feat_tangent_curves(SC_tag_t feature, SC_tag_t seed, double chaining_tolerance,
                                     double angle_tolerance, std::vector<SC_tag_t> *curves) {
  return collect(SC_CURVE_FEATURE_TANGENT_CHAIN, feature, seed, chaining_tolerance, angle_tolerance, curves);
}

int SC_CURVE_ask_feat_chain_curves(SC_tag_t feature, SC_tag_t seed, double chaining_tolerance,
                                   std::vector<SC_tag_t> *curves) {
  // The plain chain passes an angle tolerance of 0. Otherwise the input matches the tangent
  // chain's.
  return collect(SC_CURVE_FEATURE_CHAIN, feature, seed, chaining_tolerance, 0, curves);
}
