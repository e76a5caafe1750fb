// LoginScreenFolder: a private data folder holding what the login screens draw every frame — the
// kit's actor sprites (the cursor among them) and the login pictures (the title tiles, the warning
// picture, the window panels) — so that tests running the login mode's frames see no
// missing-file errors.
#pragma once

#include "datakit/login_ui_writer.h"
#include "support/actor_kit_folder.h"

namespace qftest {

class LoginScreenFolder : public ActorKitFolder {
 public:
  LoginScreenFolder() {
    for (const datakit::SampleFile& f : datakit::LoginUiWriter::Pictures()) Write(f.name, f.bytes);
  }
};

}  // namespace qftest
