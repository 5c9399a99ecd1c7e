// A session kept between runs puts back what a run may change and names any
// module that a run changed behind its back.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"

namespace {

// Modules of this test alone, registered like the library's.
int g_watched = 0;     // has a digest; runs may not change it
int g_worked = 0;      // has a digest; runs may change it
int g_worked_resets = 0;
int g_unwatched = 0;   // no digest: put back after every run
int g_platform = 0;    // outside the registry

std::uint64_t digest_of(int value) { return kvui::state_digest{}.add(value).value(); }

const kvui::session_registration watched_reg{"watched", [] { g_watched = 0; }, kvui::reset_phase::normal,
                                             [] { return digest_of(g_watched); }};
const kvui::session_registration worked_reg{"worked", [] {
                                              g_worked = 0;
                                              ++g_worked_resets;
                                            },
                                            kvui::reset_phase::normal,
                                            [] { return digest_of(g_worked); }};
const kvui::session_registration unwatched_reg{"unwatched", [] { g_unwatched = 0; }};

kvui::kept_session make_session() {
  return kvui::kept_session({{"platform", [] { g_platform = 0; }, [] { return digest_of(g_platform); }}},
                            {"worked"});
}

TEST(KeptSession, NamesTheModuleARunLeftChangedAndPutsBackTheRest) {
  struct case_s {
    const char *what;
    int *module;
    int value;
    const char *named; // "" when the session is put back whole
    int worked_resets;  // a module with a digest is reset only when it moved
  };
  const case_s cases[] = {
      {"nothing changed", nullptr, 0, "", 0},
      {"a module runs may change", &g_worked, 7, "", 1},
      {"a module without a digest", &g_unwatched, 7, "", 0},
      {"a module runs may not change", &g_watched, 7, "watched", 0},
      {"a platform module runs may not change", &g_platform, 7, "platform", 0},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    kvui::kept_session session = make_session();
    session.start();
    g_worked_resets = 0;
    if (c.module != nullptr)
      *c.module = c.value;
    EXPECT_EQ(session.put_back(), c.named);
    EXPECT_EQ(g_worked_resets, c.worked_resets);
    if (std::string(c.named).empty()) {
      EXPECT_EQ(g_worked, 0);
      EXPECT_EQ(g_unwatched, 0);
    }
    kvui::reset_session();
    g_platform = 0;
  }
}

TEST(KeptSession, KeepsNamingAChangeUntilTheSessionStartsAgain) {
  kvui::kept_session session = make_session();
  session.start();
  g_watched = 3;
  EXPECT_EQ(session.put_back(), "watched");
  EXPECT_EQ(session.put_back(), "watched"); // never put back silently
  session.start();
  EXPECT_EQ(session.put_back(), "");
}

TEST(KeptSession, RefusesARunThatMayChangeAModuleNoOneRegistered) {
  EXPECT_THROW(kvui::kept_session({}, {"no such module"}), std::invalid_argument);
}

// A record's digest sees a change of any one byte, wherever it lies: at the
// start, inside, and in the last bytes of a record whose size is not a
// whole number of words; a large record (kilobytes) as well as a small one.
TEST(KeptSession, ARecordDigestSeesAChangeOfAnyByte) {
  struct small_s {
    unsigned char bytes[11] = {};
  };
  struct large_s {
    unsigned char bytes[4099] = {};
  };
  const auto changed_at = [](auto fresh, std::size_t at) {
    auto changed = fresh;
    reinterpret_cast<unsigned char *>(&changed)[at] ^= 1;
    return kvui::record_digest(changed) != kvui::record_digest(fresh);
  };
  EXPECT_EQ(kvui::record_digest(small_s{}), kvui::record_digest(small_s{}));
  EXPECT_EQ(kvui::record_digest(large_s{}), kvui::record_digest(large_s{}));
  for (std::size_t at : {std::size_t{0}, std::size_t{8}, sizeof(small_s) - 1})
    EXPECT_TRUE(changed_at(small_s{}, at)) << "small record, byte " << at;
  for (std::size_t at : {std::size_t{0}, std::size_t{2400}, sizeof(large_s) - 1})
    EXPECT_TRUE(changed_at(large_s{}, at)) << "large record, byte " << at;
}

} // namespace
