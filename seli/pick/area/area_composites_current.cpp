// The current release's area selection takes no composite faces or edges.
#include "area_internal.h"

bool SEL__area_release_body_additions(SEL__pick_s *, tag_t) { return false; }
