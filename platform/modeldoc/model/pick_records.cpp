// The global pick records of the pick and display libraries.
#include "modeldoc/model/pick_records.h"

acom_s acom{};
csblay_s csblay{};
cfdsel_s cfdsel{};
idcom_s idcom{};
entsel_s entsel{};

void PICK_RECORDS__reset() {
  acom = acom_s{};
  acom.chain_tolerance_sq = ACOM_DEFAULT_CHAIN_TOLERANCE * ACOM_DEFAULT_CHAIN_TOLERANCE;
  acom.chain_method = 1;
  acom.distance_tolerance = ACOM_DEFAULT_DISTANCE_TOLERANCE;
  idcom = idcom_s{};
  entsel = entsel_s{};
  for (auto &word : csblay.layers)
    word = ~0u;
  for (auto &word : cfdsel.colours)
    word = ~0u;
  cfdsel.fonts = cfdsel.widths = ~0u;
}

namespace {
// The records start as a new session finds them.
const bool started = (PICK_RECORDS__reset(), true);
} // namespace
