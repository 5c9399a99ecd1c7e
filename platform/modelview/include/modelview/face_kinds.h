// The part display's kinds of object that are picked without their faces:
// b122 marks a body kind, b1261 a display kind.
#pragma once
#include <vector>

void b122(int kind);
void b1261(int kind);
// The kinds marked, in the order they were marked (a kind marked again
// keeps its first place).
std::vector<int> MODELVIEW_ask_faceless_bodies();
std::vector<int> MODELVIEW_ask_faceless_kinds();
void MODELVIEW_reset_faceless();
