// Kernel transforms: made by callers (theirs to delete) or owned by the
// body occurrences whose placement they are (never deleted by a caller).
#include "kernel_internal.h"

#include "modeldoc/geometry/solid_bodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace mxk {
namespace {

// Tags are handed out by pre-increment in add, so the first transform is TRANSFORM_TAGS + 1 and
// the base value itself never names a transform.
constexpr MK_tag_t TRANSFORM_TAGS = 0xF0000000u; // above every body's entities
constexpr int MATRIX_SIZE = 16;

// A 4x4 matrix stored row by row: m[4*i+3] is row i's translation and m[12..15] the bottom row.
// KI_delent refuses to delete a matrix whose owned_by_occurrence flag is set.
struct transform_s {
  std::array<double, MATRIX_SIZE> m;
  bool owned_by_occurrence;
};

// all holds every live transform by tag. of_occurrence caches the tag built for each occurrence,
// so repeated queries return one shared transform.
struct transforms_s {
  std::map<MK_tag_t, transform_s> all;
  std::map<MK_model_tag_t, MK_tag_t> of_occurrence;
  MK_tag_t next = TRANSFORM_TAGS;
};
// This state is shared by the whole session; reset_transforms replaces it whole, which also
// restarts the tag counter.
transforms_s g_transforms;

// next only grows, so an erased tag is never handed out again in the session and emplace meets no
// existing key.
MK_tag_t add(const std::array<double, MATRIX_SIZE> &m, bool owned) {
  const MK_tag_t tag = ++g_transforms.next;
  g_transforms.all.emplace(tag, transform_s{m, owned});
  return tag;
}

bool finite(const double *v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i]))
      return false;
  return true;
}

} // namespace

bool is_transform(MK_tag_t tag) { return g_transforms.all.count(tag) != 0; }

// Tag 0 acts as the identity. An unknown tag returns false and leaves out untouched. Each row is
// dotted with (x, y, z, 1) and the result divided by w. For example, the identity with m[3] = 5
// takes (1,2,3) to r = (6,2,3,1), so out is (6,2,3).
bool apply_transform(MK_tag_t transform, const double in[3], double out[3]) {
  if (transform == 0) {
    std::copy_n(in, 3, out);
    return true;
  }
  const auto at = g_transforms.all.find(transform);
  if (at == g_transforms.all.end())
    return false;
  const auto &m = at->second.m;
  double r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = m[4 * i] * in[0] + m[4 * i + 1] * in[1] + m[4 * i + 2] * in[2] + m[4 * i + 3];
  // w is kept at least 1e-19 in magnitude with its sign, so the division below never divides by
  // zero; an exact 0 is taken as +1e-19.
  const double w = std::fabs(r[3]) < 1e-19 ? (r[3] < 0 ? -1e-19 : 1e-19) : r[3];
  for (int i = 0; i < 3; ++i)
    out[i] = r[i] / w;
  return true;
}

// Only occurrence placements are erased, found through the cache; transforms made by callers
// survive.
void forget_occurrence_transforms() {
  for (const auto &[occurrence, tag] : g_transforms.of_occurrence)
    g_transforms.all.erase(tag);
  g_transforms.of_occurrence.clear();
}

void reset_transforms() { g_transforms = transforms_s{}; }

} // namespace mxk

// The upper-left 3x3 is the rotation with every entry times scale, column 3 is the unscaled
// translation, and the bottom row is (0,0,0,1). A negative scale is accepted. For example, the
// identity rotation, scale 2 and translation (1,0,0) take (1,1,1) to (3,2,2).
int pxform(const double rotation[9], const double translation[3], double scale, MK_tag_t *out) {
  if (!mxk::finite(rotation, 9) || !mxk::finite(translation, 3) || !std::isfinite(scale) || scale == 0)
    return KI_ERR_BAD_VALUE;
  std::array<double, 16> m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      m[4 * i + j] = rotation[3 * i + j] * scale;
    m[4 * i + 3] = translation[i];
  }
  m[15] = 1;
  *out = mxk::add(m, false);
  return KI_OK;
}

// The 16 values are copied row by row as given; only finiteness is checked.
int KI_cretfm(const double matrix[16], MK_tag_t *out) {
  if (!mxk::finite(matrix, 16))
    return KI_ERR_BAD_VALUE;
  std::array<double, 16> m;
  std::copy_n(matrix, 16, m.begin());
  *out = mxk::add(m, false);
  return KI_OK;
}

int KI_outran(MK_tag_t transform, double matrix[16]) {
  const auto at = mxk::g_transforms.all.find(transform);
  if (at == mxk::g_transforms.all.end())
    return KI_ERR_BAD_TAG;
  std::copy(at->second.m.begin(), at->second.m.end(), matrix);
  return KI_OK;
}

// A tag that is not a transform but names a kernel entity reports NOT_OWNER rather than BAD_TAG.
// With occurrence placements also refused, only caller-made transforms are erased.
int KI_delent(MK_tag_t entity) {
  const auto at = mxk::g_transforms.all.find(entity);
  if (at == mxk::g_transforms.all.end())
    return mxk::find(entity, KI_CLASS_NONE) != nullptr ? KI_ERR_NOT_OWNER : KI_ERR_BAD_TAG;
  if (at->second.owned_by_occurrence)
    return KI_ERR_NOT_OWNER;
  mxk::g_transforms.all.erase(at);
  return KI_OK;
}

int MK_ask_transform_count() { return static_cast<int>(mxk::g_transforms.all.size()); }

// A cached tag is returned first. Otherwise the model's placement is copied into m from m[0], the
// translation column is scaled into kernel units and m[15] is set to 1. With model_to_kernel
// 0.001, a translation of 500 becomes 0.5. An occurrence with no placement gets 0, which
// apply_transform treats as the identity.
MK_tag_t PX_transform_of_occurrence(MK_model_tag_t occurrence) {
  mxk::kernel(); // a rebuild forgets the placements of the old model
  auto &t = mxk::g_transforms;
  if (const auto at = t.of_occurrence.find(occurrence); at != t.of_occurrence.end())
    return at->second;
  const auto &placements = MODEL_ask_solid_bodies().placements;
  const auto at = placements.find(occurrence);
  if (at == placements.end())
    return 0;
  double kernel_to_model = 1, model_to_kernel = 1;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  std::array<double, 16> m{};
  std::copy(at->second.begin(), at->second.end(), m.begin());
  for (int i = 0; i < 3; ++i)
    m[4 * i + 3] *= model_to_kernel;
  m[15] = 1;
  const MK_tag_t tag = mxk::add(m, true);
  t.of_occurrence.emplace(occurrence, tag);
  return tag;
}
