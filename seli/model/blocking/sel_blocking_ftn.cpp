// The blocking calls for callers that pass every argument by address, with
// counted messages for their texts.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "datakeep/ki_lists.h"
#include "seli/model/blocking/sel_blocking_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/gt.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_blocking.h>

namespace {

constexpr std::uint32_t SINGLE_GESTURES = GIT_GCB_SINGLE_SELECTION | GIT_GCB_PSC_SELECTION;
constexpr std::uint32_t CHAIN_GESTURES = GIT_GCB_SINGLE_SELECTION;

// Reads the count through its pointer. A null count or any null array gives no triples, and a
// count of zero or less gives none either. Otherwise entry i of each array makes triple i.
std::vector<SEL_filter_triple_s> triples_of(const int *count, const int types[], const int subtypes[],
                                            const int forms[]) {
  std::vector<SEL_filter_triple_s> triples;
  const int n = count != nullptr ? *count : 0;
  for (int i = 0; i < n && types != nullptr && subtypes != nullptr && forms != nullptr; ++i)
    triples.push_back({types[i], subtypes[i], forms[i]});
  return triples;
}

// A temporary context for one call, freed on every path.
class scoped_context {
public:
  // The context is freed once in the destructor. Copying is deleted so that two owners never free
  // it twice.
  scoped_context() : c_(sel::new_context_memory()) {}
  scoped_context(const scoped_context &) = delete;
  scoped_context &operator=(const scoped_context &) = delete;
  ~scoped_context() { sel::free_context(c_); }
  KVUI_selection_s *get() const { return c_; }

private:
  KVUI_selection_s *c_;
};

// Clears the object, then runs a single selection on a fresh context built from the caller's
// options and triples. The object is the head of the list only after a pick or a by-name
// selection.
void select_single(const C_MSG_PTR *cue, const C_MSG_PTR *menu, const int *options, const int *triple_count,
                   const int types[], const int subtypes[], const int forms[], int *status, int *view,
                   double point[3], tag_t *object) {
  if (object != nullptr)
    *object = NULL_TAG;
  const scoped_context context;
  KVUI_selection_s *c = context.get();
  SEL_set_defaults(c, SINGLE_GESTURES, options != nullptr ? static_cast<std::uint32_t>(*options) : 0u,
                   nullptr, nullptr, nullptr);
  const std::vector<SEL_filter_triple_s> triples = triples_of(triple_count, types, subtypes, forms);
  SEL_enable_filter_triples(&c->filter, static_cast<int>(triples.size()), triples.data(), true);
  // whole_as_title is set, so a message with no dash shows as both the cue and the title.
  const sel::blocking::C_MSG_PTR_texts_s texts = sel::blocking::split_message(cue, true);
  const std::vector<std::string> labels = sel::blocking::menu_labels(menu);
  std::vector<const char *> pointers;
  for (const std::string &l : labels)
    pointers.push_back(l.c_str());
  // The title goes in as an empty string, never as null, even when the message had no dash.
  const int got = SEL_select_single(texts.cue.c_str(), texts.title.c_str(), static_cast<int>(pointers.size()),
                                    pointers.data(), c, view, point);
  if (status != nullptr)
    *status = got;
  SEL_selected_object_s *first = nullptr;
  if ((got == SEL_STATUS_BY_NAME || got == SEL_STATUS_PICKED) && object != nullptr &&
      SEL_find_head_of_list(&c->selected_list, &first) && first != nullptr)
    *object = first->eid;
  // The list is freed before the scoped context frees the context itself.
  SEL_free_list(&c->selected_list, false);
}

} // namespace

// The face and body variants take the same path and differ only in the triples the caller passes.
void sel_ftn_select_single_face(const C_MSG_PTR *cue, const C_MSG_PTR *menu, const int *options,
                                const int *triple_count, const int types[], const int subtypes[],
                                const int forms[], int *status, int *view, double point[3], tag_t *object) {
  select_single(cue, menu, options, triple_count, types, subtypes, forms, status, view, point, object);
}

void sel_ftn_select_single_body(const C_MSG_PTR *cue, const C_MSG_PTR *menu, const int *options,
                                const int *triple_count, const int types[], const int subtypes[],
                                const int forms[], int *status, int *view, double point[3], tag_t *object) {
  select_single(cue, menu, options, triple_count, types, subtypes, forms, status, view, point, object);
}

void sel_ftn_select_faces(const C_MSG_PTR *cue, const C_MSG_PTR *menu, const int *options,
                          const int *triple_count, const int types[], const int subtypes[], const int forms[],
                          int *status, int *count) {
  const std::vector<SEL_filter_triple_s> triples = triples_of(triple_count, types, subtypes, forms);
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  int selected = 0;
  // A null options pointer is passed as 0.
  const int got = SEL_select_faces(cue, menu, options != nullptr ? *options : 0,
                                   static_cast<int>(triples.size()), triples.data(), &selected, &list);
  // The old-style selection file is built only when something was selected. The list is freed in
  // either case.
  if (selected > 0)
    SEL_build_old_selection_file(&list);
  SEL_free_list(&list, false);
  if (status != nullptr)
    *status = got;
  if (count != nullptr)
    *count = selected;
}

void sel_ftn_select_chain_edges(const C_MSG_PTR *cue, const int *options, const int *body_flag, tag_t *body,
                                int *list_id, tag_t *chain_start, int *count, int *status) {
  // All outputs are cleared first, so only a chain that produced edges sets them.
  if (list_id != nullptr)
    *list_id = 0;
  if (chain_start != nullptr)
    *chain_start = NULL_TAG;
  if (count != nullptr)
    *count = 0;
  const scoped_context context;
  KVUI_selection_s *c = context.get();
  SEL_set_defaults(c, CHAIN_GESTURES, options != nullptr ? static_cast<std::uint32_t>(*options) : 0u,
                   nullptr, nullptr, nullptr);
  SEL_enable_all_edges(&c->filter, true);
  char text[KVUI_CUE_SIZE] = {};
  if (cue != nullptr)
    kvUIconvertMessages(cue, false, false, text, nullptr);
  // The caller's body restricts the chain only when body_flag is non-zero and a body pointer is
  // given.
  const bool keep_body = body_flag != nullptr && *body_flag != 0 && body != nullptr;
  tag_t solid = keep_body ? *body : NULL_TAG;
  tag_t *chained = nullptr;
  int n = 0;
  const int got = SEL_select_chain_edges(text, c, &solid, &chained, &n);
  if (status != nullptr)
    *status = got;
  // The chained edges are copied into a new tag list. The first edge becomes chain_start, and the
  // body is written back only in this case.
  if (n > 0 && chained != nullptr) {
    const int list = KI_crlist(KI_LIST_OF_TAGS);
    for (int i = 0; i < n; ++i)
      KI_ptinli(list, chained[i]);
    if (list_id != nullptr)
      *list_id = list;
    if (chain_start != nullptr)
      *chain_start = chained[0];
    if (count != nullptr)
      *count = n;
    if (body != nullptr)
      *body = solid;
  }
  // The array that SEL_select_chain_edges allocated is freed once it has been copied into the tag
  // list.
  SM_free(chained);
  SEL_free_list(&c->selected_list, false);
}
