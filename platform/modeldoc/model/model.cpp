// The in-memory model: parts, views and objects read from a model file.
#include "modeldoc/display/curve_drawing.h"
#include "modeldoc/display/display_index.h"
#include "display/display_octree_internal.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/display/display_sets.h"
#include "geometry/geometry_internal.h"
#include "records/layers_internal.h"
#include "records/manufacturing_lists_internal.h"
#include "records/grid_words_internal.h"
#include "records/occurrence_placement_internal.h"
#include "records/patterns_internal.h"
#include "records/reader_words.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/sleep_state.h"
#include "modeldoc/model/part_update.h"
#include "modeldoc/model/point_collection.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/drawing_selection.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/facet_drawing.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/display/lod_display.h"
#include "basesvc/memory/om.h"
#include "modeldoc/model/pick_records.h"
#include "records/object_pieces_internal.h"
#include "records/solid_lines_internal.h"
#include "model/tag_index_internal.h"
#include "records/feature_sets_internal.h"
#include "records/drawing_curves_internal.h"
#include "records/facet_faces_internal.h"
#include "records/analysis_lines_internal.h"
#include "modeldoc/model/proxy.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "modeldoc/model/entity_types.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int TRACE_LINE_TYPE = 164;

struct box_s {
  double v[4];
  std::uint32_t flags = 0; // a view's display record: DSS_IIF_ bits
  std::int32_t address = DSS_NO_PRIMITIVES; // of its primitives in the graphics pipeline
  float vertex_scale = 0;
  // The generation of its view that the box was made for (view_s).
  std::uint32_t made_at = 0;
};

// Primitive addresses are handed out as the display draws objects.
std::int32_t g_last_address = 0;
std::int32_t next_address() { return ++g_last_address; }

// An object's boxes by view, in view order. Nearly every object is shown in
// one or two views: those boxes sit in the object's record itself, so that
// a pick asking for a box reads the record's first lines and no node of its
// own. More views move them all to the heap.
class view_boxes_s {
public:
  using value_type = std::pair<int, box_s>;

  view_boxes_s() = default;
  view_boxes_s(const view_boxes_s &other) { *this = other; }
  view_boxes_s &operator=(const view_boxes_s &other) {
    if (this != &other) {
      more_ = other.more_;
      size_ = other.size_;
      std::copy(other.inline_, other.inline_ + INLINE, inline_);
    }
    return *this;
  }
  view_boxes_s(view_boxes_s &&other) noexcept { *this = std::move(other); }
  view_boxes_s &operator=(view_boxes_s &&other) noexcept {
    if (this != &other) {
      more_ = std::move(other.more_);
      size_ = other.size_;
      std::copy(other.inline_, other.inline_ + INLINE, inline_);
      other.more_.clear();
      other.size_ = 0;
    }
    return *this;
  }

  value_type *begin() { return data(); }
  value_type *end() { return data() + size_; }
  const value_type *begin() const { return data(); }
  const value_type *end() const { return data() + size_; }
  bool empty() const { return size_ == 0; }

  value_type *find(int view) { return const_cast<value_type *>(std::as_const(*this).find(view)); }
  const value_type *find(int view) const {
    const value_type *at = lower(view);
    return at != end() && at->first == view ? at : end();
  }
  std::size_t count(int view) const { return find(view) != end() ? 1 : 0; }

  std::pair<value_type *, bool> emplace(int view, const box_s &box) {
    value_type *at = const_cast<value_type *>(lower(view));
    if (at != end() && at->first == view)
      return {at, false};
    const std::size_t place = static_cast<std::size_t>(at - begin());
    if (size_ < INLINE) {
      std::copy_backward(inline_ + place, inline_ + size_, inline_ + size_ + 1);
      inline_[place] = {view, box};
    } else {
      if (size_ == INLINE)
        more_.assign(inline_, inline_ + INLINE);
      more_.insert(more_.begin() + static_cast<std::ptrdiff_t>(place), value_type{view, box});
    }
    ++size_;
    return {begin() + place, true};
  }
  void insert_or_assign(int view, const box_s &box) {
    if (auto [at, added] = emplace(view, box); !added)
      at->second = box;
  }
  std::size_t erase(int view) {
    value_type *at = find(view);
    if (at == end())
      return 0;
    const std::size_t place = static_cast<std::size_t>(at - begin());
    if (size_ <= INLINE) {
      std::copy(inline_ + place + 1, inline_ + size_, inline_ + place);
    } else {
      more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(place));
      if (more_.size() == INLINE) {
        std::copy(more_.begin(), more_.end(), inline_);
        more_.clear();
      }
    }
    --size_;
    return 1;
  }

private:
  static constexpr std::size_t INLINE = 2;

  value_type *data() { return size_ <= INLINE ? inline_ : more_.data(); }
  const value_type *data() const { return size_ <= INLINE ? inline_ : more_.data(); }
  const value_type *lower(int view) const {
    return std::lower_bound(begin(), end(), view, [](const value_type &v, int w) { return v.first < w; });
  }

  std::size_t size_ = 0;
  value_type inline_[INLINE]{};
  std::vector<value_type> more_; // all of them, once there are more than INLINE
};

// What the model keeps of an object that a pick seldom asks for, held
// apart so that the objects' records stay small.
struct object_more_s {
  std::string name;
  MODEL_tag_t part = 0;
  std::vector<MODEL_tag_t> later_groups; // groups after the first that hold it, in file order
  MODEL_tag_t link = 0;      // motion link whose geometry the object is
  MODEL_tag_t member_of = 0; // the drafting object it is a member of
  int udo_flag = 0;          // user-defined object: its class flag
  int owned_selection = 0;   // user-defined object: 1 selects owned objects as itself
  MODEL_tag_t part_occ = 0;  // entity occurrence: the part occurrence holding it
  MODEL_tag_t parent = 0;    // part occurrence: its parent part occurrence
  MODEL_tag_t feature = 0;   // the feature whose displayed entity the object is
  MODEL_tag_t feature_set = 0; // feature: the feature set holding it
  int feature_kind = 3;      // feature: its kind (0 dual curve, 1 datum, 2 dual sketch, 3 other)
  MODEL_tag_t general_of = 0; // a general object of this feature
  std::string class_name;     // the object-manager class the file gives it ("class=")
  MODEL_tag_t section = 0;   // the section line (type 200 or 202) the object promotes to
  int routing = 0;           // 1 routing segment, 2 body stock, 3 segment stock
  MODEL_tag_t thread_of = 0; // a thread arc of this solid body
  bool reference = false;    // a sketch's reference curve: drawn, never swept
  MODEL_tag_t shape = 0;     // trace line: the curve it is shaped by
  MODEL_tag_t body = 0;      // analysis face: its body
  std::vector<MODEL_tag_t> faces; // analysis edge: the faces it bounds
  MODEL_tag_t inherited_from = 0; // product information: the object it was inherited from
  std::vector<MODEL_tag_t> pmi_with; // product information: the objects it is tied to
  bool part_occ_selected = false; // part occurrence: marked selected in its part
  bool handle = false; // a display object that is a manipulation handle
  bool high_priority = false; // a display object that is a high-priority point
  bool full_priority = false; // always drawn at full detail
  bool ff_priority = false;   // kept at full detail while the view moves
  int face_count = 0;         // its faces when drawn ("faces="; 0: not given)
  bool unshaded = false; // drawn as a wireframe in shaded views
  std::map<int, std::uint32_t> lod_flags; // level-of-detail bits per view
  bool lightweight = false; // a part occurrence shown light-weight
  bool has_ends = false;
  box_s ends{};
  bool has_box3 = false;
  double box3[6] = {0, 0, 0, 0, 0, 0}; // model space: x0, y0, z0, x1, y1, z1
  bool unsectioned = false;             // exempt from sectioning
  MODEL_tag_t displays = 0;  // facet display object: the object it displays
  MODEL_tag_t solid = 0;     // facetted body: the solid it is the facet model of
  bool stub = false;         // part occurrence that shows nothing of its own
  std::uint32_t applied_attrs = 0; // display object: its applied object's attribute bits
  std::vector<MODEL_attribute_s> attributes;
  MODEL_object_geometry_s geometry;
};

// What a pick asks of every object it meets comes first, the record
// starting on a cache line, so that a pick reads its first two lines only;
// the rest is held apart.
struct alignas(64) object_s {
  MODEL_tag_t tag = 0;
  int type = 0;
  int subtype = 0;
  int form = 0;
  int nonrm = -1;
  MODEL_tag_t udo = 0;       // the user-defined object that owns it
  MODEL_tag_t proto = 0;     // entity occurrence: the object it shows
  MODEL_tag_t shows = 0;     // part occurrence: the part it shows
  MODEL_tag_t shadow_of = 0; // shadow occurrence: the real occurrence
  MODEL_tag_t component = 0;
  MODEL_tag_t group = 0;
  MODEL_tag_t sketch = 0;
  bool highlighted = false;
  bool unselectable = false;
  MODEL_display_attributes_s attrs{1, false, 1, 1, 0};
  view_boxes_s boxes;
  std::unique_ptr<object_more_s> more = std::make_unique<object_more_s>();
};

struct view_s {
  box_s bounds;
  bool rotated = false;              // turned since its pick map was built
  bool scaled = false;               // its scale changed
  std::set<MODEL_tag_t> out_of_date; // objects whose map entries are stale
  MODEL_view_geometry_s geometry;
  // A view that moved keeps its objects' boxes as they were until each is
  // next read: a pan moves the view, not its objects, so a move costs
  // nothing per object. Every move starts a generation; `made_for` holds
  // how the view stood in the generations from `first_kept` on, so that a
  // box made in any of them is carried to the view as it stands in one
  // step when it is read. All boxes are brought up to date when the list
  // grows long, or when a whole pass over the view's boxes reads them.
  std::uint32_t generation = 0;
  std::uint32_t first_kept = 0;
  std::vector<MODEL_view_geometry_s> made_for;
  MODEL_view_geometry_s saved; // as the file gave it
};

// The view's translation t = -R C, C the model point shown at the centre
// of its bounds, kept with its geometry: pick space is R p + t, the view's
// own coordinates, so every move or change of bounds brings it up to date.
void update_translation(view_s &v) {
  MODEL_view_geometry_s &g = v.geometry;
  const double s = g.scale != 0 ? g.scale : 1;
  const double centre[2] = {(v.bounds.v[0] + v.bounds.v[2]) / 2, (v.bounds.v[1] + v.bounds.v[3]) / 2};
  g.translation[0] = -(centre[0] - g.pan[0]) / s + 0.0;
  g.translation[1] = -(centre[1] - g.pan[1]) / s + 0.0;
  g.translation[2] = -g.depth + 0.0;
}

// A view the file gives a translation is placed so that it has it.
void place_at_translation(view_s &v, const double t[3]) {
  MODEL_view_geometry_s &g = v.geometry;
  g.pan[0] = (v.bounds.v[0] + v.bounds.v[2]) / 2 + g.scale * t[0];
  g.pan[1] = (v.bounds.v[1] + v.bounds.v[3]) / 2 + g.scale * t[1];
  g.depth = -t[2];
}

// The model's objects in tag order. A tag finds its object's place
// through a plain array while the tags are dense (objects are numbered
// from 1 as they are made: four bytes a tag, small enough to stay in the
// cache), and through a flat hash table for tags far beyond the others. A
// file's objects are read in any order and put in tag order once at the
// end; the callers walk them in tag order.
class object_table_s {
public:
  using entry_t = std::pair<MODEL_tag_t, object_s>;
  using iterator = std::vector<entry_t>::iterator;
  using const_iterator = std::vector<entry_t>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::size_t count(MODEL_tag_t tag) const { return place_of(tag) != NONE ? 1 : 0; }

  iterator find(MODEL_tag_t tag) {
    const std::size_t at = place_of(tag);
    return at == NONE ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(at);
  }
  const_iterator find(MODEL_tag_t tag) const {
    const std::size_t at = place_of(tag);
    return at == NONE ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(at);
  }
  // The object of a tag the caller knows is there.
  const object_s &at(MODEL_tag_t tag) const {
    const std::size_t at = place_of(tag);
    if (at == NONE)
      throw std::out_of_range("no object " + std::to_string(tag));
    return entries_[at].second;
  }

  // Adds an object while reading; false when the tag is already there.
  // Call `sort` before walking the table.
  bool add(object_s &&o) {
    const MODEL_tag_t tag = o.tag;
    if (place_of(tag) != NONE)
      return false;
    if (!entries_.empty() && tag < entries_.back().first)
      sorted_ = false;
    note_priority(o);
    count_layer(o, 1);
    entries_.emplace_back(tag, std::move(o));
    set_place(tag, entries_.size() - 1);
    return true;
  }
  // Adds one object to a table in use: at its place in tag order.
  bool insert(object_s &&o) {
    const MODEL_tag_t tag = o.tag;
    if (place_of(tag) != NONE)
      return false;
    const auto place = std::lower_bound(entries_.begin(), entries_.end(), tag,
                                        [](const entry_t &e, MODEL_tag_t t) { return e.first < t; });
    const std::size_t from = static_cast<std::size_t>(place - entries_.begin());
    note_priority(o);
    count_layer(o, 1);
    entries_.emplace(place, tag, std::move(o));
    reindex(from);
    return true;
  }
  // Takes one object out of a table in use; false for an unknown tag.
  bool erase(MODEL_tag_t tag) {
    const std::size_t from = place_of(tag);
    if (from == NONE)
      return false;
    if (tag < dense_.size())
      dense_[tag] = 0;
    else
      sparse_.erase(tag);
    full_priority_.erase(tag);
    ff_priority_.erase(tag);
    count_layer(entries_[from].second, -1);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
    reindex(from);
    return true;
  }
  // Empties the table and keeps its storage.
  void clear() {
    entries_.clear();
    std::fill(dense_.begin(), dense_.end(), 0u);
    sparse_.clear();
    full_priority_.clear();
    ff_priority_.clear();
    per_layer_.clear();
    sorted_ = true;
  }
  void sort() {
    if (sorted_)
      return;
    std::sort(entries_.begin(), entries_.end(),
              [](const entry_t &a, const entry_t &b) { return a.first < b.first; });
    reindex(0);
    sorted_ = true;
  }

  // The objects drawn at full detail always, or kept at full detail while
  // the view moves, in tag order: asked at every frame and idle pass, so
  // kept as objects come and go rather than found by a walk of the table.
  const std::set<MODEL_tag_t> &priority_objects(bool full_detail) const {
    return full_detail ? full_priority_ : ff_priority_;
  }

  // The number of objects of a part on a layer: a layer box asks it for
  // every layer, so it is kept as objects come, go and change layer or part.
  int layer_count(MODEL_tag_t part, int layer) const {
    const auto it = per_layer_.find(layer_key(part, layer));
    return it == per_layer_.end() ? 0 : it->second;
  }
  // Moves an object of the table to another part or layer.
  void relayer(object_s &o, MODEL_tag_t part, int layer) {
    count_layer(o, -1);
    o.more->part = part;
    o.attrs.layer = layer;
    count_layer(o, 1);
  }

private:
  static constexpr std::size_t NONE = ~std::size_t{0};

  static std::uint64_t layer_key(MODEL_tag_t part, int layer) {
    return (static_cast<std::uint64_t>(part) << 32) | static_cast<std::uint32_t>(layer);
  }
  void count_layer(const object_s &o, int by) {
    const auto key = layer_key(o.more->part, o.attrs.layer);
    if ((per_layer_[key] += by) == 0)
      per_layer_.erase(key);
  }

  void note_priority(const object_s &o) {
    if (o.more->full_priority)
      full_priority_.insert(o.tag);
    if (o.more->ff_priority)
      ff_priority_.insert(o.tag);
  }
  // The array covers tags up to a few times the number of objects.
  static constexpr std::size_t DENSE_SPREAD = 4, DENSE_FLOOR = 4096;

  // The place of a tag's object in `entries_`, NONE when there is none.
  std::size_t place_of(MODEL_tag_t tag) const {
    if (tag < dense_.size())
      return dense_[tag] == 0 ? NONE : dense_[tag] - 1;
    const std::uint32_t *at = sparse_.find(tag);
    return at == nullptr ? NONE : *at;
  }
  void set_place(MODEL_tag_t tag, std::size_t at) {
    const auto stored = static_cast<std::uint32_t>(at);
    if (tag >= dense_.size() && tag < DENSE_SPREAD * entries_.size() + DENSE_FLOOR)
      widen(tag);
    if (tag < dense_.size())
      dense_[tag] = stored + 1;
    else if (std::uint32_t *held = sparse_.find(tag))
      *held = stored;
    else
      sparse_.insert(tag, stored);
  }
  // Makes the array cover `tag`, moving in the hashed tags it now covers.
  void widen(MODEL_tag_t tag) {
    const std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(tag) + 1, 2 * dense_.size());
    const std::size_t limit = std::min<std::size_t>(size, DENSE_SPREAD * entries_.size() + DENSE_FLOOR);
    dense_.resize(limit, 0);
    if (sparse_.empty())
      return;
    modeldoc::tag_map_s<std::uint32_t> rest;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const MODEL_tag_t t = entries_[i].first;
      if (const std::uint32_t *held = sparse_.find(t)) {
        if (t < dense_.size())
          dense_[t] = *held + 1;
        else
          rest.insert(t, *held);
      }
    }
    sparse_ = std::move(rest);
  }
  void reindex(std::size_t from) {
    for (std::size_t i = from; i < entries_.size(); ++i)
      set_place(entries_[i].first, i);
  }

  std::vector<entry_t> entries_;
  std::vector<std::uint32_t> dense_; // by tag: place + 1, 0 for none
  modeldoc::tag_map_s<std::uint32_t> sparse_;
  bool sorted_ = true;
  std::set<MODEL_tag_t> full_priority_, ff_priority_;
  std::unordered_map<std::uint64_t, int> per_layer_; // by part and layer
};

struct model_s {
  std::vector<MODEL_tag_t> parts;
  MODEL_tag_t work_part = 0;
  MODEL_tag_t root_part = 0;
  MODEL_tag_t work_occ = 0;
  MODEL_tag_t root_occ = 0;
  MODEL_tag_t picked_occ = 0; // the occurrence a pick last went through
  int work_view = 0;
  int member_select = 0;
  std::map<int, view_s> views;
  object_table_s objects;
  std::unordered_set<MODEL_tag_t> part_tags;
  std::map<MODEL_tag_t, int> part_units; // parts given "units=0"
  int highlighted = 0;
  bool visibility_changed = false; // since the mark was last cleared
  pieces::store_s pieces;          // what the drawing libraries know of the objects
  facetfaces::store_s facet_faces; // the faces of facet bodies
  analysis::store_s analysis;      // analysis, routing and kinematic objects
  modeldoc::layer_table_s layers;
  modeldoc::pattern_table_s patterns;
  modeldoc::placement_table_s placements;
  std::unordered_set<MODEL_tag_t> fem_parts, simulation_parts;
  MODEL_tag_t active_sketch = 0;
  // Entity occurrences by the part occurrence that holds them, in tag order.
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> members_of_part_occ;
  // Members of groups and of sketches by their owner, in tag order.
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> members_of_group;
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> members_of_sketch;
  solids::store_s solids; // the shapes of its solid and sheet bodies
  featsets::store_s features; // dependents and instance sets of its features
  // ---- drawing curves: what each curve of a drawing view shows
  dcurves::store_s drawing_curves;
  mfglists::store_s manufacturing; // the manufacturing library's lists
  gridwords::store_s grids;         // the tables library's tables
  // Objects moved since the model was loaded: how often, and by how much
  // in model space.
  struct moved_s {
    unsigned count = 0;
    double offset[3] = {0, 0, 0};
  };
  std::unordered_map<MODEL_tag_t, moved_s> moved;
  // The work coordinate system: the display object that shows it, its
  // origin and its axes (rows X, Y, Z), and whether a pick may take it.
  MODEL_tag_t wcs = 0;
  double wcs_origin[3] = {0, 0, 0};
  double wcs_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool wcs_selectable = false;
};

// Every group that holds the object, the first one first.
template <typename Fn> void for_each_group(const object_s &o, Fn fn) {
  if (o.group != 0)
    fn(o.group);
  for (MODEL_tag_t group : o.more->later_groups)
    fn(group);
}

void insert_sorted(std::vector<MODEL_tag_t> &members, MODEL_tag_t tag) {
  members.insert(std::upper_bound(members.begin(), members.end(), tag), tag);
}

void erase_member(std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> &index, MODEL_tag_t owner,
                  MODEL_tag_t tag) {
  const auto at = index.find(owner);
  if (at == index.end())
    return;
  std::vector<MODEL_tag_t> &members = at->second;
  const auto it = std::lower_bound(members.begin(), members.end(), tag);
  if (it != members.end() && *it == tag)
    members.erase(it);
}

// Class methods belong to the libraries that register them, not to a model
// file: loading another model keeps them.
std::map<int, RM_add_to_selection_fn_t> g_add_methods;

model_s g_model;
unsigned g_change_count = 0; // bumped whenever the model changes
unsigned g_generation = 0;   // bumped whenever another model replaces it
int g_stale_views = 0;       // views whose boxes wait for their next reading

// A model without objects takes the emptied table of the one it replaces:
// objects added to it one by one then need no growth of the table, whose
// records are large.
void replace_model(model_s &&next) {
  object_table_s kept = std::move(g_model.objects);
  g_model = std::move(next);
  g_stale_views = 0;
  ++g_generation;
  if (g_model.objects.empty()) {
    kept.clear();
    g_model.objects = std::move(kept);
  }
}

// The pick maps follow what the display shows (defined with the display index).
void move_geometry(MODEL_object_geometry_s &g, const double q[3][3], const double t[3]);
void drop_views_from_maps();
void show_views_in_maps();
void show_object_in_maps(MODEL_tag_t tag);
void drop_object_from_maps(MODEL_tag_t tag);

// Libraries hear of a change of root part before and after it; like class
// methods, their callbacks outlive a model file.
std::vector<CONTEXT_root_part_cb_t> g_pre_root_cbs;
std::vector<CONTEXT_root_part_cb_t> g_root_cbs;
std::vector<CONTEXT_work_part_cb_t> g_work_part_cbs;
std::vector<UPDATE_delete_cb_t> g_delete_cbs;

void add_once(std::vector<CONTEXT_root_part_cb_t> &cbs, CONTEXT_root_part_cb_t cb) {
  if (cb != nullptr && std::find(cbs.begin(), cbs.end(), cb) == cbs.end())
    cbs.push_back(cb);
}

std::vector<int> view_numbers(const model_s &m) {
  std::vector<int> views;
  for (const auto &[number, view] : m.views)
    views.push_back(number);
  return views;
}

void call_all(const std::vector<CONTEXT_root_part_cb_t> &cbs) {
  const std::vector<CONTEXT_root_part_cb_t> copy = cbs; // a callback may add one
  for (CONTEXT_root_part_cb_t cb : copy)
    cb();
}

const object_s *find(MODEL_tag_t tag) {
  auto it = g_model.objects.find(tag);
  return it == g_model.objects.end() ? nullptr : &it->second;
}
object_s *find_mut(MODEL_tag_t tag) {
  auto it = g_model.objects.find(tag);
  return it == g_model.objects.end() ? nullptr : &it->second;
}

// The display's octree holds every object with a model box that a view shows.
void file_in_octree(const object_s &o) {
  DISPLAY__file_in_octree(o.tag, o.more->has_box3 && !o.boxes.empty() ? o.more->box3 : nullptr);
  for (const auto &[view, box] : o.boxes)
    DISPLAY__set_octree_flags(o.tag, view, box.flags);
}
void file_all_in_octree() {
  DISPLAY__clear_octree();
  for (const auto &[tag, o] : g_model.objects)
    file_in_octree(o);
}

// ---- Reading -----------------------------------------------------------------

template <typename T> bool number(std::string_view text, T *out) { return model_words::exact_number(text, out); }

// `n` numbers separated by commas.
// A "group=" word; an object may be given several groups, each once.
bool read_group(std::string_view value, object_s *o) {
  MODEL_tag_t group = 0;
  if (!number(value, &group) || group == 0 || group == o->group ||
      std::find(o->more->later_groups.begin(), o->more->later_groups.end(), group) != o->more->later_groups.end())
    return false;
  if (o->group == 0)
    o->group = group;
  else
    o->more->later_groups.push_back(group);
  return true;
}

bool numbers(std::string_view text, double *out, int n) {
  for (int i = 0; i < n; ++i) {
    const auto comma = text.find(',');
    if ((i < n - 1) != (comma != std::string_view::npos))
      return false;
    if (!number(text.substr(0, comma), &out[i]))
      return false;
    text.remove_prefix(i < n - 1 ? comma + 1 : text.size());
  }
  return true;
}

bool is_pmi_type(int type) { return type == 25 || type == 26 || type == 158; }

bool four_numbers(std::string_view text, box_s *out) { return numbers(text, out->v, 4); }
bool six_numbers(std::string_view text, double out[6]) { return numbers(text, out, 6); }

// ---- Level of detail of a display record -------------------------------------
// "lod=<view>:<word>+<word>..." sets bits of the object's display record in
// that view: "small" (the small-object rule applies), "box" and "boxselect"
// (drawn as a box of either kind), "hidden", "skip" (outside level-of-detail
// handling), "wire" (its primitives carry the wireframe mode label only).
constexpr std::uint32_t LOD_WIRE_ONLY = 0x80000000u;
bool lod_value(std::string_view text, object_s *o) {
  static const std::pair<std::string_view, std::uint32_t> WORDS[] = {
      {"small", 0x1000}, {"box", 0x2000}, {"boxselect", 0x4000},
      {"hidden", 0x8000}, {"skip", 0x40}, {"wire", LOD_WIRE_ONLY}};
  const auto colon = text.find(':');
  int view = 0;
  if (colon == std::string_view::npos || !number(text.substr(0, colon), &view) || view <= 0 ||
      o->more->lod_flags.count(view) != 0)
    return false;
  text.remove_prefix(colon + 1);
  std::uint32_t bits = 0;
  while (!text.empty()) {
    const auto plus = text.find('+');
    const std::string_view word = text.substr(0, plus);
    const auto it = std::find_if(std::begin(WORDS), std::end(WORDS),
                                 [word](const auto &w) { return w.first == word; });
    if (it == std::end(WORDS))
      return false;
    bits |= it->second;
    text = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
  }
  o->more->lod_flags[view] = bits;
  return bits != 0;
}

bool box_value(std::string_view text, int *view, box_s *box) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || !number(text.substr(0, colon), view) || *view <= 0)
    return false;
  text.remove_prefix(colon + 1);
  return four_numbers(text, box) && box->v[0] <= box->v[2] && box->v[1] <= box->v[3];
}

// "<kind>:<title>[:<value>]" with kinds int, real, date (value "d,t"),
// string and user (no value).
bool attribute_value(std::string_view text, MODEL_attribute_s *a) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos)
    return false;
  const std::string_view kind = text.substr(0, colon);
  text.remove_prefix(colon + 1);
  const auto second = text.find(':');
  const std::string_view title = text.substr(0, second);
  const std::string_view value =
      second == std::string_view::npos ? std::string_view{} : text.substr(second + 1);
  if (title.empty() || title.size() > 64)
    return false;
  a->title = title;
  if (kind == "user") {
    a->kind = MODEL_ATTR_USER;
    return second == std::string_view::npos;
  }
  if (second == std::string_view::npos)
    return false;
  if (kind == "int") {
    a->kind = MODEL_ATTR_INT;
    return number(value, &a->integer);
  }
  if (kind == "real") {
    a->kind = MODEL_ATTR_REAL;
    return number(value, &a->real);
  }
  if (kind == "date") {
    a->kind = MODEL_ATTR_DATE;
    const auto comma = value.find(',');
    return comma != std::string_view::npos && number(value.substr(0, comma), &a->date[0]) &&
           number(value.substr(comma + 1), &a->date[1]);
  }
  if (kind == "string") {
    a->kind = MODEL_ATTR_STRING;
    a->text = value;
    return value.size() <= 128;
  }
  return false;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
      ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
      ++j;
    if (j > i)
      out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// One "object" line's words after the keyword into `o`; an empty answer is
// success, anything else says what is wrong.
// The object manager's own files and objects are tagged from OM_FIRST_FILE_TAG up.
std::string beyond_model_tags(MODEL_tag_t tag) {
  if (tag < OM_FIRST_FILE_TAG)
    return {};
  return "tag " + std::to_string(tag) + " is not below " + std::to_string(OM_FIRST_FILE_TAG);
}

std::string read_object(const std::vector<std::string_view> &w, std::size_t first, object_s *o) {
  if (first >= w.size() || !number(w[first], &o->tag) || o->tag == 0)
    return "an object needs a tag above 0";
  if (std::string why = beyond_model_tags(o->tag); !why.empty())
    return why;
  bool typed = false;
  for (std::size_t i = first + 1; i < w.size(); ++i) {
    const std::string_view word = w[i];
    if (word == "blank") {
      o->attrs.blanked = true;
      continue;
    }
    if (word == "unselectable") {
      o->unselectable = true;
      continue;
    }
    if (word == "unsectioned") {
      o->more->unsectioned = true;
      continue;
    }
    if (word == "handle") {
      o->more->handle = true;
      continue;
    }
    if (word == "unshaded") {
      o->more->unshaded = true;
      continue;
    }
    if (word == "fullpriority") {
      o->more->full_priority = true;
      continue;
    }
    if (word == "ffpriority") {
      o->more->ff_priority = true;
      continue;
    }
    if (word == "highpriority") {
      o->more->high_priority = true;
      continue;
    }
    if (word == "reference") {
      o->more->reference = true;
      continue;
    }
    if (word == "stub") {
      o->more->stub = true;
      continue;
    }
    if (MODEL_read_geometry_flag(word, &o->more->geometry))
      continue;
    if (word == "lightweight") {
      o->more->lightweight = true;
      continue;
    }
    const auto eq = word.find('=');
    if (eq == std::string_view::npos)
      return "unknown word \"" + std::string(word) + "\"";
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = word.substr(eq + 1);
    bool ok = true;
    if (key == "type") {
      ok = number(value, &o->type) && o->type >= 0 && o->type <= 351;
      typed = true;
    } else if (key == "subtype")
      ok = number(value, &o->subtype) && o->subtype >= 0 && o->subtype < 32768;
    else if (key == "form")
      ok = number(value, &o->form) && o->form >= 0 && o->form < 32768;
    else if (key == "layer")
      ok = number(value, &o->attrs.layer) && o->attrs.layer >= 0 && o->attrs.layer <= 260;
    else if (key == "colour")
      ok = number(value, &o->attrs.colour) && o->attrs.colour >= 0 && o->attrs.colour <= 216;
    else if (key == "font")
      ok = number(value, &o->attrs.font) && o->attrs.font >= 0 && o->attrs.font <= 7;
    else if (key == "width")
      ok = number(value, &o->attrs.width) && o->attrs.width >= 0 && o->attrs.width <= 2;
    else if (key == "nonrm")
      ok = number(value, &o->nonrm) && o->nonrm >= 110 && o->nonrm <= 127;
    else if (key == "name")
      ok = !value.empty() && value.size() < 128 && (o->more->name = value, true);
    else if (key == "part")
      ok = number(value, &o->more->part) && o->more->part != 0;
    else if (key == "group")
      ok = read_group(value, o);
    else if (key == "sketch")
      ok = number(value, &o->sketch) && o->sketch != 0;
    else if (key == "component")
      ok = number(value, &o->component) && o->component != 0;
    else if (key == "memberof")
      ok = number(value, &o->more->member_of) && o->more->member_of != 0;
    else if (key == "udo")
      ok = number(value, &o->udo) && o->udo != 0;
    else if (key == "udoflag")
      ok = number(value, &o->more->udo_flag) && (o->more->udo_flag == 0 || o->more->udo_flag == 1);
    else if (key == "ownedsel")
      ok = number(value, &o->more->owned_selection) && (o->more->owned_selection == 0 || o->more->owned_selection == 1);
    else if (key == "shadow")
      ok = number(value, &o->shadow_of) && o->shadow_of != 0;
    else if (key == "link")
      ok = number(value, &o->more->link) && o->more->link != 0;
    else if (key == "proto")
      ok = number(value, &o->proto) && o->proto != 0;
    else if (key == "partocc")
      ok = number(value, &o->more->part_occ) && o->more->part_occ != 0;
    else if (key == "shows")
      ok = number(value, &o->shows) && o->shows != 0;
    else if (key == "parent")
      ok = number(value, &o->more->parent) && o->more->parent != 0;
    else if (key == "feature")
      ok = number(value, &o->more->feature) && o->more->feature != 0;
    else if (key == "fset")
      ok = number(value, &o->more->feature_set) && o->more->feature_set != 0;
    else if (key == "faces")
      ok = number(value, &o->more->face_count) && o->more->face_count > 0 && o->more->face_count <= MODEL_MAX_FACES;
    else if (key == "fkind")
      ok = number(value, &o->more->feature_kind) && o->more->feature_kind >= 0 && o->more->feature_kind <= 3;
    else if (key == "general")
      ok = number(value, &o->more->general_of) && o->more->general_of != 0;
    else if (key == "class")
      ok = model_words::class_word(value) && (o->more->class_name = value, true);
    else if (key == "section")
      ok = number(value, &o->more->section) && o->more->section != 0;
    else if (key == "routing")
      ok = number(value, &o->more->routing) && o->more->routing >= 1 && o->more->routing <= 3;
    else if (key == "thread")
      ok = number(value, &o->more->thread_of) && o->more->thread_of != 0;
    else if (key == "shape")
      ok = number(value, &o->more->shape) && o->more->shape != 0;
    else if (key == "body")
      ok = number(value, &o->more->body) && o->more->body != 0;
    else if (key == "displays")
      ok = number(value, &o->more->displays) && o->more->displays != 0;
    else if (key == "solid")
      ok = number(value, &o->more->solid) && o->more->solid != 0;
    else if (key == "face") {
      MODEL_tag_t face = 0;
      ok = number(value, &face) && face != 0 && o->more->faces.size() < 64 &&
           (o->more->faces.push_back(face), true);
    }
    else if (key == "inherited")
      ok = number(value, &o->more->inherited_from) && o->more->inherited_from != 0;
    else if (key == "pmiwith") {
      MODEL_tag_t with = 0;
      ok = number(value, &with) && with != 0 && o->more->pmi_with.size() < 64 &&
           (o->more->pmi_with.push_back(with), true);
    }
    else if (key == "attr") {
      MODEL_attribute_s a;
      ok = attribute_value(value, &a) && (o->more->attributes.push_back(std::move(a)), true);
    } else if (key == "box3") {
      ok = !o->more->has_box3 && six_numbers(value, o->more->box3) && o->more->box3[0] <= o->more->box3[3] &&
           o->more->box3[1] <= o->more->box3[4] && o->more->box3[2] <= o->more->box3[5] && (o->more->has_box3 = true);
    } else if (key == "applied") {
      ok = number(value, &o->more->applied_attrs);
    } else if (key == "ends") {
      ok = four_numbers(value, &o->more->ends) && !o->more->has_ends && (o->more->has_ends = true);
    } else if (key == "lod") {
      ok = lod_value(value, o);
    } else if (key == "box") {
      int view = 0;
      box_s box{};
      ok = box_value(value, &view, &box) && o->boxes.emplace(view, box).second;
    } else {
      bool geometry_word = false;
      std::string why = MODEL_read_geometry_word(key, value, &o->more->geometry, &geometry_word);
      if (!geometry_word)
        return "unknown key \"" + std::string(key) + "\"";
      if (!why.empty())
        return why;
    }
    if (!ok)
      return "bad value in \"" + std::string(word) + "\"";
  }
  if (!typed && o->nonrm < 0)
    return "an object needs a type or a non-modelling type";
  for (const auto &[view, bits] : o->more->lod_flags) {
    const auto box = o->boxes.find(view);
    if (box == o->boxes.end())
      return "\"lod=\" names view " + std::to_string(view) + ", which shows no box of the object";
    box->second.flags |= bits & ~LOD_WIRE_ONLY;
  }
  for (auto &[view, box] : o->boxes)
    box.address = next_address();
  return MODEL_check_geometry(o->more->geometry);
}

// "wcs <tag> <x>,<y>,<z> [<X axis x>,<y>,<z>,<Y axis x>,<y>,<z>]": the
// display object that shows the work coordinate system, its origin and its
// axes (Z is X x Y; X and Y must be unit length and at right angles).
std::string read_wcs(model_s &m, const std::vector<std::string_view> &w) {
  constexpr double UNIT_TOLERANCE = 1e-6;
  MODEL_tag_t tag = 0;
  if (m.wcs != 0)
    return "the work coordinate system is given twice";
  if (w.size() < 3 || w.size() > 4 || !number(w[1], &tag) || tag == 0)
    return "\"wcs\" needs a tag, an origin and may have two axes";
  double origin[3];
  if (!numbers(w[2], origin, 3) ||
      !std::all_of(origin, origin + 3, [](double v) {
        return std::isfinite(v) && std::fabs(v) <= model_words::COORDINATE_LIMIT;
      }))
    return "bad origin \"" + std::string(w[2]) + "\"";
  double axes[6] = {1, 0, 0, 0, 1, 0};
  if (w.size() == 4 && !numbers(w[3], axes, 6))
    return "bad axes \"" + std::string(w[3]) + "\"";
  const double *x = axes, *y = axes + 3;
  const double xx = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  const double yy = y[0] * y[0] + y[1] * y[1] + y[2] * y[2];
  const double xy = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  if (!(std::fabs(xx - 1) < UNIT_TOLERANCE && std::fabs(yy - 1) < UNIT_TOLERANCE &&
        std::fabs(xy) < UNIT_TOLERANCE))
    return "the axes of the work coordinate system are not unit length and at right angles";
  m.wcs = tag;
  std::copy(origin, origin + 3, m.wcs_origin);
  std::copy(axes, axes + 6, m.wcs_matrix);
  m.wcs_matrix[6] = x[1] * y[2] - x[2] * y[1];
  m.wcs_matrix[7] = x[2] * y[0] - x[0] * y[2];
  m.wcs_matrix[8] = x[0] * y[1] - x[1] * y[0];
  return {};
}

std::string read_line(model_s &m, std::string_view line, int line_number) {
  const auto w = words(line);
  if (w.empty() || w[0].front() == '#')
    return {};
  if (w[0] == "part") {
    MODEL_tag_t tag = 0;
    if (w.size() < 2 || !number(w[1], &tag) || tag == 0)
      return "a part needs a tag above 0";
    if (std::string why = beyond_model_tags(tag); !why.empty())
      return why;
    if (!m.part_tags.insert(tag).second)
      return "part " + std::to_string(tag) + " is given twice";
    m.parts.push_back(tag);
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "work")
        m.work_part = tag;
      else if (w[i] == "root")
        m.root_part = tag;
      else if (w[i] == "units=0" || w[i] == "units=1")
        m.part_units[tag] = w[i].back() - '0';
      else if (w[i] == "fem")
        m.fem_parts.insert(tag);
      else if (w[i] == "sim")
        m.simulation_parts.insert(tag);
      else
        return "unknown word \"" + std::string(w[i]) + "\"";
    }
    return {};
  }
  if (w[0] == "view") {
    int seq = 0;
    view_s view{};
    if (w.size() < 6 || !number(w[1], &seq) || seq <= 0)
      return "a view needs a number above 0 and four bounds";
    for (int i = 0; i < 4; ++i)
      if (!number(w[2 + i], &view.bounds.v[i]))
        return "bad bound \"" + std::string(w[2 + i]) + "\"";
    if (view.bounds.v[0] >= view.bounds.v[2] || view.bounds.v[1] >= view.bounds.v[3])
      return "a view's bounds must be xmin ymin xmax ymax";
    if (!m.views.emplace(seq, view).second)
      return "view " + std::to_string(seq) + " is given twice";
    bool translated = false;
    for (std::size_t i = 6; i < w.size(); ++i) {
      if (w[i] == "work") {
        m.work_view = seq;
        continue;
      }
      const auto eq = w[i].find('=');
      translated = translated || (eq != std::string_view::npos && w[i].substr(0, eq) == "trans");
      bool view_word = false;
      std::string why = eq == std::string_view::npos
                            ? std::string{}
                            : MODEL_read_view_word(w[i].substr(0, eq), w[i].substr(eq + 1),
                                                   &m.views[seq].geometry, &view_word);
      if (!view_word)
        return "unknown word \"" + std::string(w[i]) + "\"";
      if (!why.empty())
        return why;
    }
    view_s &read = m.views[seq];
    if (translated) {
      const double t[3] = {read.geometry.translation[0], read.geometry.translation[1], read.geometry.translation[2]};
      place_at_translation(read, t);
    }
    update_translation(read);
    read.saved = read.geometry;
    return {};
  }
  if (w[0] == "layer" || w[0] == "category")
    return modeldoc::read_layer_statement(m.layers, w);
  if (std::string why; modeldoc::read_pattern_statement(m.patterns, w, &why))
    return why;
  if (std::string why; modeldoc::read_placement_statement(m.placements, w, &why))
    return why;
  if (w[0] == "activesketch") {
    if (w.size() != 2 || !number(w[1], &m.active_sketch))
      return "\"activesketch\" needs one tag";
    return {};
  }
  if (w[0] == "workocc" || w[0] == "rootocc") {
    MODEL_tag_t tag = 0;
    if (w.size() != 2 || !number(w[1], &tag))
      return "\"" + std::string(w[0]) + "\" needs one tag";
    (w[0] == "workocc" ? m.work_occ : m.root_occ) = tag;
    return {};
  }
  if (w[0] == "wcs")
    return read_wcs(m, w);
  if (w[0] == "object") {
    object_s o;
    std::string why = read_object(w, 1, &o);
    if (!why.empty())
      return why;
    const MODEL_tag_t tag = o.tag;
    if (m.part_tags.count(tag) != 0 || !m.objects.add(std::move(o)))
      return "tag " + std::to_string(tag) + " is given twice";
    return {};
  }
  if (pieces::is_statement(w[0]))
    return pieces::read(m.pieces, w);
  if (facetfaces::is_statement(w[0]))
    return facetfaces::read(m.facet_faces, w, line_number);
  if (analysis::is_statement(w[0]))
    return analysis::read(m.analysis, w, line_number);
  if (solids::is_statement(w[0]))
    return solids::read(m.solids, w, line_number);
  if (featsets::is_statement(w[0]))
    return featsets::read(m.features, w, line_number);
  // ---- drawing curves
  if (dcurves::is_statement(w[0]))
    return dcurves::read(m.drawing_curves, w, line_number);
  if (mfglists::is_statement(w[0]))
    return mfglists::read(m.manufacturing, w);
  if (gridwords::is_statement(w[0]))
    return gridwords::read(m.grids, w, line_number);
  return "unknown statement \"" + std::string(w[0]) + "\"";
}

// Every chain that `link` makes from an object must end. Each object is
// walked once: a walk stops at an object whose chain is known to end, and
// an object met again on the walk it is on closes a loop.
std::string check_chains(const model_s &m, MODEL_tag_t (*link)(const object_s &), const char *loop) {
  enum class mark_e : unsigned char { unseen, on_walk, ends };
  std::unordered_map<MODEL_tag_t, mark_e> marks;
  marks.reserve(m.objects.size());
  std::vector<MODEL_tag_t> walk;
  for (const auto &[tag, o] : m.objects) {
    walk.clear();
    MODEL_tag_t at = tag;
    while (at != 0) {
      mark_e &mark = marks[at];
      if (mark == mark_e::ends)
        break;
      if (mark == mark_e::on_walk)
        return "object " + std::to_string(tag) + ": " + loop;
      mark = mark_e::on_walk;
      walk.push_back(at);
      at = link(m.objects.at(at));
    }
    for (MODEL_tag_t done : walk)
      marks[done] = mark_e::ends;
  }
  return {};
}

// An object with geometry and no box in a view has the box of its
// geometry as the view shows it.
// The object's geometry where its display transform in the view puts it
// (in `moved` when it has one there).
const MODEL_object_geometry_s &geometry_in_view(const object_s &o, int number, MODEL_object_geometry_s *moved) {
  const auto x = o.more->geometry.transforms.find(number);
  if (x == o.more->geometry.transforms.end())
    return o.more->geometry;
  *moved = o.more->geometry;
  const auto &a = x->second;
  const double q[3][3] = {{a[0], a[1], a[2]}, {a[4], a[5], a[6]}, {a[8], a[9], a[10]}};
  const double t[3] = {a[3], a[7], a[11]};
  move_geometry(*moved, q, t);
  return *moved;
}

bool geometry_box_in_view(const object_s &o, int number, const MODEL_view_geometry_s &view, double box[4]) {
  MODEL_object_geometry_s moved;
  return MODEL_geometry_box(geometry_in_view(o, number, &moved), view, o.subtype, box);
}

void fill_geometry_boxes(const model_s &m, object_s &o) {
  if (o.more->geometry.given == 0)
    return;
  for (const auto &[number, view] : m.views) {
    box_s box{};
    if (o.boxes.count(number) != 0)
      continue;
    box.made_at = view.generation;
    if (geometry_box_in_view(o, number, view.geometry, box.v))
      o.boxes.emplace(number, box);
  }
}

// ---- drawing curves: the body a face or edge lies on is its "body=" word,
// else the body its loops lie in.
std::string check_drawing_curves(const model_s &m) {
  if (m.drawing_curves.curves.empty())
    return {};
  std::unordered_map<MODEL_tag_t, MODEL_tag_t> body_of_loop_entity;
  for (const solids::loop_s &loop : m.solids.loops) {
    const MODEL_tag_t body = m.solids.face_body.at(loop.face);
    body_of_loop_entity.emplace(loop.face, body);
    for (const solids::vertex_s &v : loop.vertices)
      body_of_loop_entity.emplace(v.edge, body);
  }
  return dcurves::check(m.drawing_curves, [&](MODEL_tag_t t, dcurves::object_kind_s *kind) {
    const auto at = m.objects.find(t);
    if (at == m.objects.end())
      return false;
    const object_s &o = at->second;
    MODEL_tag_t body = o.more->body;
    if (const auto in_loop = body_of_loop_entity.find(t); body == 0 && in_loop != body_of_loop_entity.end())
      body = in_loop->second;
    *kind = {o.type, o.subtype, o.proto, body};
    return true;
  });
}

// A feature's curves must have some length where their geometry is given,
// and the parts not fully loaded must be parts of the model.
std::string check_feature_curves(const model_s &m) {
  constexpr double SHORTEST = 1e-9;
  for (const auto &[feature, curves] : m.solids.feature_curves.lists) {
    const int line = m.solids.feature_curves.lines.at(feature);
    for (MODEL_tag_t curve : curves) {
      const object_s &o = m.objects.find(curve)->second;
      const MODEL_object_geometry_s &g = o.more->geometry;
      bool degenerate = false;
      if (g.given & MODEL_GEOM_LINE)
        degenerate = std::hypot(g.line[1][0] - g.line[0][0], g.line[1][1] - g.line[0][1],
                                g.line[1][2] - g.line[0][2]) <= SHORTEST;
      else if (g.given & MODEL_GEOM_ARC)
        degenerate = !(g.arc[5] > SHORTEST) || std::fabs(g.arc[1] - g.arc[0]) <= SHORTEST;
      else if (o.more->has_ends)
        degenerate = std::hypot(o.more->ends.v[2] - o.more->ends.v[0], o.more->ends.v[3] - o.more->ends.v[1]) <=
                     SHORTEST;
      if (degenerate && o.type != 2)
        return model_words::at_line(line, "curve " + std::to_string(curve) + " is degenerate");
    }
  }
  for (const auto &[part, line] : m.solids.partial)
    if (std::find(m.parts.begin(), m.parts.end(), part) == m.parts.end())
      return model_words::at_line(line, "no part " + std::to_string(part));
  return {};
}

// References must name what they say they name.
std::string check_references(model_s &m) {
  m.objects.sort();
  if (m.parts.empty() && !m.objects.empty())
    return "objects are given but no part";
  if (!m.parts.empty()) {
    if (m.root_part == 0)
      m.root_part = m.parts.front();
    if (m.work_part == 0)
      m.work_part = m.root_part;
  }
  if (m.work_view == 0 && !m.views.empty())
    m.work_view = m.views.begin()->first;
  auto is_object = [&](MODEL_tag_t t) { return m.objects.count(t) != 0; };
  auto is_part = [&](MODEL_tag_t t) { return m.part_tags.count(t) != 0; };
  for (auto &[tag, o] : m.objects) {
    const std::string who = "object " + std::to_string(tag);
    if (o.more->part == 0)
      m.objects.relayer(o, m.root_part, o.attrs.layer);
    if (!is_part(o.more->part))
      return who + ": no part " + std::to_string(o.more->part);
    for (MODEL_tag_t ref : {o.group, o.sketch, o.component, o.more->link, o.shadow_of, o.udo, o.more->member_of,
                            o.proto, o.more->part_occ, o.more->parent, o.more->feature, o.more->feature_set, o.more->general_of,
                            o.more->section, o.more->thread_of, o.more->body, o.more->displays, o.more->solid})
      if (ref != 0 && !is_object(ref))
        return who + ": no object " + std::to_string(ref);
    for (const std::vector<MODEL_tag_t> *refs : {&o.more->faces, &o.more->pmi_with, &o.more->later_groups})
      for (MODEL_tag_t ref : *refs)
        if (!is_object(ref))
          return who + ": no object " + std::to_string(ref);
    if ((o.more->inherited_from != 0 || !o.more->pmi_with.empty()) && !is_pmi_type(o.type))
      return who + ": only product information (type 25, 26 or 158) is inherited or tied";
    if (o.more->inherited_from != 0) {
      if (!is_object(o.more->inherited_from))
        return who + ": no object " + std::to_string(o.more->inherited_from);
      if (o.more->inherited_from == tag || !is_pmi_type(m.objects.at(o.more->inherited_from).type))
        return who + ": object " + std::to_string(o.more->inherited_from) +
               " is no other product information";
    }
    for (MODEL_tag_t f : {o.more->feature, o.more->feature_set, o.more->general_of})
      if (f != 0 && m.objects.at(f).type != 205)
        return who + ": object " + std::to_string(f) + " is no feature";
    if (o.more->shape != 0 && (o.type != TRACE_LINE_TYPE || !is_object(o.more->shape)))
      return who + ": only a trace line (type 164) is shaped, by a curve of the model";
    if (o.more->section != 0 && m.objects.at(o.more->section).type != 200 &&
        m.objects.at(o.more->section).type != 202)
      return who + ": object " + std::to_string(o.more->section) + " is no section line";
    if (o.shows != 0 && !is_part(o.shows))
      return who + ": no part " + std::to_string(o.shows);
    if (o.proto == tag || o.group == tag || o.more->parent == tag || o.sketch == tag ||
        o.component == tag || o.more->link == tag || o.shadow_of == tag || o.udo == tag ||
        o.more->member_of == tag || o.more->feature == tag || o.more->feature_set == tag || o.more->general_of == tag ||
        o.more->section == tag || o.more->thread_of == tag || o.more->body == tag ||
        std::find(o.more->later_groups.begin(), o.more->later_groups.end(), tag) != o.more->later_groups.end())
      return who + " refers to itself";
    for (const auto &[view, box] : o.boxes)
      if (m.views.count(view) == 0)
        return who + ": no view " + std::to_string(view);
    for (const auto &[view, transform] : o.more->geometry.transforms)
      if (m.views.count(view) == 0)
        return who + ": no view " + std::to_string(view);
    fill_geometry_boxes(m, o);
  }
  for (const auto &[tag, o] : m.objects) {
    if (o.more->part_occ != 0)
      m.members_of_part_occ[o.more->part_occ].push_back(tag);
    for_each_group(o, [&](MODEL_tag_t group) { m.members_of_group[group].push_back(tag); });
    if (o.sketch != 0)
      m.members_of_sketch[o.sketch].push_back(tag);
  }
  if (m.active_sketch != 0 && (!is_object(m.active_sketch) || m.objects.at(m.active_sketch).type != 134))
    return "the active sketch names no sketch";
  for (const auto &[tag, o] : m.objects)
    if (o.more->reference && o.sketch == 0)
      return "object " + std::to_string(tag) + " is a reference curve of no sketch";
  if ((m.work_occ != 0 && !is_object(m.work_occ)) || (m.root_occ != 0 && !is_object(m.root_occ)))
    return "the work or root occurrence names no object";
  // Chains of owning user-defined objects and of parent part occurrences
  // must end.
  if (std::string why = check_chains(m, [](const object_s &o) { return o.udo; }, "its owners form a loop"); !why.empty())
    return why;
  if (std::string why = pieces::check(m.pieces, [&](MODEL_tag_t t) {
        const auto at = m.objects.find(t);
        return at == m.objects.end() ? -1 : at->second.type;
      });
      !why.empty())
    return why;
  if (std::string why = solids::check(m.solids, [&](MODEL_tag_t t, solids::object_kind_s *kind) {
        const auto at = m.objects.find(t);
        if (at == m.objects.end())
          return false;
        *kind = {at->second.type, at->second.subtype, at->second.proto};
        return true;
      });
      !why.empty())
    return why;
  if (std::string why = check_feature_curves(m); !why.empty())
    return why;
  if (std::string why = featsets::check(m.features, [&](MODEL_tag_t t) {
        const auto at = m.objects.find(t);
        return at == m.objects.end() ? -1 : at->second.type;
      });
      !why.empty())
    return why;
  if (std::string why = check_drawing_curves(m); !why.empty())
    return why;
  if (std::string why = facetfaces::check(m.facet_faces, m.pieces); !why.empty())
    return why;
  if (std::string why = analysis::check(m.analysis, [&](MODEL_tag_t t, int *type, int *subtype) {
        const auto at = m.objects.find(t);
        if (at == m.objects.end())
          return false;
        *type = at->second.type;
        *subtype = at->second.subtype;
        return true;
      });
      !why.empty())
    return why;
  if (std::string why = gridwords::check(m.grids, [&](MODEL_tag_t t) {
        if (m.part_tags.count(t) != 0)
          return 0;
        const auto at = m.objects.find(t);
        return at == m.objects.end() ? -1 : at->second.type;
      });
      !why.empty())
    return why;
  return check_chains(m, [](const object_s &o) { return o.more->parent; }, "its parents form a loop");
}

// A source of lines: true with the next line; false at the end, or with
// *error set when a line cannot be read.
using next_line_fn = std::function<bool(std::string *line, std::string *error)>;

int load(const next_line_fn &next_line, std::string *error) {
  model_s m;
  std::string line;
  int number_of_line = 0;
  auto fail = [&](const std::string &why) {
    if (error != nullptr)
      *error = "line " + std::to_string(number_of_line) + ": " + why;
    return 1;
  };
  std::string unread;
  while (next_line(&line, &unread)) {
    ++number_of_line;
    if (line.size() > CFI_MODEL_LINE_MAX)
      return fail("the line is too long");
    std::string why = read_line(m, line, number_of_line);
    if (!why.empty())
      return fail(why);
  }
  if (!unread.empty()) {
    if (error != nullptr)
      *error = unread;
    return 1;
  }
  std::string why = check_references(m);
  if (why.empty() && m.wcs != 0 &&
      (m.objects.find(m.wcs) == m.objects.end() || m.objects.at(m.wcs).type != 149))
    why = "the work coordinate system " + std::to_string(m.wcs) + " is no display object (type 149)";
  if (!why.empty()) {
    if (error != nullptr)
      *error = why;
    return 1;
  }
  call_all(g_pre_root_cbs);
  DISPLAY__views_going(view_numbers(g_model));
  drop_views_from_maps();
  replace_model(std::move(m));
  if (g_model.wcs != 0) {
    ACOM_s *acom = ACOM_ask_record();
    std::copy(g_model.wcs_origin, g_model.wcs_origin + 3, acom->wcs_origin);
    std::copy(g_model.wcs_matrix, g_model.wcs_matrix + 9, acom->wcs_matrix);
  }
  ++g_change_count;
  file_all_in_octree();
  DISPLAY__views_defined(view_numbers(g_model));
  show_views_in_maps();
  call_all(g_root_cbs);
  return 0;
}

} // namespace

const pieces::store_s &pieces::current() { return g_model.pieces; }
const facetfaces::store_s &facetfaces::current() { return g_model.facet_faces; }
const analysis::store_s &analysis::current() { return g_model.analysis; }
const solids::store_s &MODEL_ask_solid_bodies() { return g_model.solids; }
const featsets::store_s &featsets::current() { return g_model.features; }
const dcurves::store_s &dcurves::current() { return g_model.drawing_curves; }
const mfglists::store_s &mfglists::current() { return g_model.manufacturing; }
const gridwords::store_s &gridwords::current() { return g_model.grids; }
unsigned MODEL_ask_change_count() { return g_change_count; }

std::uint64_t MODEL_ask_object_version(MODEL_tag_t tag) {
  if (find(tag) == nullptr)
    return 0;
  const auto moved = g_model.moved.find(tag);
  const unsigned moves = moved != g_model.moved.end() ? moved->second.count : 0;
  return (static_cast<std::uint64_t>(g_generation) << 32) | moves;
}

void MODEL_ask_object_offset(MODEL_tag_t tag, double offset[3]) {
  const auto moved = g_model.moved.find(tag);
  for (int i = 0; i < 3; ++i)
    offset[i] = moved != g_model.moved.end() ? moved->second.offset[i] : 0;
}

int MODEL_load_file(const char *path, std::string *error) {
  CFI_text_file_s *opened = nullptr;
  std::string why;
  if (CFI_open_text_file(path, CFI_text_limits_s{CFI_TEXT_SIZE_MAX, CFI_MODEL_LINE_MAX}, &opened, &why) != 0) {
    if (error != nullptr)
      *error = why;
    return 1;
  }
  const CFI_text_file_t file(opened);
  return load(
      [&file](std::string *line, std::string *unread) {
        const int got = CFI_read_text_line(file.get(), line, unread);
        return got == 0;
      },
      error);
}

int MODEL_load_text(const char *text, std::string *error) {
  std::istringstream in(text != nullptr ? text : "");
  return load([&in](std::string *line, std::string *) { return static_cast<bool>(std::getline(in, *line)); },
              error);
}

void MODEL_clear() {
  drop_views_from_maps();
  replace_model(model_s{});
  ++g_change_count;
  DISPLAY__clear_octree();
  DSS_HILT__reset();
  DSS_SLEEP__reset();
  VIEW_PLACEMENT__reset();
  DWG__reset_selection_mode();
}
void CONTEXT_add_pre_chg_rt_pt_cb(CONTEXT_root_part_cb_t cb) { add_once(g_pre_root_cbs, cb); }
void CONTEXT_add_chg_root_part_cb(CONTEXT_root_part_cb_t cb) { add_once(g_root_cbs, cb); }

void MODEL__reset_for_tests() {
  MODEL_clear();
  DSS_LOD__reset_for_tests();
  g_pre_root_cbs.clear();
  g_root_cbs.clear();
  g_work_part_cbs.clear();
  g_delete_cbs.clear();
  g_add_methods.clear();
  DSS_SEL_register_map_fns(nullptr);
  DSS_OCTR__reset_for_tests();
  DSS_VIEW__reset_frames_for_tests();
  DISPLAY__reset_sets_for_tests();
  DSS__reset_views_for_tests();
  DISPLAY__reset_frame_rate_for_tests();
  DISPLAY__reset_lod_sets_for_tests();
  DSS_UNDO__reset_for_tests();
  DSS_VIEW__reset_saved_states();
  DSS_ATTR__reset_for_tests();
  VIEW_PARAMS__reset_for_tests();
  DSS_PRIM__reset_for_tests();
  DSS_FACET__reset_for_tests();
  FACET__reset_for_tests();
  // The schemas are the process's, as the classes a program defines are:
  // a new session finds those the modules made and makes no objects of
  // them until it starts. Their methods are the session's, set again as
  // each module starts.
  OM__reset_tag_sets_for_tests();
  OM__reset_objects_for_tests();
  PROXY__reset_for_tests();
  PICK_RECORDS__reset();
  PART_UPDATE__reset_for_tests();
  JA_POINT__reset_for_tests();
}
int MODEL_ask_object_count() { return static_cast<int>(g_model.objects.size()); }

bool MODEL_add_object_line(const char *line, std::string *error) {
  object_s o;
  auto w = words(line != nullptr ? line : "");
  std::string why = read_object(w, 0, &o);
  if (why.empty() && (g_model.objects.count(o.tag) != 0 || g_model.part_tags.count(o.tag) != 0))
    why = "tag " + std::to_string(o.tag) + " is given twice";
  if (why.empty() && g_model.parts.empty())
    why = "the model has no part";
  if (why.empty() && o.more->part == 0)
    o.more->part = g_model.root_part;
  if (why.empty())
    for (const auto &[view, box] : o.boxes)
      if (g_model.views.count(view) == 0)
        why = "no view " + std::to_string(view);
  if (why.empty())
    for (const auto &[view, transform] : o.more->geometry.transforms)
      if (g_model.views.count(view) == 0)
        why = "no view " + std::to_string(view);
  if (why.empty()) {
    // The boxes given are the views' as they stand.
    for (auto &[view, box] : o.boxes)
      box.made_at = g_model.views.at(view).generation;
    fill_geometry_boxes(g_model, o);
  }
  if (!why.empty()) {
    if (error != nullptr)
      *error = why;
    return false;
  }
  const MODEL_tag_t tag = o.tag;
  if (o.more->part_occ != 0)
    insert_sorted(g_model.members_of_part_occ[o.more->part_occ], tag);
  for_each_group(o, [&](MODEL_tag_t group) { insert_sorted(g_model.members_of_group[group], tag); });
  if (o.sketch != 0)
    insert_sorted(g_model.members_of_sketch[o.sketch], tag);
  g_model.objects.insert(std::move(o));
  file_in_octree(*find(tag));
  show_object_in_maps(tag);
  return true;
}

namespace {

// The libraries that keep objects hear of one going while it still exists.
// The objects being deleted while the deletion callbacks run.
std::vector<MODEL_tag_t> g_being_deleted;

void tell_deleted(MODEL_tag_t tag) {
  const std::vector<UPDATE_delete_cb_t> copy = g_delete_cbs; // a callback may add one
  g_being_deleted.push_back(tag);
  struct done_s {
    ~done_s() { g_being_deleted.pop_back(); }
  } done;
  for (UPDATE_delete_cb_t cb : copy) {
    try {
      cb(tag);
    } catch (const ERROR_exception_s &error) {
      ERROR_note("Deleting object %u: %s", tag, error.what());
    }
  }
}

} // namespace

void UPDATE_add_delete_cb(UPDATE_delete_cb_t cb) {
  if (cb != nullptr && std::find(g_delete_cbs.begin(), g_delete_cbs.end(), cb) == g_delete_cbs.end())
    g_delete_cbs.push_back(cb);
}

bool MODEL_delete_object(MODEL_tag_t tag) {
  drop_object_from_maps(tag);
  if (find(tag) != nullptr)
    tell_deleted(tag);
  if (const object_s *o = find(tag); o != nullptr) {
    erase_member(g_model.members_of_part_occ, o->more->part_occ, tag);
    for_each_group(*o, [&](MODEL_tag_t group) { erase_member(g_model.members_of_group, group, tag); });
    erase_member(g_model.members_of_sketch, o->sketch, tag);
  }
  DISPLAY__file_in_octree(tag, nullptr);
  if (!g_model.objects.erase(tag))
    return false;
  g_model.moved.erase(tag);
  ++g_change_count;
  OM_referent_deleted(tag);
  return true;
}

// ---- Parts and entities -----------------------------------------------------------

int PART_ask_num_parts() { return static_cast<int>(g_model.parts.size()); }
MODEL_tag_t PART_ask_work_part() { return g_model.work_part; }
MODEL_tag_t PART_ask_root_part() { return g_model.root_part; }
bool PART_is_fem_part(MODEL_tag_t part) { return g_model.fem_parts.count(part) != 0; }
bool PART_is_simulation_part(MODEL_tag_t part) { return g_model.simulation_parts.count(part) != 0; }
MODEL_tag_t SKET_ask_active_sketch() { return g_model.active_sketch; }
void CONTEXT_add_chg_work_part_cb(CONTEXT_work_part_cb_t cb) { add_once(g_work_part_cbs, cb); }
bool PART__set_work_part(MODEL_tag_t part) {
  if (g_model.part_tags.count(part) == 0)
    return false;
  g_model.work_part = part;
  for (CONTEXT_work_part_cb_t cb : std::vector<CONTEXT_work_part_cb_t>(g_work_part_cbs))
    cb();
  return true;
}
const modeldoc::layer_table_s &modeldoc::model_layers() { return g_model.layers; }
const modeldoc::pattern_table_s &modeldoc::model_patterns() { return g_model.patterns; }
const modeldoc::placement_table_s &modeldoc::model_placements() { return g_model.placements; }

MODEL_tag_t PART_ask_part_of_object(MODEL_tag_t object) {
  const object_s *o = find(object);
  if (o == nullptr)
    return 0;
  if (o->proto != 0) {
    const object_s *p = find(o->proto);
    return p != nullptr ? p->more->part : 0;
  }
  return o->more->part;
}

bool OM_is_object_alive(MODEL_tag_t tag) { return find(tag) != nullptr || OM_is_tag_set(tag); }

bool RM_is_rm_object(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type > 0;
}

void RM_ask_entity_type_and_subtype(MODEL_tag_t tag, int *type, int *subtype) {
  const object_s *o = find(tag);
  const bool rm = o != nullptr && o->type > 0;
  if (type != nullptr)
    *type = rm ? o->type : 0;
  if (subtype != nullptr)
    *subtype = rm ? o->subtype : 0;
}

int RM_ask_nonrm_type(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 0 ? o->nonrm : -1;
}

int ES_solid_read_entity_form(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr ? o->form : 0;
}

bool MODEL_ask_curve_ends(MODEL_tag_t tag, double ends[4]) {
  const object_s *o = find(tag);
  if (o == nullptr || !o->more->has_ends || ends == nullptr)
    return false;
  std::copy(o->more->ends.v, o->more->ends.v + 4, ends);
  return true;
}

const char *ES_read_entity_name(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && !o->more->name.empty() ? o->more->name.c_str() : nullptr;
}

bool ES_ask_display_attributes(MODEL_tag_t tag, MODEL_display_attributes_s *out) {
  const object_s *o = find(tag);
  if (o == nullptr || out == nullptr)
    return false;
  *out = o->attrs;
  return true;
}

int LAYER_count_objects(MODEL_tag_t part, int layer) { return g_model.objects.layer_count(part, layer); }

void ES_cycle_entities_by_type(MODEL_tag_t part, int type, MODEL_object_fn_t fn, void *data) {
  if (fn == nullptr)
    return;
  std::vector<MODEL_tag_t> found;
  for (const auto &[tag, o] : g_model.objects)
    if (o.type == type && o.more->part == part)
      found.push_back(tag);
  for (MODEL_tag_t tag : found)
    if (fn(tag, data))
      return;
}

namespace {

// Calls `fn` for every object whose `owner_of` answer is `owner`; the
// members are taken first so that the callback may change the model.
template <typename Owner>
void loop_over_members(MODEL_tag_t owner, Owner owner_of, MODEL_object_fn_t fn, void *data) {
  if (fn == nullptr || owner == 0)
    return;
  std::vector<MODEL_tag_t> members;
  for (const auto &[tag, o] : g_model.objects)
    if (owner_of(o) == owner)
      members.push_back(tag);
  for (MODEL_tag_t tag : members)
    if (fn(tag, data))
      return;
}

bool collect_tag(MODEL_tag_t tag, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(tag);
  return false;
}

} // namespace

// ---- Attributes ------------------------------------------------------------------

int ATTR_ask_count(MODEL_tag_t tag, int kind) {
  const object_s *o = find(tag);
  if (o == nullptr)
    return 0;
  int n = 0;
  for (const MODEL_attribute_s &a : o->more->attributes)
    n += kind < 0 ? (a.kind != MODEL_ATTR_USER ? 1 : 0) : (a.kind == kind ? 1 : 0);
  return n;
}

const MODEL_attribute_s *ATTR_find(MODEL_tag_t tag, int kind, const char *title) {
  const object_s *o = find(tag);
  if (o == nullptr || title == nullptr)
    return nullptr;
  for (const MODEL_attribute_s &a : o->more->attributes)
    if ((kind < 0 ? a.kind != MODEL_ATTR_USER : a.kind == kind) && a.title == title)
      return &a;
  return nullptr;
}

bool ES_add_attribute(MODEL_tag_t tag, int type, const char *title, const char *text) {
  object_s *o = find_mut(tag);
  if (o == nullptr || type != ES_TEXT_ATTRIBUTE_TYPE || title == nullptr || text == nullptr)
    return false;
  auto &attributes = o->more->attributes;
  auto same = std::find_if(attributes.begin(), attributes.end(), [title](const MODEL_attribute_s &a) {
    return a.kind == MODEL_ATTR_STRING && a.title == title;
  });
  if (same == attributes.end())
    same = attributes.insert(attributes.end(), MODEL_attribute_s{});
  same->kind = MODEL_ATTR_STRING;
  same->title = title;
  same->text = text;
  return true;
}

MODEL_tag_t es7009(MODEL_tag_t face) {
  const auto &bodies = g_model.solids.face_body;
  auto found = bodies.find(face);
  return found != bodies.end() ? found->second : 0;
}

// ---- Groups and owners -------------------------------------------------------------

MODEL_tag_t GROUP_ask_first_owning_group(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->group : 0;
}

bool GROUP_is_member_of_some_group(MODEL_tag_t object) {
  return GROUP_ask_first_owning_group(object) != 0;
}

namespace {

// The members are copied first so that the callback may change the model.
void loop_over_indexed(const std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> &index, MODEL_tag_t owner,
                       MODEL_object_fn_t fn, void *data) {
  const auto at = fn != nullptr && owner != 0 ? index.find(owner) : index.end();
  if (at == index.end())
    return;
  const std::vector<MODEL_tag_t> members = at->second;
  for (MODEL_tag_t tag : members)
    if (fn(tag, data))
      return;
}

} // namespace

void ES_loop_over_group(MODEL_tag_t group, MODEL_object_fn_t fn, void *data) {
  loop_over_indexed(g_model.members_of_group, group, fn, data);
}

// The object's own record holds the groups it belongs to, so this costs its
// groups, never a walk over every group of the model.
void GROUP_loop_over_owning_groups(MODEL_tag_t object, MODEL_object_fn_t fn, void *data) {
  const object_s *o = find(object);
  if (o == nullptr || fn == nullptr || o->group == 0)
    return;
  std::vector<MODEL_tag_t> groups{o->group};
  groups.insert(groups.end(), o->more->later_groups.begin(), o->more->later_groups.end());
  for (MODEL_tag_t group : groups)
    if (fn(group, data))
      return;
}

MODEL_tag_t ES_find_sketch_of_member(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->sketch : 0;
}


void ES_loop_over_sketch(MODEL_tag_t sketch, int, MODEL_object_fn_t fn, void *data) {
  loop_over_indexed(g_model.members_of_sketch, sketch, fn, data);
}

// ---- Model-space boxes and sectioning ------------------------------------------------

bool DSS_ask_object_box3(MODEL_tag_t tag, double box[6]) {
  const object_s *o = find(tag);
  if (o == nullptr || !o->more->has_box3 || box == nullptr)
    return false;
  std::copy(o->more->box3, o->more->box3 + 6, box);
  return true;
}

bool DSS_is_exempt_from_sectioning(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->more->unsectioned;
}

// ---- Modelling classes' selection ---------------------------------------------------

namespace {
void entity_add_to_selection(const RM_selection_ops_s *ops) {
  ops->add(ops->list, ops->object);
  if (ops->highlight_on)
    ops->highlight(ops->object);
}
} // namespace

void RM_set_add_to_selection_method(int type, RM_add_to_selection_fn_t fn) {
  if (fn != nullptr)
    g_add_methods[type] = fn;
  else
    g_add_methods.erase(type);
}

RM_add_to_selection_fn_t RM_ask_add_to_selection_method(MODEL_tag_t object) {
  const object_s *o = find(object);
  if (o == nullptr || o->type <= 0)
    return nullptr;
  const auto own = g_add_methods.find(o->type);
  return own != g_add_methods.end() ? own->second : entity_add_to_selection;
}

// ---- Features, section lines, routing, threads, analysis topology -----------------

MODEL_tag_t MOD_UI_ask_frec_of_disp_entity(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->more->feature : 0;
}

int MOD_UI_ask_feature_kind(MODEL_tag_t feature) {
  const object_s *o = find(feature);
  return o != nullptr && o->type == 205 ? o->more->feature_kind : -1;
}

MODEL_tag_t MOD_UI_ask_fset_of_feature(MODEL_tag_t feature) {
  const object_s *o = find(feature);
  return o != nullptr ? o->more->feature_set : 0;
}

std::vector<MODEL_tag_t> MODL_ask_general_prototypes_of_feature(MODEL_tag_t feature) {
  std::vector<MODEL_tag_t> found = MODL_ask_general_objects_of_feature(feature);
  std::erase_if(found, [](MODEL_tag_t tag) { return OCC_is_occurrence(tag); });
  return found;
}

std::vector<MODEL_tag_t> MODL_ask_general_objects_of_feature(MODEL_tag_t feature) {
  std::vector<MODEL_tag_t> found;
  if (feature != 0)
    for (const auto &[tag, o] : g_model.objects)
      if (o.more->general_of == feature)
        found.push_back(tag);
  return found;
}

MODEL_tag_t SX_ask_promoted_object(MODEL_tag_t object, int type, int) {
  const object_s *o = find(object);
  const object_s *section = o != nullptr ? find(o->more->section) : nullptr;
  return section != nullptr && section->type == type ? o->more->section : 0;
}

bool RTE_is_segment(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr && o->more->routing == 1;
}

bool RTE_is_stock(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr && (o->more->routing == 2 || o->more->routing == 3);
}

std::vector<MODEL_tag_t> THD_ask_thread_arcs_of_body(MODEL_tag_t body) {
  std::vector<MODEL_tag_t> arcs;
  loop_over_members(body, [](const object_s &o) { return o.more->thread_of; }, collect_tag, &arcs);
  return arcs;
}

bool THD_is_symb_thd_curve(MODEL_tag_t curve) {
  const object_s *o = find(curve);
  return o != nullptr && o->more->thread_of != 0;
}

bool SKET_good_to_sweep(MODEL_tag_t curve) {
  const object_s *o = find(curve);
  if (o == nullptr)
    return false;
  const bool is_curve = o->type == 3 || o->type == 5 || o->type == 6 || o->type == 9;
  return is_curve && !o->more->reference;
}

MODEL_tag_t ES_ask_body_of_topology(MODEL_tag_t face_or_edge) {
  const object_s *o = find(face_or_edge);
  return o != nullptr && o->type == RM_SOLID_TYPE && (o->subtype == 2 || o->subtype == 3) ? o->more->body : 0;
}

MODEL_tag_t SIMTOPO_ask_body_of_face(MODEL_tag_t face) {
  const object_s *o = find(face);
  return o != nullptr ? o->more->body : 0;
}

std::vector<MODEL_tag_t> SIMTOPO_ask_faces_of_body(MODEL_tag_t body) {
  std::vector<MODEL_tag_t> faces;
  loop_over_members(body, [](const object_s &o) { return o.more->body; }, collect_tag, &faces);
  return faces;
}

std::vector<MODEL_tag_t> SIMTOPO_ask_edges_of_face(MODEL_tag_t face) {
  std::vector<MODEL_tag_t> edges;
  if (face != 0)
    for (const auto &[tag, o] : g_model.objects)
      if (std::find(o.more->faces.begin(), o.more->faces.end(), face) != o.more->faces.end())
        edges.push_back(tag);
  return edges;
}

std::vector<MODEL_tag_t> SIMTOPO_ask_faces_of_edge(MODEL_tag_t edge) {
  const object_s *o = find(edge);
  return o != nullptr ? o->more->faces : std::vector<MODEL_tag_t>{};
}

void ES_loop_over_v9_component(MODEL_tag_t component, int, MODEL_object_fn_t fn, void *data) {
  loop_over_members(component, [](const object_s &o) { return o.component; }, fn, data);
}

namespace {
std::vector<MODEL_tag_t> drafting_members(MODEL_tag_t object) {
  std::vector<MODEL_tag_t> members;
  loop_over_members(object, [](const object_s &o) { return o.more->member_of; }, collect_tag, &members);
  return members;
}
} // namespace

int DRAFT_ask_num_members(MODEL_tag_t object) {
  return static_cast<int>(drafting_members(object).size());
}

MODEL_tag_t DRAFT_ask_member(MODEL_tag_t object, int n) {
  const std::vector<MODEL_tag_t> members = drafting_members(object);
  return n >= 1 && n <= static_cast<int>(members.size()) ? members[static_cast<std::size_t>(n - 1)] : 0;
}

MODEL_tag_t KMC_ask_link_of_geometry(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->more->link : 0;
}

void KMC_loop_over_link_geometry(MODEL_tag_t link, MODEL_object_fn_t fn, void *data) {
  loop_over_members(link, [](const object_s &o) { return o.more->link; }, fn, data);
}

// ---- User-defined objects --------------------------------------------------------

bool UDOBJ_is_owned(MODEL_tag_t object) { return UDOBJ_ask_owning_udo(object) != 0; }

MODEL_tag_t UDOBJ_ask_owning_udo(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->udo : 0;
}

int UDOBJ_ask_class_id_of_tag(MODEL_tag_t udo, int *flag) {
  const object_s *o = find(udo);
  if (flag != nullptr)
    *flag = o != nullptr ? o->more->udo_flag : 0;
  return o != nullptr && o->type == 191 ? o->subtype : -1;
}

int UDOBJ_ask_owned_object_selection(MODEL_tag_t udo) {
  const object_s *o = find(udo);
  return o != nullptr ? o->more->owned_selection : 0;
}

void UDOBJ_loop_over_owned_objects(MODEL_tag_t udo, MODEL_object_fn_t fn, void *data) {
  loop_over_members(udo, [](const object_s &o) { return o.udo; }, fn, data);
}

// ---- Occurrences --------------------------------------------------------------------

bool OCC_is_occurrence(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && (o->proto != 0 || o->shows != 0 || o->shadow_of != 0);
}

bool OCC_is_part_occurrence(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->shows != 0;
}

bool OCC_is_lightweight(MODEL_tag_t tag) {
  const object_s *o = find(OCC_ask_real_occurrence(tag));
  return o != nullptr && o->shows != 0 && o->more->lightweight;
}

std::vector<MODEL_tag_t> OCC_ask_entity_occurrences(MODEL_tag_t part_occurrence) {
  const auto it = g_model.members_of_part_occ.find(part_occurrence);
  std::vector<MODEL_tag_t> members;
  if (it != g_model.members_of_part_occ.end())
    for (MODEL_tag_t m : it->second) {
      // Display objects of another object and blanked members are not held.
      const object_s *o = find(m);
      if (o != nullptr && o->shows == 0 && !o->attrs.blanked)
        members.push_back(m);
    }
  return members;
}

MODEL_tag_t OCC_ask_prototype(MODEL_tag_t occurrence) {
  const object_s *o = find(occurrence);
  return o != nullptr && o->proto != 0 ? o->proto : occurrence;
}

namespace {

// The occurrences of each prototype, in tag order; built again when another
// model is loaded or objects come or go. A listed occurrence is checked
// against the model when asked, so one deleted since is never answered.
struct occurrence_index_s {
  unsigned generation = ~0u;
  std::size_t objects = 0;
  std::unordered_map<MODEL_tag_t, std::vector<MODEL_tag_t>> by_prototype;
};

const occurrence_index_s &occurrence_index() {
  static occurrence_index_s index;
  if (index.generation != g_generation || index.objects != g_model.objects.size()) {
    index.by_prototype.clear();
    for (const auto &[tag, o] : g_model.objects)
      if (o.proto != 0)
        index.by_prototype[o.proto].push_back(tag);
    for (auto &[prototype, tags] : index.by_prototype)
      std::sort(tags.begin(), tags.end());
    index.generation = g_generation;
    index.objects = g_model.objects.size();
  }
  return index;
}

} // namespace

std::vector<MODEL_tag_t> OCC_ask_occs_of_entity_in_dp(MODEL_tag_t prototype) {
  std::vector<MODEL_tag_t> found;
  if (prototype == 0)
    return found;
  const auto &index = occurrence_index().by_prototype;
  const auto listed = index.find(prototype);
  if (listed == index.end())
    return found;
  for (const MODEL_tag_t tag : listed->second)
    if (const object_s *o = find(tag); o != nullptr && o->proto == prototype)
      found.push_back(tag);
  return found;
}

MODEL_tag_t OCC_ask_part_occurrence(MODEL_tag_t occurrence) {
  const object_s *o = find(occurrence);
  if (o == nullptr)
    return 0;
  return o->shows != 0 ? occurrence : o->more->part_occ;
}

MODEL_tag_t OCC_ask_occurrence_part(MODEL_tag_t part_occurrence) {
  const object_s *o = find(part_occurrence);
  return o != nullptr ? o->shows : 0;
}

MODEL_tag_t OCC_ask_parent_part_occurrence(MODEL_tag_t part_occurrence) {
  const object_s *o = find(part_occurrence);
  return o != nullptr ? o->more->parent : 0;
}

bool OCC_is_below(MODEL_tag_t occurrence, MODEL_tag_t above) {
  MODEL_tag_t at = OCC_ask_part_occurrence(occurrence);
  if (at == occurrence)
    at = OCC_ask_parent_part_occurrence(at);
  for (std::size_t steps = 0; at != 0 && steps <= g_model.objects.size(); ++steps) {
    if (at == above)
      return true;
    at = OCC_ask_parent_part_occurrence(at);
  }
  return false;
}

bool OCC_is_shadow_occurrence(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->shadow_of != 0;
}

MODEL_tag_t OCC_ask_real_occurrence(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->shadow_of != 0 ? o->shadow_of : tag;
}

MODEL_tag_t ES_SHADOW_ask_displayed_entity(MODEL_tag_t tag) {
  // The shadows by what they stand for, made again when the model changed.
  static unsigned built_at = ~0u;
  static std::unordered_map<MODEL_tag_t, MODEL_tag_t> shadow_of;
  if (built_at != g_change_count) {
    shadow_of.clear();
    for (const auto &[t, o] : g_model.objects)
      if (o.shadow_of != 0)
        shadow_of.emplace(o.shadow_of, t); // objects run in tag order: the first stays
    built_at = g_change_count;
  }
  const auto found = shadow_of.find(tag);
  return found != shadow_of.end() ? found->second : 0;
}

MODEL_tag_t CONTEXT_ask_root_part() { return PART_ask_root_part(); }

MODEL_tag_t OCC_find_occurrence(MODEL_tag_t part_occurrence, MODEL_tag_t prototype) {
  if (part_occurrence == 0 || prototype == 0)
    return 0;
  for (const auto &[tag, o] : g_model.objects)
    if (o.proto == prototype && o.more->part_occ == part_occurrence && o.shadow_of == 0)
      return tag;
  return 0;
}

void OCC_loop_over_part_occurrences(MODEL_tag_t part, MODEL_object_fn_t fn, void *data) {
  loop_over_members(part, [](const object_s &o) { return o.shows; }, fn, data);
}

MODEL_tag_t OCC_ask_promotion_part_occ(MODEL_tag_t occurrence) {
  const object_s *o = find(OCC_ask_real_occurrence(occurrence));
  return o != nullptr && o->shows == 0 ? o->more->part_occ : 0;
}

MODEL_tag_t OCC_ask_root_part_occ(MODEL_tag_t part) {
  if (part == 0)
    return 0;
  if (part == g_model.root_part && g_model.root_occ != 0)
    return g_model.root_occ;
  for (const auto &[tag, o] : g_model.objects)
    if (o.shows == part && o.more->parent == 0)
      return tag;
  return 0;
}

namespace {

// Where a part occurrence stands among the children of its parent that
// show the same part, in tag order.
std::size_t rank_among_siblings(MODEL_tag_t part_occurrence) {
  const object_s *me = find(part_occurrence);
  std::size_t rank = 0;
  for (const auto &[tag, o] : g_model.objects) {
    if (tag == part_occurrence)
      return rank;
    if (o.shows == me->shows && o.more->parent == me->more->parent)
      ++rank;
  }
  return rank;
}

MODEL_tag_t child_showing(MODEL_tag_t parent, MODEL_tag_t part, std::size_t rank) {
  for (const auto &[tag, o] : g_model.objects)
    if (o.shows == part && o.more->parent == parent && rank-- == 0)
      return tag;
  return 0;
}

} // namespace

MODEL_tag_t OCC_remap_occurrence(MODEL_tag_t occurrence, MODEL_tag_t from, MODEL_tag_t to) {
  const object_s *o = find(occurrence);
  if (o == nullptr || !OCC_is_part_occurrence(from) || !OCC_is_part_occurrence(to) ||
      OCC_ask_occurrence_part(from) != OCC_ask_occurrence_part(to))
    return 0;
  // The part occurrences between `from` and the one holding the occurrence.
  std::vector<MODEL_tag_t> path;
  MODEL_tag_t at = OCC_ask_part_occurrence(occurrence);
  for (std::size_t steps = 0; at != from; ++steps) {
    if (at == 0 || steps > g_model.objects.size())
      return 0; // not below `from`
    path.push_back(at);
    at = OCC_ask_parent_part_occurrence(at);
  }
  MODEL_tag_t mapped = to;
  for (auto it = path.rbegin(); it != path.rend() && mapped != 0; ++it)
    mapped = child_showing(mapped, OCC_ask_occurrence_part(*it), rank_among_siblings(*it));
  if (mapped == 0 || o->shows != 0)
    return mapped;
  return OCC_find_occurrence(mapped, o->proto);
}

void OCC_set_picked_occ(MODEL_tag_t occurrence) { g_model.picked_occ = occurrence; }
MODEL_tag_t OCC_ask_picked_occ() { return g_model.picked_occ; }

MODEL_tag_t ASSY_ask_work_occurrence() { return g_model.work_occ; }
void ASSY_set_work_occurrence(MODEL_tag_t part_occurrence) {
  g_model.work_occ = part_occurrence;
  g_model.work_part =
      part_occurrence != 0 ? OCC_ask_occurrence_part(part_occurrence) : g_model.root_part;
}
MODEL_tag_t ASSY_ask_root_occurrence() { return g_model.root_occ; }

MODEL_tag_t OCC_ask_component_of_member(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? o->component : 0;
}

void RM_set_part_occ_selected(MODEL_tag_t part_occurrence, bool selected) {
  object_s *o = find_mut(part_occurrence);
  if (o != nullptr && o->shows != 0)
    o->more->part_occ_selected = selected;
}

bool RM_ask_part_occ_selected(MODEL_tag_t part_occurrence) {
  const object_s *o = find(part_occurrence);
  return o != nullptr && o->shows != 0 && o->more->part_occ_selected;
}

int ASSY_ask_member_select() { return g_model.member_select; }
void ASSY_set_member_select(int on) { g_model.member_select = on != 0 ? 1 : 0; }

// ---- Display ------------------------------------------------------------------------

void DSS_HILT_highlight(MODEL_tag_t tag, bool on) {
  object_s *o = find_mut(tag);
  if (o == nullptr || o->highlighted == on)
    return;
  o->highlighted = on;
  g_model.highlighted += on ? 1 : -1;
}

bool ES_is_highlit(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->highlighted;
}

namespace {

struct class_name_s {
  int type;
  int subtype; // -1 any
  const char *name;
};
// The classes of the entity types this model holds.
constexpr class_name_s CLASS_NAMES[] = {
    {3, -1, "Line"},         {5, -1, "Arc"},        {6, -1, "Conic"},
    {9, -1, "Spline"},       {15, -1, "Group"},     {25, -1, "Note"},
    {26, -1, "Label"},       {31, -1, "Analysis Object"},
    {63, -1, "Component"},   {70, 0, "Body"},       {70, 2, "Face"},
    {70, 3, "Edge"},         {134, -1, "Sketch"},   {149, -1, "Display Object"},
    {158, -1, "Symbol"},     {191, -1, "User Defined Object"},
    {205, -1, "Feature"},
};

} // namespace

const char *OM_ask_user_class_name(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  if (o == nullptr)
    return "";
  for (const class_name_s &c : CLASS_NAMES)
    if (c.type == o->type && (c.subtype < 0 || c.subtype == o->subtype))
      return c.name;
  return "Object";
}

bool TAG_ask_file_and_sub_id(MODEL_tag_t tag, MODEL_tag_t *file, unsigned *sub_id) {
  if (find(tag) == nullptr)
    return false;
  *file = PART_ask_part_of_object(tag);
  *sub_id = tag;
  return true;
}

int DSS_HILT_ask_highlight_count() { return g_model.highlighted; }

std::vector<MODEL_tag_t> DSS_HILT_ask_highlighted() {
  std::vector<MODEL_tag_t> tags;
  for (const auto &[tag, o] : g_model.objects)
    if (o.highlighted)
      tags.push_back(tag);
  return tags;
}

bool DSS_set_blanked(MODEL_tag_t tag, bool blanked) {
  object_s *o = find_mut(tag);
  if (o == nullptr)
    return false;
  if (o->attrs.blanked != blanked) {
    o->attrs.blanked = blanked;
    g_model.visibility_changed = true;
  }
  return true;
}

bool ES_set_layer(MODEL_tag_t tag, int layer) {
  object_s *o = find_mut(tag);
  if (o == nullptr || layer < 0)
    return false;
  g_model.objects.relayer(*o, o->more->part, layer);
  return true;
}

bool DSS_ask_visibility_changed() { return g_model.visibility_changed; }
void DSS_clear_visibility_changed() { g_model.visibility_changed = false; }

bool DISP_OBJ_is_selectable(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  if (tag == g_model.wcs && !g_model.wcs_selectable)
    return false;
  return o != nullptr && o->type == 149 && !o->attrs.blanked && !o->unselectable;
}

bool DISP_OBJ_ask_applied_object_attr(MODEL_tag_t tag, std::uint32_t attribute) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 149 && (o->more->applied_attrs & attribute) != 0;
}

MODEL_tag_t WCS_ask_display_object() { return g_model.wcs; }
bool WCS_set_selectable(bool on) {
  const bool was = g_model.wcs_selectable;
  g_model.wcs_selectable = on;
  return was;
}

bool DISP_OBJ_is_handle(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 149 && o->more->handle;
}

int DISP_OBJ_ask_handle_color() {
  constexpr int HANDLE_COLOUR = 6;
  return HANDLE_COLOUR;
}

bool DISP_OBJ_is_high_priority_point(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 149 && o->more->high_priority;
}

bool DISP_OBJ_is_display_object(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 149;
}

int DSS_LABEL_ask_labels_of_object(int view, MODEL_tag_t tag) {
  constexpr int WIREFRAME = 256, SHADED = 512, STUDIO = 1024;
  const object_s *o = find(tag);
  if (o == nullptr || o->boxes.count(view) == 0)
    return 0;
  const auto lod = o->more->lod_flags.find(view);
  return lod != o->more->lod_flags.end() && (lod->second & LOD_WIRE_ONLY) != 0 ? WIREFRAME
                                                                           : WIREFRAME | SHADED | STUDIO;
}

bool ES_read_shaded(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && !o->more->unshaded;
}

int MODEL_ask_face_count(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o == nullptr ? 0 : std::max(o->more->face_count, 1);
}

bool MODEL_object_exists(MODEL_tag_t tag) { return find(tag) != nullptr; }

std::vector<MODEL_tag_t> MODEL_ask_priority_objects(bool full_detail) {
  const std::set<MODEL_tag_t> &held = g_model.objects.priority_objects(full_detail);
  return {held.begin(), held.end()};
}

bool MODEL_has_ff_priority(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->more->ff_priority;
}

bool MODEL_has_full_detail_priority(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->more->full_priority;
}

bool FSET_frec_is_a_member(MODEL_tag_t feature) { return MOD_UI_ask_fset_of_feature(feature) != 0; }

void DSS_VIEW_loop_over_views(MODEL_view_fn_t fn, void *data) {
  if (fn == nullptr)
    return;
  // The views are taken before any is visited, since a visitor may add or
  // delete one. Every pick asks for them and a model has few, so they are
  // taken on the stack when they fit.
  constexpr std::size_t FEW_VIEWS = 16;
  std::array<int, FEW_VIEWS> few;
  std::vector<int> many;
  const std::size_t count = g_model.views.size();
  int *taken = few.data();
  if (count > FEW_VIEWS) {
    many.resize(count);
    taken = many.data();
  }
  std::size_t i = 0;
  for (const auto &[view, v] : g_model.views)
    taken[i++] = view;
  for (i = 0; i < count; ++i)
    if (fn(taken[i], data))
      return;
}

bool DSS_VIEW_is_active(int view) { return g_model.views.count(view) != 0; }

bool DSS_VIEW_ask_bounds(int view, double bounds[4]) {
  auto it = g_model.views.find(view);
  if (it == g_model.views.end() || bounds == nullptr)
    return false;
  std::copy(it->second.bounds.v, it->second.bounds.v + 4, bounds);
  return true;
}

bool MODEL__shift_view_bounds(int view, double dx, double dy) {
  auto it = g_model.views.find(view);
  if (it == g_model.views.end())
    return false;
  double *b = it->second.bounds.v;
  b[0] += dx;
  b[2] += dx;
  b[1] += dy;
  b[3] += dy;
  update_translation(it->second);
  return true;
}

bool MODEL__set_view_bounds(int view, const double bounds[4]) {
  auto it = g_model.views.find(view);
  if (it == g_model.views.end() || bounds == nullptr)
    return false;
  std::copy(bounds, bounds + 4, it->second.bounds.v);
  update_translation(it->second);
  return true;
}

int DSS_VIEW_ask_work_view() { return g_model.work_view; }

namespace {
box_s *shown_box(int view, MODEL_tag_t tag);
} // namespace

bool DSS_IIF_lookup_box(int view, MODEL_tag_t tag, double box[4]) {
  const box_s *shown = box != nullptr ? shown_box(view, tag) : nullptr;
  if (shown == nullptr)
    return false;
  std::copy(shown->v, shown->v + 4, box);
  return true;
}

void DSS_IIF_cycle_view(int view, MODEL_object_fn_t fn, void *data) {
  if (fn == nullptr)
    return;
  MODEL__bring_boxes_up_to_date(view);
  for (const auto &[tag, o] : g_model.objects)
    if (o.boxes.count(view) != 0 && fn(tag, data))
      return;
}

bool DSS_IIF__curve_in_view(int view, MODEL_tag_t tag, std::vector<std::array<double, 2>> *points) {
  MODEL__bring_boxes_up_to_date(view);
  const object_s *o = find(tag);
  const auto v = g_model.views.find(view);
  if (o == nullptr || v == g_model.views.end() || o->boxes.count(view) == 0)
    return false;
  MODEL_object_geometry_s moved;
  return MODEL_curve_polyline(geometry_in_view(*o, view, &moved), v->second.geometry, points);
}

// ---- Product information ------------------------------------------------------------

bool PMI_is_pmi(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && is_pmi_type(o->type);
}

bool PMI_is_pmi_display(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->type == 149 && PMI_is_pmi(o->more->displays);
}

bool UPDATE_is_object_logged_to_delete(MODEL_tag_t tag) {
  return tag != 0 && std::find(g_being_deleted.begin(), g_being_deleted.end(), tag) != g_being_deleted.end();
}

const char *MODEL_ask_class_word(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && !o->more->class_name.empty() ? o->more->class_name.c_str() : nullptr;
}

MODEL_tag_t MODL_ask_feature_of_general_object(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr && find(o->more->general_of) != nullptr ? o->more->general_of : 0;
}

bool PMI_is_inherited(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->more->inherited_from != 0;
}

void PMI_preprocess_for_selection(MODEL_tag_t root_part, MODEL_tag_t tag, MODEL_tag_t to_add,
                                  MODEL_tag_t to_remove) {
  OM_empty_tag_set(to_add);
  OM_empty_tag_set(to_remove);
  const object_s *o = find(tag);
  if (o == nullptr || !is_pmi_type(o->type))
    return;
  MODEL_tag_t stands = tag;
  if (o->more->inherited_from != 0 && PART_ask_part_of_object(o->more->inherited_from) == root_part) {
    stands = o->more->inherited_from;
    OM_insert_into_tag_set(to_remove, tag);
    OM_insert_into_tag_set(to_add, stands);
  }
  for (MODEL_tag_t with : find(stands)->more->pmi_with)
    OM_insert_into_tag_set(to_add, with);
}

// ---- The display index and the pick maps' feed ------------------------------------

namespace {

// The selection module's map operations; like class methods they belong to
// the library that handed them over, not to a model file.
DSS_SEL_map_fns_s g_map_fns{};
bool g_has_map_fns = false;
int g_octree_updates = 0;

DSS_IIF_record_s record_of(MODEL_tag_t tag, const box_s &box) {
  DSS_IIF_record_s r{tag, box.flags, {}, box.address, box.vertex_scale};
  for (int i = 0; i < 4; ++i)
    r.bounds[i] = static_cast<float>(box.v[i]);
  return r;
}

void carry_flat_box(const MODEL_view_geometry_s &was, const MODEL_view_geometry_s &now, double box[4]);

// Moves a view keeps at least before its boxes are all brought up to date
// at once: the reads between them then pay for that pass many times over.
constexpr std::size_t FEWEST_KEPT_GENERATIONS = 64;

// A view keeps as many moves as the model has objects before the pass over
// all of them, so that the pass costs each move no more than one box does
// however large the model, and the moves kept stay within the model's size.
std::size_t most_kept_generations() { return std::max(FEWEST_KEPT_GENERATIONS, g_model.objects.size()); }

// Carries a box made in an earlier generation of its view to the view as it
// stands: an object with geometry is measured anew, any other's box is
// carried as a flat rectangle from how the view stood when it was made.
void bring_box_up_to_date(int view, const object_s &o, box_s &box) {
  const auto found = g_model.views.find(view);
  if (found == g_model.views.end())
    return;
  const view_s &v = found->second;
  if (box.made_at == v.generation)
    return;
  if (box.made_at >= v.first_kept && box.made_at < v.generation &&
      (o.more->geometry.given == 0 || !geometry_box_in_view(o, view, v.geometry, box.v)))
    carry_flat_box(v.made_for[box.made_at - v.first_kept], v.geometry, box.v);
  box.made_at = v.generation;
}

// The object's box in the view, carried to the view as it stands.
box_s *shown_box(int view, MODEL_tag_t tag) {
  object_s *o = find_mut(tag);
  if (o == nullptr)
    return nullptr;
  auto it = o->boxes.find(view);
  if (it == o->boxes.end())
    return nullptr;
  bring_box_up_to_date(view, *o, it->second);
  return &it->second;
}

// All the object's boxes, carried to their views as they stand.
void bring_object_up_to_date(object_s &o) {
  for (auto &[view, box] : o.boxes)
    bring_box_up_to_date(view, o, box);
}

// A rigid motion of an object's geometry in model space, m' = Q m + t:
// points turn and shift; a frame's rows turn, and what is given in the
// frame shifts by the turned frame applied to t.
void move_geometry(MODEL_object_geometry_s &g, const double q[3][3], const double t[3]) {
  auto turn = [&](double *p, double shift) {
    double out[3];
    for (int i = 0; i < 3; ++i)
      out[i] = q[i][0] * p[0] + q[i][1] * p[1] + q[i][2] * p[2] + t[i] * shift;
    std::copy(out, out + 3, p);
  };
  turn(g.point, 1);
  turn(g.line[0], 1);
  turn(g.line[1], 1);
  turn(g.anchor, 1);
  turn(g.plane_point, 1);
  for (auto &corner : g.plane)
    turn(corner, 1);
  for (std::size_t i = 0; i + 3 < g.spline.poles.size(); i += 4)
    turn(&g.spline.poles[i], 1);
  for (int row = 0; row < 3; ++row)
    turn(&g.frame[3 * row], 0);
  double in_frame[3];
  for (int row = 0; row < 3; ++row)
    in_frame[row] = g.frame[3 * row] * t[0] + g.frame[3 * row + 1] * t[1] + g.frame[3 * row + 2] * t[2];
  for (int i = 0; i < 3; ++i)
    g.arc[2 + i] += in_frame[i];
  g.conic[3] += in_frame[0];
  g.conic[4] += in_frame[1];
  g.conic[2] += in_frame[2];
}

// The model-space motion that moves what a view shows by (dx, dy) on its
// device plane (device = scale R m).
void device_shift_to_model(const MODEL_view_geometry_s &v, double dx, double dy, double t[3]) {
  const double s = v.scale != 0 ? v.scale : 1;
  for (int i = 0; i < 3; ++i)
    t[i] = v.rotation[0][i] * dx / s + v.rotation[1][i] * dy / s;
}

void bounds_of(const DSS_IIF_record_s &r, double out[4]) {
  for (int i = 0; i < 4; ++i)
    out[i] = r.bounds[i];
}

// Files the object's record anew after its box changed from `old`.
void refile(int view, MODEL_tag_t tag, const box_s &old, const box_s &now) {
  if (!g_has_map_fns)
    return;
  const DSS_IIF_record_s before = record_of(tag, old);
  const DSS_IIF_record_s after = record_of(tag, now);
  double old_bounds[4], new_bounds[4];
  bounds_of(before, old_bounds);
  bounds_of(after, new_bounds);
  g_map_fns.add(view, tag, true, old_bounds, new_bounds);
}

} // namespace

namespace {

void drop_views_from_maps() {
  if (!g_has_map_fns)
    return;
  for (const auto &[view, v] : g_model.views)
    g_map_fns.delete_view(view);
}

void show_views_in_maps() {
  if (!g_has_map_fns)
    return;
  for (const auto &[view, v] : g_model.views)
    MODEL__bring_boxes_up_to_date(view);
  for (const auto &[view, v] : g_model.views)
    g_map_fns.init_view(view);
  for (const auto &[tag, o] : g_model.objects)
    for (const auto &[view, box] : o.boxes) {
      const DSS_IIF_record_s r = record_of(tag, box);
      if ((r.flags & (DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) == 0)
        DSS_SEL_update_map(view, &r, false);
    }
}

void show_object_in_maps(MODEL_tag_t tag) {
  object_s *o = find_mut(tag);
  if (!g_has_map_fns || o == nullptr)
    return;
  bring_object_up_to_date(*o);
  for (const auto &[view, box] : o->boxes) {
    const DSS_IIF_record_s r = record_of(tag, box);
    DSS_SEL_update_map(view, &r, false);
  }
}

void drop_object_from_maps(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  if (!g_has_map_fns || o == nullptr)
    return;
  for (const auto &[view, box] : o->boxes)
    g_map_fns.remove(view, tag);
}

} // namespace

bool DSS_IIF_lookup_in_iif(int view, DSS_tag_t tag, DSS_IIF_record_s *record) {
  const box_s *box = shown_box(view, tag);
  if (box == nullptr)
    return false;
  if (record != nullptr)
    *record = record_of(tag, *box);
  return true;
}

void DSS_IIF_cycle_records(int view, DSS_IIF_record_fn_t fn, void *data) {
  if (fn == nullptr)
    return;
  MODEL__bring_boxes_up_to_date(view);
  for (const auto &[tag, o] : g_model.objects) {
    const auto it = o.boxes.find(view);
    if (it == o.boxes.end())
      continue;
    const DSS_IIF_record_s r = record_of(tag, it->second);
    if (fn(&r, data))
      return;
  }
}

void DSS_SEL_register_map_fns(const DSS_SEL_map_fns_s *fns) {
  g_has_map_fns = fns != nullptr && fns->add != nullptr && fns->remove != nullptr &&
                  fns->init_view != nullptr && fns->delete_view != nullptr &&
                  fns->invalidate_bounds != nullptr;
  g_map_fns = g_has_map_fns ? *fns : DSS_SEL_map_fns_s{};
  show_views_in_maps(); // what is on the screen already
}

void DSS_SEL_remove_from_maps(DSS_tag_t tag) { drop_object_from_maps(tag); }

void DSS_SEL_update_map(int vseq, const DSS_IIF_record_s *record, bool replace) {
  if (!g_has_map_fns || record == nullptr)
    return;
  double bounds[4];
  bounds_of(*record, bounds);
  g_map_fns.add(vseq, record->tag, replace, bounds, bounds);
}

bool DSS_IIF_set_box(int view, DSS_tag_t tag, const double box[4]) {
  object_s *o = find_mut(tag);
  if (o == nullptr || box == nullptr || g_model.views.count(view) == 0)
    return false;
  const auto it = o->boxes.find(view);
  if (it != o->boxes.end())
    bring_box_up_to_date(view, *o, it->second);
  box_s now = it != o->boxes.end() ? it->second : box_s{{}, 0u, next_address(), 0};
  std::copy(box, box + 4, now.v);
  now.made_at = g_model.views.at(view).generation;
  if (it == o->boxes.end()) {
    o->boxes.emplace(view, now);
    file_in_octree(*o);
    const DSS_IIF_record_s r = record_of(tag, now);
    DSS_SEL_update_map(view, &r, false);
    return true;
  }
  const box_s old = it->second;
  it->second = now;
  refile(view, tag, old, now);
  return true;
}

bool DSS_IIF_insert_in_iif(int view, const DSS_IIF_record_s *record, bool) {
  object_s *o = record != nullptr ? find_mut(record->tag) : nullptr;
  if (o == nullptr || g_model.views.count(view) == 0)
    return false;
  box_s now{{record->bounds[0], record->bounds[1], record->bounds[2], record->bounds[3]},
            record->flags, record->address, record->vertex_scale, g_model.views.at(view).generation};
  o->boxes.insert_or_assign(view, now);
  file_in_octree(*o);
  return true;
}

bool DSS_IIF_delete_from_iif(int view, DSS_tag_t tag) {
  object_s *o = find_mut(tag);
  if (o == nullptr || o->boxes.erase(view) == 0)
    return false;
  DISPLAY__set_octree_flags(tag, view, 0);
  file_in_octree(*o);
  return true;
}

bool DSS_IIF_update_record(int view, const DSS_IIF_record_s *record) {
  box_s *box = record != nullptr ? shown_box(view, record->tag) : nullptr;
  if (box == nullptr)
    return false;
  box->flags = record->flags;
  DISPLAY__set_octree_flags(record->tag, view, box->flags);
  box->address = record->address;
  box->vertex_scale = record->vertex_scale;
  return true;
}

void DSS_IIF_for_all_in_iif(int view, DSS_IIF_record_fn_t fn, void *data) { DSS_IIF_cycle_records(view, fn, data); }

int DSS_IIF_ask_entity_count(int view, int, int) {
  int count = 0;
  for (const auto &[tag, o] : g_model.objects)
    count += static_cast<int>(o.boxes.count(view));
  return count;
}

std::int32_t DSS_IIF_ask_cgp_address(int view, DSS_tag_t tag) {
  const box_s *box = shown_box(view, tag);
  return box != nullptr ? box->address : DSS_NO_PRIMITIVES;
}

bool DSS_IIF_set_flags(int view, DSS_tag_t tag, std::uint32_t flags) {
  box_s *box = shown_box(view, tag);
  if (box == nullptr)
    return false;
  box->flags = flags;
  DISPLAY__set_octree_flags(tag, view, flags);
  return true;
}

bool DSS_move_object(DSS_tag_t tag, double dx, double dy) {
  object_s *o = find_mut(tag);
  if (o == nullptr)
    return false;
  // The shift is in the views as they stand now.
  bring_object_up_to_date(*o);
  // Its geometry and model box move with it, as the first view that shows
  // it sees it.
  if (!o->boxes.empty()) {
    const auto v = g_model.views.find(o->boxes.begin()->first);
    if (v != g_model.views.end()) {
      constexpr double SAME[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      double t[3];
      device_shift_to_model(v->second.geometry, dx, dy, t);
      if (o->more->geometry.given != 0)
        move_geometry(o->more->geometry, SAME, t);
      if (o->more->has_box3)
        for (int i = 0; i < 6; ++i)
          o->more->box3[i] += t[i % 3];
      model_s::moved_s &moved = g_model.moved[tag];
      for (int i = 0; i < 3; ++i)
        moved.offset[i] += t[i];
      file_in_octree(*o);
    }
  }
  ++g_model.moved[tag].count;
  for (auto &[view, box] : o->boxes) {
    const box_s old = box;
    box.v[0] += dx;
    box.v[2] += dx;
    box.v[1] += dy;
    box.v[3] += dy;
    refile(view, tag, old, box);
  }
  return true;
}

bool DSS_VIEW_rotate(int view) {
  // A quarter turn of the view about its line of sight through its centre:
  // the model stays where it is.
  constexpr double QUARTER_TURN[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  return DSS_VIEW__turn_in_view(view, QUARTER_TURN);
}

void DSS_VIEW_set_scale_changed(int view) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.scaled = true;
}

void DSS_VIEW_mark_out_of_date(int view, DSS_tag_t tag) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.out_of_date.insert(tag);
}

bool DSS_VIEW_ask_rotation_flag(int view) {
  const auto v = g_model.views.find(view);
  return v != g_model.views.end() && v->second.rotated;
}

void DSS_VIEW_clear_rotation_flag(int view) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.rotated = false;
}

void DSS_VIEW_set_rotation_flag(int view) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.rotated = true;
}

bool DSS_VIEW_ask_scale_flag(int view) {
  const auto v = g_model.views.find(view);
  return v != g_model.views.end() && v->second.scaled;
}

void DSS_VIEW_clear_scale_flag(int view) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.scaled = false;
}

std::vector<DSS_tag_t> DSS_VIEW_ask_out_of_date(int view) {
  const auto v = g_model.views.find(view);
  if (v == g_model.views.end())
    return {};
  return {v->second.out_of_date.begin(), v->second.out_of_date.end()};
}

void DSS_VIEW_empty_out_of_date(int view) {
  const auto v = g_model.views.find(view);
  if (v != g_model.views.end())
    v->second.out_of_date.clear();
}

void DSS_OCTR_update_tree(int, DSS_tag_t tag) {
  ++g_octree_updates;
  if (const object_s *o = find(tag))
    file_in_octree(*o);
}
int DSS_OCTR__ask_update_count() { return g_octree_updates; }
void DSS_OCTR__reset_for_tests() { g_octree_updates = 0; }

DSS_tag_t DSS_FACET_ask_displayed_object(DSS_tag_t facet_object) {
  const object_s *o = find(facet_object);
  return o != nullptr && o->type == 25 && o->subtype == 41 ? o->more->displays : 0;
}

DSS_tag_t FACET_ask_solid_of_body(DSS_tag_t facetted_body) {
  const object_s *o = find(facetted_body);
  return o != nullptr && o->type == 139 && o->subtype == 0 ? o->more->solid : 0;
}

bool OCC_is_stub(DSS_tag_t part_occurrence) {
  const object_s *o = find(part_occurrence);
  return o != nullptr && o->shows != 0 && o->more->stub;
}

bool OCC_is_geometrically_visible(DSS_tag_t part_occurrence) {
  const object_s *o = find(part_occurrence);
  return o != nullptr && !o->attrs.blanked;
}

const MODEL_object_geometry_s *MODEL__geometry_of(MODEL_tag_t object) {
  const object_s *o = find(object);
  return o != nullptr ? &o->more->geometry : nullptr;
}

namespace {

// A box as a flat rectangle on the view's centre plane, carried from the
// view as it stood to the view as it stands.
void carry_flat_box(const MODEL_view_geometry_s &was, const MODEL_view_geometry_s &now, double box[4]) {
  const double ws = was.scale != 0 ? was.scale : 1;
  double out[4] = {1e300, 1e300, -1e300, -1e300};
  for (int corner = 0; corner < 4; ++corner) {
    const double v[3] = {(box[corner & 1 ? 2 : 0] - was.pan[0]) / ws, (box[corner & 2 ? 3 : 1] - was.pan[1]) / ws,
                         was.depth};
    double p[3];
    for (int i = 0; i < 3; ++i)
      p[i] = was.rotation[0][i] * v[0] + was.rotation[1][i] * v[1] + was.rotation[2][i] * v[2];
    for (int axis = 0; axis < 2; ++axis) {
      const double d =
          (now.rotation[axis][0] * p[0] + now.rotation[axis][1] * p[1] + now.rotation[axis][2] * p[2]) * now.scale +
          now.pan[axis];
      out[axis] = std::min(out[axis], d);
      out[axis + 2] = std::max(out[axis + 2], d);
    }
  }
  std::copy(out, out + 4, box);
}

} // namespace

void MODEL__view_moved(int view, const MODEL_view_geometry_s &before) {
  const auto v = g_model.views.find(view);
  if (v == g_model.views.end())
    return;
  update_translation(v->second);
  view_s &moved = v->second;
  if (moved.made_for.empty()) {
    moved.first_kept = moved.generation;
    ++g_stale_views;
  }
  moved.made_for.push_back(before);
  ++moved.generation;
  // Its pick map is built anew at its next pick, from the boxes as they
  // then stand.
  moved.rotated = true;
  if (moved.made_for.size() > most_kept_generations())
    MODEL__bring_boxes_up_to_date(view);
}

void MODEL__bring_boxes_up_to_date(int view) {
  if (g_stale_views == 0)
    return;
  const auto v = g_model.views.find(view);
  if (v == g_model.views.end() || v->second.made_for.empty())
    return;
  for (auto &[tag, o] : g_model.objects) {
    const auto it = o.boxes.find(view);
    if (it != o.boxes.end())
      bring_box_up_to_date(view, o, it->second);
  }
  v->second.made_for.clear();
  v->second.first_kept = v->second.generation;
  --g_stale_views;
}

int MODEL__ask_stale_views() { return g_stale_views; }

const MODEL_view_geometry_s *MODEL__view_geometry_of(int view) {
  const auto found = g_model.views.find(view);
  return found != g_model.views.end() ? &found->second.geometry : nullptr;
}

const MODEL_view_geometry_s *MODEL__saved_view_geometry_of(int view) {
  const auto found = g_model.views.find(view);
  return found != g_model.views.end() ? &found->second.saved : nullptr;
}

MODEL_view_geometry_s *MODEL__edit_view_geometry(int view) {
  const auto found = g_model.views.find(view);
  return found != g_model.views.end() ? &found->second.geometry : nullptr;
}

int PART_ask_units(MODEL_tag_t part) {
  const auto found = g_model.part_units.find(part);
  return found != g_model.part_units.end() ? found->second : 1;
}

MODEL_tag_t TLINE_ask_traceline_shape(MODEL_tag_t trace_line) {
  const object_s *o = find(trace_line);
  return o != nullptr && o->type == TRACE_LINE_TYPE ? o->more->shape : 0;
}

// ---- Names and classes the wizard navigator asks for ----

namespace {
constexpr std::size_t MAX_NAME_LENGTH = 128; // as a model file's "name="
// Modelling types whose objects the views never draw themselves.
constexpr int UNDRAWN_TYPES[] = {15, 205};
} // namespace

bool ES_is_entity_named(MODEL_tag_t tag) { return ES_read_entity_name(tag) != nullptr; }

bool ES_remove_entity_name(MODEL_tag_t tag) {
  object_s *o = find_mut(tag);
  if (o == nullptr)
    return false;
  o->more->name.clear();
  return true;
}

bool ES_add_entity_name(MODEL_tag_t tag, const char *name) {
  object_s *o = find_mut(tag);
  if (o == nullptr || name == nullptr || *name == '\0' || std::strlen(name) >= MAX_NAME_LENGTH)
    return false;
  o->more->name = name;
  return true;
}

bool ES_is_blanked(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  return o != nullptr && o->attrs.blanked;
}

bool RM_is_displayable_entity(MODEL_tag_t tag) {
  const object_s *o = find(tag);
  if (o == nullptr || o->type == 0)
    return false;
  return std::find(std::begin(UNDRAWN_TYPES), std::end(UNDRAWN_TYPES), o->type) == std::end(UNDRAWN_TYPES);
}
