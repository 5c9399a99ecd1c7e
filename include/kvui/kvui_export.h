// Marks the functions that libkvui exports; everything else stays hidden.
#pragma once
#define KVUI_EXPORT __attribute__((visibility("default")))
// Entry points that the windowing layer looks up by name.
#define KVUI_ENTRY extern "C" KVUI_EXPORT

// Which release's interface the headers declare: a program built against the
// earlier release compiles with KVUI_EARLIER_RELEASE. Headers test the
// release only with these two, each block ending in `#elif` of the other or
// `#endif`, never `#else`, so that the library's files that do not depend on
// the release, compiled once for both with KVUI_BOTH_RELEASES, see neither
// release's own declarations and cannot use them. A source file compiled
// once for both must not test the release itself (the division below fails
// its build); one that does compiles per release once cmake runs again.
#if defined(KVUI_BOTH_RELEASES)
#define KVUI_CURRENT_API() (__INCLUDE_LEVEL__ > 0 ? 0 : 1 / 0) // source tests the release: run cmake again
#define KVUI_EARLIER_API() (__INCLUDE_LEVEL__ > 0 ? 0 : 1 / 0) // source tests the release: run cmake again
#elif defined(KVUI_EARLIER_RELEASE)
#define KVUI_CURRENT_API() 0
#define KVUI_EARLIER_API() 1
#else
#define KVUI_CURRENT_API() 1
#define KVUI_EARLIER_API() 0
#endif
// Either release, not both: for what has one shape in each.
#define KVUI_ONE_RELEASE() (KVUI_CURRENT_API() || KVUI_EARLIER_API())
