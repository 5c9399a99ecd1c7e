// The drawing library's records of the curves of drawing views, read from
// the model file's "dcurve" lines and looked up by curve.
#include "modeldoc/geometry/drawing_curves.h"

#include <charconv>

#include "drawing_curves_internal.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "reader_words.h"

namespace dcurves {
namespace {

constexpr int BODY_SUBTYPE = 0;
constexpr int FACE_SUBTYPE = 2;
constexpr int EDGE_SUBTYPE = 3;

// Prefix of a word that names the curve's source and sets the kind of curve.
struct source_word_s {
  std::string_view prefix;
  kind_e kind;
};
constexpr source_word_s SOURCE_WORDS[] = {
    {"sil=", kind_e::silhouette},
    {"sxe=", kind_e::section_edge},
    {"drop=", kind_e::drop},
};
// Prefix of the required word naming the body the curve belongs to.
constexpr std::string_view SOLID_WORD = "solid=";

using model_words::at_line;
using model_words::tag_word;

// Name used in check()'s messages; any kind other than the first two falls to "drop curve".
const char *kind_name(kind_e kind) {
  switch (kind) {
  case kind_e::silhouette:
    return "silhouette";
  case kind_e::section_edge:
    return "section edge";
  default:
    return "drop curve";
  }
}

} // namespace

bool is_statement(std::string_view keyword) { return keyword == "dcurve"; }

// Reads a line of the form "dcurve <curve> solid=<body>" with at most one sil=, sxe= or drop= word
// giving the source face or edge. Without a source word, the curve keeps the kind it was built
// with.
std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  std::uint32_t tag = 0;
  curve_s curve;
  curve.line = line;
  if (w.size() < 3 || !tag_word(w[1], &tag))
    return "\"dcurve\" needs a curve and solid=<body>";
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::string_view word = w[i];
    if (word.substr(0, SOLID_WORD.size()) == SOLID_WORD) {
      // A second solid= fails once the first has set curve.solid.
      if (curve.solid != 0 || !tag_word(word.substr(SOLID_WORD.size()), &curve.solid))
        return "bad value in \"" + std::string(word) + "\"";
      continue;
    }
    bool known = false;
    // The prefixes differ from one another, so at most one entry matches a given word.
    for (const source_word_s &s : SOURCE_WORDS) {
      if (word.substr(0, s.prefix.size()) != s.prefix)
        continue;
      known = true;
      // Once a source word has been read, kind is no longer plain, so a second source word fails.
      if (curve.kind != kind_e::plain)
        return "a drawing curve comes from one face or edge only";
      if (!tag_word(word.substr(s.prefix.size()), &curve.source))
        return "bad value in \"" + std::string(word) + "\"";
      curve.kind = s.kind;
    }
    if (!known)
      return "unknown word \"" + std::string(word) + "\"";
  }
  if (curve.solid == 0)
    return "\"dcurve\" needs a curve and solid=<body>";
  // emplace keeps an earlier record for the same tag and reports the repeat.
  if (!store.curves.emplace(tag, curve).second)
    return "drawing curve " + std::to_string(tag) + " is given twice";
  return {};
}

// Walks the stored curves in map order and returns the first failure with its line, or an empty
// string when every curve passes.
std::string check(const store_s &store, const lookup_fn &lookup) {
  // The object itself, or the prototype an occurrence shows.
  auto base = [&](std::uint32_t tag) {
    object_kind_s k{};
    // Falls back to tag itself when lookup fails or the object has no prototype.
    return lookup(tag, &k) && k.proto != 0 ? k.proto : tag;
  };
  auto is_solid = [&](std::uint32_t tag, int subtype) {
    object_kind_s k{};
    if (!lookup(tag, &k))
      return false;
    // Follows one prototype step and then tests the prototype's type and subtype.
    if (k.proto != 0 && !lookup(k.proto, &k))
      return false;
    return k.type == RM_SOLID_TYPE && k.subtype == subtype;
  };
  for (const auto &[tag, curve] : store.curves) {
    object_kind_s k{};
    if (!lookup(tag, &k))
      return at_line(curve.line, "no object " + std::to_string(tag));
    if (curve.solid == tag || curve.source == tag)
      return at_line(curve.line, "drawing curve " + std::to_string(tag) + " refers to itself");
    if (!is_solid(curve.solid, BODY_SUBTYPE))
      return at_line(curve.line, "object " + std::to_string(curve.solid) + " is no solid body");
    if (curve.kind == kind_e::plain)
      continue;
    // Drop curves come from edges; silhouettes and section edges come from faces.
    const int subtype = curve.kind == kind_e::drop ? EDGE_SUBTYPE : FACE_SUBTYPE;
    if (!is_solid(curve.source, subtype))
      return at_line(curve.line, "object " + std::to_string(curve.source) + " is no solid " +
                                     (subtype == EDGE_SUBTYPE ? "edge" : "face") + " for a " +
                                     kind_name(curve.kind));
    object_kind_s source{};
    // For example, with drop=E on solid=S, where E shows prototype edge P that lies on body B:
    // base(E) is P, source.body is B, and base(S) must be B. A source whose body is 0 passes.
    lookup(base(curve.source), &source);
    if (source.body != 0 && source.body != base(curve.solid))
      return at_line(curve.line, "object " + std::to_string(curve.source) + " does not lie on body " +
                                     std::to_string(curve.solid));
  }
  return {};
}

} // namespace dcurves

namespace {

// The record of a curve still in the model, null for none.
const dcurves::curve_s *record_of(std::uint32_t curve) {
  const auto &curves = dcurves::current().curves;
  const auto at = curves.find(curve);
  // A record whose curve is no longer alive in the model counts as none.
  return at == curves.end() || !OM_is_object_alive(curve) ? nullptr : &at->second;
}

// Gives 0 for a zero tag or a dead object.
std::uint32_t alive(std::uint32_t tag) { return tag != 0 && OM_is_object_alive(tag) ? tag : 0; }

bool is_kind(std::uint32_t curve, dcurves::kind_e kind) {
  const dcurves::curve_s *c = record_of(curve);
  return c != nullptr && c->kind == kind;
}

// Gives 0 when the curve is of another kind, so SL_ask_face on a drop curve returns 0.
std::uint32_t source_of(std::uint32_t curve, dcurves::kind_e kind) {
  const dcurves::curve_s *c = record_of(curve);
  return c != nullptr && c->kind == kind ? alive(c->source) : 0;
}

} // namespace

// True for any live curve that has a record, plain ones included.
bool DEDGE_is_curve_a_dedge(std::uint32_t curve) { return record_of(curve) != nullptr; }

std::uint32_t DEDGE_ask_solid(std::uint32_t curve) {
  const dcurves::curve_s *c = record_of(curve);
  return c == nullptr ? 0 : alive(c->solid);
}

bool SL_is_curve_a_sil(std::uint32_t curve) { return is_kind(curve, dcurves::kind_e::silhouette); }
std::uint32_t SL_ask_face(std::uint32_t curve) { return source_of(curve, dcurves::kind_e::silhouette); }
bool SXE_is_curve_a_sxedge(std::uint32_t curve) { return is_kind(curve, dcurves::kind_e::section_edge); }
std::uint32_t SXE_ask_face(std::uint32_t curve) { return source_of(curve, dcurves::kind_e::section_edge); }
bool DROP_is_curve_a_drop(std::uint32_t curve) { return is_kind(curve, dcurves::kind_e::drop); }
std::uint32_t DROP_ask_edge(std::uint32_t curve) { return source_of(curve, dcurves::kind_e::drop); }
