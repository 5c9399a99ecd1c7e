// Facet-body picks of the earlier release on random faceted bodies: faces
// of facets of any vertex count, indices that may name no vertex,
// coordinates of any value, picks anywhere with any radius. Never a crash;
// an edge hit lies within the radius; a facet hit has the pick inside a
// facet; a hit names one of the body's faces.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "earlier/pick/facet_disp.h"
#include "modelcore/facets.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"

namespace {

constexpr std::uint32_t BODY = 8;
constexpr int MOST_FACES = 8;
constexpr int MOST_FACETS_PER_FACE = 12;
constexpr int MOST_FACET_VERTICES = 7;
constexpr int MOST_VERTICES = 24;

// Reads the input a few bytes at a time; zeros once it is used up.
class input_reader_s {
public:
  input_reader_s(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int below(int n) { return byte() % n; }
  // Mostly small coordinates, now and then any double at all.
  double number() {
    const std::uint8_t kind = byte();
    if (kind < 240)
      return static_cast<double>(static_cast<std::int8_t>(byte())) / 8.0;
    double any = 0;
    std::uint8_t bytes[sizeof any];
    for (std::uint8_t &b : bytes)
      b = byte();
    std::memcpy(&any, bytes, sizeof any);
    return any;
  }

private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void set_up_once() {
  static const bool done = [] {
    kvui_test_reset_session();
    std::string error;
    if (MODEL_load_text("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n", &error) != 0 ||
        !DSS_VIEW_load_entsel(1))
      __builtin_trap();
    return true;
  }();
  (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  set_up_once();
  input_reader_s in(data, size);
  FACET_faceting_s f;
  const int vertices = 1 + in.below(MOST_VERTICES);
  for (int i = 0; i < vertices * 3; ++i)
    f.coordinates.push_back(in.number());
  const int faces = 1 + in.below(MOST_FACES);
  for (int face = 0; face < faces; ++face) {
    const int facets = in.below(MOST_FACETS_PER_FACE + 1);
    f.facets_per_face.push_back(facets);
    for (int k = 0; k < facets; ++k) {
      const int n = 1 + in.below(MOST_FACET_VERTICES);
      f.vertices_per_facet.push_back(n);
      for (int v = 0; v < n; ++v)
        f.indices.push_back(in.below(vertices + 3) - 1); // -1 and beyond the last too
    }
  }
  for (int v = in.below(4); v > 0; --v)
    f.edge_vertices.push_back(in.below(vertices));
  if (!FACET_store_faceting(BODY, f))
    __builtin_trap(); // the counts were made to agree
  const double pick[2] = {in.number(), in.number()};
  const double radius = std::fabs(in.number());
  FACET_DISP__set_pick(radius, nullptr);
  FACET_DISP_pick_data_s prepared;
  if (FACET_DISP__prepare_pick_data(1, BODY, pick, &prepared) > faces)
    __builtin_trap();
  if (FACET_DISP__pick_facet_edges(&prepared.topology, &prepared) > 0)
    for (const FACET_DISP_hit_s &hit : prepared.hits)
      if (!(hit.distance_sq < radius * radius) || hit.face < 0 || hit.face >= faces)
        __builtin_trap();
  FACET_DISP_hit_s hit{};
  if (FACET_DISP__pick_body(1, BODY, pick, radius, nullptr, &hit) &&
      (hit.face < 0 || hit.face >= faces || (hit.distance_sq != -1 && !(hit.distance_sq < radius * radius))))
    __builtin_trap();
  return 0;
}
