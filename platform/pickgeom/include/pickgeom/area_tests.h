// The pick-test library's area tests, as rectangle and polygon selection
// reach them: an object's displayed box against the area of the pick, a
// segment crossing the rectangle, the classification of sample points
// against the area and its decoding under the pick's method, and the
// object's points closest to the area. The area is the one the shared pick
// record (idcom) holds, in the view's device coordinates; points are mapped
// into the view through the pick-space transform of the view being picked
// in (entsel).
#pragma once
#include <cstdint>

struct SEL__pick_s;
struct KVUI_selection_s;

// A classification of sample points: {decided, inside, outside}. It is
// decided (first word non-zero) once points on both sides were met.
inline constexpr int SEL_CLASS_DECIDED = 0;
inline constexpr int SEL_CLASS_INSIDE = 1;
inline constexpr int SEL_CLASS_OUTSIDE = 2;

// Classifies a model point against the area.
void b217(const double model_point[3], int classification[3]);
// Whether the classification satisfies the method (5 to 14).
bool SEL__decode_flag(const int classification[3], int method);
// 1 when the segment a-b (device coordinates) crosses the rectangle's
// boundary, 0 otherwise.
int SEL__test_rect_cross(SEL__pick_s *pick, const double a[2], const double b[2]);
// Whether the object's box in the view satisfies the pick's method;
// `appl_data` (may be null) is given nothing by these objects.
bool SEL__box_test(std::uint32_t object, int type, std::uint32_t view, KVUI_selection_s *context,
                   void **appl_data);
// Objects are never de-emphasised against a work plane in this model.
bool SEL__check_work_plane_emphasis(std::uint32_t object, std::uint32_t view, bool body);
// The object's point closest to a kernel point, classified into `classification`.
void SEL__ask_closest_point(SEL__pick_s *pick, const double kernel_point[3], std::uint32_t object,
                            int classification[3]);
// The rectangle's corners and centre, at the object's mid depth, sent to
// the closest-point test; the method's answer.
bool SEL__close_point_test(SEL__pick_s *pick, int subtype, std::uint32_t object);
