// What the feature inheritance and the feature selection dialog share.
#pragma once

namespace sel::features {

inline constexpr int FEATURE_TYPE = 205;

// "KV_searchObjectHierarchy" read again: its whole number; a value that is
// no whole number is noted and promotes nothing (-1); unset is 1.
int search_object_hierarchy();

} // namespace sel::features
