// The MT item the tests build dialogs from: what MT_initialize_item gives,
// with a type, a label and the application's data.
#pragma once
#include <kvui/mt.h>

inline MT_item_s mt_item(MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
  MT_item_s it;
  MT_initialize_item(&it);
  it.type = type;
  it.label = label;
  it.data = data;
  return it;
}
