// The column of status icons at the right edge of the screen: where each icon of the active
// statuses stands, apart from the effect that draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct StatusIconPlace {
  int32_t x = 0, y = 0;  // the icon's screen point
  std::string name;      // its texture
};

// The icons of `statuses` on a W x H screen: passes 0 to 4 over the list in order, one icon per
// status (12 and 42 count as one), in columns of 35-pixel steps from (W - 32, 185) down, each new
// column 35 pixels further left; none left of x = 0. `iconName` (status, pass) gives a texture
// name or null.
std::vector<StatusIconPlace> LayoutStatusIcons(
    const std::vector<int32_t>& statuses, int32_t width, int32_t height,
    const std::function<const char*(int32_t status, int32_t pass)>& iconName);
