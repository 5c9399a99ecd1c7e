// The object dispatcher's cases: each entity type's measurement is a record
// in one table, filled at load time by the file that measures the kind.
#pragma once
#include <kvui/sel_pick.h>
#include <initializer_list>

#include "numerics/mtx.h"

// Measures the request's object; writes the request's distance and nearest
// point and answers the depth check of the point hit.
using SEL__dist_case_fn_t = bool (*)(SEL_dist_request_s *request);

inline constexpr int SEL__DIST_TYPE_COUNT = 256; // entity types 0 to 255

// Files the measurement of an entity type (a later filing of the same type
// replaces it). False for a type outside 0 to 255.
bool SEL__register_dist_case(int type, SEL__dist_case_fn_t measure);
// The measurement filed for a type; null for none, which the dispatcher
// measures at the bounds centre.
SEL__dist_case_fn_t SEL__ask_dist_case(int type);

// Files one or more types from a file's static object:
//   const SEL__dist_case_registrar reg{{25, 26}, measure_annotation};
struct SEL__dist_case_registrar {
  SEL__dist_case_registrar(std::initializer_list<int> types, SEL__dist_case_fn_t measure) {
    for (int type : types)
      SEL__register_dist_case(type, measure);
  }
};

// What the cases share.
// The request's object transform in the pick view, false when it has none.
bool SEL__request_ask_transform(const SEL_dist_request_s *request, MTX4_s *out);
// The pick view and its active view sequence (from entsel).
SEL_view_data_s SEL__pick_view_data();

// Saves the rotation and perspective factor of entsel and puts them back
// when it goes, however the scope is left.
class SEL__entsel_frame_guard {
public:
  SEL__entsel_frame_guard();
  ~SEL__entsel_frame_guard();
  SEL__entsel_frame_guard(const SEL__entsel_frame_guard &) = delete;
  SEL__entsel_frame_guard &operator=(const SEL__entsel_frame_guard &) = delete;

private:
  double rotation_[3][3];
  double perspective_factor_;
};

// Sets the depth flags of a depth record for a scope and restores them.
class SEL__zcheck_flags_guard {
public:
  SEL__zcheck_flags_guard(SEL_z_check_s *zc, int flags) : zc_(zc), saved_(zc != nullptr ? zc->flags : 0) {
    if (zc_ != nullptr)
      zc_->flags = flags;
  }
  ~SEL__zcheck_flags_guard() {
    if (zc_ != nullptr)
      zc_->flags = saved_;
  }
  SEL__zcheck_flags_guard(const SEL__zcheck_flags_guard &) = delete;
  SEL__zcheck_flags_guard &operator=(const SEL__zcheck_flags_guard &) = delete;

private:
  SEL_z_check_s *zc_;
  int saved_;
};

// The datum plane (type 197) of the current release: its outline, fixed
// planes at their display size.
bool SEL__dist_sq_to_datum_plane(SEL_dist_request_s *request);
