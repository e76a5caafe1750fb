// The counted textures that model and effect files hold in the texture cache: taken by a name
// from the file (checked as a data name first) and given back when the resource lets go.
#pragma once

class CTexture;

// The cached texture of `name` with one reference added. A name that is empty or would leave the
// game folder gives the shared blank texture (also counted, so the give-back is uniform).
CTexture* TakeModelTexture(const char* name, bool colorKey);
// Puts the texture of `name` into the cache without holding it (unsafe names are ignored).
void PreloadModelTexture(const char* name, bool colorKey);
// Drops one reference and frees the texture from the cache when nobody holds it any more.
void GiveBackModelTexture(CTexture* texture);
// The texture cache's shared blank texture (no surface, never freed).
CTexture* BlankModelTexture();
