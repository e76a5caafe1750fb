// UILoginEdit: the edit box of the login windows' secret fields (the password), which can
// overwrite its text before dropping it.
#pragma once

#include "ui/controls/ui_edit_ctrl.h"

class UILoginEdit : public UIEditCtrl {
 public:
  // Overwrites the text's bytes (the box's copy and, while it has the focus, the language
  // object's) and empties it.
  void WipeText();
};
