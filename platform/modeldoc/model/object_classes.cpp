// The object-manager classes of the model's objects, made in a schema of
// their own the first time one is asked for.
#include "modeldoc/model/object_classes.h"

#include "basesvc/memory/om_generation.h"
#include "modeldoc/geometry/solid_bodies.h"

#include <string>
#include <unordered_map>

namespace {

constexpr const char *SCHEMA = "MODEL_object_classes";
constexpr int SCHEMA_VERSION = 1;
constexpr const char *TOP_CLASS = "Displayable";
constexpr int ANY_SUBTYPE = -1;

struct class_s {
  const char *name;
  const char *parent;
};
// Parents come before their children.
constexpr class_s CLASSES[] = {
    {TOP_CLASS, OM_OBJECT_CLASS},
    {"Curve", TOP_CLASS},         {"Annotation", TOP_CLASS},
    {"Solid_Object", TOP_CLASS},  {"Point", TOP_CLASS},
    {"Line", "Curve"},            {"Arc", "Curve"},
    {"Conic", "Curve"},           {"Spline", "Curve"},
    {"Note", "Annotation"},       {"Label", "Annotation"},
    {"Symbol", "Annotation"},     {"Body", "Solid_Object"},
    {"Face", "Solid_Object"},     {"Edge", "Solid_Object"},
    {"Group", TOP_CLASS},         {"Analysis_Object", TOP_CLASS},
    {"Component", TOP_CLASS},     {"Sketch", TOP_CLASS},
    {"Display_Object", TOP_CLASS}, {"User_Defined_Object", TOP_CLASS},
    {"Feature", TOP_CLASS},
};

struct type_class_s {
  int type;
  int subtype;
  const char *name;
};
constexpr type_class_s TYPE_CLASSES[] = {
    {2, ANY_SUBTYPE, "Point"},     {3, ANY_SUBTYPE, "Line"},       {5, ANY_SUBTYPE, "Arc"},
    {6, ANY_SUBTYPE, "Conic"},     {9, ANY_SUBTYPE, "Spline"},     {15, ANY_SUBTYPE, "Group"},
    {25, ANY_SUBTYPE, "Note"},     {26, ANY_SUBTYPE, "Label"},     {31, ANY_SUBTYPE, "Analysis_Object"},
    {63, ANY_SUBTYPE, "Component"}, {70, 0, "Body"},              {70, 2, "Face"},
    {70, 3, "Edge"},               {134, ANY_SUBTYPE, "Sketch"},   {149, ANY_SUBTYPE, "Display_Object"},
    {158, ANY_SUBTYPE, "Symbol"},  {191, ANY_SUBTYPE, "User_Defined_Object"},
    {205, ANY_SUBTYPE, "Feature"},
};

OM_id_t schema() {
  const OM_id_t found = OM_ask_schema(SCHEMA);
  return found != OM_NULL_ID ? found : OM_create_schema(SCHEMA, SCHEMA_VERSION);
}

// The classes are made again after the object manager forgot its schemas.
void make_classes() {
  if (OM_special_lookup_class(TOP_CLASS) != OM_NULL_ID)
    return;
  const OM_id_t in = schema();
  for (const class_s &c : CLASSES)
    OM_create_class(in, c.name, c.parent, 0);
}

const char *type_class_name(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  for (const type_class_s &c : TYPE_CLASSES)
    if (c.type == type && (c.subtype == ANY_SUBTYPE || c.subtype == subtype))
      return c.name;
  return TOP_CLASS;
}

// Each object's class, found once by name: an object keeps its class while
// the model and the classes stand, and a pick or a selection asks for it
// again and again.
struct known_classes_s {
  unsigned schemas = 0;
  unsigned changes = 0;
  bool made = false;
  std::unordered_map<MODEL_tag_t, OM_id_t> of_object;
};
known_classes_s g_known;

known_classes_s &known_classes() {
  const unsigned schemas = OM__ask_schema_generation();
  const unsigned changes = MODEL_ask_change_count();
  if (!g_known.made || g_known.schemas != schemas || g_known.changes != changes) {
    g_known.of_object.clear();
    make_classes();
    g_known.schemas = OM__ask_schema_generation();
    g_known.changes = changes;
    g_known.made = true;
  }
  return g_known;
}

// The class its type gives is asked for only when the object names no class
// of its own that exists.
OM_id_t class_of_object(MODEL_tag_t object) {
  const char *own = MODEL_ask_class_word(object);
  if (own != nullptr)
    if (const OM_id_t found = OM_special_lookup_class(own); found != OM_NULL_ID)
      return found;
  const OM_id_t by_type = OM_special_lookup_class(type_class_name(object));
  if (own == nullptr)
    return by_type;
  const OM_id_t made = OM_create_class(schema(), own, OM_ask_class_name(by_type), 0);
  return made != OM_NULL_ID ? made : by_type;
}

} // namespace

OM_id_t MODEL_ask_class_by_name(const char *name) {
  make_classes();
  return OM_special_lookup_class(name);
}

OM_id_t MODEL_ask_object_class(MODEL_tag_t object) {
  if (!MODEL_object_exists(object))
    return OM_NULL_ID;
  known_classes_s &known = known_classes();
  if (const auto found = known.of_object.find(object); found != known.of_object.end())
    return found->second;
  const OM_id_t cls = class_of_object(object);
  known.of_object.emplace(object, cls);
  return cls;
}
