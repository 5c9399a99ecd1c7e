// The display library's background of the graphics window: for shaded and
// for wireframe views a type (plain or graduated) with the graduated top
// and bottom colours; what the window shows for a part (a preview) and what
// the part keeps; and the colours each part's graphics device was last
// handed. Whether a drawing is current is the display's (dsp800).
#pragma once
#include <cstdint>

inline constexpr int DISPLAY_BACKGROUND_PLAIN = 0;
inline constexpr int DISPLAY_BACKGROUND_GRADUATED = 1;

// Colours are red, green, blue from 0 to 1.
struct DISPLAY_graduate_data_s {
  double shaded_top[3];
  double shaded_bottom[3];
  double wire_top[3];
  double wire_bottom[3];
};

// 0, or 1 for a type that is neither plain nor graduated (nothing changes).
int DISPLAY_set_background_type(int shaded, int wireframe);
void DISPLAY_ask_background_type(int *shaded, int *wireframe);
// 0, or 1 for a component that is not a number from 0 to 1 (nothing changes).
int DISPLAY_set_graduate_background_data(const DISPLAY_graduate_data_s *data);
void DISPLAY_ask_graduate_background_data(DISPLAY_graduate_data_s *data);
// The graduated colours a new session starts with.
void DISPLAY_ask_default_graduate_background_data(DISPLAY_graduate_data_s *data);

// ---- A part's background as the graphics window shows it ----
// The attribute mask of the background.
inline constexpr int CGP_PART_ATTR_BACKGROUND = 32770;
struct CGP_part_attr_s {
  std::uint32_t part;
  int shaded_type;
  int wire_type;
  float shaded_top[3];
  float shaded_bottom[3];
  float wire_top[3];
  float wire_bottom[3];
  float plain[3];
};
// Shows the record's background for its part at once (a preview; the
// part keeps its own). 0, or 1 for no part, a mask without the background
// or a record the window cannot show.
int CGP_change_part_attr(const CGP_part_attr_s *attr, int mask);
// Gives the part the record's background and shows it. Status as above.
int DSS_PART_change_part_attr(const CGP_part_attr_s *attr, int mask);
// What the window shows for the part / what the part keeps; false when
// nothing was given for it.
bool CGP_ask_part_attr(std::uint32_t part, CGP_part_attr_s *attr);
bool DSS_PART_ask_part_attr(std::uint32_t part, CGP_part_attr_s *attr);

// ---- The graphics device's colours ----
inline constexpr int DSS_DEVICE_COLOURS = 217; // index 0 the background
// Hands the part's graphics device the colours and changes the part's
// colour attribute, so its objects are drawn in them. 0, or 1 for no part
// or a component that is not a number from 0 to 1 (nothing changes).
int DSS_DVC_load_colours(std::uint32_t part, const double colours[DSS_DEVICE_COLOURS][3]);
// The colours last handed to the part's device; false when none were.
bool DSS_DVC_ask_colours(std::uint32_t part, double colours[DSS_DEVICE_COLOURS][3]);
// How many times colours were handed to any device.
int DSS_DVC_ask_colour_loads();

// Test support.
void DISPLAY__reset_background();
