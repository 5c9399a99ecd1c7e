// Installing the headless windowing layer and starting it afresh.
#include "basesvc/errors/error.h"
#include "headless_internal.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/graphics/cgpx.h"
#include "headless/headless_bars.h"
#include "headless/headless_boxes.h"
#include "headless/headless_colour.h"
#include "headless/headless_commands.h"
#include "headless/headless_ddm.h"
#include "winlayer/dialogs/desc_steps_table.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_thumbnails.h"
#include "headless/headless_tiles.h"
#include "winlayer/dialogs/mt_init_tables.h"
#include "headless/headless_layui.h"
#include "headless/headless_files.h"
#include "headless/headless_navigators.h"
#include "headless/headless_quick_pick.h"
#include "headless/headless_popups.h"
#include "headless/headless_arbor.h"
#include "headless/headless_controller.h"
#include "headless/headless_messages.h"
#include "bars/headless_layout_internal.h"
#include "winlayer/macro/macro_misc_table.h"
#include "winlayer/macro/macro_list_table.h"
#include "winlayer/macro/macro_tables.h"
#include "winlayer/macro/macro_step_table.h"

// Installs the headless layer. It sets the layout pass, hands the event loop and time-out tables
// to the UIP registry, gives the layer's error codes their sentences, and then installs each part
// in turn.
void HL_install_layer(const HL_layout_pass_s *pass) {
  hl::layout::use_pass(pass);
  UIP_register_interface(EVT_LOOP_TABLE, hl::loop_table());
  UIP_register_interface(EVT_PROCS_TABLE, hl::procs_table());
  // The loops' fail() raises these codes, and the sentences registered here are the messages those
  // raised errors carry.
  ERROR_register_message(HL_ERR_SCRIPT_EXHAUSTED, hl::text::SCRIPT_EXHAUSTED);
  ERROR_register_message(HL_ERR_IDLE_WORK_ENDLESS, hl::text::IDLE_WORK_ENDLESS);
  ERROR_register_message(HL_ERR_BAD_SCRIPT, hl::text::BAD_SCRIPT);
  ERROR_register_message(HL_ERR_SESSION_QUIT, hl::text::SESSION_QUIT);
  HL_install_tiles();
  HL_install_desc();
  HL_install_desc_steps();
  HL_install_macro_misc();
  HL_install_macro_list();
  HL_install_macro();
  HL_install_macro_step();
  HL_install_thumbnails();
  HL_install_dialogs();
  HL_install_boxes();
  HL_install_mt_init(); // completes the boxes' "MTInit" table
  HL_install_bars();
  HL_install_commands();
  HL_install_ddm();
  HL_install_layui();
  HL_install_navigators();
  HL_install_arbor();
  HL_install_files();
  HL_install_colour();
  HL_install_quick_pick();
  HL_install_popups();
  // The named-bitmap GIF service is installed after every part, just before graphics state is
  // cleared.
  hl::install_bitmap_gif();
  hl::reset_graphics();
}

// Starts a session afresh by clearing the state of every part. Only then does it run the whole
// install again with the given pass.
void HL_reset_layer(const HL_layout_pass_s *pass) {
  // reset_loops replaces the whole Loops record. That drops the loop stack and a pending quit,
  // disables prior and within callbacks, clears the exit observer, and sets quit_ends_session back
  // to true.
  hl::reset_loops();
  hl::reset_timers();
  hl::reset_actions();
  hl::reset_graphics();
  HL_reset_desc();
  HL_reset_desc_steps();
  HL_reset_thumbnails();
  HL_reset_dialogs();
  HL_reset_tiles();
  HL_reset_boxes();
  HL_reset_mt_init();
  HL_reset_bars();
  HL_reset_commands();
  HL_reset_ddm();
  HL_reset_layui();
  HL_reset_navigators();
  HL_reset_arbor();
  HL_reset_files();
  HL_reset_quick_pick();
  HL_reset_popups();
  HL_reset_macro();
  HL_reset_macro_step();
  HL_reset_controller();
  HL_reset_window_messages();
  // The two graphics libraries are cleared through their own test reset hooks.
  CGPX__reset_for_tests();
  AW2D__reset_for_tests();
  // The install runs last, after every reset, so that the tables, messages and parts are
  // registered again from clean state.
  HL_install_layer(pass);
}
