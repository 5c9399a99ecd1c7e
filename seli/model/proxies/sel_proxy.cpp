// The selection proxies at work: which objects stand for a selected object
// in a receiving context, and which features of the work part stand for it.
#include <algorithm>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "basesvc/memory/om.h"
#include "modeldoc/model/proxy.h"
#include "seli/model/proxies/sel_proxy_internal.h"
#include "seli/model/pscm/sel_om_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git_context.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_ui.h>

namespace {

// The entity type the FREC proxy's filter accepts, compared with the type of the candidate or of
// its prototype.
constexpr int TYPE_FEATURE = 205;
constexpr std::uint32_t NAME_GESTURES = GIT_GCB_NAME_SELECTION;
// Receiver type bits: a name-selection bit admits name gestures, and any of these group bits
// admits every gesture.
constexpr std::uint32_t GROUP_GESTURES = GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION;
constexpr const char *INHERIT_TOKEN = "SEL_inherit";

// A proxy object for the length of one question, deleted on every path.
class scoped_proxy {
public:
  explicit scoped_proxy(tag_t proxy) : proxy_(proxy) {}
  // Copies are deleted so the proxy is deleted exactly once; a NULL_TAG proxy is never deleted.
  scoped_proxy(const scoped_proxy &) = delete;
  scoped_proxy &operator=(const scoped_proxy &) = delete;
  ~scoped_proxy() {
    if (proxy_ != NULL_TAG)
      PROXY_delete(proxy_);
  }
  tag_t get() const { return proxy_; }

private:
  tag_t proxy_;
};

// Logs the object only if it is not already logged; create calls this before each attribute it
// sets.
void log_before_change(tag_t object) {
  if (!OM_is_logged(object))
    OM_log(object);
}

// The proxy lives in the file of the module root and points back at the selected object; the
// receiver is stored only when one is given. Returns NULL_TAG when the object cannot be created.
tag_t create(OM_id_t proxy_class, SEL_selected_object_s *object, KVUI_selection_s *receiver) {
  const tag_t file = OM_ask_file_of_object(sel::module_root());
  const tag_t proxy = OM_create_object_in_file(proxy_class, file);
  if (proxy == NULL_TAG)
    return NULL_TAG;
  const OM_id_t eid = OM_special_lookup_attribute(proxy_class, "object_eid");
  log_before_change(proxy);
  OM_set_tag(proxy, eid, object->eid);
  log_before_change(proxy);
  OM_set_pointer(proxy, OM_special_lookup_attribute(proxy_class, "selected_object"), object);
  if (receiver != nullptr) {
    log_before_change(proxy);
    OM_set_pointer(proxy, ATT_selection_context__SEL_PROXY, receiver);
  }
  return proxy;
}

// A count of 0 or less means no class list and succeeds; a null array, or an option that is
// neither accept nor reject, fails.
bool set_classes(tag_t proxy, int option, int count, const int classes[]) {
  if (count <= 0)
    return true;
  if (classes == nullptr)
    return false;
  if (option == SEL_PROXY_ACCEPT_CLASSES)
    PROXY_set_accepted_classes(proxy, count, classes);
  else if (option == SEL_PROXY_REJECT_CLASSES)
    PROXY_set_rejected_classes(proxy, count, classes);
  else
    return false;
  return true;
}

bool valid_option(int option, int count, const int classes[]) {
  if (count <= 0)
    return true;
  if ((option == SEL_PROXY_ACCEPT_CLASSES || option == SEL_PROXY_REJECT_CLASSES) && classes != nullptr)
    return true;
  // Bad arguments are reported here, before any proxy is made, so callers fail without creating
  // one.
  kvui::note_checking("Selection proxy: class option %d is neither accept (1) nor reject (2)", option);
  return false;
}

std::vector<PROXY_collector_s> ask_object(tag_t object, tag_t proxy) {
  std::vector<PROXY_collector_s> collectors;
  // Lightweight occurrences are answered through OCC, and everything else through RM.
  if (OCC_is_lightweight(object))
    OCC_ask_proxy_results(object, proxy, &collectors);
  else
    RM_ask_proxy_results(object, proxy, &collectors);
  return collectors;
}

// With the whole assembly in scope, each result's occurrence in the work
// occurrence stands for it too.
void add_work_occurrences(tag_t proxy, std::vector<PROXY_collector_s> &collectors) {
  const tag_t work = ASSY_ask_work_occurrence();
  if (SEL_ask_default_scope() != SEL_SCOPE_ANY_IN_ASSEMBLY || work == NULL_TAG)
    return;
  for (PROXY_collector_s &c : collectors) {
    // The loop walks a copy because pushing onto c.objects would invalidate iterators over it;
    // only objects found in the copy are looked up.
    const std::vector<tag_t> held = c.objects;
    for (tag_t object : held) {
      if (OCC_is_occurrence(object))
        continue;
      const tag_t occurrence = OCC_find_occurrence(work, object);
      // An occurrence is added only if it is new to the collector and its class is not rejected by
      // the proxy.
      if (occurrence != NULL_TAG && occurrence != object && !PROXY_is_class_rejected(proxy, occurrence) &&
          std::find(c.objects.begin(), c.objects.end(), occurrence) == c.objects.end())
        c.objects.push_back(occurrence);
    }
  }
}

// Every field except eid, type, subtype and omtype comes from the replaced record; tool_data is
// cleared, and filter_candidate puts it back itself.
SEL_selected_object_s stand_in(const SEL_selected_object_s &replaced, tag_t tag) {
  SEL_selected_object_s record = replaced;
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(tag, &type, &subtype);
  record.eid = tag;
  record.type = static_cast<std::int16_t>(type);
  record.subtype = static_cast<std::int16_t>(subtype);
  record.omtype = static_cast<std::int16_t>(ES_solid_read_entity_form(tag));
  record.tool_data = nullptr;
  return record;
}

void swap_highlight(SEL_selected_object_s *replaced, SEL_selected_object_s *records, int n) {
  SEL_unhighlight_single(replaced);
  for (int i = 0; i < n; ++i)
    SEL_highlight_single(&records[i]);
}

} // namespace

bool SEL_proxy_inherit(SEL_selected_object_s *object, KVUI_selection_s *receiver, int class_option,
                       int count, const int classes[], int *n, SEL_selected_object_s **objects) {
  // Outputs are cleared first, so every false return leaves 0 and null behind.
  if (n != nullptr)
    *n = 0;
  if (objects != nullptr)
    *objects = nullptr;
  if (object == nullptr || receiver == nullptr || n == nullptr || objects == nullptr ||
      SEL_is_nonrm_object(object->eid) || !valid_option(class_option, count, classes))
    return false;
  std::vector<PROXY_collector_s> collectors;
  {
    // The enclosing block ends the proxy's life before the results are used, so it is deleted on
    // early returns and before allocation alike.
    const scoped_proxy proxy(create(SEL_PROXY_context_c, object, receiver));
    if (proxy.get() == NULL_TAG || !set_classes(proxy.get(), class_option, count, classes))
      return false;
    collectors = ask_object(object->eid, proxy.get());
    add_work_occurrences(proxy.get(), collectors);
  }
  // Only the first collector's objects are used.
  if (collectors.empty() || collectors.front().objects.empty())
    return false;
  const std::vector<tag_t> &found = collectors.front().objects;
  auto *records = static_cast<SEL_selected_object_s *>(
      SM_alloc_persistent(sizeof(SEL_selected_object_s) * found.size()));
  // If building records or highlighting throws, the allocated array is freed before rethrowing,
  // and the outputs stay cleared.
  try {
    for (std::size_t i = 0; i < found.size(); ++i)
      records[i] = stand_in(*object, found[i]);
    swap_highlight(object, records, static_cast<int>(found.size()));
  } catch (...) {
    SM_free(records);
    throw;
  }
  *n = static_cast<int>(found.size());
  *objects = records;
  return true;
}

bool SEL_frec_proxy(SEL_selected_object_s *object, SEL_proxy_class_option_t option, int count,
                    const int classes[], int *n, tag_t **tags) {
  if (n != nullptr)
    *n = 0;
  if (tags != nullptr)
    *tags = nullptr;
  if (object == nullptr || n == nullptr || tags == nullptr || SEL_is_nonrm_object(object->eid) ||
      !valid_option(option, count, classes))
    return false;
  std::vector<PROXY_collector_s> collectors;
  {
    // No receiver is stored and no work occurrences are added, unlike SEL_proxy_inherit.
    const scoped_proxy proxy(create(SEL_FREC_PROXY_context_c, object, nullptr));
    if (proxy.get() == NULL_TAG || !set_classes(proxy.get(), option, count, classes))
      return false;
    collectors = ask_object(object->eid, proxy.get());
  }
  if (collectors.empty() || collectors.front().objects.empty())
    return false;
  const std::vector<tag_t> &found = collectors.front().objects;
  auto *out = static_cast<tag_t *>(SM_alloc_persistent(sizeof(tag_t) * found.size()));
  // The records exist only to highlight the results; the caller receives just the tags.
  std::vector<SEL_selected_object_s> records;
  try {
    for (std::size_t i = 0; i < found.size(); ++i) {
      out[i] = found[i];
      records.push_back(stand_in(*object, found[i]));
    }
    swap_highlight(object, records.data(), static_cast<int>(records.size()));
  } catch (...) {
    SM_free(out);
    throw;
  }
  *n = static_cast<int>(found.size());
  *tags = out;
  return true;
}

namespace sel::proxy {

bool SEL_PROXY_context__filter_candidate(MODEL_tag_t proxy, MODEL_tag_t candidate) {
  if (PROXY_is_class_rejected(proxy, candidate))
    return false;
  // The replaced object and receiver come from the pointers that create stored; a proxy missing
  // either one rejects every candidate.
  auto *replaced = static_cast<SEL_selected_object_s *>(OM_ask_pointer(proxy, ATT_selected_object__SEL_PROXY));
  auto *receiver = static_cast<KVUI_selection_s *>(OM_ask_pointer(proxy, ATT_selection_context__SEL_PROXY));
  if (replaced == nullptr || receiver == nullptr)
    return false;
  SEL_selected_object_s record = stand_in(*replaced, candidate);
  record.tool_data = replaced->tool_data;
  const int gesture = SEL_ask_selected_obj_gesture(&record);
  const std::uint32_t mask = receiver->type;
  // A candidate is tried only for a PSC ANT-select gesture, a name-selection gesture with a name
  // bit set, any gesture when a group bit is set, or a single select.
  const bool tested = (GIT_ask_psc_selection(receiver) && gesture == KVUI_ANT_SELECT_MSG) ||
                      ((mask & NAME_GESTURES) != 0 && gesture == KVUI_NAME_SELECTION) ||
                      (mask & GROUP_GESTURES) != 0 || gesture == SELECT_SINGLE;
  if (!tested)
    return false;
  // The receiver's gesture and member selection are the caller's again on
  // every path out.
  const int member_select = ASSY_ask_member_select();
  const sel::restore<std::int32_t> gesture_back(receiver->g, gesture);
  // The selectability test runs with member selection on and with the receiver's gesture set to
  // the candidate's gesture.
  ASSY_set_member_select(1);
  bool accepted = false;
  try {
    // Only a result of 1 accepts, and a record carrying tool data must also qualify as an
    // inherited object.
    accepted = SEL_is_selected_obj_selectable(&record, receiver) == 1;
    if (accepted && record.tool_data != nullptr)
      accepted = UI_SC_qualify_inherited_object(&record, receiver);
  } catch (...) {
    ASSY_set_member_select(member_select);
    throw;
  }
  ASSY_set_member_select(member_select);
  return accepted;
}

bool SEL_FREC_PROXY_context__filter_candidate(MODEL_tag_t proxy, MODEL_tag_t candidate) {
  bool accepted = false;
  if (!PROXY_is_class_rejected(proxy, candidate)) {
    // An occurrence is judged by its prototype, which must lie in the work part and be of
    // TYPE_FEATURE.
    const tag_t own = OCC_is_occurrence(candidate) ? OCC_ask_prototype(candidate) : candidate;
    accepted = PART_ask_part_of_object(own) == PART_ask_work_part() &&
               SEL_ask_entity_type(own) == TYPE_FEATURE;
  }
  // The verdict is printed only when checking is on and the SEL_inherit debug flag is set.
  if (kvui::checking() && RDEBUG_ask_flag(INHERIT_TOKEN, RDEBUG_FLAG_ON))
    ERROR_lprintf(accepted ? "Object accepted by filter_candidate: object_eid->%u\n"
                           : "Object rejected by filter_candidate: object_eid->%u\n",
                  candidate);
  return accepted;
}

} // namespace sel::proxy
