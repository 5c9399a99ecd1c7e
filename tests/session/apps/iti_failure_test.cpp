// Text in another language that a top dialog could not keep: the user is
// asked whether to go on, and any answer but OK returns the session to the
// base application. That throws the user out of the application on "no";
// it is kept as the text asks for it, since it may be intended.
#include <gtest/gtest.h>

#include "apps_support.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include "kvui/base/test_hooks.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "winlayer/dialogs/mt_tables.h"
#include "winlayer/graphics/uip.h"

using namespace apps_test;

namespace {

int answer_cancel(MT__message_s *, MT__message_toggle_s *) { return MT_RESPONSE_CANCEL; }

class ItiFailureTest : public AppsTest {};

TEST_F(ItiFailureTest, AnAnswerOtherThanOkOnATopDialogReturnsToTheBaseApplicationAsSpecified) {
  register_standard();
  UI_APP__change_application(APP_MODELING_ID, "Modeling", false);
  static MT_message_table_s table = *static_cast<MT_message_table_s *>(UIP_query_interface(MT_MESSAGE_TABLE));
  table.message_box = answer_cancel;
  UIP_register_interface(MT_MESSAGE_TABLE, &table);
  MT__reset_boxes_for_tests();
  MT__set_ui_up(true);

  const int dialog = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, 0, 0);
  KVUI_dialog_header_s *header = DLG__ask_header(dialog);
  ASSERT_NE(header, nullptr);
  header->constructing = 0;
  header->top = 1;
  header->status = DLG_HEADER_ACTIVE;
  DLG_set_iti_failed(dialog, true);
  EXPECT_EQ(raised([] { EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false); }),
            APP_CHANGE_ESCAPE + APP_BASE_APPLICATION_WITHOUT_PART_ID);
  EXPECT_EQ(APP_ask_current_app_id(), APP_BASE_APPLICATION_WITHOUT_PART_ID);
}

} // namespace
