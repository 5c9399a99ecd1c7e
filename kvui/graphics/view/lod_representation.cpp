// How an object is represented in a view: the per-view decision data, the
// answer read from the object's display record, and the pass that applies
// the small-object rule to everything displayed.
#include <algorithm>
#include <cstring>

#include "basesvc/memory/sm.h"
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "rendersvc/dvc.h"
#include <kvui/sel_pickmap.h>

namespace {

constexpr int TYPE_FACETTED_BODY = 139;
constexpr int SURFACE_SHADED = 2;
constexpr int SURFACE_STUDIO = 4;
constexpr int SURFACE_KIND_1 = 1;
constexpr int SURFACE_KIND_3 = 3;
constexpr std::uint32_t PARTITION_WIREFRAME = 0x40000001;
constexpr std::uint32_t PARTITION_SHADED = 0x80000002;
constexpr std::uint32_t PARTITION_STUDIO = 0x20000004;
constexpr std::uint32_t BOX_BITS = DSS_LOD_REC_BOX | DSS_LOD_REC_BOX_SELECT;

// The view analysis: wireframe or not, studio, surface kinds, the
// partition attributes and whether level of detail applies.
void analyse_view(DSS_LOD_view_data_s *d, MODEL_tag_t view) {
  // Every view starts as wireframe with all surface flags cleared; only a shading device with the
  // shaded kind, or the studio kind on a studio device, leaves wireframe.
  d->wireframe = true;
  d->studio = d->surface_kind_1 = d->surface_kind_2 = d->surface_kind_3 = false;
  d->view_sequence = static_cast<int>(view);
  d->level_of_detail_on = VIEW_is_modeling_type(view);
  if (d->level_of_detail_on) {
    int kind = 0;
    ES_ask_view_surface_data(view, &kind);
    if (!DSS_DVC_is_shading()) {
      // Without shading only the third surface kind is recorded, so surface_kind_1 and
      // surface_kind_2 stay false and the view remains wireframe.
      d->surface_kind_3 = kind == SURFACE_KIND_3;
    } else {
      if (kind == SURFACE_SHADED) {
        d->wireframe = false;
        d->surface_kind_2 = true;
      } else if (kind == SURFACE_STUDIO && DSS_DVC_is_studio()) {
        d->wireframe = false;
        d->studio = true;
      }
      d->surface_kind_1 = kind == SURFACE_KIND_1;
      d->surface_kind_3 = d->surface_kind_3 || kind == SURFACE_KIND_3;
    }
  }
  // Shaded and studio views return here, so the hidden-edge setting can switch level of detail off
  // only for wireframe views.
  if (!d->wireframe) {
    d->partition_attributes = d->studio ? PARTITION_STUDIO : PARTITION_SHADED;
    return;
  }
  const int hidden = VIEW_ask_hidden_edges(view);
  if (hidden >= 2 && hidden <= 4)
    d->level_of_detail_on = false;
  d->partition_attributes = PARTITION_WIREFRAME;
}

int mode_label(const DSS_LOD_view_data_s &d) {
  // Wireframe takes precedence over studio, and studio over shaded, so a view yields exactly one
  // label to test against.
  return d.wireframe ? dss_lod::LABEL_WIREFRAME : d.studio ? dss_lod::LABEL_STUDIO : dss_lod::LABEL_SHADED;
}

// Whether the object has primitives drawn in the view's current mode.
bool has_primitives_for_mode(int view_sequence, MODEL_tag_t object) {
  DSS_LOD_view_data_s d{};
  // The data is built fresh from the active view of this sequence, so the mode always reflects the
  // view's current surface settings.
  analyse_view(&d, DISPLAY_ask_tag_of_active_vseq(view_sequence));
  // Primitives drawn in this session carry their labels; an object the
  // model file showed without them answers with the labels it was given.
  const std::int32_t address = DSS_IIF_ask_cgp_address(view_sequence, object);
  const int labels = CGP_ask_has_primitives(address) ? DSS_LABEL_ask_labels_of_address(address)
                                                     : DSS_LABEL_ask_labels_of_object(view_sequence, object);
  return (labels & mode_label(d)) != 0;
}

int box_value(std::uint32_t flags) {
  // If both box bits are set, the plain box is reported, because it is tested first.
  if (flags & DSS_LOD_REC_BOX)
    return DSS_LOD_BOX;
  if (flags & DSS_LOD_REC_BOX_SELECT)
    return DSS_LOD_BOX_SELECT_DETAIL;
  return DSS_LOD_NO_REPRESENTATION;
}

void fill(DSS_LOD_view_data_s *d, MODEL_tag_t view) {
  *d = DSS_LOD_view_data_s{};
  d->view = view;
  d->size_sensitivity = DSS_LOD_ask_small_objects_percent();
  d->volume_ratio = DSS_LOD_ask_volume_limit();
  d->small_object_representation = DSS_LOD_ask_small_objects();
  d->representation = DSS_LOD_ask_representation();
  d->always_render = DSS_LOD_ask_always_render_link();
  d->small_objects_on = d->small_object_representation != 0;
  d->representation_on = d->representation != 0;
  d->idle_regeneration = DSS_LOD_ask_auto_regen();
  d->volume_limiting = DSS_LOD_ask_volume_limiting_enabled();
  analyse_view(d, view);
  // A view that is not active gets sequence zero, and the next line then forces level of detail
  // off for it.
  d->view_sequence = DSS_VIEW_is_active(static_cast<int>(view)) ? static_cast<int>(view) : 0;
  d->level_of_detail_on = d->level_of_detail_on && d->view_sequence != 0;
  // This builds a 4x4 identity: indices 0, 5, 10 and 15 are the diagonal of the 16-entry matrix.
  std::fill(d->view_matrix, d->view_matrix + 16, 0.0);
  for (int i = 0; i < 4; ++i)
    d->view_matrix[i * 5] = 1;
  // The defaults span 0 to 1 on both ranges, so clipping_area is 1 whenever level of detail is
  // off.
  d->clipping[0] = d->clipping[2] = 0;
  d->clipping[1] = d->clipping[3] = 1;
  d->clipping_area = 1;
  if (!d->level_of_detail_on)
    return;
  DSS_VIEW_ask_4x4(view, d->view_matrix);
  DSS_VIEW_ask_xy_clipping(view, d->clipping);
  // For example, clipping {0, 4, 0, 5} gives (5 - 0) * (4 - 0) = 20.
  d->clipping_area = (d->clipping[3] - d->clipping[2]) * (d->clipping[1] - d->clipping[0]);
}

// ---- The small-object pass ----

struct pass_s {
  const DSS_LOD_view_data_s *data;
  int view;
};

void redraw(const DSS_LOD_view_data_s &d, std::uint32_t *flags, MODEL_tag_t object, int type, int s) {
  // A copy is drawn from, so the shared view data keeps its own small-object setting while
  // draw_one_box sees s.
  DSS_LOD_view_data_s with_s = d;
  with_s.small_object_representation = s;
  dss_lod::draw_one_box(object, with_s, type == RM_SOLID_TYPE);
  *flags &= ~BOX_BITS;
  if (s == DSS_LOD_BOX)
    *flags |= DSS_LOD_REC_BOX;
  else if (s == DSS_LOD_BOX_SELECT_DETAIL)
    *flags |= DSS_LOD_REC_BOX_SELECT;
}

// Whether the small-object rule asks for a redraw of a small object.
bool s_rule_redraws(int s, std::uint32_t flags) {
  switch (s) {
  case DSS_LOD_INVISIBLE:
    // An invisible small object needs a redraw only while a box is still recorded for it.
    return (flags & BOX_BITS) != 0;
  case DSS_LOD_BOX:
    return (flags & DSS_LOD_REC_BOX) == 0;
  case DSS_LOD_BOX_SELECT_DETAIL:
    return (flags & DSS_LOD_REC_BOX_SELECT) == 0;
  default:
    return false;
  }
}

void apply_small_rule(const pass_s &p, const DSS_IIF_record_s &record) {
  const DSS_LOD_view_data_s &d = *p.data;
  if (record.flags & DSS_LOD_REC_SKIP)
    return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(record.tag, &type, &subtype);
  // Only solids and type 139 take part, and objects with full-detail priority are never changed by
  // this rule.
  if ((type != RM_SOLID_TYPE && type != TYPE_FACETTED_BODY) ||
      DISPLAY_has_full_detail_priority(record.tag, d.always_render))
    return;
  const int s = d.small_object_representation;
  // For example, bounds {0, 0, 2, 3} give area 6; with size_sensitivity 0.1 and clipping_area 100
  // the limit is 10, so the object counts as small.
  const double area = (static_cast<double>(record.bounds[2]) - record.bounds[0]) *
                      (static_cast<double>(record.bounds[3]) - record.bounds[1]);
  // A zero small-object setting turns the rule off, so no object is treated as small.
  const bool small = s != 0 && area <= d.size_sensitivity * d.clipping_area;
  std::uint32_t flags = record.flags;
  // An object that is not small needs work only if it was previously marked small; otherwise it is
  // left untouched.
  if (!small) {
    if ((flags & DSS_LOD_REC_SMALL) == 0)
      return;
    if ((flags & BOX_BITS) == 0) { // an invisible small object comes back as a box
      // An object restored from invisible reuses the box kind of s when s is a box kind, and
      // otherwise falls back to a plain box.
      redraw(d, &flags, record.tag, type, s == DSS_LOD_BOX || s == DSS_LOD_BOX_SELECT_DETAIL ? s : DSS_LOD_BOX);
      flags |= DSS_LOD_REC_BOX;
    }
    flags &= ~DSS_LOD_REC_SMALL;
  } else if ((flags & DSS_LOD_REC_SMALL) == 0 && (flags & BOX_BITS) == 0) {
    redraw(d, &flags, record.tag, type, s);
    flags |= DSS_LOD_REC_SMALL;
  } else {
    if (s_rule_redraws(s, flags))
      redraw(d, &flags, record.tag, type, s);
    flags |= DSS_LOD_REC_SMALL;
  }
  // Flags are written back only when the rule changed them, so unchanged records cause no write.
  if (flags != record.flags)
    DSS_IIF_set_flags(p.view, record.tag, flags);
}

} // namespace

namespace dss_lod {

bool has_primitives_for_mode(int view_sequence, MODEL_tag_t object) {
  return ::has_primitives_for_mode(view_sequence, object);
}

DSS_LOD_view_data_s *create_view_data(MODEL_tag_t view) {
  // The caller owns the returned memory and releases it with SM_free, as the update pass does.
  auto *d = static_cast<DSS_LOD_view_data_s *>(SM_alloc(sizeof(DSS_LOD_view_data_s)));
  fill(d, view);
  return d;
}

int representation_of(DSS_LOD_view_data_s *data, MODEL_tag_t object, bool *small) {
  // Without view data the answer is no representation, and the object is reported as not small.
  if (data == nullptr) {
    if (small != nullptr)
      *small = false;
    return DSS_LOD_NO_REPRESENTATION;
  }
  return DSS_LOD_ask_object_vrepresentation(data->view_sequence, object, small);
}

} // namespace dss_lod

DSS_LOD_view_data_s *DSS_LOD_create_view_data(tag_t view) { return dss_lod::create_view_data(view); }

int DSS_LOD_ask_object_vrepresentation(int view_sequence, tag_t object, bool *small) {
  bool is_small = false;
  DSS_IIF_record_s record{};
  int answer = DSS_LOD_NO_REPRESENTATION;
  // An object missing from the view's records gets no representation and is reported as not small.
  if (DSS_IIF_lookup_in_iif(view_sequence, object, &record)) {
    const int boxed = box_value(record.flags);
    if (record.flags & DSS_LOD_REC_SMALL) {
      is_small = true;
      // A small object with no box bit set is invisible; otherwise the recorded box kind is
      // returned.
      answer = (record.flags & BOX_BITS) == 0 ? DSS_LOD_INVISIBLE : boxed;
    } else if (!has_primitives_for_mode(view_sequence, object)) {
      answer = DSS_LOD_FULL_DETAIL;
    } else {
      answer = boxed;
    }
  }
  if (small != nullptr)
    *small = is_small;
  return answer;
}

bool DSS_LOD_is_at_full_detail(int view_sequence, tag_t object) {
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(view_sequence, object, &record))
    return false;
  // With neither the small bit nor a box bit set, the object counts as full detail without
  // checking its primitives.
  if ((record.flags & (DSS_LOD_REC_SMALL | BOX_BITS)) == 0)
    return true;
  if (record.flags & DSS_LOD_REC_SMALL)
    return false;
  // A boxed object that is not small counts as full detail only when it has no primitives for the
  // current mode.
  return !has_primitives_for_mode(view_sequence, object);
}

void DSS_LOD_update_small_object_reps() {
  // Nothing is updated while the root part is not displayed.
  if (!PART_is_displayed(PART_ask_root_part()))
    return;
  for (int view : DSS_VIEW_ask_list_of_views(1)) {
    DSS_LOD_view_data_s *data = dss_lod::create_view_data(static_cast<MODEL_tag_t>(view));
    if (data->level_of_detail_on) {
      // The pickmap is brought up to date before any small-object redraw in this view.
      SEL_update_pickmap_as_needed(static_cast<tag_t>(view), view);
      const pass_s pass{data, view};
      std::vector<DSS_IIF_record_s> records;
      // Records are copied out first and the rule is applied after the cycle ends, so
      // DSS_IIF_set_flags runs outside the traversal.
      DSS_IIF_cycle_records(
          view,
          [](const DSS_IIF_record_s *r, void *out) {
            static_cast<std::vector<DSS_IIF_record_s> *>(out)->push_back(*r);
            return false;
          },
          &records);
      for (const DSS_IIF_record_s &record : records)
        apply_small_rule(pass, record);
    }
    // View data is freed for every view, including views where level of detail is off.
    SM_free(data);
  }
}
