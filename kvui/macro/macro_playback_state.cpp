// The playback state that other subsystems ask about.
#include "macro.h"

namespace {

struct PlaybackState {
  bool playing = false;
  bool paused = false;
};
PlaybackState playback;

} // namespace

bool MACRO_isPlayback() { return playback.playing && !playback.paused; }

void MACRO__set_playback_for_tests(bool playing) { playback = PlaybackState{playing, false}; }
