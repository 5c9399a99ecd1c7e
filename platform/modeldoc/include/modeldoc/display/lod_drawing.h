// What the display library offers an object drawn as its box: the
// primitives it keeps per object and view under their labels, the edit of
// an object's primitives in a view, the line and strip drawing calls, the
// current display attributes, the regeneration context's questions and the
// face counts of bodies.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using LOD_DRAW_tag_t = std::uint32_t;
struct DSS_REGEN_context_s;

// ---- Regeneration contexts ----
// A context of its own for a drawing outside any regeneration; begun in a
// view, ended, deleted.
DSS_REGEN_context_s *DSS_REGEN_initialize_context();
void DSS_REGEN_begin_in_view(int view, DSS_REGEN_context_s *context);
void DSS_REGEN_delete_context(DSS_REGEN_context_s *context);
int DSS_REGEN_ask_view_sequence(const DSS_REGEN_context_s *context);
LOD_DRAW_tag_t DSS_REGEN_ask_view(const DSS_REGEN_context_s *context);
// Whether the regeneration is for plotting and whether it lets level of
// detail draw boxes; a new context takes the display's global answers.
bool DSS_REGEN_is_plotting(const DSS_REGEN_context_s *context);
bool DSS_REGEN_allows_lod(const DSS_REGEN_context_s *context);
void DSS_REGEN_set_plotting(DSS_REGEN_context_s *context, bool plotting, bool lod_allowed);
// The display's global answers (a plot in progress; level of detail allowed).
bool MDPCOM_is_MDPPLT();
bool DSS_REGEN_ask_global_lod_allowed();
void DSS_REGEN__set_global_for_tests(bool plotting, bool lod_allowed);

// ---- Primitives ----
// Mode labels: 256 wireframe, 512 shaded, 1024 studio; other bits are kinds
// within a mode.
// Facets: a triangle or polygon with a normal at each vertex, or a face's
// shareable facets placed by a transform.
enum DSS_PRIM_kind_e : int {
  DSS_PRIM_LINE = 1,
  DSS_PRIM_TRI_STRIP = 2,
  DSS_PRIM_TRIANGLE = 3,
  DSS_PRIM_POLYGON = 4,
  DSS_PRIM_SHARED = 5
};
struct DSS_PRIM_record_s {
  int kind;
  int label;
  std::uint32_t partition;  // the partition display attributes in force
  std::uint32_t box_flags;  // the common bits set when it was drawn
  int strip_mode;           // strips only
  int colour, font, width;  // the current attributes when it was drawn
  std::vector<std::array<double, 3>> points;
  std::array<double, 3> normal;
  // ---- facets
  std::vector<std::array<double, 3>> normals; // one per point
  unsigned edge_flags = 0;                    // triangles: bit i, edge i lies on a face edge
  std::uint32_t shared_topology = 0;          // shared: whose facets, of which face
  LOD_DRAW_tag_t shared_face = 0;
  std::array<double, 16> transform{};         // shared: where they are placed (row-major)
};
bool CGP_ask_has_primitives(std::int32_t address);
// Deletes the primitives carrying any label of the mask.
void CGP_delete_entity_primitives(std::int32_t address, int label_mask, int unused);
// Every label of the address's primitives, or-ed; 0 for none.
int DSS_LABEL_ask_labels_of_address(std::int32_t address);
// The label the next primitives carry; 0 gives the partition's mode label.
void DSS_LABEL_set_primitive_label(int label);
// The primitives at an address (hosts and tests read them).
std::vector<DSS_PRIM_record_s> DSS_PRIM_ask_primitives(std::int32_t address);

// ---- Drawing an object's primitives ----
// Opens the primitives at an address for edit (mode 1 adds to them); false
// for an address the display does not have.
bool DSS_edit_object_in_view(std::int32_t address, int mode);
void DSS_insert_partition();
void DSS_REGEN_change_partition_disp(std::uint32_t attributes);
// A new object's first primitives in the context's view: the object is the
// current entity (MDPCOM_set_ENTEID); it gets an address in its record.
void DSS_REGEN_start_partition_disp(DSS_REGEN_context_s *context, std::uint32_t attributes);
void DSS_REGEN_end_partition_disp(DSS_REGEN_context_s *context);
// The view a regeneration draws in: an object without primitives whose
// partition display changes gets its address there.
void DSS_PRIM__begin_view(int view_sequence);
void DSS_end_disp_in_view();
// Or-s bits into the display record of the object being drawn.
void DSS_IIF_set_common_bits(std::uint32_t bits);
void DSS_LINE_draw_line(const double from[3], const double to[3]);
void DSS_FACET_tri_strip(int count, const double (*points)[3], const double normal[3], int mode);

// ---- Current display attributes ----
void MDPCOM_set_ENTEID(LOD_DRAW_tag_t object);
void MDPCOM_set_ENTTYP(int type);
void MDPCOM_set_SUBTYP(int subtype);
void MDPCOM_set_MDPATN(int highlighted);
void MDPCOM_set_MDDEPT(int depth);
void MDPCOM_set_MDVMOD(int mode);
void MDPCOM_set_MDPCOL(int colour);
void MDPCOM_set_MDPFNT(int font);
void MDPCOM_set_MDPDEN(int width);
void MDPCOM_set_MDPLAY(int layer);
struct RM_display_data_s {
  int colour, font, width, layer, depth, view_mode;
};
// An object's display data (from its colour, font, width and layer words);
// false for an unknown object.
bool RM_ask_display_data(LOD_DRAW_tag_t object, RM_display_data_s *out);
// The colour bodies are drawn with when their own is not one of the 216.
int DSS_OPT__ask_bdycol();

// ---- Faceting ----
// The faceting library's parameters: whether a body's facets are kept
// after they are drawn (off at start), and the distance facets may stray
// from a curved surface (model units).
inline constexpr double FACET_DEFAULT_TOLERANCE = 0.1;
struct FACET_faceting_parms_s {
  bool keep_facets = false;
  double tolerance = FACET_DEFAULT_TOLERANCE;
};
void FACET_ask_faceting_parms(FACET_faceting_parms_s *parms);
void FACET_set_faceting_parms(const FACET_faceting_parms_s *parms);

// ---- Bodies ----
// Every occurrence of a prototype in the displayed part, in tag order.
std::vector<LOD_DRAW_tag_t> OCC_ask_occs_of_entity_in_dp(LOD_DRAW_tag_t prototype);
// The faces of a solid body: those its loops give (its prototype's for an
// occurrence), else the count of "faces=<n>" with `faces` left empty.
int PX_body_ask_faces_sm(LOD_DRAW_tag_t body, std::vector<LOD_DRAW_tag_t> *faces);
int FACET_ask_num_faces(LOD_DRAW_tag_t faceted_body);

// Test support: display data as a file written by an older release may
// hold it (values outside the ranges the model reader accepts).
void RM__store_display_data_for_tests(LOD_DRAW_tag_t object, const RM_display_data_s &data);
void DSS_PRIM__reset_for_tests();
