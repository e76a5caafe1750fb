// UILoginEdit: the edit box of the login windows (the framework's edit box, whose WipeText
// overwrites a secret before dropping it).
#pragma once

#include "ui/controls/ui_edit_ctrl.h"

class UILoginEdit : public UIEditCtrl {};
