// Scope guards: what a scope changes is put back on every way out of it,
// errors included.
#pragma once
#include <utility>

namespace kvui {

// Saves a value and puts it back when the scope ends; the two-argument form
// also sets the new value for the scope.
template <typename T> class restore_on_exit {
public:
  explicit restore_on_exit(T &target) : target_(target), saved_(target) {}
  restore_on_exit(T &target, T value) : restore_on_exit(target) { target_ = std::move(value); }
  restore_on_exit(const restore_on_exit &) = delete;
  restore_on_exit &operator=(const restore_on_exit &) = delete;
  ~restore_on_exit() { target_ = std::move(saved_); }

  const T &saved() const { return saved_; }
  // The value the scope's end puts back, when it is not the one saved.
  void restore_to(T value) { saved_ = std::move(value); }

private:
  T &target_;
  T saved_;
};

// Runs `undo` when the scope ends: the second half of a pair of calls
// (increment/decrement, suspend/resume, changing/changed) or a release.
// `release()` keeps it from running, for a scope whose work succeeded.
template <typename Fn> class on_exit {
public:
  explicit on_exit(Fn undo) : undo_(std::move(undo)) {}
  on_exit(const on_exit &) = delete;
  on_exit &operator=(const on_exit &) = delete;
  ~on_exit() {
    if (armed_)
      undo_();
  }
  void release() { armed_ = false; }

private:
  Fn undo_;
  bool armed_ = true;
};

} // namespace kvui
