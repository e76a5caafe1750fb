// The shared sprites, each held with one extra reference so that no unload pass frees them.
#include "core/shared_sprites.h"

#include "core/resource.h"
#include "core/resource_manager.h"
#include "engine/formats/spr_res.h"

namespace {

void Hold(const char* name) {
  if (Resource* r = GetResourceManager()->GetRes(name)) r->AddRef();
}

}  // namespace

void LoadSharedSprites() {
  Hold("shadow.act");
  Hold("shadow.spr");
  const bool halveWidth = g_sprHalveWidth, halveHeight = g_sprHalveHeight;
  g_sprHalveWidth = g_sprHalveHeight = false;
  Hold("cursors.act");
  Hold("cursors.spr");
  // The damage digits: "effect\digits" in the client's code page.
  Hold("\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.act");
  Hold("\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.spr");
  g_sprHalveWidth = halveWidth;
  g_sprHalveHeight = halveHeight;
}
