// What the pieces of selection intent share: the module state, record
// look-up, rule data, object kinds, the rule tables' filters, prompts and
// the multiple-picks callbacks.
#pragma once
#include "modeldoc/model/entity_types.h"
#include <cstdint>

#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/tbr_records.h>

struct DLG_cb_data_s;
struct KVUI_DIALOG_PICK_CB_s;

namespace sc {

// The records behind one item of the selection-intent MB3 pop-up.
struct UI_SC_popup_record_s {
  KVUI_selection_s *context;
  SEL_selected_object_s object; // a copy of the object the pop-up is for
  std::int32_t rule;            // face or curve rule index of the item
  bool face_table;              // the item comes from the face table
};

// Module state: one instance, registered for reset.
struct module_s {
  bool started = false;
  TBR_toolbar_id *toolbar = nullptr;
  void *face_combo = nullptr;
  void *curve_combo = nullptr;
  bool intent_on = true;
  bool available = false;
  bool persistent_enabled = false;
  bool others_enabled = false;
  bool last_enabled_elsewhere = false;
  UI_SC_toolbar_method_data_s options{};
  bool options_dialog_open = false;
  UI_SC_popup_record_s **popup_records = nullptr; // in the pool
  int n_popup_records = 0;
  bool last_faces_allowed = false;
  bool last_curves_allowed = false;
  bool skip_free_all = false;
};
module_s &module();
// Whether some context (the persistent one or another) has selection intent.
bool any_enabled();
void note_equipped(KVUI_selection_s *context);

inline constexpr const char *TOOLBAR_FILE = "kv_sc.tbr";
inline constexpr const char *FACE_COMBO = "KV_SC_FACES";
inline constexpr const char *CURVE_COMBO = "KV_SC_WIREFRAME";
inline constexpr int BUTTON_STOP_AT_INTERSECTION = 2121;
inline constexpr int BUTTON_FOLLOW_FILLET = 2122;
inline constexpr int BUTTON_MORE_OPTIONS = 2123;
void register_combo_boxes();
// The toolbar and its combo boxes, when the module has started.
void set_toolbar_available(bool available);
void set_combo_sensitive(void *combo, bool sensitive);

// The toolbar record of a context, or null.
UI_SC_tbr_data_s *record_of(KVUI_selection_s *context);
bool has_face_rules(const UI_SC_tbr_data_s *record);
bool has_curve_rules(const UI_SC_tbr_data_s *record);

// ---- Kinds of objects ----
inline constexpr int TYPE_POINT = 2;
inline constexpr int TYPE_LINE = 3;
inline constexpr int TYPE_ARC = 5;
inline constexpr int TYPE_CONIC = 6;
inline constexpr int TYPE_SPLINE = 9;
inline constexpr int SUBTYPE_FACE = 2;
inline constexpr int SUBTYPE_EDGE = 3;
inline constexpr int TYPE_SKETCH = 134;
inline constexpr int TYPE_FACE_LIKE = 197;
inline constexpr int TYPE_FEATURE = 205;

void type_of(tag_t entity, int *type, int *subtype);
bool is_face(tag_t entity);
bool is_edge(tag_t entity);
bool is_curve(tag_t entity); // line, arc, conic or spline
bool is_point(tag_t entity);
bool is_face_like(tag_t entity); // type 197
bool is_feature(tag_t entity);
// The entity-kind bit of an object (0 when it is of none of the kinds).
std::uint32_t kind_bit(tag_t entity);

// ---- Rule data ----
// Rule data of one rule with a copy of its input, in the pool.
UI_SC_rule_data_s *make_rule_data(int kind, const QJ_SC_input_data_s *input);
void free_rule_data(UI_SC_rule_data_s *data);
// Whether two rules' inputs are the same, compared as rules of the first
// kind's class (faces, edges or curves; any other class never matches).
bool same_rule_data(int kind1, const QJ_SC_input_data_s *input1, int kind2, const QJ_SC_input_data_s *input2);
// The one-word record a feature candidate of the feature-faces rule carries.
struct feature_candidate_s {
  tag_t face;
};
const UI_SC_rule_data_s *rule_data_of(const SEL_selected_object_s *object);
// Offers a candidate to the record's rule filter (no filter: accepted).
bool rule_filter_accepts(const UI_SC_tbr_data_s *record, tag_t candidate, int kind,
                         const QJ_SC_input_data_s *input);

// ---- Selecting ----
// Selects a member in the picked object's view, carrying a copy of the rule
// (kind and input; a null input: no rule data), marked as a single pick in
// `single_view`.
void select_member(KVUI_selection_s *context, const SEL_selected_object_s *picked, tag_t member,
                   int kind, const QJ_SC_input_data_s *input, int single_view);
// Records the pick (seed, seed point, seed position) in the record.
void record_pick(UI_SC_tbr_data_s *record, KVUI_selection_s *context, tag_t seed);
void clear_pick(UI_SC_tbr_data_s *record);

// ---- Face rules ----
int face_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int index);
UI_SC_candidate_filter_fn_t face_filter(int index);
void show_face_prompts(UI_SC_tbr_data_s *record);

// ---- Curve rules ----
UI_SC_candidate_filter_fn_t curve_filter(int index);
bool single_filter(tag_t candidate, KVUI_selection_s *context);
void show_chain_prompts(UI_SC_tbr_data_s *record);
// The face of an edge toward the pick.
tag_t face_toward_pick(UI_SC_tbr_data_s *record, KVUI_selection_s *context, tag_t edge);

// ---- Tables ----
void build_face_table(UI_SC_tbr_data_s *record, std::uint32_t face_default,
                      std::uint32_t offered);
void build_curve_table(UI_SC_tbr_data_s *record, std::uint32_t curve_default,
                       std::uint32_t offered);
int table_entry_of(const UI_SC_methods_table_s &table, int rule);
const char *face_label(int index);
const char *curve_label(int index);

// ---- Multiple picks ----
int mpicks_sel_cb(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *pick);
// Called when the context is popped: reason 1 is a normal end.
void mpicks_destroy_cb(int reason, int, void *data);
// Open requests; freeing the pool forgets them.
void forget_mpicks_requests();
int mpicks_filter_cb(tag_t *object, int *type_subtype, void *data, KVUI_selection_s *context);
// Opens the further picks of a two-pick rule from its seed (result 2), or
// 0 when the entity is of a kind the record does not allow.
int start_further_picks(UI_SC_tbr_data_s *record, KVUI_selection_s *context,
                        SEL_selected_object_s *picked, int wanted, int mode);

// ---- Filter set-up (toolkit mode 1 the context's own, 0 the pop-up's) ----
void set_filter_for_both(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record);
void set_filter_for_faces(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record);
void set_filter_for_curve(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record,
                          int rule);
// Publishing the rules in force into the global options.
void publish_face_rule(UI_SC_tbr_data_s *record);
void publish_curve_rule(UI_SC_tbr_data_s *record);

// ---- Pop-up ----
// Deselects the whole rule that selected an entity of the selected list.
bool deselect_rule_of(KVUI_selection_s *context, tag_t entity);
void free_popup_records();

} // namespace sc

namespace sc {
// A one-entity rule input for an entity (kind 13 for a face or type 197, 0
// for an edge, 20 otherwise) naming *storage; answers the kind.
int single_rule_of(tag_t entity, QJ_SC_input_data_s *input, const tag_t *storage);
} // namespace sc
