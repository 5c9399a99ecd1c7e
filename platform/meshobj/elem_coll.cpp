// Element-collection display objects of the finite-element object library.
#include "meshobj/elem_coll.h"

#include <map>
#include <set>
#include <string>

namespace {

struct display_s {
  std::string class_name;
  SFEM_tag_t collection = 0;
  int mode = 0;
};

struct state_s {
  // Maps each class name to its parent. The base class maps to "", which ends the walk in
  // derives_from_base.
  std::map<std::string, std::string> parents{{SFEM_ELEM_COLL_DISPLAY_CLASS, ""}};
  std::map<SFEM_tag_t, display_s> displays;
  std::set<SFEM_tag_t> based_on_solid;
  // Only SFEM_ElemColl_ask_display_mode raises this counter, and it counts every call, including
  // those that find no display.
  int mode_questions = 0;
};
state_s s;

constexpr int MAX_CLASS_DEPTH = 64;

// SFEM__derive_class only adds a new name under a class that is already known, so every chain ends
// at the base. MAX_CLASS_DEPTH just caps the walk, and a longer chain reads as not derived.
bool derives_from_base(const std::string &name) {
  std::string at = name;
  for (int depth = 0; depth < MAX_CLASS_DEPTH && !at.empty(); ++depth) {
    if (at == SFEM_ELEM_COLL_DISPLAY_CLASS)
      return true;
    const auto it = s.parents.find(at);
    if (it == s.parents.end())
      return false;
    at = it->second;
  }
  return false;
}

} // namespace

// A display can be added under any class name, but it is reported only when its class leads back
// to the base class.
bool SFEM_is_elem_coll_display(SFEM_tag_t object) {
  const auto it = s.displays.find(object);
  return it != s.displays.end() && derives_from_base(it->second.class_name);
}

SFEM_tag_t SFEM_ElemColl_Display_ask_collection(SFEM_tag_t display) {
  const auto it = s.displays.find(display);
  return it != s.displays.end() ? it->second.collection : 0;
}

int SFEM_ElemColl_ask_display_mode(SFEM_tag_t collection, SFEM_tag_t display) {
  ++s.mode_questions;
  const auto it = s.displays.find(display);
  // The mode is given only when the display shows that very collection. Otherwise the answer is 0.
  return it != s.displays.end() && it->second.collection == collection ? it->second.mode : 0;
}

bool SFEM_ElemColl_ask_selection_based_on_associated_solid(SFEM_tag_t collection) {
  return s.based_on_solid.count(collection) != 0;
}

int SFEM__ask_mode_questions() { return s.mode_questions; }

bool SFEM__derive_class(const char *name, const char *parent) {
  // A name that already exists or an unknown parent is refused, so a class is never re-parented.
  if (name == nullptr || parent == nullptr || s.parents.count(name) != 0 || s.parents.count(parent) == 0)
    return false;
  s.parents[name] = parent;
  return true;
}

bool SFEM__add_display(SFEM_tag_t display, const char *class_name, SFEM_tag_t collection, int mode) {
  if (display == 0 || class_name == nullptr)
    return false;
  // A second add under the same tag replaces the first, class included.
  s.displays[display] = display_s{class_name, collection, mode};
  return true;
}

void SFEM__set_based_on_associated_solid(SFEM_tag_t collection, bool on) {
  if (on)
    s.based_on_solid.insert(collection);
  else
    s.based_on_solid.erase(collection);
}

// The default member initializer puts the base class entry back.
void SFEM__reset_for_tests() { s = state_s{}; }
