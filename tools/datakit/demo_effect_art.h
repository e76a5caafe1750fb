// The demo folder's effect pictures: in place of the effect kit's plain stand-ins (a disc on a
// black square, a one-colour box) the pictures the effect art draws for each name the effect
// scripts use, and the damage digits.
#pragma once

#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

// For every texture and sprite the effect scripts name (each numbered form): the texture as the
// effect art draws it for its name (clear where it covers nothing: a .tga's alpha, a bitmap's
// magenta), and the sprite as four frames of that picture, centred; then the damage digits
// ("sprite/이팩트/숫자", digits 0 to 9 as frames 0 to 9 of action 0, white with a dark edge, which
// the digit's colour tints) and the ground shadow as a dark ellipse.
std::vector<SampleFile> DemoEffectArt();

}  // namespace datakit
