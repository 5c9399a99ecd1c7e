// The object manager's schemas, classes and attributes, the classes'
// operation tables, constructor tables, methods and cascades.
#include "basesvc/memory/om.h"
#include "basesvc/memory/om_generation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One class's record. Each is owned through a unique_ptr in the registry, so an OM_class_s pointer
// handed out stays valid when force_class_id rekeys the class under a new id.
struct OM_class_s {
  std::string name;
  OM_id_t id = OM_NULL_ID;
  OM_id_t schema = OM_NULL_ID;
  OM_id_t parent = OM_NULL_ID;
  std::uint32_t property = 0;
  // Starts as the class's own id in add_class. OM_set_class_descriptor may point it at another
  // existing class, and force_class_id rewrites it wherever it names a moved id.
  OM_id_t descriptor = OM_NULL_ID;
  std::vector<OM_id_t> attributes; // in creation order
  std::vector<unsigned char> table; // the operation table, empty until made
  // Slots 0 to 7 are set by OM_set_constructor. Each starts null, and an out-of-range index is
  // ignored on both set and ask.
  std::array<OM_constructor_fn_t, 8> constructors{};
  // Keyed by (group, method). A null function stored here is skipped when a cascade is built.
  std::map<std::pair<int, int>, OM_method_fn_t> methods;
};

namespace {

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
// Must match the size of OM_class_s::constructors, since index checks use it.
constexpr int CONSTRUCTORS = 8;
// The built-in classes, each below the one before it but the last three,
// which are all below "OM_storable_object".
constexpr const char *BUILT_IN_CHAIN[] = {OM_OBJECT_CLASS, OM_METHODIC_OBJECT_CLASS,
                                          OM_STORABLE_OBJECT_CLASS};
constexpr const char *BUILT_IN_LEAVES[] = {OM_TAGGED_OBJECT_CLASS, OM_SET_CLASS,
                                           OM_STRING_OBJECT_MAP_CLASS};
constexpr const char *STANDARD_ATTRIBUTES[] = {"isa",         "om_flags",   "om_method_descriptor",
                                               "root_object", "save_label", "tag"};

// The whole registry. Schemas, classes and attributes share one id space: id_taken checks all
// three, so new_id never reuses a number any of them holds.
struct om_s {
  std::map<OM_id_t, schema_s> schemas;
  std::map<OM_id_t, std::unique_ptr<OM_class_s>> classes; // records never move
  std::map<std::string, OM_id_t, std::less<>> class_by_name; // found by any text, no copy
  std::map<OM_id_t, attribute_s> attributes;
  OM_id_t next_id = FIRST_FREE_ID;
  // Fixed ids are a schema's own: (schema, fixed id) to the id in use, and
  // back. Where another schema holds the number first, the class or
  // attribute keeps an id of its own and answers to the fixed one.
  std::map<std::pair<OM_id_t, OM_id_t>, OM_id_t> fixed;
  // Maps an id in use to the fixed id it answers to. After a move both are the same number.
  std::map<OM_id_t, OM_id_t> fixed_of;
  // A deque, so earlier vectors are not moved when a cascade is added, and the data() pointers
  // given out stay valid until the cascades are cleared.
  std::deque<std::vector<OM_method_fn_t>> cascades;
};
// Reached through om(), which boots it on first use.
om_s g_om;

bool id_taken(OM_id_t id) {
  return g_om.schemas.count(id) != 0 || g_om.classes.count(id) != 0 ||
         g_om.attributes.count(id) != 0;
}

// Skips numbers already held, for example after a forced id. With next_id at 1000 and 1001 taken
// by a forced class, the first call returns 1000 and the next returns 1002.
OM_id_t new_id() {
  while (id_taken(g_om.next_id))
    ++g_om.next_id;
  return g_om.next_id++;
}

OM_class_s *class_of(OM_id_t id) {
  const auto it = g_om.classes.find(id);
  return it != g_om.classes.end() ? it->second.get() : nullptr;
}

OM_id_t class_named(std::string_view name) {
  const auto it = g_om.class_by_name.find(name);
  return it != g_om.class_by_name.end() ? it->second : OM_NULL_ID;
}

// Does not check the name. A second class with the same name would replace the name entry, so
// callers test class_named first. The descriptor starts as the class's own id.
OM_id_t add_class(const std::string &name, OM_id_t schema, OM_id_t parent, std::uint32_t property) {
  const OM_id_t id = new_id();
  auto made = std::make_unique<OM_class_s>();
  made->name = name;
  made->id = id;
  made->schema = schema;
  made->parent = parent;
  made->property = property;
  made->descriptor = id;
  g_om.classes.emplace(id, std::move(made));
  g_om.class_by_name[name] = id;
  return id;
}

// Bumped whenever a class may change its id or name: a cache of classes by
// id stays good while it stands.
unsigned g_schema_generation = 0;

// Wipes everything and rebuilds the built-ins with null schema. Ids from before may now mean
// something else, which is why the generation is bumped. Classes are added before attributes so
// that the om() call inside OM_create_attribute sees a non-empty class map and does not boot
// again. Traced from a fresh registry: the chain classes get 1000 to 1002, the leaves 1003 to 1005
// under the storable class, and the standard attributes 1006 to 1011 on the root class.
void boot() {
  ++g_schema_generation;
  g_om = om_s{};
  OM_id_t parent = OM_NULL_ID;
  for (const char *name : BUILT_IN_CHAIN)
    parent = add_class(name, OM_NULL_ID, parent, 0);
  for (const char *name : BUILT_IN_LEAVES)
    add_class(name, OM_NULL_ID, parent, 0);
  const OM_id_t root = class_named(OM_OBJECT_CLASS);
  for (const char *name : STANDARD_ATTRIBUTES)
    OM_create_attribute(root, name, OM_ATTR_INT, 0, OM_NULL_ID, 0, 1);
}

// Lazy boot. Classes are never empty after boot, so boot runs only on first use or through the
// schema reset.
om_s &om() {
  if (g_om.classes.empty())
    boot();
  return g_om;
}

} // namespace

// A linear scan. OM_create_schema keeps names unique, so at most one schema matches.
OM_id_t OM_ask_schema(const char *name) {
  if (name == nullptr)
    return OM_NULL_ID;
  for (const auto &[id, schema] : om().schemas)
    if (schema.name == name)
      return id;
  return OM_NULL_ID;
}

// Refuses a null or empty name and any name already used. The schema's id comes from the same
// counter as class and attribute ids.
OM_id_t OM_create_schema(const char *name, int version) {
  if (name == nullptr || *name == '\0' || OM_ask_schema(name) != OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t id = new_id();
  om().schemas[id] = schema_s{name, version};
  return id;
}

// Returns -1 for an unknown schema. om() runs in the find before g_om is read in the comparison.
int OM_ask_schema_version(OM_id_t schema) {
  auto it = om().schemas.find(schema);
  return it != g_om.schemas.end() ? it->second.version : -1;
}

// Schemas live as long as the process: every schema there is is current.
OM_id_t OM_lookup_current_schema(const char *name) { return OM_ask_schema(name); }

// Class names are unique across all schemas, built-ins included, so a name taken anywhere is
// refused. The parent is found by name and may belong to any schema.
OM_id_t OM_create_class(OM_id_t schema, const char *name, const char *parent,
                        std::uint32_t property) {
  if (name == nullptr || parent == nullptr || om().schemas.count(schema) == 0 ||
      class_named(name) != OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t parent_id = class_named(parent);
  if (parent_id == OM_NULL_ID)
    return OM_NULL_ID;
  return add_class(name, schema, parent_id, property);
}

// Bits are only ORed in. Nothing here clears a property bit.
void OM_set_class_property(OM_id_t owner_class, std::uint32_t property) {
  om();
  if (OM_class_s *c = class_of(owner_class))
    c->property |= property;
}

// Names are checked only against the owner's own attributes. A subclass may therefore reuse a
// parent's attribute name, and OM_special_lookup_attribute then finds the subclass's attribute
// first.
OM_id_t OM_create_attribute(OM_id_t owner_class, const char *name, int kind, int array_size,
                            OM_id_t target_class, std::uint32_t properties, int flags) {
  OM_class_s *owner = (om(), class_of(owner_class));
  if (name == nullptr || owner == nullptr)
    return OM_NULL_ID;
  for (OM_id_t existing : owner->attributes)
    if (g_om.attributes[existing].name == name)
      return OM_NULL_ID;
  const OM_id_t id = new_id();
  g_om.attributes[id] =
      attribute_s{name, {id, owner_class, kind, array_size, target_class, properties, flags}};
  owner->attributes.push_back(id);
  return id;
}

namespace {

OM_id_t schema_of_class(OM_id_t owner_class) {
  const OM_class_s *c = class_of(owner_class);
  return c != nullptr ? c->schema : OM_NULL_ID;
}

// Whether the fixed id is free in the schema; when another schema holds the
// number, `current` answers to it as an alias and keeps its own id.
enum class fixing_e { refused, alias, move };
// Traced outcomes. If schema A has moved a class to 5000 and schema B asks for 5000 for its class
// 1020, B's map has no entry and the holder's schema A differs from B, so the result is alias: B's
// 5000 resolves to 1020, and 1020 keeps its id. A free number gives move. The call is refused when
// the holder is in the same schema, or when the number is held by a schema or a built-in with no
// fixed record. A class with null schema is also refused against any built-in.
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

// An identity entry for an id that is its own fixed id.
void record_fixed(OM_id_t schema, OM_id_t fixed) {
  g_om.fixed[{schema, fixed}] = fixed;
  g_om.fixed_of[fixed] = fixed;
}

} // namespace

// Gives an aliased id's fixed number. Any other id, moved ones included, comes back unchanged.
OM_id_t OM_ask_fixed_id(OM_id_t id) {
  const auto it = om().fixed_of.find(id);
  return it != g_om.fixed_of.end() ? it->second : id;
}

// Resolves a schema's fixed number to the id in use, or null if the schema never fixed it.
OM_id_t OM_lookup_fixed_id(OM_id_t schema, OM_id_t fixed) {
  const auto it = om().fixed.find({schema, fixed});
  return it != g_om.fixed.end() ? it->second : OM_NULL_ID;
}

namespace {

// Either records the id as already fixed, answers through an alias without moving, or rekeys the
// class and rewrites every reference to the old id.
bool force_class_id(OM_id_t current, OM_id_t fixed) {
  auto it = om().classes.find(current);
  if (it == g_om.classes.end())
    return false;
  const OM_id_t schema = it->second->schema;
  if (current == fixed) {
    record_fixed(schema, fixed);
    return true;
  }
  const fixing_e how = fixing(schema, current, fixed);
  if (how != fixing_e::move)
    return how == fixing_e::alias;
  record_fixed(schema, fixed);
  // The record is taken out of the map before the erase, so the object itself survives and outside
  // OM_class_s pointers still see it under its new id.
  std::unique_ptr<OM_class_s> moved = std::move(it->second);
  g_om.classes.erase(it);
  // The class's id changes, so caches of classes by id must be dropped.
  ++g_schema_generation;
  moved->id = fixed;
  if (moved->descriptor == current)
    moved->descriptor = fixed;
  for (OM_id_t a : moved->attributes)
    g_om.attributes[a].info.owner_class = fixed;
  g_om.class_by_name[moved->name] = fixed;
  g_om.classes[fixed] = std::move(moved);
  // This also catches classes that used the moved class as parent or descriptor.
  for (auto &[id, c] : g_om.classes) {
    if (c->parent == current)
      c->parent = fixed;
    if (c->descriptor == current)
      c->descriptor = fixed;
  }
  for (auto &[id, a] : g_om.attributes)
    if (a.info.target_class == current)
      a.info.target_class = fixed;
  return true;
}

// Same three outcomes as for classes. Only the attribute's own key and its place in the owner's
// list change, keeping creation order. No generation bump is made here.
bool force_attribute_id(OM_id_t current, OM_id_t fixed) {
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
  if (OM_class_s *owner = class_of(moved.info.owner_class))
    for (OM_id_t &a : owner->attributes)
      if (a == current)
        a = fixed;
  g_om.attributes[fixed] = std::move(moved);
  return true;
}

} // namespace

// Any id that is not a class goes to the attribute path, which returns false when the id is no
// attribute either.
bool OM_force_set_object_id(OM_id_t current, OM_id_t fixed) {
  if (om().classes.count(current) != 0)
    return force_class_id(current, fixed);
  return force_attribute_id(current, fixed);
}

// Built-ins are found too. om() first makes sure they exist.
OM_id_t OM_special_lookup_class(const char *name) {
  om();
  return name != nullptr ? class_named(name) : OM_NULL_ID;
}

// Searches the class's own attributes in creation order, then each parent in turn. The step cap
// keeps the walk finite whatever the parent links hold.
OM_id_t OM_special_lookup_attribute(OM_id_t owner_class, const char *name) {
  if (name == nullptr)
    return OM_NULL_ID;
  // Parents are followed at most as many steps as there are classes.
  for (std::size_t steps = 0; owner_class != OM_NULL_ID && steps <= om().classes.size(); ++steps) {
    const OM_class_s *c = class_of(owner_class);
    if (c == nullptr)
      return OM_NULL_ID;
    for (OM_id_t a : c->attributes)
      if (g_om.attributes[a].name == name)
        return a;
    owner_class = c->parent;
  }
  return OM_NULL_ID;
}

// For attribute X on class P in schema S, where subclass C in S redefines X, asking with C returns
// C's X. If C does not redefine it, the lookup finds P's X itself and the answer is null. Built-in
// attributes have a null schema and always give null.
OM_id_t OM_ask_same_named_attribute(OM_id_t owner_class, OM_id_t attribute) {
  auto it = om().attributes.find(attribute);
  if (it == g_om.attributes.end())
    return OM_NULL_ID;
  const OM_id_t schema = OM_ask_class_schema(it->second.info.owner_class);
  const OM_id_t found = OM_special_lookup_attribute(owner_class, it->second.name.c_str());
  if (schema == OM_NULL_ID || found == OM_NULL_ID || found == attribute)
    return OM_NULL_ID;
  return OM_ask_class_schema(g_om.attributes[found].info.owner_class) == schema ? found : OM_NULL_ID;
}

bool OM_ask_attribute_p(OM_id_t attribute, OM_attribute_info_s *out) {
  auto it = om().attributes.find(attribute);
  if (it == g_om.attributes.end() || out == nullptr)
    return false;
  *out = it->second.info;
  return true;
}

std::uint32_t OM_ask_class_property(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? c->property : 0;
}

OM_id_t OM_ask_class_parent(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? c->parent : OM_NULL_ID;
}

OM_id_t OM_ask_class_schema(OM_id_t owner_class) { return (om(), schema_of_class(owner_class)); }

const char *OM_ask_class_name(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? c->name.c_str() : nullptr;
}

// Starts with the class itself. For a class made under the storable class it gives [class,
// storable, methodic, object]. It stops at the first unknown id.
std::vector<OM_id_t> OM_ask_superclasses(OM_id_t owner_class) {
  std::vector<OM_id_t> chain;
  for (std::size_t steps = 0; owner_class != OM_NULL_ID && steps <= om().classes.size(); ++steps) {
    if (class_of(owner_class) == nullptr)
      break;
    chain.push_back(owner_class);
    owner_class = OM_ask_class_parent(owner_class);
  }
  return chain;
}

// A class counts as its own subclass. An unknown id ends the walk because its parent reads as
// null.
bool OM_is_subclass(OM_id_t owner_class, OM_id_t ancestor) {
  if (ancestor == OM_NULL_ID)
    return false;
  for (std::size_t steps = 0; owner_class != OM_NULL_ID && steps <= om().classes.size(); ++steps) {
    if (owner_class == ancestor)
      return true;
    owner_class = OM_ask_class_parent(owner_class);
  }
  return false;
}

// Changes nothing unless both classes exist.
void OM_set_class_descriptor(OM_id_t owner_class, OM_id_t descriptor_of) {
  OM_class_s *c = (om(), class_of(owner_class));
  if (c != nullptr && class_of(descriptor_of) != nullptr)
    c->descriptor = descriptor_of;
}

OM_id_t OM_ask_class_descriptor(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? c->descriptor : OM_NULL_ID;
}

// A null schema counts the built-ins and classes made by OM_define_class.
int OM_ask_class_count(OM_id_t schema) {
  int n = 0;
  for (const auto &[id, c] : om().classes)
    n += c->schema == schema ? 1 : 0;
  return n;
}

std::vector<OM_id_t> OM_ask_class_attribute_ids(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? c->attributes : std::vector<OM_id_t>{};
}

int OM_ask_attribute_count(OM_id_t owner_class) {
  const OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr ? static_cast<int>(c->attributes.size()) : 0;
}

// ---- Operation tables ----

void *OM_init_class_descriptor(OM_id_t owner_class, OM_id_t base_class, std::size_t size) {
  // The table only grows. A size of 0 means the base's size, and with no base that returns null.
  // Each call copies the base's leading bytes over the class's table. For example, a base with a
  // 32-byte table and size 0 gives the class 32 bytes equal to the base's. A resize may move the
  // table, so earlier pointers go stale.
  OM_class_s *c = (om(), class_of(owner_class));
  const OM_class_s *base = class_of(base_class);
  if (size == 0 && base != nullptr)
    size = base->table.size(); // as large as the base's
  if (c == nullptr || size == 0)
    return nullptr;
  if (c->table.size() < size)
    c->table.resize(size, 0);
  if (base != nullptr && base != c)
    std::memcpy(c->table.data(), base->table.data(), std::min(size, base->table.size()));
  return c->table.data();
}

// Null until OM_init_class_descriptor has made the table.
void *OM_ask_descriptor_table(OM_id_t owner_class) {
  OM_class_s *c = (om(), class_of(owner_class));
  return c != nullptr && !c->table.empty() ? c->table.data() : nullptr;
}

// The root class has no parent, so this gives null for it.
void *OM_ask_super_descriptor(OM_id_t owner_class) {
  return OM_ask_descriptor_table(OM_ask_class_parent(owner_class));
}

// ---- Classes by record ----

OM_class_s *OM_define_class(const char *name, OM_class_s *parent) {
  // An existing class of that name is returned as it is, whatever parent is passed. A new class
  // has no schema and defaults to the root class as parent.
  if (name == nullptr || *name == '\0')
    return nullptr;
  om();
  if (OM_class_s *found = class_of(class_named(name)))
    return found;
  const OM_id_t parent_id = parent != nullptr ? parent->id : class_named(OM_OBJECT_CLASS);
  return class_of(add_class(name, OM_NULL_ID, parent_id, 0));
}

OM_class_s *OM_lookup_class(const char *name) {
  return name != nullptr ? (om(), class_of(class_named(name))) : nullptr;
}

OM_class_s *OM_ask_class_of_class_id(OM_id_t owner_class) { return (om(), class_of(owner_class)); }

OM_id_t OM_ask_class_id(const OM_class_s *cls) { return cls != nullptr ? cls->id : OM_NULL_ID; }

const char *OM_ask_class_name(const OM_class_s *cls) { return cls ? cls->name.c_str() : nullptr; }

void OM_set_constructor(OM_class_s *cls, int index, OM_constructor_fn_t fn) {
  if (cls != nullptr && index >= 0 && index < CONSTRUCTORS)
    cls->constructors[static_cast<std::size_t>(index)] = fn;
}

OM_constructor_fn_t OM_ask_constructor(const OM_class_s *cls, int index) {
  if (cls == nullptr || index < 0 || index >= CONSTRUCTORS)
    return nullptr;
  return cls->constructors[static_cast<std::size_t>(index)];
}

// Replaces any earlier function for the pair. Storing null leaves the pair out of cascades.
void OM_set_method(OM_class_s *cls, int group, int method, OM_method_fn_t fn) {
  if (cls != nullptr)
    cls->methods[{group, method}] = fn;
}

// Walks from cls up through its parents to base inclusive, taking each class's non-null function
// for the pair, most derived first. For C under B under A, with functions on C and A and base A,
// the result is [C's, A's], or [A's, C's] with base_first, and a count of 2. If base is not on the
// chain, or is null, the cascade is empty.
void OM_init_cascading_method(OM_class_s *cls, int group, int method, OM_class_s *base,
                              bool base_first, int *count, OM_method_fn_t **functions) {
  std::vector<OM_method_fn_t> chain;
  bool reached = false;
  for (OM_class_s *c = cls; c != nullptr; c = class_of(c->parent)) {
    if (auto it = c->methods.find({group, method}); it != c->methods.end() && it->second)
      chain.push_back(it->second);
    if (c == base) {
      reached = true;
      break;
    }
  }
  if (!reached)
    chain.clear();
  if (base_first)
    std::reverse(chain.begin(), chain.end());
  auto &kept = om().cascades.emplace_back(std::move(chain));
  if (count != nullptr)
    *count = static_cast<int>(kept.size());
  if (functions != nullptr)
    *functions = kept.data();
}

int OM__cascades_built_for_tests() { return static_cast<int>(om().cascades.size()); }

// Schemas stay (the host registers them once per process); what the
// session's code set on classes goes.
void OM__reset_for_tests() {
  // Ids, attributes, tables and descriptors stay. Clearing the cascades frees every function array
  // given out before.
  for (auto &[id, c] : om().classes) {
    c->constructors = {};
    c->methods.clear();
  }
  g_om.cascades.clear();
}

// Everything goes, schemas included. next_id starts again at 1000 and the generation is bumped.
void OM__reset_schemas_for_tests() { boot(); }

// om() runs first so the value reflects the boot rather than the starting 0.
unsigned OM__ask_schema_generation() {
  om();
  return g_schema_generation;
}
