// What the feature inheritance and the feature selection dialog share.
#pragma once

namespace sel::features {

inline constexpr int FEATURE_TYPE = 205;

} // namespace sel::features
