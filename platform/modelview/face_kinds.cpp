// The kinds of object the part display picks without their faces.
#include "modelview/face_kinds.h"

#include <algorithm>

namespace {

// Two independent lists: b122 adds to bodies and b1261 adds to kinds.
struct faceless_s {
  std::vector<int> bodies;
  std::vector<int> kinds;
};

faceless_s &faceless() {
  static auto *all = new faceless_s;
  return *all;
}

// A linear search skips kinds already listed, so each list keeps the order of first marking
// without duplicates.
void mark(std::vector<int> &marked, int kind) {
  if (std::find(marked.begin(), marked.end(), kind) == marked.end())
    marked.push_back(kind);
}

} // namespace

void b122(int kind) { mark(faceless().bodies, kind); }
void b1261(int kind) { mark(faceless().kinds, kind); }
std::vector<int> MODELVIEW_ask_faceless_bodies() { return faceless().bodies; }
std::vector<int> MODELVIEW_ask_faceless_kinds() { return faceless().kinds; }
// Assigning a fresh object empties both lists at once.
void MODELVIEW_reset_faceless() { faceless() = faceless_s{}; }
