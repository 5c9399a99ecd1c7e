// The object manager's schemas, classes and attributes.
#include "modeldoc/model/om.h"

#include <map>
#include <string>
#include <vector>

namespace {

// One class record, kept in g_om.classes under its id; the class's name is unique across all
// schemas. descriptor starts as the class's own id, and parent is OM_NULL_ID only for the root
// class that boot makes.
struct class_s {
  std::string name;
  OM_id_t schema = OM_NULL_ID;
  OM_id_t parent = OM_NULL_ID;
  std::uint32_t property = 0;
  OM_id_t descriptor = OM_NULL_ID;
  std::vector<OM_id_t> attributes; // in creation order
};

// info.id is kept equal to the key this record is stored under, including after
// OM_force_attribute_id moves it.
struct attribute_s {
  std::string name;
  OM_attribute_info_s info{};
};

struct schema_s {
  std::string name;
  int version = 0;
};

// Ids handed out count up from here; fixed ids are chosen by the schemas.
constexpr OM_id_t FIRST_FREE_ID = 1000;
// The root class, made by boot with no schema and no parent; CLASSES elsewhere hang from
// OM_OBJECT_CLASS, and every class made later needs an existing parent, so all classes descend
// from one root.
constexpr const char *TAGGED_OBJECT = "OM_tagged_object";
constexpr const char *TAGGED_OBJECT_ATTRIBUTES[] = {"isa",       "om_flags",   "om_method_descriptor",
                                                    "root_object", "save_label", "tag"};

// Schemas, classes and attributes share one number space: id_taken checks all three maps, so an id
// names at most one of them.
struct om_s {
  std::map<OM_id_t, schema_s> schemas;
  std::map<OM_id_t, class_s> classes;
  std::map<OM_id_t, attribute_s> attributes;
  OM_id_t next_id = FIRST_FREE_ID;
  // Fixed ids are a schema's own: (schema, fixed id) to the id in use, and
  // back. Where another schema holds the number first, the class or
  // attribute keeps an id of its own and answers to the fixed one.
  std::map<std::pair<OM_id_t, OM_id_t>, OM_id_t> fixed;
  // From an id in use back to the fixed number it answers to; OM_ask_fixed_id falls back to the id
  // itself when there is no entry.
  std::map<OM_id_t, OM_id_t> fixed_of;
};
om_s g_om;

bool id_taken(OM_id_t id) {
  return g_om.schemas.count(id) != 0 || g_om.classes.count(id) != 0 ||
         g_om.attributes.count(id) != 0;
}

// Skips numbers already taken by a forced move, e.g. if 1001 was forced while next_id is 1001, it
// hands out 1002 and then leaves next_id at 1003.
OM_id_t new_id() {
  while (id_taken(g_om.next_id))
    ++g_om.next_id;
  return g_om.next_id++;
}

// A linear scan, cheap only while classes are few; the first match is the only one, since
// OM_create_class refuses a name already in use.
OM_id_t class_named(const std::string &name) {
  for (const auto &[id, c] : g_om.classes)
    if (c.name == name)
      return id;
  return OM_NULL_ID;
}

// Wipes all state first. The root class takes the first free id, 1000, and it must be inserted
// before the attribute loop: OM_create_attribute calls om(), which would boot again while classes
// is empty.
void boot() {
  g_om = om_s{};
  const OM_id_t tagged = new_id();
  g_om.classes[tagged] = class_s{TAGGED_OBJECT, OM_NULL_ID, OM_NULL_ID, 0, tagged, {}};
  for (const char *name : TAGGED_OBJECT_ATTRIBUTES)
    OM_create_attribute(tagged, name, OM_ATTR_INT, 0, OM_NULL_ID, 0, 1);
}

// Every public entry goes through here, so the first call, or the first after
// OM__reset_schemas_for_tests, rebuilds the root class.
om_s &om() {
  if (g_om.classes.empty())
    boot();
  return g_om;
}

} // namespace

OM_id_t OM_ask_schema(const char *name) {
  if (name == nullptr)
    return OM_NULL_ID;
  for (const auto &[id, schema] : om().schemas)
    if (schema.name == name)
      return id;
  return OM_NULL_ID;
}

// An empty or null name, or one already used, gives OM_NULL_ID rather than the existing schema's
// id.
OM_id_t OM_create_schema(const char *name, int version) {
  if (name == nullptr || *name == '\0' || OM_ask_schema(name) != OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t id = new_id();
  om().schemas[id] = schema_s{name, version};
  return id;
}

int OM_ask_schema_version(OM_id_t schema) {
  auto it = om().schemas.find(schema);
  return it != g_om.schemas.end() ? it->second.version : -1;
}

// Fails unless the schema exists, the name is new and the parent already exists, which is why
// parents must be made before their children.
OM_id_t OM_create_class(OM_id_t schema, const char *name, const char *parent,
                        std::uint32_t property) {
  if (name == nullptr || parent == nullptr || om().schemas.count(schema) == 0 ||
      class_named(name) != OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t parent_id = class_named(parent);
  if (parent_id == OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t id = new_id();
  g_om.classes[id] = class_s{name, schema, parent_id, property, id, {}};
  return id;
}

// Only the owner's own list is checked for a duplicate name, so a class may reuse a name an
// ancestor already has; OM_special_lookup_attribute then finds the nearer one.
OM_id_t OM_create_attribute(OM_id_t owner_class, const char *name, int kind, int array_size,
                            OM_id_t target_class, std::uint32_t properties, int flags) {
  auto it = om().classes.find(owner_class);
  if (name == nullptr || it == g_om.classes.end())
    return OM_NULL_ID;
  for (OM_id_t existing : it->second.attributes)
    if (g_om.attributes[existing].name == name)
      return OM_NULL_ID;
  const OM_id_t id = new_id();
  g_om.attributes[id] =
      attribute_s{name, {id, owner_class, kind, array_size, target_class, properties, flags}};
  g_om.classes[owner_class].attributes.push_back(id);
  return id;
}

namespace {

// Gives OM_NULL_ID both for an unknown class and for the root class, whose schema is OM_NULL_ID.
OM_id_t schema_of_class(OM_id_t owner_class) {
  auto it = g_om.classes.find(owner_class);
  return it != g_om.classes.end() ? it->second.schema : OM_NULL_ID;
}

// Whether the fixed id is free in the schema; when another schema holds the
// number, `current` answers to it as an alias and keeps its own id.
enum class fixing_e { refused, alias, move };
// Cases in order: a null fixed id is refused; the schema already maps the number to another id,
// refused; the number is unused, move; the number is held in the same schema, or by an unaliased
// id with no schema (the root class, its attributes, or a schema id), refused; held by another
// schema, alias recorded.
fixing_e fixing(OM_id_t schema, OM_id_t current, OM_id_t fixed) {
  if (fixed == OM_NULL_ID)
    return fixing_e::refused;
  const auto in_schema = g_om.fixed.find({schema, fixed});
  if (in_schema != g_om.fixed.end() && in_schema->second != current)
    return fixing_e::refused;
  if (!id_taken(fixed))
    return fixing_e::move;
  const auto holder = g_om.fixed_of.find(fixed);
  const OM_id_t holder_schema =
      g_om.classes.count(fixed) ? schema_of_class(fixed)
      : g_om.attributes.count(fixed) ? schema_of_class(g_om.attributes[fixed].info.owner_class)
                                     : OM_NULL_ID;
  if (holder_schema == schema || (holder == g_om.fixed_of.end() && holder_schema == OM_NULL_ID))
    return fixing_e::refused;
  g_om.fixed[{schema, fixed}] = current;
  g_om.fixed_of[current] = fixed;
  return fixing_e::alias;
}

// A moved or already matching id answers to itself in both maps.
void record_fixed(OM_id_t schema, OM_id_t fixed) {
  g_om.fixed[{schema, fixed}] = fixed;
  g_om.fixed_of[fixed] = fixed;
}

} // namespace

OM_id_t OM_ask_fixed_id(OM_id_t id) {
  const auto it = om().fixed_of.find(id);
  return it != g_om.fixed_of.end() ? it->second : id;
}

OM_id_t OM_lookup_fixed_id(OM_id_t schema, OM_id_t fixed) {
  const auto it = om().fixed.find({schema, fixed});
  return it != g_om.fixed.end() ? it->second : OM_NULL_ID;
}

// When the id can move, everything that names the old id is rewritten: the class's descriptor, its
// attributes' owner, children's parent, other classes' descriptors and attributes' target class.
// An alias leaves all ids as they were.
bool OM_force_class_id(OM_id_t current, OM_id_t fixed) {
  auto it = om().classes.find(current);
  if (it == g_om.classes.end())
    return false;
  const OM_id_t schema = it->second.schema;
  if (current == fixed) {
    record_fixed(schema, fixed);
    return true;
  }
  const fixing_e how = fixing(schema, current, fixed);
  if (how != fixing_e::move)
    return how == fixing_e::alias;
  record_fixed(schema, fixed);
  // The record is taken out before erase, because erase invalidates the iterator.
  class_s moved = std::move(it->second);
  g_om.classes.erase(it);
  if (moved.descriptor == current)
    moved.descriptor = fixed;
  for (OM_id_t a : moved.attributes)
    g_om.attributes[a].info.owner_class = fixed;
  g_om.classes[fixed] = std::move(moved);
  for (auto &[id, c] : g_om.classes) {
    if (c.parent == current)
      c.parent = fixed;
    if (c.descriptor == current)
      c.descriptor = fixed;
  }
  for (auto &[id, a] : g_om.attributes)
    if (a.info.target_class == current)
      a.info.target_class = fixed;
  return true;
}

// A moved attribute keeps its place in its owner's list, since the old id is replaced in place.
bool OM_force_attribute_id(OM_id_t current, OM_id_t fixed) {
  auto it = om().attributes.find(current);
  if (it == g_om.attributes.end())
    return false;
  const OM_id_t schema = schema_of_class(it->second.info.owner_class);
  if (current == fixed) {
    record_fixed(schema, fixed);
    return true;
  }
  const fixing_e how = fixing(schema, current, fixed);
  if (how != fixing_e::move)
    return how == fixing_e::alias;
  record_fixed(schema, fixed);
  attribute_s moved = std::move(it->second);
  g_om.attributes.erase(it);
  moved.info.id = fixed;
  for (OM_id_t &a : g_om.classes[moved.info.owner_class].attributes)
    if (a == current)
      a = fixed;
  g_om.attributes[fixed] = std::move(moved);
  return true;
}

// Calls om() so the root class exists even when this is the first call.
OM_id_t OM_special_lookup_class(const char *name) {
  om();
  return name != nullptr ? class_named(name) : OM_NULL_ID;
}

// Searches the class and then each ancestor in turn, so the nearest class with that name wins.
OM_id_t OM_special_lookup_attribute(OM_id_t owner_class, const char *name) {
  if (name == nullptr)
    return OM_NULL_ID;
  // Parents are followed at most as many steps as there are classes.
  for (std::size_t steps = 0; owner_class != OM_NULL_ID && steps <= om().classes.size(); ++steps) {
    auto it = g_om.classes.find(owner_class);
    if (it == g_om.classes.end())
      return OM_NULL_ID;
    for (OM_id_t a : it->second.attributes)
      if (g_om.attributes[a].name == name)
        return a;
    owner_class = it->second.parent;
  }
  return OM_NULL_ID;
}

bool OM_ask_attribute_info(OM_id_t attribute, OM_attribute_info_s *out) {
  auto it = om().attributes.find(attribute);
  if (it == g_om.attributes.end() || out == nullptr)
    return false;
  *out = it->second.info;
  return true;
}

std::uint32_t OM_ask_class_property(OM_id_t owner_class) {
  auto it = om().classes.find(owner_class);
  return it != g_om.classes.end() ? it->second.property : 0;
}

OM_id_t OM_ask_class_parent(OM_id_t owner_class) {
  auto it = om().classes.find(owner_class);
  return it != g_om.classes.end() ? it->second.parent : OM_NULL_ID;
}

// Ignored when either class is unknown, so a bad id leaves the descriptor unchanged.
void OM_set_class_descriptor(OM_id_t owner_class, OM_id_t descriptor_of) {
  auto it = om().classes.find(owner_class);
  if (it != g_om.classes.end() && g_om.classes.count(descriptor_of) != 0)
    it->second.descriptor = descriptor_of;
}

OM_id_t OM_ask_class_descriptor(OM_id_t owner_class) {
  auto it = om().classes.find(owner_class);
  return it != g_om.classes.end() ? it->second.descriptor : OM_NULL_ID;
}

// Passing OM_NULL_ID counts the root class, which belongs to no schema.
int OM_ask_class_count(OM_id_t schema) {
  int n = 0;
  for (const auto &[id, c] : om().classes)
    n += c.schema == schema ? 1 : 0;
  return n;
}

// Returns a copy, in creation order, or an empty list for an unknown class.
std::vector<OM_id_t> OM_ask_class_attribute_ids(OM_id_t owner_class) {
  auto it = om().classes.find(owner_class);
  return it != g_om.classes.end() ? it->second.attributes : std::vector<OM_id_t>{};
}

int OM_ask_attribute_count(OM_id_t owner_class) {
  auto it = om().classes.find(owner_class);
  return it != g_om.classes.end() ? static_cast<int>(it->second.attributes.size()) : 0;
}

// Clears without booting; the next call to om() rebuilds the root class and ids start again at
// 1000.
void OM__reset_schemas_for_tests() { g_om = om_s{}; }
