// What the earlier release's selection files share: the entity types they
// name and the one place that lights an object up.
#pragma once
#include "modeldoc/model/entity_types.h"
#include <kvui/sel_earlier.h>

namespace kvui::earlier_selection {

inline constexpr int TYPE_GROUP = 15;
inline constexpr int TYPE_DRAFTING = 25;
inline constexpr int TYPE_VIEW = 60;
inline constexpr int TYPE_COMPONENT = 63;
inline constexpr int TYPE_LINK = 87;
inline constexpr int TYPE_SKETCH = 134;
inline constexpr int TYPE_COMPOSITE = 146;
inline constexpr int TYPE_TABULAR_NOTE = 165;
inline constexpr int TYPE_ROUTE = 168;
inline constexpr int TYPE_UDO = 191;
inline constexpr int TYPE_DATUM_AXIS = 196;
inline constexpr int TYPE_DATUM_PLANE = 197;
inline constexpr int TYPE_FEATURE = 205;
inline constexpr int TYPE_STOCK = 224;
inline constexpr int TYPE_MESH = 232;
inline constexpr int TYPE_LOAD = 237;
inline constexpr int TYPE_CONDITION = 238;

inline constexpr int SUBTYPE_FACETED_COMPONENT = 1;
inline constexpr int SUBTYPE_COMPOSITE_BODY = 0;
inline constexpr int SUBTYPE_FACE = 2;
inline constexpr int SUBTYPE_EDGE = 3;
inline constexpr int SUBTYPE_FEATURE_FORM = 70;
inline constexpr int SUBTYPE_COMPONENT_FACET = 41;

// Highlights (or, with `on` false, unhighlights) one object itself: the
// superhighlight while a superhighlight runs.
void light(tag_t object, void *appl_data, bool on);

} // namespace kvui::earlier_selection
