// Registration of the legacy routines and of blank and unblank with the
// display library's stub registries: each function registers its own entry
// point and is called once, by the stub registration of the user interface.
#pragma once

void GT_register_gt101_stub();
void GT_register_gt103_stub();
void GT_register_gt104_stub();
void GT_register_gt200_stub();
void GT_register_gt201_stub();
void GT_register_gt314l_stub();
void GT_register_gt315_stub();
