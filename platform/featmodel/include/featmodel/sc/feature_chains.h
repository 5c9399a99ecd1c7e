// The curves of a feature that chain with a seed curve of it, asked
// directly rather than through a rule (the earlier release's chain
// discovery asks this way).
#pragma once
#include <vector>

#include "featmodel/sc/rules.h"

// The feature's curves meeting the seed end to end within the chaining
// tolerance (tangent ones also turning by at most the angle, in degrees),
// in chain order. 0, or the error of collecting them.
int SC_CURVE_ask_feat_tangent_curves(SC_tag_t feature, SC_tag_t seed, double chaining_tolerance,
                                     double angle_tolerance, std::vector<SC_tag_t> *curves);
int SC_CURVE_ask_feat_chain_curves(SC_tag_t feature, SC_tag_t seed, double chaining_tolerance,
                                   std::vector<SC_tag_t> *curves);
