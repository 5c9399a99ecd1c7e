// A small object manager: enough of classes, objects, sets and cascading
// methods for the classes the user interface defines.
#include "basesvc/memory/om.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A class's name, its parent for cascades, eight constructor slots by index, and method functions
// keyed by (group, method).
struct OM_class_s {
  std::string name;
  OM_class_s *parent = nullptr;
  std::array<OM_constructor_fn_t, 8> constructors{};
  std::map<std::pair<int, int>, OM_method_fn_t> methods;
};

struct OM_object_s {
  OM_class_s *cls;
  OM_tag_t tag;
};

struct OM_set_s {
  OM_object_s *root = nullptr;
};

namespace {

// Objects, sets and cascade chains sit in deques, so pointers already handed out stay valid as
// more are added; classes sit behind unique_ptr for the same reason.
struct state_s {
  std::map<std::string, std::unique_ptr<OM_class_s>> classes;
  std::deque<OM_object_s> objects;
  std::deque<OM_set_s> sets;
  std::deque<std::vector<OM_method_fn_t>> cascades;
  OM_tag_t next_tag = OM_FIRST_OBJECT_TAG;
};
state_s &s() {
  static state_s state;
  return state;
}

} // namespace

OM_class_s *OM_define_class(const char *name, OM_class_s *parent) {
  if (name == nullptr)
    return nullptr;
  // Defining a name a second time returns the existing class unchanged; the new parent is ignored.
  auto &slot = s().classes[name];
  if (!slot) {
    slot = std::make_unique<OM_class_s>();
    slot->name = name;
    slot->parent = parent;
  }
  return slot.get();
}

OM_class_s *OM_lookup_class(const char *name) {
  if (name == nullptr)
    return nullptr;
  // The methodic object class is made on first lookup, with no parent; any other unknown name
  // gives null.
  if (std::string(name) == OM_METHODIC_OBJECT_CLASS)
    return OM_define_class(name, nullptr);
  auto it = s().classes.find(name);
  return it != s().classes.end() ? it->second.get() : nullptr;
}

const char *OM_ask_class_name(const OM_class_s *cls) { return cls ? cls->name.c_str() : nullptr; }

// Indices outside 0 to 7 are ignored here, and give null from OM_ask_constructor.
void OM_set_constructor(OM_class_s *cls, int index, OM_constructor_fn_t fn) {
  if (cls != nullptr && index >= 0 && index < 8)
    cls->constructors[static_cast<std::size_t>(index)] = fn;
}

OM_constructor_fn_t OM_ask_constructor(const OM_class_s *cls, int index) {
  if (cls == nullptr || index < 0 || index >= 8)
    return nullptr;
  return cls->constructors[static_cast<std::size_t>(index)];
}

void OM_set_method(OM_class_s *cls, int group, int method, OM_method_fn_t fn) {
  if (cls != nullptr)
    cls->methods[{group, method}] = fn;
}

OM_object_s *OM_create_object(OM_class_s *cls) {
  if (cls == nullptr)
    return nullptr;
  // Tags count up from OM_FIRST_OBJECT_TAG and are not reused until a reset.
  return &s().objects.emplace_back(OM_object_s{cls, s().next_tag++});
}

OM_tag_t OM_ask_object_tag(const OM_object_s *object) { return object ? object->tag : 0; }
OM_class_s *OM_ask_object_class(const OM_object_s *object) { return object ? object->cls : nullptr; }

void OM_init_cascading_method(OM_class_s *cls, int group, int method, OM_class_s *base,
                              bool base_first, int *count, OM_method_fn_t **functions) {
  std::vector<OM_method_fn_t> chain;
  bool reached = false;
  // The walk goes from cls up through parents, collecting non-null methods, and stops at base; if
  // base is never met the chain is emptied. Example: C under B under A, with A as base and methods
  // on C and A, gives {C, A}, or {A, C} with base_first.
  for (OM_class_s *c = cls; c != nullptr; c = c->parent) {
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
  // Each call keeps its chain, even an empty one, so the pointer stored in functions stays valid
  // until a reset.
  auto &kept = s().cascades.emplace_back(std::move(chain));
  if (count != nullptr)
    *count = static_cast<int>(kept.size());
  if (functions != nullptr)
    *functions = kept.data();
}

OM_set_s *OM_create_set(void *) { return &s().sets.emplace_back(); }

OM_object_s *OM_create_root_object(OM_set_s *set, const char *) {
  if (set == nullptr)
    return nullptr;
  // The first call makes the root with the methodic object class; later calls return it, and the
  // name is ignored.
  if (set->root == nullptr)
    set->root = OM_create_object(OM_lookup_class(OM_METHODIC_OBJECT_CLASS));
  return set->root;
}

OM_object_s *OM_ask_root_object(const OM_set_s *set) { return set ? set->root : nullptr; }

int OM__cascades_built_for_tests() { return static_cast<int>(s().cascades.size()); }

// Every class, object and set pointer given out before this is left dangling.
void OM__reset_for_tests() { s() = state_s{}; }
