// The dispatcher's datum-plane case of the current release.
#include "seli/pick/objects/dist_dispatch.h"

namespace {
constexpr int DATUM_PLANE_TYPE = 197;
const SEL__dist_case_registrar planes{{DATUM_PLANE_TYPE}, SEL__dist_sq_to_datum_plane};
} // namespace
