/*
 * Resets, in one fixed order, the state kept by the render service's modules, from the stub
 * registrations first to the primitive-line state last, for use between sessions and tests.
 */
#include "rendersvc/background.h"
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/cgp_windows.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_prim_lines.h"
#include "rendersvc/dss_scratch.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include "rendersvc/frame_display.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/stub.h"
#include "rendersvc/visopt.h"

void RENDERSVC_reset_session() {
  STUB__reset_rendersvc_for_tests();
  DSS__reset_for_tests();
  DSS_XCB__reset_for_tests();
  CGP__reset_for_tests();
  DSS_DVC__reset_for_tests();
  DSS_DVC__reset_windows_for_tests();
  VISOPT__reset_for_tests();
  CGP__reset_windows_for_tests();
  DSS_SCRATCH_clear_file();
  DISPLAY__reset_background();
  CGP__reset_frame_rate_for_tests();
  DSS_PRIM__reset_lines();
}
