// Whether a displayed element collection of a mesh is selected through its
// associated solid.
#include "meshobj/elem_coll.h"
#include <kvui/sel_developer.h>

namespace {
constexpr int MODE_SHOWN_ON_SOLID = 2;
constexpr int MODE_SHOWN_ON_SOLID_EDGES = 3;
} // namespace

bool SEL_is_mesh_selection_based_on_associated_solid(tag_t object) {
  if (!SFEM_is_elem_coll_display(object))
    return false;
  const SFEM_tag_t collection = SFEM_ElemColl_Display_ask_collection(object);
  if (collection == 0)
    return false;
  const int mode = SFEM_ElemColl_ask_display_mode(collection, object);
  return (mode == MODE_SHOWN_ON_SOLID || mode == MODE_SHOWN_ON_SOLID_EDGES) &&
         SFEM_ElemColl_ask_selection_based_on_associated_solid(collection);
}
