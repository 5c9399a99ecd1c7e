// What only the earlier release's selection intent has: the intersection
// search of a section's chain done by the library itself.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_intent_sections.h>

// Walks a chain from the seed where it was picked, both ways, and reports
// for each side the first curve or edge that crosses it (start and end
// connectors, given twice) and the crossing point. The members run as the
// reversed flags say (one byte each, 1: reversed). The filter is asked
// (candidate, candidate, crossing point, data) and accepts with true.
// Returns 0, or the error of filing the members' ends.
KVUI_EXPORT int UI_SC_discover_intersections(int count, const tag_t *members, const std::uint8_t *reversed,
                                             tag_t seed, const double pick_point[3], double distance_tolerance,
                                             UI_SC_intersection_filter_fn_t filter, void *filter_data,
                                             tag_t *start_connector, tag_t *end_connector,
                                             tag_t *start_connector_again, tag_t *end_connector_again,
                                             double start_point[3], double end_point[3]);
