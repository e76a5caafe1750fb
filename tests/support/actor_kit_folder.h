// ActorKitFolder: a private data folder holding what every game object starts with — the kit's
// actor sprites (the default NPC sprite, the shadow) — with the session's class names filled, so
// that tests placing actors in a world see no missing-file errors.
#pragma once

#include "core/file.h"
#include "datakit/actor_sprite_kit.h"
#include "session/session.h"
#include "support/temp_data_folder.h"

namespace qftest {

class ActorKitFolder : public TempDataFolder {
 public:
  ActorKitFolder() {
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) Write(f.path, f.bytes);
    g_readFolder = true;
    if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  }
};

}  // namespace qftest
