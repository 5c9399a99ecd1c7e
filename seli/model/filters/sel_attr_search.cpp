// The attribute search of a full filter: which attributes an object must
// carry, with bounds on their values, to be selectable.
#include <cstring>

#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_ui.h>

namespace {

// Zeroed persistent memory leaves next and every other field empty. A null title is stored as a
// copy of an empty text, so later lookups and frees always have a string.
template <typename Node> Node *new_node(const char *title) {
  auto *node = static_cast<Node *>(SM_calloc_persistent(1, sizeof(Node)));
  node->title = SM_string_copy(title != nullptr ? title : "");
  return node;
}

// Walks to the tail so entries keep the order they were added in; each add costs the length of the
// list.
template <typename Node> void append(Node **list, Node *node) {
  while (*list != nullptr)
    list = &(*list)->next;
  *list = node;
}

// Reads next before the node is freed. extra frees what a kind owns beyond its title, and the head
// is left null so the record reads as empty afterwards.
template <typename Node, typename Extra> void free_nodes(Node **list, Extra extra) {
  for (Node *node = *list; node != nullptr;) {
    Node *next = node->next;
    SM_free(node->title);
    extra(node);
    SM_free(node);
    node = next;
  }
  *list = nullptr;
}

void nothing(void *) {}

// Each kind's check: true when the object passes it. A kind whose list is
// empty passes; a kind of which the object has no attributes fails.
bool ints_pass(tag_t object, const SEL_int_attr_s *node) {
  // An empty list passes.
  if (node == nullptr)
    return true;
  // Checked before the loop: an object with no integer attributes fails any non-empty list.
  if (ATTR_ask_count(object, MODEL_ATTR_INT) == 0)
    return false;
  for (; node != nullptr; node = node->next) {
    if (node->low == 0 && node->high == 0)
      return true;
    // A missing attribute of that title fails. Bounds are inclusive: with low 2 and high 5, a
    // value of 5 passes and 6 fails.
    const MODEL_attribute_s *a = ATTR_find(object, MODEL_ATTR_INT, node->title);
    if (a == nullptr || a->integer < node->low || a->integer > node->high)
      return false;
  }
  return true;
}

bool reals_pass(tag_t object, const SEL_real_attr_s *node) {
  if (node == nullptr)
    return true;
  if (ATTR_ask_count(object, MODEL_ATTR_REAL) == 0)
    return false;
  for (; node != nullptr; node = node->next) {
    if (node->low == 0.0 && node->high == 0.0)
      return true;
    // Same as the integers: inclusive bounds, and a missing attribute fails.
    const MODEL_attribute_s *a = ATTR_find(object, MODEL_ATTR_REAL, node->title);
    if (a == nullptr || a->real < node->low || a->real > node->high)
      return false;
  }
  return true;
}

// True when (date_a, time_a) is strictly earlier; the time decides only between equal dates.
bool before(int date_a, int time_a, int date_b, int time_b) {
  return date_a < date_b || (date_a == date_b && time_a < time_b);
}

bool dates_pass(tag_t object, const SEL_date_attr_s *node) {
  if (node == nullptr)
    return true;
  if (ATTR_ask_count(object, MODEL_ATTR_DATE) == 0)
    return false;
  for (; node != nullptr; node = node->next) {
    if (node->low_date == 0 && node->low_time == 0 && node->high_date == 0 && node->high_time == 0)
      return true;
    // The value passes when it is neither earlier than the low pair nor later than the high pair,
    // so both ends are inclusive.
    const MODEL_attribute_s *a = ATTR_find(object, MODEL_ATTR_DATE, node->title);
    if (a == nullptr || before(a->date[0], a->date[1], node->low_date, node->low_time) ||
        before(node->high_date, node->high_time, a->date[0], a->date[1]))
      return false;
  }
  return true;
}

bool exists_pass(tag_t object, const SEL_exists_attr_s *node) {
  if (node == nullptr)
    return true;
  // Kind -1 is passed to both count and find, so the title is looked for whatever the attribute's
  // kind.
  if (ATTR_ask_count(object, -1) == 0)
    return false;
  for (; node != nullptr; node = node->next)
    if (ATTR_find(object, -1, node->title) == nullptr)
      return false;
  return true;
}

bool strings_pass(tag_t object, const SEL_string_attr_s *node) {
  if (node == nullptr)
    return true;
  if (ATTR_ask_count(object, MODEL_ATTR_STRING) == 0)
    return false;
  for (; node != nullptr; node = node->next) {
    // A missing attribute fails before any bound is looked at.
    const MODEL_attribute_s *a = ATTR_find(object, MODEL_ATTR_STRING, node->title);
    if (a == nullptr)
      return false;
    if (node->low == nullptr && node->high == nullptr)
      return true;
    const char *value = a->text.c_str();
    // A null bound is open on its side. strcmp orders by byte value, so with low "b" and high "d",
    // "c" passes and "e" fails.
    if ((node->low != nullptr && std::strcmp(value, node->low) < 0) ||
        (node->high != nullptr && std::strcmp(value, node->high) > 0))
      return false;
  }
  return true;
}

bool users_pass(tag_t object, const SEL_user_attr_s *node) {
  if (node == nullptr)
    return true;
  if (ATTR_ask_count(object, MODEL_ATTR_USER) == 0)
    return false;
  // Only presence is checked for user attributes; no value is compared.
  for (; node != nullptr; node = node->next)
    if (ATTR_find(object, MODEL_ATTR_USER, node->title) == nullptr)
      return false;
  return true;
}

} // namespace

// Every list head starts null, so a fresh record passes every object.
SEL_attribute_s *SEL__create_attr_search() {
  return static_cast<SEL_attribute_s *>(SM_calloc_persistent(1, sizeof(SEL_attribute_s)));
}

void SEL__add_int_attr(SEL_attribute_s *record, const char *title, int low, int high) {
  if (record == nullptr)
    return;
  auto *node = new_node<SEL_int_attr_s>(title);
  node->low = low;
  node->high = high;
  append(&record->ints, node);
}

void SEL__add_real_attr(SEL_attribute_s *record, const char *title, double low, double high) {
  if (record == nullptr)
    return;
  auto *node = new_node<SEL_real_attr_s>(title);
  node->low = low;
  node->high = high;
  append(&record->reals, node);
}

void SEL__add_date_attr(SEL_attribute_s *record, const char *title, const int low[2],
                        const int high[2]) {
  // A null pointer for either bound adds nothing.
  if (record == nullptr || low == nullptr || high == nullptr)
    return;
  auto *node = new_node<SEL_date_attr_s>(title);
  node->low_date = low[0];
  node->low_time = low[1];
  node->high_date = high[0];
  node->high_time = high[1];
  append(&record->dates, node);
}

void SEL__add_exists_attr(SEL_attribute_s *record, const char *title) {
  if (record != nullptr)
    append(&record->exists, new_node<SEL_exists_attr_s>(title));
}

void SEL__add_string_attr(SEL_attribute_s *record, const char *title, const char *low,
                          const char *high) {
  if (record == nullptr)
    return;
  auto *node = new_node<SEL_string_attr_s>(title);
  // The bounds are copied, so the caller's texts need not outlive the call; each copy is freed
  // with its node.
  node->low = low != nullptr ? SM_string_copy(low) : nullptr;
  node->high = high != nullptr ? SM_string_copy(high) : nullptr;
  append(&record->strings, node);
}

void SEL__add_user_attr(SEL_attribute_s *record, const char *title) {
  if (record != nullptr)
    append(&record->users, new_node<SEL_user_attr_s>(title));
}

void SEL_free_attr_search_lists(SEL_attribute_s *record) {
  if (record == nullptr)
    return;
  free_nodes(&record->ints, nothing);
  free_nodes(&record->reals, nothing);
  free_nodes(&record->dates, nothing);
  free_nodes(&record->exists, nothing);
  // String nodes alone own more than their title, so only they get a freeing step of their own.
  free_nodes(&record->strings, [](SEL_string_attr_s *node) {
    SM_free(node->low);
    SM_free(node->high);
  });
  free_nodes(&record->users, nothing);
}

void SEL_terminate_selection(SEL_full_filter_s *full_filter) {
  // The attribute filter data is cleared even when there is no record to free.
  SEL_clear_attribute_filter_data();
  if (full_filter == nullptr || full_filter->attributes == nullptr)
    return;
  SEL_free_attr_search_lists(full_filter->attributes);
  SM_free(full_filter->attributes);
  // Nulled so that a second call, or a later search, finds no freed record.
  full_filter->attributes = nullptr;
}

void SEL__attr_search_link_list(tag_t object, bool *pass, const SEL_attribute_s *record) {
  // A null pass pointer gets no answer at all.
  if (pass == nullptr)
    return;
  *pass = true;
  // pass is already true, so a null record lets every object through.
  if (record == nullptr)
    return;
  *pass = ints_pass(object, record->ints) && reals_pass(object, record->reals) &&
          dates_pass(object, record->dates) && exists_pass(object, record->exists) &&
          strings_pass(object, record->strings) && users_pass(object, record->users);
}
