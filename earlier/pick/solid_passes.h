// The earlier release's passes of the solid pick over the edges hit near
// the ray: composite edges standing for the edges hit, and meshes made
// on them.
#pragma once
#include <kvui/sel.h>

struct SEL__data_t;
struct SEL__face_hit_s;

// The face pass: each face hit whose body the view shows in full and
// unclipped, whose surface type the filter takes and that passes the
// candidate test becomes a candidate at the hit point. A kernel face
// without model face is passed over.
void SEL__filter_solid_faces(int count, SEL__data_t *data, KVUI_selection_s *context, const SEL__face_hit_s *hits);

// The composite-edge pass: the count of hit edges that pass as plain
// edges (type 70, subtype 3), whether or not a composite edge was added
// for them.
int SEL__filter_solid_edges(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                            const double ray[3], double radius);
// The mesh pass, counted likewise.
int SEL__filter_solid_edges_and_meshes(KVUI_selection_s *context, SEL__data_t *data,
                                       const double origin[3], const double ray[3], double radius);
// The passes the context's filter asks for: composite edges when its solid
// code for them is on, meshes when entity type 232 is; -1 when neither.
int SEL__run_earlier_solid_passes(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                                  const double ray[3], double radius);

// Solid codes of the filter for composite faces and edges (bits 0x800000
// and 0x1000000 of its solid word).
inline constexpr int SEL_COMPOSITE_FACE_CODE = 87;
inline constexpr int SEL_COMPOSITE_EDGE_CODE = 88;
