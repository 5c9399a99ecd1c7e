// The points the annotation library works out for associative drafting
// (snapping to annotations): an annotation's matrix, reference points,
// retained and centreline state, its control point nearest a point and
// where two annotations (or an annotation and a line) meet. The model
// file's "annotation" statement gives them: "matrix=" (nine numbers, rows
// X, Y, Z, orthonormal), "refpoint=x,y,z" (as many as wanted, in the
// matrix's orientation: a model point is the matrix's rows weighted by
// them), "retained" and "centreline". A tolerance feature may have an
// "annotation" statement of its own for its reference points.
//
// An annotation drawn on a drawing sheet says so with "drawing=<view>" (the
// drawing view, a view of "kind=drawing") and names the member view it is
// associated with with "assocview=<view>"; its points are then given in the
// model, as the member view shows them.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

bool ANN_RETAIN_is_object_retained(MODEL_tag_t annotation);
bool ANN_CLINE_is_centerline(MODEL_tag_t annotation);
// The number of the annotation's lines ("line=" pieces).
int ANN_LINE_ask_num_lines(MODEL_tag_t annotation);
int ANN_BASE_ask_num_reference_points(MODEL_tag_t annotation);
// The n-th reference point (from 0) as given, in the matrix's orientation.
bool ANN_BASE_ask_nth_reference_point(MODEL_tag_t annotation, int n, double point[3]);
// The annotation's matrix (the identity when none was given); false for
// an object without an "annotation" statement.
bool ANN_MATRIX_ask_matrix(MODEL_tag_t annotation, double matrix[9]);
// A point given in the matrix's orientation, in model space.
void ANN_MATRIX_to_model(const double matrix[9], const double point[3], double out[3]);
// The reference point (in model space) nearest `near`, measured in the
// annotation's plane (the matrix's X and Y); false without one.
bool ANN_BASE_ASSOC_compute_control_point_for_assoc(MODEL_tag_t annotation, const double near[3],
                                                    double point[3]);
// Where two straight things meet, measured in the plane of the first
// annotation's matrix (the first's, else the second's), each extended
// without end: an annotation's pieces between successive reference
// points, or a line. Of several meeting points the one nearest `near` in
// that plane; its depth is the first's there. False when nothing meets
// (parallel pieces, an object that is neither).
bool DIM_compute_intersection_for_assoc(MODEL_tag_t first, MODEL_tag_t second, const double near[3],
                                        double point[3]);

// Whether an object lies on a drawing, and the drawing (0 for none): an
// annotation whose "drawing=" names a drawing view.
bool DWG_is_object_on_drawing(MODEL_tag_t object);
std::uint32_t DWG_ask_drawing_of_object(MODEL_tag_t object);
// The member view an annotation is associated with (0 for none).
std::uint32_t ANN_ASSOC_ask_assoc_view(MODEL_tag_t annotation);
// A model point as the member view `view` shows it, on that view's drawing
// sheet: where the point falls on the screen within the member view, read
// in the drawing view's model space. False (the point copied unchanged)
// when the view is no member of a drawing.
bool ANN_MAP_point_to_drawing(const double point[3], std::uint32_t view, double out[3]);
