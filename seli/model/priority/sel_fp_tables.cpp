// The built-in categories and priority sets of flexible priority.
#include <iterator>

#include "seli/model/priority/sel_fp_internal.h"

namespace sel::fp {
namespace {

constexpr int CODE_FEATURES = 70;
constexpr int CODE_SOLID_BODIES = 71;
constexpr int CODE_CAE_BODIES = 108;
constexpr int CODE_CAE_FACES = 109;
constexpr int CODE_CAE_EDGES = 110;
constexpr int CODE_CAE_MESH = 118;
constexpr int TYPE_SHEET_BODY_GROUP = 139;
constexpr int TYPE_COMPONENT = 63;
// Entity types the Annotations tab enables, passed as one array with its size.
constexpr int ANNOTATION_TYPES[] = {25, 26, 165, 158, 248, 148, 154, 177};

// The check given to EDGESFACES; it accepts every object, just as a null check would.
bool always(const SEL_selected_object_s *) { return true; }

// Enables each listed subtype code on the filter in one call; types does the same for entity
// types.
void codes(SEL_filter_s *filter, std::initializer_list<int> list) {
  SEL_enable_rm_subtypes(filter, static_cast<int>(list.size()), std::data(list));
}
void types(SEL_filter_s *filter, std::initializer_list<int> list) {
  SEL_enable_rm_types(filter, static_cast<int>(list.size()), std::data(list));
}

struct category_row_s {
  int btn_id;
  const char *name;
  void (*fill)(SEL_filter_s *filter);
  check_fn_t check;
};

// A row's position is its category id, not its button id: CAE EDGES is id 6 with button 2143, and
// CAE BODIES is id 7 with button 2142. The sets name categories by these ids in their pairs.
const category_row_s CATEGORY_ROWS[SEL_FP_CAT_MAX + 1] = {
    {2136, "FEATURES", [](SEL_filter_s *f) { codes(f, {CODE_FEATURES}); }, nullptr},
    {2137, "EDGESFACES",
     [](SEL_filter_s *f) {
       SEL_enable_all_edges(f, false);
       SEL_enable_all_faces(f, false);
     },
     always},
    {2138, "BODIES",
     [](SEL_filter_s *f) {
       codes(f, {CODE_SOLID_BODIES});
       types(f, {TYPE_SHEET_BODY_GROUP});
     },
     nullptr},
    {2139, "EDGES", [](SEL_filter_s *f) { SEL_enable_all_edges(f, false); }, nullptr},
    {2140, "COMPONENTS", [](SEL_filter_s *f) { types(f, {TYPE_COMPONENT}); }, nullptr},
    {2141, "CAE FACES", [](SEL_filter_s *f) { codes(f, {CODE_CAE_FACES}); }, nullptr},
    {2143, "CAE EDGES", [](SEL_filter_s *f) { codes(f, {CODE_CAE_EDGES}); }, nullptr},
    {2142, "CAE BODIES", [](SEL_filter_s *f) { codes(f, {CODE_CAE_BODIES}); }, nullptr},
    {2144, "CAE MESH", [](SEL_filter_s *f) { codes(f, {CODE_CAE_MESH}); }, nullptr},
};

// The filter is cleared first, so an entry without fill keeps an empty filter; giving a bitmap
// marks the entry as used.
void entry(entry_s *e, const char *bitmap, const char *label,
           void (*fill)(SEL_filter_s *filter) = nullptr) {
  SEL_clear_filter(&e->filter);
  if (fill != nullptr)
    fill(&e->filter);
  e->bitmap = bitmap;
  e->label = label;
}

// The quick-pick tabs the two modelling sets share.
void modeling_entries(set_s *set) {
  // Fills tabs 0 to 4; later tabs keep the empty bitmap that fill_sets left them and stay unused.
  entry(&set->entries[0], "wire_zone", "Construction Objects");
  entry(&set->entries[1], "feature_priority", "Features",
        [](SEL_filter_s *f) { codes(f, {CODE_FEATURES}); });
  // Faces and edges are turned off before the body codes and the sheet body group type are turned
  // on.
  entry(&set->entries[2], "body_parts", "Body Objects", [](SEL_filter_s *f) {
    SEL_disable_all_faces(f);
    SEL_disable_all_edges(f);
    codes(f, {CODE_SOLID_BODIES});
    types(f, {TYPE_SHEET_BODY_GROUP});
  });
  entry(&set->entries[3], "component_priority", "Components",
        [](SEL_filter_s *f) { types(f, {TYPE_COMPONENT}); });
  entry(&set->entries[4], "annotation_qp_lc", "Annotations", [](SEL_filter_s *f) {
    SEL_enable_rm_types(f, static_cast<int>(std::size(ANNOTATION_TYPES)), ANNOTATION_TYPES);
  });
}

// Each pair is a category id with its priority. The list replaces any earlier pairs, and
// fp_cat_count ends at the list's size.
void pairs(set_s *set, std::initializer_list<pair_s> list) {
  set->fp_cat_count = 0;
  for (const pair_s &p : list)
    set->cat_array[set->fp_cat_count++] = p;
}

} // namespace

// Every id from 0 to SEL_FP_CAT_MAX is refilled from its row, and no category gets a list
// procedure.
void fill_categories(category_s (&categories)[SEL_FP_CAT_MAX + 1]) {
  for (int id = 0; id <= SEL_FP_CAT_MAX; ++id) {
    const category_row_s &row = CATEGORY_ROWS[id];
    category_s &c = categories[id];
    c.btn_id = row.btn_id;
    c.name = row.name;
    c.check = row.check;
    c.list_proc = nullptr;
    SEL_clear_filter(&c.filter);
    row.fill(&c.filter);
  }
}

void fill_sets(set_s (&sets)[SEL_FP_SET_MAX + 1]) {
  // Resetting each set first leaves every tab unused and top_fp_index and default_entry at 0
  // unless they are set below.
  for (set_s &set : sets)
    set = set_s{};

  set_s &parts = sets[SEL_FP_SET_MODELING_PARTS];
  parts.name = "MODELING";
  // The parts set pairs categories 1 to 4 (EDGESFACES, BODIES, EDGES, COMPONENTS); the general
  // modelling set also adds FEATURES, id 0, at priority 2.
  pairs(&parts, {{1, 3}, {2, 4}, {3, 2}, {4, 6}});
  modeling_entries(&parts);
  parts.list_proc = modeling_list_proc;

  set_s &modeling = sets[SEL_FP_SET_MODELING];
  modeling.name = "MODELING";
  pairs(&modeling, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}});
  modeling_entries(&modeling);
  modeling.list_proc = modeling_list_proc;

  set_s &cae = sets[SEL_FP_SET_CAE];
  cae.name = "CAE";
  // The CAE set uses categories 5 to 8 and has only three tabs and no list procedure.
  pairs(&cae, {{5, 2}, {6, 3}, {7, 4}, {8, 5}});
  entry(&cae.entries[0], "wire_zone", "Construction Objects");
  entry(&cae.entries[1], "mesh3d_hex", "Mesh", [](SEL_filter_s *f) { codes(f, {CODE_CAE_MESH}); });
  entry(&cae.entries[2], "body_parts", "Body Objects", [](SEL_filter_s *f) {
    codes(f, {CODE_CAE_BODIES, CODE_CAE_FACES, CODE_CAE_EDGES});
  });
}

} // namespace sel::fp
