// What the drawing library knows of the curves it draws in drawing views:
// which solid body a curve shows, and whether it is a silhouette of a face,
// an edge of a section through a face or a curve dropped from an edge. A
// model file gives them one line per curve:
//
//   dcurve <curve> solid=<body> [sil=<face> | sxe=<face> | drop=<edge>]
//
// The body is a solid body (type 70 subtype 0) or an occurrence of one; the
// face a solid face (subtype 2), the edge a solid edge (subtype 3), each on
// that body when the model says which body they lie on.
#pragma once
#include <cstdint>

// Whether a curve is a curve of a drawing view, and the solid body it shows
// (0 for none, or when the body is gone).
bool DEDGE_is_curve_a_dedge(std::uint32_t curve);
std::uint32_t DEDGE_ask_solid(std::uint32_t curve);
// A silhouette curve and the face whose outline it is (0 for none).
bool SL_is_curve_a_sil(std::uint32_t curve);
std::uint32_t SL_ask_face(std::uint32_t curve);
// An edge of a section and the face the section cut (0 for none).
bool SXE_is_curve_a_sxedge(std::uint32_t curve);
std::uint32_t SXE_ask_face(std::uint32_t curve);
// A curve dropped from an edge and that edge (0 for none).
bool DROP_is_curve_a_drop(std::uint32_t curve);
std::uint32_t DROP_ask_edge(std::uint32_t curve);
