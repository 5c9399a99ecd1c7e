// The resets of the object manager, the undo byte journal, the error-report
// service and the module loader.
#pragma once
void BASESVC_reset_extras();
