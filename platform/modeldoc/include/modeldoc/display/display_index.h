// The display's per-view index of the objects it shows, and how the display
// keeps the selection module's pick maps in step with it: the selection
// module hands over its map operations at start-up, and the display calls
// them as objects are shown, moved and removed and as views change.
#pragma once
#include <cstdint>
#include <vector>

using DSS_tag_t = std::uint32_t;

// No primitives in the graphics pipeline.
inline constexpr std::int32_t DSS_NO_PRIMITIVES = -1;

// One object as a view shows it: its tag, flags and 2-D box in the view
// (x min, y min, x max, y max), kept in single precision; the address of
// its primitives in the graphics pipeline and the vertex scale of a face
// drawn from cached facets.
struct DSS_IIF_record_s {
  DSS_tag_t tag;
  std::uint32_t flags;
  float bounds[4];
  std::int32_t address = DSS_NO_PRIMITIVES;
  float vertex_scale = 0;
};
// The object is hidden in the view (either bit).
inline constexpr std::uint32_t DSS_IIF_HIDDEN = 0x1;
inline constexpr std::uint32_t DSS_IIF_HIDDEN_TOO = 0x2;
// The display does not ask the pick map to drop the object (and level of
// detail and frame rate leave it alone).
inline constexpr std::uint32_t DSS_IIF_SKIP = 0x40;
// Level of detail and frame rate: a face drawn from cached facets, reduced
// for frame rate, culled, small, drawn as a box (representation 2 or 3),
// kept hidden whatever its level.
inline constexpr std::uint32_t DSS_IIF_CACHED_FACETS = 0x200;
inline constexpr std::uint32_t DSS_IIF_REDUCED = 0x400;
inline constexpr std::uint32_t DSS_IIF_CULLED = 0x800;
inline constexpr std::uint32_t DSS_IIF_SMALL = 0x1000;
inline constexpr std::uint32_t DSS_IIF_BOX = 0x2000;
inline constexpr std::uint32_t DSS_IIF_BOX_SELECT = 0x4000;
inline constexpr std::uint32_t DSS_IIF_KEEP_HIDDEN = 0x8000;
// The display level in bits 16-18: full detail, box, hidden.
inline constexpr int DSS_IIF_LEVEL_SHIFT = 16;
inline constexpr std::uint32_t DSS_IIF_LEVEL_MASK = 0x7u << DSS_IIF_LEVEL_SHIFT;
inline constexpr int DSS_LEVEL_FULL_DETAIL = 0, DSS_LEVEL_BOX = 1, DSS_LEVEL_HIDDEN = 2;
inline int DSS_IIF_ask_level(std::uint32_t flags) {
  return static_cast<int>((flags & DSS_IIF_LEVEL_MASK) >> DSS_IIF_LEVEL_SHIFT);
}
inline std::uint32_t DSS_IIF_with_level(std::uint32_t flags, int level) {
  return (flags & ~DSS_IIF_LEVEL_MASK) |
         ((static_cast<std::uint32_t>(level) << DSS_IIF_LEVEL_SHIFT) & DSS_IIF_LEVEL_MASK);
}

// The record of an object in a view; false when the view does not show it.
bool DSS_IIF_lookup_in_iif(int view, DSS_tag_t tag, DSS_IIF_record_s *record);
// Calls `fn` with every record of a view, in tag order, until it answers true.
using DSS_IIF_record_fn_t = bool (*)(const DSS_IIF_record_s *record, void *data);
void DSS_IIF_cycle_records(int view, DSS_IIF_record_fn_t fn, void *data);

// ---- The pick maps' feed ----------------------------------------------------------
struct DSS_SEL_map_fns_s {
  // Files an object under its new box (replacing its old filing).
  int (*add)(int vseq, DSS_tag_t tag, bool replace, const double old_bounds[4],
             const double new_bounds[4]);
  // Drops an object from a view's map.
  void (*remove)(int vseq, DSS_tag_t tag);
  // A view starts showing objects: an empty map; a view goes: no map.
  void (*init_view)(int vseq);
  void (*delete_view)(int vseq);
  // The view's clipping boundary changed.
  void (*invalidate_bounds)(int vseq);
};
// Keeps a copy (null forgets it); until then the display keeps no maps.
void DSS_SEL_register_map_fns(const DSS_SEL_map_fns_s *fns);
// Computes the record's box and files it through the registered `add`.
void DSS_SEL_update_map(int vseq, const DSS_IIF_record_s *record, bool replace);
// Drops an object from the map of every view that shows it, through the
// registered `remove`.
void DSS_SEL_remove_from_maps(DSS_tag_t tag);

// ---- Changes the display makes -------------------------------------------------------
// Shows an object in a view with a box as the display computed it (any
// numbers), or moves it there; false for an unknown object or view.
bool DSS_IIF_set_box(int view, DSS_tag_t tag, const double box[4]);
// Puts a record into a view's index, replacing the object's record there
// (`fresh`: a record made by the caller rather than one taken out before;
// both are kept alike), and takes one out; neither tells the pick map,
// which the caller keeps in step. False for an unknown object or view, or
// a record that is not there.
bool DSS_IIF_insert_in_iif(int view, const DSS_IIF_record_s *record, bool fresh);
bool DSS_IIF_delete_from_iif(int view, DSS_tag_t tag);
// Writes a record's flags, primitive address and vertex scale back; false
// when the view does not show the object.
bool DSS_IIF_update_record(int view, const DSS_IIF_record_s *record);
// Every record of a view, in tag order (as DSS_IIF_cycle_records).
void DSS_IIF_for_all_in_iif(int view, DSS_IIF_record_fn_t fn, void *data);
// The number of records of a view.
int DSS_IIF_ask_entity_count(int view, int which, int unused);
// The primitive address of an object in a view, DSS_NO_PRIMITIVES for none.
std::int32_t DSS_IIF_ask_cgp_address(int view, DSS_tag_t tag);
// Sets the record's flags (the map is not told: a hidden object is found
// again at the next rebuild or update).
bool DSS_IIF_set_flags(int view, DSS_tag_t tag, std::uint32_t flags);
// Moves an object by (dx, dy) in every view that shows it.
bool DSS_move_object(DSS_tag_t tag, double dx, double dy);
// Turns a view by 90 degrees about the centre of its bounds: every box in
// it turns and the view is marked rotated (its map is rebuilt when next
// brought up to date). False for an unknown view.
bool DSS_VIEW_rotate(int view);
// The view's scale changed; objects marked out of date.
void DSS_VIEW_set_scale_changed(int view);
void DSS_VIEW_mark_out_of_date(int view, DSS_tag_t tag);

// ---- What the map update reads ---------------------------------------------------
bool DSS_VIEW_ask_rotation_flag(int view);
void DSS_VIEW_clear_rotation_flag(int view);
// The view turned: its map is rebuilt when next brought up to date.
void DSS_VIEW_set_rotation_flag(int view);
bool DSS_VIEW_ask_scale_flag(int view);
void DSS_VIEW_clear_scale_flag(int view);
std::vector<DSS_tag_t> DSS_VIEW_ask_out_of_date(int view);
void DSS_VIEW_empty_out_of_date(int view);
// The display's octree of a view learns that an object changed.
void DSS_OCTR_update_tree(int view, DSS_tag_t tag);
int DSS_OCTR__ask_update_count();
void DSS_OCTR__reset_for_tests();

// ---- Facet display ------------------------------------------------------------------
// A facet display object (type 25 subtype 41) displays another object
// ("displays=<tag>"); a facetted body (type 139 subtype 0) is the facet
// model of a solid ("solid=<tag>"). 0 for none.
DSS_tag_t DSS_FACET_ask_displayed_object(DSS_tag_t facet_object);
DSS_tag_t FACET_ask_solid_of_body(DSS_tag_t facetted_body);
// A part occurrence that is a stub ("stub") shows nothing of its own.
bool OCC_is_stub(DSS_tag_t part_occurrence);
// Geometrically visible: not blanked.
bool OCC_is_geometrically_visible(DSS_tag_t part_occurrence);
// The entity occurrences held by a part occurrence, in tag order; hidden
// ones (blanked) are left out.
std::vector<DSS_tag_t> OCC_ask_entity_occurrences(DSS_tag_t part_occurrence);
