// The analysis, routing and kinematic lines of a model file: read word by
// word, each line checked as it is read, what they name checked once the
// whole file is read.
#include "analysis_lines_internal.h"
#include "modeldoc/model/entity_types.h"

#include <algorithm>
#include <cmath>

#include "reader_words.h"

namespace analysis {
namespace {

// The keywords this reader takes. read() tests them in order and sends any keyword it does not
// match to its last branch, the "attach" reader, so a keyword added here needs its own branch
// there.
constexpr const char *STATEMENTS[] = {"fenode", "fepolyline", "arrows",  "load",     "meshrecipe",
                                      "mesh",   "compface",   "compedge", "attach"};
// Cap on the entries numbers() and tags() will hold. Entries already in the vector count toward
// it, so a key given twice shares one allowance.
constexpr std::size_t MOST_LIST = 100000; // numbers or tags in one word
constexpr int MOST_GROUPS = 1000;         // arrow groups of one object
// Largest arrow length read_arrows accepts; lengths must be whole numbers from 0 up to this.
constexpr int MOST_ARROW_LENGTH = 1000000;
// Load kinds run from 0 to 100, so ANALYSIS_ask_load_kind can use -1 for none.
constexpr int MOST_LOAD_KIND = 100;
constexpr int MOST_ELEMENT_KIND = 100;
// Recipe kinds start at 1, while element and dimension start at 0.
constexpr int MOST_RECIPE_KIND = 4;
constexpr int MOST_DIMENSION = 3;

// The type (and for composites the subtype) that check() requires each statement's object to have,
// as reported by its type_of callback.
constexpr int NODE_TYPE = 32;
constexpr int POLYLINE_TYPE = 36;
constexpr int LOAD_TYPE = 237;
constexpr int CONDITION_TYPE = 238;
constexpr int MESH_TYPE = 232;
constexpr int COMPOSITE_TYPE = 146;
// Subtypes of COMPOSITE_TYPE: a "compface" object must have subtype 2 and a "compedge" object
// subtype 3.
constexpr int COMPOSITE_FACE = 2;
constexpr int COMPOSITE_EDGE = 3;

// Splits a comma list into doubles and appends them to out; "1.5,2,3" appends 1.5, 2 and 3 and
// returns true. An item that model_words::coordinate rejects, or reaching MOST_LIST items with
// text still left, returns false and leaves the items read so far in out.
bool numbers(std::string_view text, std::vector<double> *out) {
  while (out->size() < MOST_LIST) {
    const auto comma = text.find(',');
    double v = 0;
    if (!model_words::coordinate(text.substr(0, comma), &v))
      return false;
    out->push_back(v);
    if (comma == std::string_view::npos)
      return true;
    // Drops the comma so the next pass starts at the following item. A trailing comma leaves an
    // empty item for coordinate to judge.
    text.remove_prefix(comma + 1);
  }
  return false;
}

// Same walk as numbers(), but each item must be a tag word.
bool tags(std::string_view text, std::vector<MODEL_tag_t> *out) {
  while (out->size() < MOST_LIST) {
    const auto comma = text.find(',');
    MODEL_tag_t t = 0;
    if (!model_words::tag_word(text.substr(0, comma), &t))
      return false;
    out->push_back(t);
    if (comma == std::string_view::npos)
      return true;
    text.remove_prefix(comma + 1);
  }
  return false;
}

// An exact whole number from low to high inclusive. When only the range check fails, out still
// holds the number that was read.
bool integer(std::string_view text, int low, int high, int *out) {
  return model_words::exact_number(text, out) && *out >= low && *out <= high;
}

// Takes exactly three numbers; "1,2" or "1,2,3,4" fails and leaves out untouched.
bool point(std::string_view text, std::array<double, 3> *out) {
  std::vector<double> v;
  if (!numbers(text, &v) || v.size() != 3)
    return false;
  std::copy(v.begin(), v.end(), out->begin());
  return true;
}

// The words of a line after its tag, as key and value.
struct word_s {
  std::string_view key;
  std::string_view value;
  // Tells "flag" (false) from "flag=" (true, with an empty value); keys that must have no value
  // check this.
  bool has_value;
};
// w[0] is the keyword and w[1] the object's tag, so key words start at index 2. For example,
// "kind=3" gives key "kind" and value "3".
std::vector<word_s> words_of(const std::vector<std::string_view> &w) {
  std::vector<word_s> out;
  for (std::size_t i = 2; i < w.size(); ++i) {
    const auto eq = w[i].find('=');
    out.push_back({w[i].substr(0, eq), eq == std::string_view::npos ? std::string_view{} : w[i].substr(eq + 1),
                   eq != std::string_view::npos});
  }
  return out;
}

// Rebuilds the offending word for the message, adding "=value" only when the word had an '='.
std::string bad(const word_s &w) {
  return "bad value in \"" + std::string(w.key) + (w.has_value ? "=" + std::string(w.value) : "") + "\"";
}
std::string unknown(const word_s &w) { return "unknown key \"" + std::string(w.key) + "\""; }

// Builds one arrow group for object tag and appends it to that object's list, so several "arrows"
// lines on one tag give several groups.
std::string read_arrows(store_s &store, MODEL_tag_t tag, const std::vector<word_s> &words) {
  ANALYSIS_arrow_group_s g{};
  bool anchored = false;
  std::vector<double> lengths;
  for (const word_s &w : words) {
    bool ok = true;
    if (w.key == "anchor") {
      std::array<double, 3> a{};
      ok = point(w.value, &a);
      // The anchor is copied even when point() failed; ok then stops the line before the group is
      // stored.
      std::copy(a.begin(), a.end(), g.anchor);
      anchored = ok;
    } else if (w.key == "vectors") {
      ok = numbers(w.value, &g.vectors) && g.vectors.size() % 3 == 0;
    } else if (w.key == "lengths") {
      // Read as doubles so that the whole-number check below can reject values such as 2.5 instead
      // of truncating them.
      ok = numbers(w.value, &lengths);
    } else if (w.key == "bearing") {
      ok = numbers(w.value, &g.bearing) && g.bearing.size() % 6 == 0;
    } else if (w.key == "flag") {
      // "flag" takes no value; "flag=" or "flag=x" fails the line.
      ok = !w.has_value;
      g.flag = 1;
    } else {
      return unknown(w);
    }
    if (!ok)
      return bad(w);
  }
  // For example, vectors=0,0,1,1,0,0 gives count 2, so lengths needs two entries and bearing needs
  // either no numbers or twelve.
  const std::size_t count = g.vectors.size() / 3;
  if (!anchored || count == 0)
    return "an arrow group needs \"anchor=\" and \"vectors=\"";
  if (lengths.size() != count || (!g.bearing.empty() && g.bearing.size() != 6 * count))
    return "an arrow group needs one length (and bearing pair) for each arrow";
  for (std::size_t i = 0; i < count; ++i) {
    const double *v = &g.vectors[3 * i];
    if (v[0] == 0 && v[1] == 0 && v[2] == 0)
      return "an arrow needs a direction";
    // A length equal to its floor and within 0 to 1000000 passes, so 7 is stored as the int 7
    // while 7.5 fails.
    if (lengths[i] != std::floor(lengths[i]) || lengths[i] < 0 || lengths[i] > MOST_ARROW_LENGTH)
      return "an arrow's length is a whole number from 0 to 1000000";
    g.lengths.push_back(static_cast<int>(lengths[i]));
  }
  // Creates an empty list for a new tag. The cap counts the groups stored from earlier lines.
  auto &groups = store.arrows[tag];
  if (static_cast<int>(groups.size()) >= MOST_GROUPS)
    return "too many arrow groups for one object";
  groups.push_back(std::move(g));
  return {};
}

std::string read_recipe(store_s &store, MODEL_tag_t tag, const std::vector<word_s> &words) {
  if (store.recipes.count(tag) != 0)
    return "mesh recipe " + std::to_string(tag) + " is given twice";
  ANALYSIS_mesh_recipe_s r{};
  // Bit mask of the required keys seen: of 1, kind 2, element 4, dimension 8. A key given twice
  // only sets its bit again, so only a missing key matters.
  int given = 0;
  for (const word_s &w : words) {
    bool ok = true;
    if (w.key == "of") {
      ok = model_words::tag_word(w.value, &r.of);
      given |= 1;
    } else if (w.key == "kind") {
      ok = integer(w.value, 1, MOST_RECIPE_KIND, &r.kind);
      given |= 2;
    } else if (w.key == "element") {
      ok = integer(w.value, 0, MOST_ELEMENT_KIND, &r.element);
      given |= 4;
    } else if (w.key == "dimension") {
      ok = integer(w.value, 0, MOST_DIMENSION, &r.dimension);
      given |= 8;
    } else if (w.key == "class") {
      ok = w.value == "plain" || w.value == "conn" || w.value == "weld";
      // Any value other than "conn" or "weld" maps to plain here; a value outside the three listed
      // has already made ok false above.
      r.recipe_class = w.value == "conn" ? ANALYSIS_RECIPE_CONNECTION
                       : w.value == "weld" ? ANALYSIS_RECIPE_WELD
                                           : ANALYSIS_RECIPE_PLAIN;
    } else if (w.key == "lock" || w.key == "material" || w.key == "section") {
      // These three keys take no value and set their flag to true; given with a value, they fail
      // the line.
      ok = !w.has_value;
      (w.key == "lock" ? r.lock : w.key == "material" ? r.material : r.section) = true;
    } else {
      return unknown(w);
    }
    if (!ok)
      return bad(w);
  }
  // 15 means all four required bits are set.
  if (given != 15)
    return "a mesh recipe needs \"of=\", \"kind=\", \"element=\" and \"dimension=\"";
  // The map holds recipes by tag, while recipe_order keeps file order for the walks in the answers
  // below.
  store.recipes[tag] = r;
  store.recipe_order.push_back(tag);
  return {};
}

// "compface" takes body, bases and edges, and "compedge" takes only bases, so any other key on an
// edge is unknown.
std::string read_composite(store_s &store, MODEL_tag_t tag, bool face, const std::vector<word_s> &words) {
  if (store.composites.count(tag) != 0)
    return "composite " + std::to_string(tag) + " is given twice";
  ANALYSIS_composite_s c{};
  for (const word_s &w : words) {
    bool ok = true;
    if (face && w.key == "body")
      ok = model_words::tag_word(w.value, &c.body);
    else if (w.key == "bases")
      ok = tags(w.value, &c.bases);
    else if (face && w.key == "edges")
      ok = tags(w.value, &c.edges);
    else
      return unknown(w);
    if (!ok)
      return bad(w);
  }
  // A face always ends with a nonzero body and an edge never sets one, so check() and the answers
  // tell the two apart by body != 0.
  if (face && c.body == 0)
    return "a composite face needs \"body=\"";
  store.composites[tag] = std::move(c);
  store.composite_order.push_back(tag);
  return {};
}

// Reads the one keyed value a line of a single value has.
std::string read_single(const std::vector<word_s> &words, std::string_view key,
                        const std::function<bool(std::string_view)> &take) {
  // A key other than the expected one fails as unknown before the count is checked.
  for (const word_s &w : words)
    if (w.key != key)
      return unknown(w);
  // Fails when there are no words or when the key is given twice.
  if (words.size() != 1)
    return "needs one \"" + std::string(key) + "=\"";
  // take stores the value itself; when it returns false, the word is reported as a bad value.
  return take(words[0].value) ? std::string{} : bad(words[0]);
}

} // namespace

// Linear match against the keywords in STATEMENTS, used to choose which reader gets a line.
bool is_statement(std::string_view keyword) {
  return std::any_of(std::begin(STATEMENTS), std::end(STATEMENTS), [&](const char *s) { return keyword == s; });
}

// w must hold at least the keyword, since the first message names w[0]. An empty answer means the
// line was stored.
std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  MODEL_tag_t tag = 0;
  if (w.size() < 2 || !model_words::tag_word(w[1], &tag))
    return "\"" + std::string(w[0]) + "\" needs the tag of its object";
  const std::vector<word_s> words = words_of(w);
  std::string why;
  if (w[0] == "fenode") {
    // point() writes straight into the store's slot for tag, creating that slot on first use.
    why = read_single(words, "at", [&](std::string_view v) { return point(v, &store.nodes[tag]); });
  } else if (w[0] == "fepolyline") {
    why = read_single(words, "nodes", [&](std::string_view v) {
      std::vector<MODEL_tag_t> nodes;
      // The comma expression stores the node list only after tags() has succeeded.
      return tags(v, &nodes) && (store.polylines[tag] = std::move(nodes), true);
    });
  } else if (w[0] == "arrows") {
    why = read_arrows(store, tag, words);
  } else if (w[0] == "load") {
    why = read_single(words, "kind", [&](std::string_view v) { return integer(v, 0, MOST_LOAD_KIND, &store.load_kinds[tag]); });
  } else if (w[0] == "meshrecipe") {
    why = read_recipe(store, tag, words);
  } else if (w[0] == "mesh") {
    // Errors in this branch return at once, so no line number is recorded for the mesh.
    if (store.meshes.count(tag) != 0)
      return "mesh " + std::to_string(tag) + " is given twice";
    ANALYSIS_mesh_s m{};
    for (const word_s &word : words) {
      bool ok = true;
      if (word.key == "recipe")
        ok = model_words::tag_word(word.value, &m.recipe);
      else if (word.key == "hidden" || word.key == "bysolid") {
        ok = !word.has_value;
        (word.key == "hidden" ? m.hidden : m.by_solid) = true;
      }
      else
        return unknown(word);
      if (!ok)
        return bad(word);
    }
    // A recipe tag of 0 counts as no recipe.
    if (m.recipe == 0)
      return "a mesh needs \"recipe=\"";
    store.meshes[tag] = m;
    store.mesh_order.push_back(tag);
  } else if (w[0] == "compface" || w[0] == "compedge") {
    why = read_composite(store, tag, w[0] == "compface", words);
  } else {
    // Only "attach" reaches this branch when the keyword is one of STATEMENTS.
    why = read_single(words, "at", [&](std::string_view v) { return point(v, &store.attach_points[tag]); });
  }
  // emplace keeps the first line seen for a tag, so later lines on the same object, such as
  // further arrow groups, do not change the line check() reports.
  if (why.empty())
    store.lines.emplace(tag, line);
  return why;
}

// Tests each stored entry against the model through type_of and returns the first failure,
// prefixed by at_line, or an empty string. The unordered maps are walked in hash order, so when
// several entries fail, the one reported does not follow file order.
std::string check(const store_s &store, const type_fn &type_of) {
  auto at = [&](MODEL_tag_t tag, const std::string &why) {
    const auto l = store.lines.find(tag);
    return model_words::at_line(l == store.lines.end() ? 0 : l->second, why);
  };
  auto is = [&](MODEL_tag_t tag, int type, int subtype) {
    int t = 0, s = 0;
    // A negative subtype accepts any subtype.
    return type_of(tag, &t, &s) && t == type && (subtype < 0 || s == subtype);
  };
  auto exists = [&](MODEL_tag_t tag) {
    int t = 0, s = 0;
    return type_of(tag, &t, &s);
  };
  for (const auto &[tag, _] : store.nodes)
    if (!is(tag, NODE_TYPE, -1))
      return at(tag, "fenode " + std::to_string(tag) + ": no node object (type 32)");
  for (const auto &[tag, nodes] : store.polylines) {
    if (!is(tag, POLYLINE_TYPE, -1))
      return at(tag, "fepolyline " + std::to_string(tag) + ": no polyline object (type 36)");
    // A polyline's nodes must have "fenode" lines in this file; an existing node object alone is
    // not enough.
    for (MODEL_tag_t n : nodes)
      if (store.nodes.count(n) == 0)
        return at(tag, "fepolyline " + std::to_string(tag) + ": no node " + std::to_string(n));
  }
  for (const auto &[tag, _] : store.arrows)
    if (!is(tag, LOAD_TYPE, -1) && !is(tag, CONDITION_TYPE, -1))
      return at(tag, "arrows " + std::to_string(tag) + ": no load (237) or condition (238)");
  for (const auto &[tag, _] : store.load_kinds)
    if (!is(tag, LOAD_TYPE, -1))
      return at(tag, "load " + std::to_string(tag) + ": no load object (type 237)");
  for (const auto &[tag, r] : store.recipes)
    if (!exists(tag) || !exists(r.of))
      return at(tag, "meshrecipe " + std::to_string(tag) + ": no object " + std::to_string(exists(tag) ? r.of : tag));
  for (const auto &[tag, m] : store.meshes) {
    if (!is(tag, MESH_TYPE, -1))
      return at(tag, "mesh " + std::to_string(tag) + ": no mesh object (type 232)");
    // A mesh's recipe must come from a "meshrecipe" line in this file.
    if (store.recipes.count(m.recipe) == 0)
      return at(tag, "mesh " + std::to_string(tag) + ": no mesh recipe " + std::to_string(m.recipe));
  }
  for (const auto &[tag, c] : store.composites) {
    const bool face = c.body != 0;
    const std::string who = (face ? "compface " : "compedge ") + std::to_string(tag);
    if (!is(tag, COMPOSITE_TYPE, face ? COMPOSITE_FACE : COMPOSITE_EDGE))
      return at(tag, who + (face ? ": no composite face (type 146, subtype 2)" : ": no composite edge (type 146, subtype 3)"));
    // The body may have any subtype of RM_SOLID_TYPE.
    if (face && !is(c.body, RM_SOLID_TYPE, -1))
      return at(tag, who + ": no body " + std::to_string(c.body));
    for (MODEL_tag_t b : c.bases)
      if (!exists(b))
        return at(tag, who + ": no base " + std::to_string(b));
    for (MODEL_tag_t e : c.edges) {
      const auto edge = store.composites.find(e);
      // A face's edges must be composite edges from this file, that is, entries with no body.
      if (edge == store.composites.end() || edge->second.body != 0)
        return at(tag, who + ": no composite edge " + std::to_string(e));
    }
  }
  // An attach point needs only an existing object, of any type.
  for (const auto &[tag, _] : store.attach_points)
    if (!exists(tag))
      return at(tag, "attach " + std::to_string(tag) + ": no object");
  return {};
}

} // namespace analysis

// ---- Answers ----------------------------------------------------------------------------

namespace {
// Pointer to the stored value for tag, or null when there is none; shared by the answers below.
template <typename Map> const typename Map::mapped_type *find_in(const Map &map, MODEL_tag_t tag) {
  const auto at = map.find(tag);
  return at == map.end() ? nullptr : &at->second;
}
} // namespace

// Copies the position into at only when the node is found; otherwise at is left unchanged and
// false is returned.
bool ANALYSIS_ask_node(MODEL_tag_t node, double at[3]) {
  const auto *p = find_in(analysis::current().nodes, node);
  if (p != nullptr)
    std::copy(p->begin(), p->end(), at);
  return p != nullptr;
}

std::vector<MODEL_tag_t> ANALYSIS_ask_polyline_nodes(MODEL_tag_t polyline) {
  const auto *p = find_in(analysis::current().polylines, polyline);
  // A copy of the node list, or an empty list for an unknown polyline.
  return p == nullptr ? std::vector<MODEL_tag_t>{} : *p;
}

const std::vector<ANALYSIS_arrow_group_s> *ANALYSIS_ask_arrow_groups(MODEL_tag_t object) {
  return find_in(analysis::current().arrows, object);
}

int ANALYSIS_ask_load_kind(MODEL_tag_t load) {
  const int *k = find_in(analysis::current().load_kinds, load);
  return k == nullptr ? -1 : *k;
}

const ANALYSIS_mesh_recipe_s *ANALYSIS_ask_mesh_recipe(MODEL_tag_t recipe) {
  return find_in(analysis::current().recipes, recipe);
}

// The first recipe in file order with this object and kind, or 0 for none. at() relies on
// read_recipe adding each tag to both the map and recipe_order.
MODEL_tag_t ANALYSIS_find_mesh_recipe(MODEL_tag_t of, int kind) {
  const analysis::store_s &s = analysis::current();
  for (MODEL_tag_t r : s.recipe_order) {
    const ANALYSIS_mesh_recipe_s &recipe = s.recipes.at(r);
    if (recipe.of == of && recipe.kind == kind)
      return r;
  }
  return 0;
}

const ANALYSIS_mesh_s *ANALYSIS_ask_mesh(MODEL_tag_t mesh) { return find_in(analysis::current().meshes, mesh); }

// The meshes that use recipe, in file order.
std::vector<MODEL_tag_t> ANALYSIS_ask_meshes_of_recipe(MODEL_tag_t recipe) {
  const analysis::store_s &s = analysis::current();
  std::vector<MODEL_tag_t> out;
  for (MODEL_tag_t m : s.mesh_order)
    if (s.meshes.at(m).recipe == recipe)
      out.push_back(m);
  return out;
}

const ANALYSIS_composite_s *ANALYSIS_ask_composite(MODEL_tag_t composite) {
  return find_in(analysis::current().composites, composite);
}

std::vector<MODEL_tag_t> ANALYSIS_ask_composite_faces(MODEL_tag_t body) {
  const analysis::store_s &s = analysis::current();
  std::vector<MODEL_tag_t> out;
  for (MODEL_tag_t c : s.composite_order)
    if (s.composites.at(c).body == body && body != 0)
      out.push_back(c);
  return out;
}

// Composite edges whose bases include edge, in file order; faces are skipped because their body is
// nonzero.
std::vector<MODEL_tag_t> ANALYSIS_ask_composite_edges_of_base(MODEL_tag_t edge) {
  const analysis::store_s &s = analysis::current();
  std::vector<MODEL_tag_t> out;
  for (MODEL_tag_t c : s.composite_order) {
    const ANALYSIS_composite_s &composite = s.composites.at(c);
    if (composite.body == 0 && std::find(composite.bases.begin(), composite.bases.end(), edge) != composite.bases.end())
      out.push_back(c);
  }
  return out;
}

bool ANALYSIS_ask_attach_point(MODEL_tag_t object, double at[3]) {
  const auto *p = find_in(analysis::current().attach_points, object);
  if (p != nullptr)
    std::copy(p->begin(), p->end(), at);
  return p != nullptr;
}

// True for any object with at least one line stored by read().
bool ANALYSIS_has_lines(MODEL_tag_t object) { return analysis::current().lines.count(object) != 0; }
