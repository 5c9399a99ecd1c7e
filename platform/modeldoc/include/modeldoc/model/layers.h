// The layers of the work part as the part-display library keeps them: the
// state of each layer 1 to 256 and the named layer categories. A model file
// gives them with "layer <n> <hidden|visible|selectable|work>" and
// "category <name> <layers>" (layers as "1,5-7"); a layer not given is
// selectable, layer 1 the work layer until another is named the work layer
// (one at a time: the one it replaces becomes selectable).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int LAYER_FIRST = 1;
inline constexpr int LAYER_LAST = 256;
inline constexpr int LAYER_STATE_HIDDEN = 0;
inline constexpr int LAYER_STATE_VISIBLE = 1;     // shown, not selectable
inline constexpr int LAYER_STATE_SELECTABLE = 2;
inline constexpr int LAYER_STATE_WORK = 3;        // the work layer, selectable

// How many objects of a part lie on a layer.
int LAYER_count_objects(std::uint32_t part, int layer);
// The state of every layer: states[n - 1] for layer n.
void base_Layer_AskStates(int states[LAYER_LAST]);
// The layers of a category (compared exactly); false for an unknown name.
bool base_Layer_AskCategory(const char *name, std::vector<int> *layers);
// What a typed layer string names: 1 a single layer (`first`), 2 a range
// "a-b" (`first` to `last`, in either order as typed), 3 a category (its
// name in `category`), 0 anything else. Numbers are given as typed; the
// caller decides what a layer outside 1 to 256 means.
inline constexpr int LAYER_STRING_NONE = 0;
inline constexpr int LAYER_STRING_SINGLE = 1;
inline constexpr int LAYER_STRING_RANGE = 2;
inline constexpr int LAYER_STRING_CATEGORY = 3;
int base_Layer_EvaluateString(const char *text, long *first, long *last, std::string *category);
// The categories of the part, in the order the model file names them.
std::vector<std::string> base_Layer_CreateCategoryList();
