// Reduction and culling's view of the display: records, levels through
// each object's class, visibility and the display's updates.
#include "kvui/graphics/view/frame_display_access.h"

#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include <kvui/dss_frame_rate.h>

namespace dss_frame {
namespace {

// Layer masks are read as arrays of 32-bit words, one bit per layer.
constexpr int BITS_PER_WORD = 32;
// A record whose address holds this value has no primitives, so change_level asks the object's
// class for nothing.
constexpr int NO_PRIMITIVES = -1;
// visibility_off asks for the step from the level just below this one up to it.
constexpr int LEVEL_HIDDEN = 2;

} // namespace

// Fills out from the view's display record for the object; when the lookup fails, out is left
// untouched and false is returned.
bool read_record(tag_t view, tag_t object, record_s *out) {
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(static_cast<int>(view), object, &r))
    return false;
  *out = record_s{object, r.flags, r.address};
  return true;
}

// Only the flags are written back: the stored record is looked up again and its other fields are
// kept, and an object with no record is passed over without notice.
void write_record(tag_t view, const record_s &r) {
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(static_cast<int>(view), r.object, &record))
    return;
  record.flags = r.flags;
  DSS_IIF_update_record(static_cast<int>(view), &record);
}

std::vector<record_s> records_of(tag_t view) {
  std::vector<record_s> records;
  // The visitor returns false each time, so the walk goes on over every record.
  DSS_IIF_for_all_in_iif(
      static_cast<int>(view),
      [](const DSS_IIF_record_s *r, void *data) {
        static_cast<std::vector<record_s> *>(data)->push_back(record_s{r->tag, r->flags, r->address});
        return false;
      },
      &records);
  return records;
}

int entity_count(tag_t view) { return DSS_IIF_ask_entity_count(static_cast<int>(view), 1, 0); }

std::vector<tag_t> all_views() {
  std::vector<tag_t> views;
  for (int v : DSS_VIEW_ask_list_of_views(1))
    views.push_back(static_cast<tag_t>(v));
  return views;
}

// The request carries the view both as a tag and as an int, plus the record's address and the
// display routines, and the object's class acts on it.
int change_level(tag_t view, const record_s &r, int current, int requested) {
  if (r.address == NO_PRIMITIVES)
    return -1;
  DSS_VIEW_ff_level_request_s request{r.object, view, static_cast<int>(view),
                                      static_cast<std::uint32_t>(r.address), 0, DSS_ask_display_routines(),
                                      current, requested, -1, false};
  RM_displayable_entity_change_ff_level(&request);
  // The class reports whether it changed anything; only then is its resulting level returned,
  // otherwise -1.
  return request.changed ? request.resulting_level : -1;
}

// With LEVEL_HIDDEN at 2 the request is always from 1 to 2, whatever level the record's own bits
// hold.
void visibility_off(tag_t view, const record_s &r) { change_level(view, r, LEVEL_HIDDEN - 1, LEVEL_HIDDEN); }

bool visible_in_view(tag_t view, tag_t object) {
  MODEL_display_attributes_s attributes{};
  if (!ES_ask_display_attributes(object, &attributes) || attributes.blanked)
    return false;
  std::uint32_t mask[DSS_LAYER_MASK_WORDS];
  DSS_VIEW_ask_layer_mask(view, mask);
  const int layer = attributes.layer;
  // Layers are numbered from 1; a layer outside the mask's bits counts as not visible instead of
  // being read from past the array.
  if (layer < 1 || layer > DSS_LAYER_MASK_WORDS * BITS_PER_WORD)
    return false;
  // Layer n is bit (n-1)%32 of word (n-1)/32: layer 33 is bit 0 of word 1.
  return (mask[(layer - 1) / BITS_PER_WORD] & (1u << ((layer - 1) % BITS_PER_WORD))) != 0;
}

bool has_ff_priority(tag_t object, bool full_detail_link) { return DISPLAY_has_ff_priority(object, full_detail_link); }
bool ff_priority_list_empty() { return DISPLAY_ask_ff_priority_list().empty(); }
bool is_in_work_part(tag_t object) { return OCC_is_in_work_part(object); }
int display_mode(tag_t view) { return DSS_VIEW_ask_display_mode(view); }
bool centre_of_view(tag_t view, double point[3]) { return DSS_VIEW_ask_center_of_view(view, 3, point); }
void update_ws_needed() { DSS_set_update_ws_needed(); }

// Deferral goes on in the constructor and off in the destructor, so it also ends when the pass
// leaves by an exception.
deferred_updates::deferred_updates() { DISP_OBJ_defer_display_updates(true); }
deferred_updates::~deferred_updates() { DISP_OBJ_defer_display_updates(false); }

} // namespace dss_frame
