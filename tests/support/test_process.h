// The process that runs a test: this one, or, in the child of a death test
// of the "threadsafe" style (which runs the test again from its start in a
// new process, so that no thread of the test's process is copied by a
// fork), the one that waits for it. A file named by it is the same in both:
// the child leaves there what the test checks after it.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

inline pid_t test_process_id() { return testing::internal::InDeathTestChild() ? getppid() : getpid(); }
