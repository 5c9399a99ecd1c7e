// The display's primitives of objects drawn as boxes: kept per address
// (the address of the object's record in a view), each with its label, the partition
// display in force and the attributes current when it was drawn. An edit
// is opened on an address, or a new object's first partition display gives
// it one; lines and strips drawn meanwhile go there.
#include "modeldoc/display/lod_drawing.h"
#include "lod_drawing_internal.h"

#include <map>

#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/model/model.h"

namespace {

// The labels are separate bits, so a mask can select several modes and an address's labels can be
// ORed together.
constexpr int LABEL_WIREFRAME = 256;
constexpr int LABEL_SHADED = 512;
constexpr int LABEL_STUDIO = 1024;
constexpr std::uint32_t PARTITION_WIREFRAME = 0x40000001;
constexpr std::uint32_t PARTITION_STUDIO = 0x20000004;
constexpr int DEFAULT_BODY_COLOUR = 1;
// Addresses given here lie above those the model gives its records.
constexpr std::int32_t FIRST_ADDRESS = 1 << 30;

// The primitives drawn for one address, together with the view and object they belong to.
struct entity_s {
  int view;
  LOD_DRAW_tag_t object;
  std::vector<DSS_PRIM_record_s> primitives;
};

struct attributes_s {
  LOD_DRAW_tag_t object = 0;
  int colour = 0, font = 0, width = 0;
};

struct state_s {
  std::map<std::int32_t, entity_s> entities;
  std::int32_t next_address = FIRST_ADDRESS;
  // DSS_NO_PRIMITIVES when nothing is open. add() drops primitives while nothing is open.
  std::int32_t open = DSS_NO_PRIMITIVES; // the address being drawn
  std::uint32_t partition = PARTITION_WIREFRAME;
  // When nonzero, this label overrides the one derived from the partition. It is set by
  // DSS_LABEL_set_primitive_label.
  int label = 0;
  attributes_s current;
  // Entries here take precedence over the model's attributes in RM_ask_display_data.
  std::map<LOD_DRAW_tag_t, RM_display_data_s> stored; // data as an older file left it
  // Set by DSS_PRIM__begin_view. DSS_REGEN_change_partition_disp opens an object only when this is
  // nonzero.
  int view = 0;                                        // the view being regenerated
  FACET_faceting_parms_s faceting{};
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

// Only exact matches count: the wireframe partition gives 256, the studio partition gives 1024,
// and every other value gives 512.
int mode_label(std::uint32_t partition) {
  if (partition == PARTITION_WIREFRAME)
    return LABEL_WIREFRAME;
  return partition == PARTITION_STUDIO ? LABEL_STUDIO : LABEL_SHADED;
}

entity_s *entity(std::int32_t address) {
  const auto it = st().entities.find(address);
  return it != st().entities.end() ? &it->second : nullptr;
}

} // namespace

namespace lod_drawing {

DSS_PRIM_record_s primitive(int kind) {
  const state_s &s = st();
  DSS_PRIM_record_s p{};
  p.kind = kind;
  // The label, partition and attributes are copied at creation, so later changes of partition or
  // MDPCOM values leave earlier primitives unchanged.
  p.label = s.label != 0 ? s.label : mode_label(s.partition);
  p.partition = s.partition;
  p.colour = s.current.colour;
  p.font = s.current.font;
  p.width = s.current.width;
  return p;
}

void add(DSS_PRIM_record_s p) {
  entity_s *e = entity(st().open);
  // With no entity open, the primitive is discarded.
  if (e == nullptr)
    return;
  DSS_IIF_record_s r{};
  if (DSS_IIF_lookup_in_iif(e->view, e->object, &r))
    p.box_flags = r.flags;
  e->primitives.push_back(std::move(p));
}

bool open_object(int view, LOD_DRAW_tag_t object, std::uint32_t partition) {
  state_s &s = st();
  // The partition and current object are set even when the lookup below fails.
  s.partition = partition;
  s.current.object = object;
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(view, object, &r))
    return false;
  if (entity(r.address) == nullptr) {
    // A record without an address gets the next one, for example 1<<30, then (1<<30)+1. It is
    // written back, so later lookups find the same entity. A record that has an address but no
    // entity gets a fresh, empty entity at that address.
    if (r.address == DSS_NO_PRIMITIVES) {
      r.address = s.next_address++;
      DSS_IIF_update_record(view, &r);
    }
    s.entities[r.address] = entity_s{view, r.tag, {}};
  }
  s.open = r.address;
  return true;
}

// Returns DSS_NO_PRIMITIVES unless an existing entity is open.
std::int32_t open_address() { return entity(st().open) != nullptr ? st().open : DSS_NO_PRIMITIVES; }
int open_view() {
  const entity_s *e = entity(st().open);
  return e != nullptr ? e->view : 0;
}
LOD_DRAW_tag_t open_tag() {
  const entity_s *e = entity(st().open);
  return e != nullptr ? e->object : 0;
}
int current_mode_label() { return mode_label(st().partition); }
void close() { st().open = DSS_NO_PRIMITIVES; }

} // namespace lod_drawing

bool CGP_ask_has_primitives(std::int32_t address) {
  const entity_s *e = entity(address);
  return e != nullptr && !e->primitives.empty();
}

void CGP_delete_entity_primitives(std::int32_t address, int label_mask, int) {
  entity_s *e = entity(address);
  if (e == nullptr)
    return;
  // Removes each primitive sharing any bit with the mask. For example, 256 | 512 removes both
  // wireframe and shaded primitives. The third argument is ignored.
  std::erase_if(e->primitives, [&](const DSS_PRIM_record_s &p) { return (p.label & label_mask) != 0; });
}

int DSS_LABEL_ask_labels_of_address(std::int32_t address) {
  const entity_s *e = entity(address);
  int labels = 0;
  if (e != nullptr)
    for (const DSS_PRIM_record_s &p : e->primitives)
      labels |= p.label;
  // The OR of every primitive's label, and 0 for an unknown or empty address.
  return labels;
}

void DSS_LABEL_set_primitive_label(int label) { st().label = label; }

std::vector<DSS_PRIM_record_s> DSS_PRIM_ask_primitives(std::int32_t address) {
  const entity_s *e = entity(address);
  return e != nullptr ? e->primitives : std::vector<DSS_PRIM_record_s>{};
}

bool DSS_edit_object_in_view(std::int32_t address, int) {
  // Only addresses that already have an entity can be opened. The second argument is ignored.
  if (entity(address) == nullptr)
    return false;
  st().open = address;
  return true;
}

void DSS_insert_partition() {}

namespace {

// Opens the current entity's primitives in a view, giving it an address
// when it has none.
void open_current(int view) {
  // Works like open_object, but uses the object set through MDPCOM_set_ENTEID and leaves the
  // partition alone.
  state_s &s = st();
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(view, s.current.object, &r))
    return;
  if (entity(r.address) == nullptr) {
    if (r.address == DSS_NO_PRIMITIVES) {
      r.address = s.next_address++;
      DSS_IIF_update_record(view, &r);
    }
    s.entities[r.address] = entity_s{view, r.tag, {}};
  }
  s.open = r.address;
}

} // namespace

void DSS_REGEN_change_partition_disp(std::uint32_t attributes) {
  state_s &s = st();
  s.partition = attributes;
  // Opens the current object only when nothing is open and a view has been begun. Otherwise only
  // primitives made afterwards take the new partition.
  if (entity(s.open) == nullptr && s.view != 0)
    open_current(s.view);
}

void DSS_PRIM__begin_view(int view_sequence) { st().view = view_sequence; }

void DSS_REGEN_start_partition_disp(DSS_REGEN_context_s *context, std::uint32_t attributes) {
  st().partition = attributes;
  // The partition is set before opening, so primitives drawn in this display carry it.
  open_current(DSS_REGEN_ask_view_sequence(context));
}

void DSS_REGEN_end_partition_disp(DSS_REGEN_context_s *) { st().open = DSS_NO_PRIMITIVES; }
void DSS_end_disp_in_view() { st().open = DSS_NO_PRIMITIVES; }

void DSS_IIF_set_common_bits(std::uint32_t bits) {
  const entity_s *e = entity(st().open);
  DSS_IIF_record_s r{};
  // A no-op when nothing is open or the open object has no index record. Otherwise the bits are
  // ORed into the record and written back.
  if (e == nullptr || !DSS_IIF_lookup_in_iif(e->view, e->object, &r))
    return;
  r.flags |= bits;
  DSS_IIF_update_record(e->view, &r);
}

void DSS_LINE_draw_line(const double from[3], const double to[3]) {
  DSS_PRIM_record_s p = lod_drawing::primitive(DSS_PRIM_LINE);
  p.points = {{from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
  lod_drawing::add(std::move(p));
}

void DSS_FACET_tri_strip(int count, const double (*points)[3], const double normal[3], int mode) {
  DSS_PRIM_record_s p = lod_drawing::primitive(DSS_PRIM_TRI_STRIP);
  p.strip_mode = mode;
  for (int i = 0; i < count; ++i)
    p.points.push_back({points[i][0], points[i][1], points[i][2]});
  // A strip carries one normal for all its points.
  p.normal = {normal[0], normal[1], normal[2]};
  lod_drawing::add(std::move(p));
}

// Chooses the object that open_current opens. The colour, font and width setters below affect only
// primitives created afterwards.
void MDPCOM_set_ENTEID(LOD_DRAW_tag_t object) { st().current.object = object; }
void MDPCOM_set_ENTTYP(int) {}
void MDPCOM_set_SUBTYP(int) {}
void MDPCOM_set_MDPATN(int) {}
void MDPCOM_set_MDDEPT(int) {}
void MDPCOM_set_MDVMOD(int) {}
void MDPCOM_set_MDPCOL(int colour) { st().current.colour = colour; }
void MDPCOM_set_MDPFNT(int font) { st().current.font = font; }
void MDPCOM_set_MDPDEN(int width) { st().current.width = width; }
void MDPCOM_set_MDPLAY(int) {}

bool RM_ask_display_data(LOD_DRAW_tag_t object, RM_display_data_s *out) {
  MODEL_display_attributes_s a{};
  // The model's display attributes must exist, even when stored data is present for the object.
  if (out == nullptr || !ES_ask_display_attributes(object, &a))
    return false;
  if (const auto it = st().stored.find(object); it != st().stored.end()) {
    *out = it->second;
    return true;
  }
  *out = RM_display_data_s{a.colour, a.font, a.width, a.layer, 0, 0};
  return true;
}

void FACET_ask_faceting_parms(FACET_faceting_parms_s *parms) {
  if (parms != nullptr)
    *parms = st().faceting;
}
void FACET_set_faceting_parms(const FACET_faceting_parms_s *parms) {
  if (parms != nullptr)
    st().faceting = *parms;
}

int DSS_OPT__ask_bdycol() { return DEFAULT_BODY_COLOUR; }

int PX_body_ask_faces_sm(LOD_DRAW_tag_t body, std::vector<LOD_DRAW_tag_t> *faces) {
  std::vector<LOD_DRAW_tag_t> of_loops = FACET_ask_faces_of_body(body);
  // When FACET_ask_faces_of_body finds no faces, the count comes from the model, and the caller's
  // list receives that empty vector.
  const int count = of_loops.empty() ? MODEL_ask_face_count(body) : static_cast<int>(of_loops.size());
  if (faces != nullptr)
    *faces = std::move(of_loops);
  return count;
}

int FACET_ask_num_faces(LOD_DRAW_tag_t faceted_body) { return MODEL_ask_face_count(faceted_body); }

void RM__store_display_data_for_tests(LOD_DRAW_tag_t object, const RM_display_data_s &data) {
  st().stored[object] = data;
}

void DSS_PRIM__reset_for_tests() { st() = state_s{}; }
