// Stands for the product-information library until it is stood in: this
// model carries no product information, so no object brings others with
// it and none is taken out.
#include "seli/model/sel_internal.h"

void PMI_preprocess_for_selection(tag_t, tag_t, std::vector<tag_t> *to_add,
                                  std::vector<tag_t> *to_remove) {
  if (to_add != nullptr)
    to_add->clear();
  if (to_remove != nullptr)
    to_remove->clear();
}
