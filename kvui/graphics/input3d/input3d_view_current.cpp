// The view changes of a 3-D input device: one unjournaled operation of the
// display per motion, the journaled restore, and the final view of a motion
// sequence journaled once.
#include "kvui/graphics/input3d/input3d_internal.h"

#include "modeldoc/display/view_motion.h"

bool input3d::move_view(std::uint32_t view, const double *t, const double *s, const double *r,
                        const double *about) {
  int result = 0;
  if (t != nullptr && s != nullptr && r != nullptr)
    result = JAX_VIEW_concatenate_translation_scale_rotation(view, t, *s, r, about);
  else if (t != nullptr && s != nullptr)
    result = JAX_VIEW_concatenate_translation_scale(view, t, *s);
  else if (t != nullptr && r != nullptr)
    result = JAX_VIEW_concatenate_translation_rotation(view, t, r, about);
  else if (t != nullptr)
    result = JAX_VIEW_concatenate_translation(view, t);
  else if (s != nullptr && r != nullptr)
    result = JAX_VIEW_concatenate_scale_rotation(view, *s, r, about);
  else if (s != nullptr)
    result = JAX_VIEW_concatenate_scale(view, *s);
  else if (r != nullptr)
    result = JAX_VIEW_concatenate_rotation(view, r, about);
  return result == 0;
}

bool input3d::restore_saved_view(std::uint32_t view) { return JA_VIEW_restore(view) == 0; }

void input3d::journal_final_view(std::uint32_t view, const double matrix[9], const double translation[3],
                                 double scale) {
  JA_VIEW_set_rotation_translation_scale(view, matrix, translation, scale);
}

bool input3d::journals_sequences() { return true; }
