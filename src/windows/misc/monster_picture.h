// The picture of a monster class in a window: frame 0 of action 0 of the sprite
// "몬스터\<name>.act" / ".spr", drawn into the window's surface, each image in its layer's
// colour. Nothing is drawn when either file is missing or the frame has no image.
#pragma once

#include <string>

class UIWindow;

// The first layer of the frame centred on (cx, cy) at its natural size (an image stored at a
// reduced size enlarged by its factor; one 200 pixels wide or high or more at half its size).
void DrawMonsterFirstLayer(UIWindow* window, const std::string& name, int cx, int cy);
// Every layer of the frame in the box (x, y, w, h): the first centred in it, each further one
// offset from it as the layers' offsets differ, each enlarged by its stored factor and clipped to
// the box.
void DrawMonsterPictureInBox(UIWindow* window, const std::string& name, int x, int y, int w, int h);
