// What the 3-D input device family shares inside the library: the driver
// registration, the framework entries a driver calls back, and the state
// of the device framework that its files share.
#pragma once
#include <cstdint>
#include <source_location>

#include <kvui/input3d.h>

// ---- Device framework -------------------------------------------------------------
// Stores a driver's operations at its index; the first registration also
// brings the device record to its defaults.
void INPUT3D__register_driver(int index, const INPUT3D_driver_s &operations);
// The one device record.
INPUT3D_device_s *INPUT3D__ask_device();
// A motion report of a device row: X, Y, Z translation, X, Y, Z rotation.
void INPUT3D__motion_report(int row, const double values[INPUT3D_AXES]);
// A device button (1..9) with no device action: its built-in function; 1 or
// 0 as the button's function says.
int INPUT3D__device_button(int row, int button);
// Ends a pending motion sequence (its view journaled, its line recorded).
void INPUT3D__flush_journal();

// ---- Options and lines --------------------------------------------------------------
// Reads the "KV_3DInput" customer defaults into a device record.
void INPUT3D__read_customer_defaults(INPUT3D_device_s *device);

// ---- Shared by the framework's files --------------------------------------------------
namespace input3d {

inline constexpr int SENSITIVITY_STEPS = INPUT3D_SENSITIVITY_MOST - INPUT3D_SENSITIVITY_LEAST + 1;
// Changed-field bits of an option change.
inline constexpr unsigned CHANGED_VIEW_OPTION = 1;
inline constexpr unsigned CHANGED_SINGLE_AXIS = 2;
inline constexpr unsigned CHANGED_ATTENTION = 4;
inline constexpr unsigned CHANGED_SENSITIVITY = 8;
inline constexpr unsigned CHANGED_ALL = 15;
// Motion kinds of a report.
inline constexpr int MOTION_ZOOM = 1;
inline constexpr int MOTION_PAN = 2;
inline constexpr int MOTION_ROTATE = 4;
inline constexpr int MOTION_ALL = 7;
// The custom dialog of the device's macro lines.
inline constexpr std::int16_t MACRO_IDENTITY = 24;
inline constexpr int MACRO_VERSION = 1;
inline constexpr int LINE_SIZE = 256;

// The framework's state.
struct data_s {
  INPUT3D_driver_s drivers[INPUT3D_DRIVER_MAX] = {};
  bool registered = false;
  INPUT3D_device_s device;
  INPUT3D_device_s *connected = nullptr; // list of connected devices
  int input_enabled = 1;
  int first_connection = 1;
  // What motion acts on now.
  int row = -1;
  std::uint32_t view = 0;
  int vseq = 0;
  double attention_point[3] = {};
  int marker_label = 0; // 0 when no marker is shown
  // Journal of a motion sequence.
  bool sequence_pending = false;
  bool journal_output_pending = false;
  bool record_each_transform = false;
  bool sequence_ended = false;      // the end-of-sequence step ran since the callback was added
  bool end_callback_added = false;  // the recorder holds the end-of-sequence callback
  double sensitivity_factors[SENSITIVITY_STEPS] = {};
};
data_s &data();

// The device of a row (the connected devices in order; row 0 is the device
// record while none is connected); null for any other row.
INPUT3D_device_s *device_of_row(int row);
// The sensitivity factor of a setting in -5..5.
double sensitivity_factor(int sensitivity);
// Passes a device's sensitivity to its driver when the device is connected.
void send_sensitivity(const INPUT3D_device_s &device);

// Makes the row's view current; false when the display is not usable or
// there is no work view or view sequence. `forced` deletes the
// attention-point marker even when the view stayed.
bool find_view(int row, bool forced);
// The attention-point marker: shown at the centre of the view when the row
// turns about it; deleted.
void show_attention_marker(int row);
void delete_attention_marker();
// Rotation about the attention point on or off for a row, with its marker.
void set_rotate_about_attention(int row, bool on);
// Restores the row's saved view.
void restore_view(int row);
// The end of a motion sequence: its line and the view journaled once.
void end_sequence();
// Notes a journaled view operation under the view-journal traces.
void note_view_journal(const char *operation, std::source_location where = std::source_location::current());

// Applies a motion (kinds, X, Y, Z translation, X, Y, Z rotation) to the
// current view of a row, as a report or a played line does.
void apply_motion(int row, int kinds, const double values[INPUT3D_AXES]);
// Applies changed option fields to a row.
void apply_options(int row, unsigned changed, const INPUT3D_device_s &options);

// The view changes of the release: one move of a view (a model vector, a
// scale factor about the view's centre and a turn, rows, about a model
// point; null for a kind not present), the restore of its saved state and
// the journal of its final state.
bool move_view(std::uint32_t view, const double *translation, const double *scale,
               const double *rotation, const double *about);
bool restore_saved_view(std::uint32_t view);
void journal_final_view(std::uint32_t view, const double matrix[9], const double translation[3], double scale);
// Whether the release journals the view at the end of a sequence (the
// earlier release records the line alone).
bool journals_sequences();

// ---- Macro lines ----
// Registers the custom dialog with the recorder (first connection).
void register_macro_dialog();
// Writes a line of the device's custom dialog.
void write_line(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Adds or removes the end-of-sequence callback with the recorder.
void add_end_callback();
void remove_end_callback();

// ---- Options dialog ----
// Opening from the device (button 8, played OPEN_DIALOG line): 1 or 0.
int open_from_device(int row);
// After a device change of a row's fields: an open dialog shows them.
void refresh_dialog(int row, unsigned changed);

} // namespace input3d
