// The view changes of a 3-D input device in the earlier release: the
// display's own view editing (translation, then scale, then rotation), its
// own restore, and no journal of the view at the end of a sequence.
#include "kvui/graphics/input3d/input3d_internal.h"

#include "modeldoc/display/view_motion.h"

bool input3d::move_view(std::uint32_t view, const double *t, const double *s, const double *r,
                        const double *about) {
  const int vseq = static_cast<int>(view);
  bool done = true;
  if (t != nullptr)
    done = JAX_VIEW_concatenate_translation(view, t) == 0 && done;
  if (s != nullptr)
    done = DSS_VIEW__zoom_about_centre(vseq, *s) && done;
  if (r != nullptr)
    done = JAX_VIEW_concatenate_rotation(view, r, about) == 0 && done;
  return done;
}

bool input3d::restore_saved_view(std::uint32_t view) { return DSS_restore_view(static_cast<int>(view)); }

void input3d::journal_final_view(std::uint32_t, const double *, const double *, double) {}

bool input3d::journals_sequences() { return false; }
