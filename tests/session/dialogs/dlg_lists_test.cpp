// Dialog lists: the moves between the free, active, cache and rebuild
// lists, cached dialogs, walks, printing and validation.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "dlg_support.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

namespace {

using DialogListTest = DialogTest;

// Identifier that goes to the Permanent Cache List rather than the temporary one. The tests below
// show it is never dropped by the temporary limit and is found only through DLG_ask_cached_dialog.
constexpr unsigned kPermanentId = 4980;

// Opens and finishes a cacheable dialog; answers its index.
int finish_cacheable(unsigned id, int items = 2) {
  const int dialog = DialogTest::open_cacheable(id, items);
  // Deactivating with false parks a cacheable dialog on a cache list instead of freeing it. Every
  // cache test below builds on that.
  DLG_deactivate_dialog(dialog, false);
  return dialog;
}

TEST_F(DialogListTest, AllocationActivatesAndDeactivationFrees) {
  const int a = open_plain();
  const int b = open_plain();
  EXPECT_EQ(list_count(DLG_ACTIVE_LIST), 2);
  EXPECT_EQ(list_at(DLG_ACTIVE_LIST, 0), b); // newest first
  DLG_deactivate_dialog(a, false);
  EXPECT_EQ(list_count(DLG_ACTIVE_LIST), 1);
  // The fixture has four headers. Two were taken and one came back, so three are free, and the
  // returned header goes on the front of the Free List.
  EXPECT_EQ(list_count(DLG_FREE_LIST), 3);
  EXPECT_EQ(list_at(DLG_FREE_LIST, 0), a);
  EXPECT_EQ(DLG_ask_header_status(DLG__ask_header(a)), DLG_HEADER_FREE);
  // The Free List is taken from its end: the oldest free header first.
  EXPECT_EQ(open_plain(), 2);
}

TEST_F(DialogListTest, TemporaryCacheKeepsTheLastTen) {
  std::vector<int> dialogs;
  // Eleven identifiers, 100 through 110, is one more than the temporary cache keeps, so the oldest
  // (100) is pushed out and its header freed.
  for (unsigned id = 100; id < 111; ++id)
    dialogs.push_back(finish_cacheable(id));
  EXPECT_EQ(list_count(DLG_TEMPORARY_CACHE_LIST), 10);
  EXPECT_FALSE(DLG_is_dialog_cached(100));
  EXPECT_EQ(DLG_ask_header_status(DLG__ask_header(dialogs[0])), DLG_HEADER_FREE);
  for (unsigned id = 101; id < 111; ++id)
    EXPECT_TRUE(DLG_is_dialog_cached(id)) << id;
}

TEST_F(DialogListTest, CachedDialogIsReusedForItsIdentifier) {
  const int first = finish_cacheable(300, 3);
  KVUI_descriptor_s *kept = DLG__ask_header(first)->descriptors;
  // Taking another header first means a match on the next line cannot come from simple free-list
  // order.
  open_plain(); // takes another header meanwhile
  // The same identifier and item count give back the very header that was cached, with its
  // descriptors kept, and it leaves the Temporary Cache List.
  const int again = open_cacheable(300, 3);
  EXPECT_EQ(again, first);
  const KVUI_dialog_header_s *h = DLG_ask_header(again);
  EXPECT_TRUE(DLG_header_was_cached(again));
  EXPECT_EQ(h->descriptors, kept);
  EXPECT_FALSE(DLG_is_dialog_cached(300));
  EXPECT_EQ(list_count(DLG_TEMPORARY_CACHE_LIST), 0);
}

TEST_F(DialogListTest, CachedDialogWithAnotherItemCountIsRefusedInEveryRun) {
  // The refusal happens at both checking levels. Only the message depends on the level: it is
  // logged when the level is above zero.
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    ERROR_set_checking_level(level);
    // A separate identifier per level keeps one run's dialog from being found by the other.
    const unsigned id = 400 + static_cast<unsigned>(level);
    const int first = finish_cacheable(id, 3);
    const int again = open_cacheable(id, 5);
    EXPECT_NE(again, first);
    EXPECT_FALSE(DLG_header_was_cached(again));
    EXPECT_EQ(DLG_ask_header_status(DLG__ask_header(first)), DLG_HEADER_FREE);
    EXPECT_FALSE(DLG_is_dialog_cached(id));
    // The new dialog has room for all its items.
    EXPECT_NE(DLG_ask_descriptor(again, 4), nullptr);
    const bool reported = logged("A cached dialog (" + std::to_string(first) + ", dialog_id " +
                                 std::to_string(id) + ") cannot change the number of items "
                                 "(old 3, new 5) it creates.");
    EXPECT_EQ(reported, level > 0);
    // Ending the dialog here means the next run starts with no leftover active header.
    DLG_deactivate_dialog(again, false);
  }
}

TEST_F(DialogListTest, CachedDialogWithAnotherPageCountIsRefused) {
  // Same identifier and item count; only the page count differs (2, then 3). That alone is enough
  // to refuse reuse.
  const int first = open({500, true, 2, 2});
  DLG_deactivate_dialog(first, false);
  const int again = open({500, true, 2, 3});
  EXPECT_NE(again, first);
  EXPECT_EQ(DLG_ask_property_page_number(again), 3);
}

TEST_F(DialogListTest, PermanentIdentifierIsCachedWithoutLimit) {
  const int permanent = finish_cacheable(kPermanentId);
  finish_cacheable(700);
  EXPECT_EQ(list_count(DLG_PERMANENT_CACHE_LIST), 1);
  // DLG_is_dialog_cached looks only at the Temporary Cache List, so it answers false for the
  // permanent dialog. DLG_ask_cached_dialog does find it.
  EXPECT_FALSE(DLG_is_dialog_cached(kPermanentId));
  EXPECT_EQ(DLG_ask_cached_dialog(kPermanentId), DLG__ask_header(permanent));
  // An identifier cached nowhere gives null.
  EXPECT_EQ(DLG_ask_cached_dialog(12345), nullptr);

  // A limit of zero empties the Temporary Cache List at once, freeing 700, while the Permanent
  // Cache List keeps its dialog.
  DLG_set_max_num_temp_list_elems(0);
  EXPECT_EQ(DLG_ask_max_num_temp_list_elems(), 0u);
  EXPECT_EQ(list_count(DLG_TEMPORARY_CACHE_LIST), 0);
  EXPECT_FALSE(DLG_is_dialog_cached(700));
  EXPECT_EQ(list_count(DLG_PERMANENT_CACHE_LIST), 1);
  // The permanent copy survives the limit change and is reused.
  EXPECT_EQ(open_cacheable(kPermanentId), permanent);
}

TEST_F(DialogListTest, RemovingCachedCopiesFreesThemAndStopsCachingActiveOnes) {
  const int cached = finish_cacheable(800);
  const int active = open_cacheable(801);
  const int building = open_cacheable(801);
  // A set constructing flag marks the header as still coming up, which changes how removal treats
  // it.
  DLG__ask_header(building)->constructing = 1;
  // A copy sitting on a cache list is unlinked and its header freed.
  DLG_remove_all_cached_list_elem(800);
  EXPECT_FALSE(DLG_is_dialog_cached(800));
  EXPECT_EQ(DLG_ask_header_status(DLG__ask_header(cached)), DLG_HEADER_FREE);
  // Active dialogs with this identifier are not freed. They lose can_cache instead, so they go to
  // the Free List when they end. A still-constructing one is changed too but also logs a message.
  DLG_remove_all_cached_list_elem(801);
  EXPECT_FALSE(DLG__ask_header(active)->can_cache);
  EXPECT_FALSE(DLG__ask_header(building)->can_cache);
  EXPECT_TRUE(logged("Cannot reset can_cache attribute while the dialog is still coming up "
                     "(dialog_id: 801)"));
  DLG_deactivate_dialog(active, false); // no longer cached when it ends
  EXPECT_FALSE(DLG_is_dialog_cached(801));
}

TEST_F(DialogListTest, RebuildListHoldsOneKeptDialog) {
  ERROR_set_checking_level(1);
  // Taking from an empty rebuild list gives null.
  EXPECT_EQ(DLG__take_from_rebuild(), nullptr);
  const int top = open_cacheable(900);
  const int second = open_plain();
  // A dialog must be unlinked from the Active List before it can be kept. Pushing it while still
  // linked is refused, as the last test shows.
  DLG__unlink_from_active(top);
  DLG__keep_for_rebuild(top);
  EXPECT_TRUE(DLG__is_id_on_rebuild_list(900));
  // A kept dialog is still found by identifier through DLG_ask_cached_dialog.
  EXPECT_EQ(DLG_ask_cached_dialog(900), DLG__ask_header(top));
  EXPECT_FALSE(logged("rebuild_list.num_elems == 0"));
  DLG__unlink_from_active(second);
  DLG__keep_for_rebuild(second);
  // A second keep logs the broken rule that the list was empty, yet the element is still pushed.
  EXPECT_TRUE(logged("rebuild_list.num_elems == 0"));
  // With two elements the take refuses and gives null rather than pick one.
  EXPECT_EQ(DLG__take_from_rebuild(), nullptr);
  EXPECT_TRUE(logged("too many elements in the rebuild list (2). There should be at most 1 "
                     "element."));
}

TEST_F(DialogListTest, KeptDialogIsTakenBack) {
  const int top = open_cacheable(901);
  // The unlink returns the list element itself. That same pointer comes back from the take and is
  // relinked by DLG__activate_elem.
  DLG_list_elem_s *elem = DLG__unlink_from_active(top);
  DLG__keep_for_rebuild(top);
  EXPECT_EQ(DLG__take_from_rebuild(), elem);
  EXPECT_EQ(list_count(DLG_REBUILD_LIST), 0);
  DLG__activate_elem(elem);
  // Relinking puts the dialog at the front of the Active List again.
  EXPECT_EQ(list_at(DLG_ACTIVE_LIST, 0), top);
}

// Collects, in visiting order, each dialog a walk callback was given.
struct walk_s {
  std::vector<int> seen;
};

// Frees the dialog it is handed and returns false to go on. This checks that the walk reads its
// next link before the callback unlinks the current element.
bool unlink_and_record(DLG_list_elem_s *, int dialog, unsigned, void *data) {
  static_cast<walk_s *>(data)->seen.push_back(dialog);
  DLG__deactivate_to_free(dialog);
  return false;
}

// Returning true stops the walk at dialog 1.
bool stop_at_one(DLG_list_elem_s *, int dialog, unsigned, void *data) {
  static_cast<walk_s *>(data)->seen.push_back(dialog);
  return dialog == 1;
}

TEST_F(DialogListTest, WalkSurvivesUnlinkingTheGivenElement) {
  // Four opens take all four headers, 0 to 3, and the walk goes newest first.
  for (int i = 0; i < 4; ++i)
    open_plain();
  walk_s stopped;
  // The walk answers true when a callback stopped it early.
  EXPECT_TRUE(DLG__walk_active_list(stop_at_one, &stopped));
  EXPECT_EQ(stopped.seen, (std::vector<int>{3, 2, 1}));
  walk_s all;
  // It answers false when it reached the end.
  EXPECT_FALSE(DLG__walk_active_list(unlink_and_record, &all));
  EXPECT_EQ(all.seen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(list_count(DLG_ACTIVE_LIST), 0);
  EXPECT_EQ(list_count(DLG_FREE_LIST), 4);
}

TEST_F(DialogListTest, WalkOfAllListsSkipsTheFreeList) {
  const int active = open_plain();
  const int cached = finish_cacheable(1000);
  const int permanent = finish_cacheable(kPermanentId);
  walk_s all;
  DLG__walk_all_lists(
      [](DLG_list_elem_s *, int dialog, unsigned, void *data) {
        static_cast<walk_s *>(data)->seen.push_back(dialog);
        return true;
      },
      &all);
  EXPECT_EQ(all.seen, (std::vector<int>{active, permanent, cached}));
}

TEST_F(DialogListTest, DeactivatingADialogNotOnTheActiveListIsReported) {
  ERROR_set_checking_level(1);
  open_plain();
  // Dialog 2 is free, not active. The call only logs, and the Free List count stays at three with
  // no duplicate.
  DLG__deactivate_to_free(2);
  EXPECT_TRUE(logged("no dialog 2 in active list."));
  EXPECT_EQ(list_count(DLG_FREE_LIST), 3);
}

// ---- Printing and validation -------------------------------------------------------------

TEST_F(DialogListTest, PrintsTheListsInOrder) {
  const int active = open_plain();
  place(active);
  DLG__ask_header(active)->attributes.title = "Blend";
  open_plain();
  finish_cacheable(1200);
  DLG_print_lists(false, false);
  const std::string text = log();
  // Each part is searched from the end of the previous match, so the sections and rows must appear
  // in exactly this order. Active rows are newest first (1 before 0), and a missing title prints
  // as <NULL>.
  const std::vector<std::string> in_order = {
      "Active List (2 elems)\n    header addr  dialog  dlg_id  title:\n",
      "    1       0  <NULL>\n",
      "    0       0  Blend\n",
      "Free List (1 elems)\n  dialog: 3\n",
      "Permanent Cache List (0 elems)\n",
      "Temporary Cache List (1 elems, 10 max)\n",
      "    2    1200  <NULL>\n",
      "Rebuild List (0 elems)\n",
  };
  std::size_t at = 0;
  for (const std::string &part : in_order) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin\n" << text;
    at = found + part.size();
  }
}

TEST_F(DialogListTest, FreeListPrintsItsDialogsSeparatedByCommas) {
  open_plain();
  DLG_print_lists(false, false);
  // One open took dialog 0, leaving 3, 2, 1 in list order.
  EXPECT_TRUE(logged("Free List (3 elems)\n  dialog: 3, 2, 1\n"));
}

TEST_F(DialogListTest, ShowFlagsSelectWhenListsArePrinted) {
  EXPECT_FALSE(DLG_ask_show_lists(DLG_SHOW_LISTS_ALLOCATE));
  // While the flag is unset, DLG_show_lists prints nothing.
  DLG_show_lists("DLG_allocate_dialog: dialog lists before return.\n", DLG_SHOW_LISTS_ALLOCATE);
  EXPECT_FALSE(logged("dialog lists before return"));
  DLG_set_show_lists(DLG_SHOW_LISTS_ALLOCATE, true);
  EXPECT_TRUE(DLG_ask_show_lists(DLG_SHOW_LISTS_ALLOCATE));
  DLG_show_lists("DLG_allocate_dialog: dialog lists before return.\n", DLG_SHOW_LISTS_ALLOCATE);
  // Once set, the caller's text comes first, followed by the full list dump.
  EXPECT_TRUE(logged("DLG_allocate_dialog: dialog lists before return.\nActive List (0 elems)"));
  DLG_set_show_lists(static_cast<DLG_show_lists_flag_t>(5), true);
  // A value outside the flag set is reported.
  EXPECT_TRUE(logged("illegal flag (5) setting."));
  // An out-of-range flag reads back as false.
  EXPECT_FALSE(DLG_ask_show_lists(static_cast<DLG_show_lists_flag_t>(-1)));
}

using ListValidationTest = DialogTest;

// A session of opening, caching, reusing, keeping and freeing dialogs.
void busy_session() {
  std::vector<int> open_dialogs;
  // Item counts cycle 1, 2, 0 by identifier. Fourteen finished dialogs overflow the ten-entry
  // temporary cache, so the earliest are freed.
  for (unsigned id = 1; id <= 14; ++id)
    open_dialogs.push_back(DialogTest::open_cacheable(id, static_cast<int>(id % 3)));
  open_dialogs.push_back(DialogTest::open_plain(4));
  for (int dialog : open_dialogs)
    DLG_deactivate_dialog(dialog, false);
  // Identifier 9 with item count 0 (9 % 3) still matches its cached copy, so this is a reuse.
  const int reused = DialogTest::open_cacheable(9, 0);
  const int kept = DialogTest::open_cacheable(kPermanentId, 1);
  DLG__unlink_from_active(kept);
  DESC_null_descriptor_pool(DLG__ask_header(kept)); // as a reset keeps a top dialog
  DLG__keep_for_rebuild(kept);
  // Putting the reused dialog back into the cache, then shrinking the limit and removing an
  // identifier, drives every list move before validation.
  DLG_deactivate_dialog(reused, false);
  DLG_set_max_num_temp_list_elems(3);
  DLG_remove_all_cached_list_elem(13);
}

TEST_F(ListValidationTest, ConsistentListsValidateSilentlyAtLevelTwo) {
  ERROR_set_checking_level(2);
  busy_session();
  // The second argument asks for validation, which at level 2 walks every list. A consistent
  // session logs nothing from it.
  DLG_print_lists(false, true);
  EXPECT_FALSE(logged("DLG__valid")) << log();
  EXPECT_FALSE(logged("assertion")) << log();
}

TEST_F(ListValidationTest, WrongStatusIsFoundAfterAnUnlink) {
  ERROR_set_checking_level(2);
  const int a = open_plain();
  const int b = open_plain();
  DLG__set_header_status(DLG__ask_header(a), DLG_HEADER_CACHED);
  // Unlinking b runs the list checks, which find a on the Active List with the cached status.
  DLG__deactivate_to_free(b);
  EXPECT_TRUE(logged("DLG__valid_list_chk2: dialog 0 should have a 1 status while it is in the "
                     "Active List, but it actually has a 2 status."));
}

TEST_F(ListValidationTest, DescriptorPoolMembershipMustFollowTheActiveList) {
  ERROR_set_checking_level(2);
  const int a = open_plain();
  const int b = open_plain();
  // An active dialog taken out of the descriptor pools breaks the rule that active dialogs are in
  // them.
  DESC_null_descriptor_pool(DLG__ask_header(a));
  DLG__deactivate_to_free(b);
  EXPECT_TRUE(logged("DLG__valid_list_chk2: dialog 0 should be in the descriptor pools, and it "
                     "is not."));
  const int cached = finish_cacheable(77);
  KVUI_dialog_header_s *h = DLG__ask_header(cached);
  // The reverse case: a cached dialog given a pool entry must also be reported.
  h->desc_control_pos = static_cast<std::int16_t>(DESC_add_desc_pool(h->descriptors, 2));
  open_cacheable(78);
  DLG_print_lists(false, true);
  EXPECT_TRUE(logged("DLG__valid_list_chk2: dialog " + std::to_string(cached) +
                     " should not be in the descriptor pools, and it is."));
}

TEST_F(ListValidationTest, BrokenBackLinksAreReported) {
  ERROR_set_checking_level(2);
  open_plain();
  const int b = open_plain();
  open_plain();
  DLG_list_elem_s *elem = DLG__ask_header_elem(b);
  DLG_list_elem_s *saved = elem->prev;
  // Breaking one back link is enough for the pointer check to flag the whole list.
  elem->prev = nullptr; // the walk back stops short of the first element
  DLG_print_lists(false, true);
  EXPECT_TRUE(logged("DLG__validate_list_ptrs_chk2: Active List is corrupt."));
  // The link is restored so later list operations in the fixture walk an intact list.
  elem->prev = saved;
}

TEST_F(ListValidationTest, ValidationDoesNotRunBelowLevelTwo) {
  ERROR_set_checking_level(1);
  const int a = open_plain();
  const int b = open_plain();
  DLG__set_header_status(DLG__ask_header(a), DLG_HEADER_CACHED);
  DLG__deactivate_to_free(b);
  // At level 1 neither unlinking nor printing runs the level-2 checks, so the bad status goes
  // unreported.
  DLG_print_lists(false, true);
  EXPECT_FALSE(logged("DLG__valid"));
}

TEST_F(ListValidationTest, PushingAnElementStillOnAListIsRefused) {
  ERROR_set_checking_level(1);
  const int a = open_plain();
  DLG__keep_for_rebuild(a); // still on the Active List
  EXPECT_TRUE(logged("!DLG__is_list_elem_in_list_chk1 (&active_list, elem)"));
  // The refused push leaves both lists unchanged.
  EXPECT_EQ(list_count(DLG_REBUILD_LIST), 0);
  EXPECT_EQ(list_count(DLG_ACTIVE_LIST), 1);
}

} // namespace
