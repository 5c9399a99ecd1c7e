// What the display offers a solid drawn from its cached facets: the body
// opened for drawing in a regeneration's view and each face within it, the
// facets drawn as triangles and polygons, a prototype's faces kept once
// and placed for each occurrence, and the display records the faces get
// under the body's record (its subtypes).
#pragma once
#include <cstdint>
#include <vector>

#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_drawing.h"

struct DSS_REGEN_context_s;

// ---- A body drawn face by face ----
// Opens the object's primitives in the regeneration's view under a
// partition display; its primitives of that display's mode are deleted
// first (it is drawn again). False when the view does not show it.
bool DSS_GO_open_body(DSS_REGEN_context_s *context, LOD_DRAW_tag_t object, std::uint32_t partition);
void DSS_GO_close_body();
// A face of the open body: its record under the body's is made when
// missing; the facets drawn until it closes are the face's.
void DSS_GO_open_face(LOD_DRAW_tag_t face);
void DSS_GO_close_face();
void DSS_FACET_triangle(const double vertices[3][3], const double normals[3][3], const bool edges[3]);
void DSS_FACET_polygon(int count, const double (*vertices)[3], const double (*normals)[3]);

// ---- A prototype's faces kept once ----
// Whether a face's facets of a topology are kept for sharing; the facets
// drawn next for the open face are kept so (not drawn for the object) until
// they are placed or the face closes; placing adds one primitive to the
// open object that shows them through a transform (row-major, 4 x 4).
bool DSS_FACET_ask_shareable_facets_exist(std::uint32_t topology, LOD_DRAW_tag_t face);
void DSS_FACET_identify_shareable_facets(std::uint32_t topology, LOD_DRAW_tag_t face);
void DSS_FACET_share_facets(std::uint32_t topology, LOD_DRAW_tag_t face, const double transform[16]);
// The facets kept for a face (hosts and tests read them).
std::vector<DSS_PRIM_record_s> DSS_FACET_ask_shared_facets(std::uint32_t topology, LOD_DRAW_tag_t face);

// ---- Records of a body's faces in a view (its subtypes) ----
bool DSS_IIF_lookup_subtype(int view, LOD_DRAW_tag_t object, LOD_DRAW_tag_t face, DSS_IIF_record_s *record);
// Writes back a face record's flags and vertex scale; false when missing.
bool DSS_IIF_update_subtype(int view, LOD_DRAW_tag_t object, const DSS_IIF_record_s *record);
std::vector<DSS_IIF_record_s> DSS_IIF_ask_subtypes(int view, LOD_DRAW_tag_t object);
void DSS_DEL_remove_iif_subtypes(int view, LOD_DRAW_tag_t object);

// ---- Faceting per view, regeneration scale, parts ----
// The view's faceting tolerance (which 1: for shaded display); false for
// an unknown view. Settable per view.
bool DSS_REND_ask_faceting_options(int view, int which, double *tolerance);
void DSS_REND__set_faceting_tolerance(int view, double tolerance);
// The scale a regeneration draws at (1 here).
double DSS_REGEN_ask_scale(const DSS_REGEN_context_s *context);
// A member view of a drawing that is not shown in wireframe.
bool VIEW_is_nonwireframe_drafting_member(LOD_DRAW_tag_t view);
// How many part occurrences show the part a part occurrence shows.
int OCC_ask_ref_count_of_part_occ_proto(LOD_DRAW_tag_t part_occurrence);
// The part an object lies in: for an occurrence, the part shown by the
// parent of its part occurrence (the root part at the top); else its own.
LOD_DRAW_tag_t OCC_ask_part_of_occurrence(LOD_DRAW_tag_t object);
// The body of a solid face or edge (its occurrence's for an occurrence).
LOD_DRAW_tag_t OCC_get_body_of_face_or_edge(LOD_DRAW_tag_t face_or_edge);
// A part's lengths to model lengths and to display lengths (1 and 1 here).
void PART_ask_mx_scale_factors(LOD_DRAW_tag_t object, double factors[2]);

void DSS_FACET__reset_for_tests();
