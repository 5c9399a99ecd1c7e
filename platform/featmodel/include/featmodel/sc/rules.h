// Selection-intent rules of the feature-modelling library: the rule kinds,
// one rule's input laid out per kind, the entities a rule collects from the
// model's topology, and rule objects that keep a rule with what it
// selected.
//
// An input's arrays belong to whoever filled them: the library copies what
// it keeps (rule objects, sections and collectors hold deep copies), and
// SC_free_input_data frees only arrays the library itself handed out (an
// input with `owned` set, such as SC_ask_input's copy).
#pragma once
#include <cstdint>
#include <vector>

using SC_tag_t = std::uint32_t;

// ---- Rule kinds --------------------------------------------------------------------
inline constexpr int SC_EDGE_DUMB_EDGES = 0;            // single edges
inline constexpr int SC_EDGE_CHAIN_EDGES = 1;           // a chain from a start edge to an end edge
inline constexpr int SC_CONNECTED_CHAIN = 1;
inline constexpr int SC_EDGE_TANGENT_EDGES = 2;         // a tangent chain
inline constexpr int SC_ADD_TANGENT_CHAIN = 2;
inline constexpr int SC_EDGE_BODY_EDGES = 4;
inline constexpr int SC_EDGE_SHBNDARY_EDGES = 6;        // a sheet's boundary (laminar) edges
inline constexpr int SC_EDGE_BOUNDARY_EDGES = 7;        // a face's edges
inline constexpr int SC_EDGE_VERTEX_EDGES = 8;
inline constexpr int SC_EDGE_VERTEX_TANGENT_EDGES = 9;
inline constexpr int SC_EDGE_MULTI_TANGENT_EDGES = 11;  // tangent chains from several seeds
inline constexpr int SC_FACE_DUMB_FACES = 13;
inline constexpr int SC_FACE_REGION_FACES = 14;
inline constexpr int SC_FACE_TANGENT_FACES = 15;
inline constexpr int SC_FACE_FEATURE_FACES = 16;
inline constexpr int SC_FACE_BODY_FACES = 17;
inline constexpr int SC_FACE_ADJACENT_FACES = 18;
inline constexpr int SC_CURVE_DUMB_CURVES = 20;
inline constexpr int SC_CURVE_FEATURE_CURVES = 21;
inline constexpr int SC_CURVE_FEATURE_CHAIN = 22;       // connected curves of the seed's feature
inline constexpr int SC_CURVE_FEATURE_TANGENT_CHAIN = 23; // tangent curves of the seed's feature
inline constexpr int SC_CURVE_FILLET_CHAIN = 24;        // a chain followed across fillets
inline constexpr int SC_DUMB_OBJECTS = 26;              // listed objects, no rule data on its members

// The class a kind belongs to: edges 0-10, faces 13-18, curves 20-24.
enum SC_rule_class_t : int { SC_NO_CLASS = 0, SC_EDGE_c = 1, SC_FACE_c = 2, SC_CURVE_c = 3 };
SC_rule_class_t SC_class_of_kind(int kind);

// ---- Error codes -------------------------------------------------------------------
inline constexpr int SC_ERR_EMPTY_INPUT = 670005;  // an input that names nothing to start from
inline constexpr int SC_ERR_BAD_KIND = 670006;     // a kind the operation does not take
inline constexpr int SC_ERR_BAD_ENTITY = 670007;   // a tag that is not of the kind the input needs
inline constexpr int SC_ERR_BAD_VALUE = 670008;    // a tolerance or angle that is negative or not finite

// ---- Rule inputs, one named record per kind ----------------------------------------
// Kinds 0, 7, 13, 16, 20, 21, 26: the listed entities (edges, faces, features, curves).
struct SC_entities_input_s {
  int count;
  const SC_tag_t *tags;
};
// Kinds 1 and 2: start edge, end edge (0 none), the pick lies nearer the
// start edge's end, and for 2 the angle tolerance (degrees) and the
// tangent flag.
struct SC_chain_input_s {
  SC_tag_t start;
  SC_tag_t end;
  bool from_end;
  double angle_tolerance;
  bool tangent;
};
// Kinds 4, 6, 17: the body.
struct SC_body_input_s {
  SC_tag_t body;
};
// Kinds 8 and 9: the edge, whether the pick lies nearer its start, and for
// 9 the angle tolerance (degrees) and the tangent flag.
struct SC_vertex_input_s {
  SC_tag_t edge;
  bool near_start;
  double angle_tolerance;
  bool tangent;
};
// Kind 11: tangent chains grown from each start edge.
struct SC_multi_tangent_input_s {
  int count;
  const SC_tag_t *starts;
  double angle_tolerance;
  bool tangent;
};
// Kinds 14 and 15: the faces reached from the seed without entering a
// boundary face (the listed faces and those the boundary rules collect);
// 15 crosses only edges whose faces meet within the angle tolerance.
struct QJ_SC_input_data_s;
struct SC_region_input_s {
  SC_tag_t seed;
  int boundary_count;
  const SC_tag_t *boundary;
  double angle_tolerance;
  int rule_count;
  const int *rule_kinds;
  const QJ_SC_input_data_s *rule_inputs;
};
// Kind 18: the seed face.
struct SC_adjacent_input_s {
  SC_tag_t face;
};
// Kinds 22 and 23: the curves of a feature chained to the seed.
struct SC_feature_chain_input_s {
  int count; // 1
  SC_tag_t feature;
  SC_tag_t seed;
  bool closed_seed;
  double chaining_tolerance;
  double angle_tolerance; // 23
};
// Kind 24: the owners the chain was followed over and how it was started.
struct SC_fillet_input_s {
  int feature_count;
  const SC_tag_t *features;
  int body_count;
  const SC_tag_t *bodies;
  int curve_count;
  const SC_tag_t *curves;
  SC_tag_t seed;
  SC_tag_t end;
  bool direction;
  bool tangent;
  double pick_point[3];
  double chaining_tolerance;
  double angle_tolerance;
};

struct QJ_SC_input_data_s {
  bool owned; // the arrays were handed out by the library (SC_free_input_data frees them)
  union {
    SC_entities_input_s entities;
    SC_chain_input_s chain;
    SC_body_input_s body;
    SC_vertex_input_s vertex;
    SC_multi_tangent_input_s multi_tangent;
    SC_region_input_s region;
    SC_adjacent_input_s adjacent;
    SC_feature_chain_input_s feature_chain;
    SC_fillet_input_s fillet;
  };
};

// Clears an input for a kind (every field zero).
void SC_init_input_data(int kind, QJ_SC_input_data_s *input);
// Frees the arrays of an input the library handed out, then clears it; an
// input filled by its caller is only cleared.
void SC_free_input_data(int kind, QJ_SC_input_data_s *input);
// A deep copy whose arrays belong to the library (`owned` set).
void SC_copy_input_data(int kind, const QJ_SC_input_data_s *from, QJ_SC_input_data_s *to);

// ---- Collection ------------------------------------------------------------------------
// The entities the rule collects, in a stable order (the seed's first where
// it has one). 0, or SC_ERR_BAD_KIND for a kind of another class,
// SC_ERR_EMPTY_INPUT for an input that names nothing, SC_ERR_BAD_ENTITY for
// a seed of the wrong kind, SC_ERR_BAD_VALUE for a bad angle; `out` is
// emptied first. The edge and curve forms take their callers' collection
// flag; what these rules collect does not depend on it.
int SC_FACE_find_collected_faces_from_kveids(int kind, const QJ_SC_input_data_s *input,
                                             std::vector<SC_tag_t> *out);
int SC_EDGE_find_collected_edges_from_kveids(int kind, const QJ_SC_input_data_s *input, bool flag,
                                             std::vector<SC_tag_t> *out);
int SC_CURVE_find_collected_curves_from_kveids(int kind, const QJ_SC_input_data_s *input, bool flag,
                                               std::vector<SC_tag_t> *out);

// The distinct features that own the faces, in the order first met.
void SC_FACE__ask_features_of_faces(int count, const SC_tag_t *faces, std::vector<SC_tag_t> *features);
// A feature's curves, in tag order (none for no feature).
void SC_CURVE_ask_feature_curves(SC_tag_t feature, std::vector<SC_tag_t> *curves);
// Whether an object may join a chain: a live curve, point or solid edge
// whose curve is not degenerate.
bool SC_CURVE_is_valid_curve(SC_tag_t object);

// Whether two rules are the same rule: the same kind and the same input
// (arrays compared by contents, order kept; reals exactly).
bool SC_FACE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                           const QJ_SC_input_data_s *input2);
bool SC_EDGE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                           const QJ_SC_input_data_s *input2);
bool SC_CURVE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                            const QJ_SC_input_data_s *input2);
// A hash of a rule agreeing with *_is_data_same (equal rules hash equal).
std::uint64_t SC_hash_input_data(int kind, const QJ_SC_input_data_s *input);

// ---- Rule objects ----------------------------------------------------------------------
// A rule with a copy of its input and the objects it selected (references
// of faces and edges where the creator mapped them, else the entities the
// rule collects now).
struct SC_s;
// Creates a rule of the class of `kind` (null for a kind of another class
// or an input the rule refuses: *error says why when not null). `selected`
// (may be null with count 0) lists what the rule selected; without it the
// rule collects now. `edge_flag` is the edge class's collection flag.
SC_s *SC_create_rule(SC_rule_class_t rule_class, int kind, const QJ_SC_input_data_s *input, int count,
                     const SC_tag_t *selected, bool edge_flag, int *error);
void SC_delete_rule(SC_s *rule);
int SC_ask_kind(const SC_s *rule);
// The rule's entities (what it selected, references where given).
void SC_ask_entities(const SC_s *rule, std::vector<SC_tag_t> *entities);
// A copy of the rule's input (owned: free with SC_free_input_data).
void SC_ask_input(const SC_s *rule, QJ_SC_input_data_s *input);
