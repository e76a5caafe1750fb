// UIWorldMapWnd (window 147, Ctrl+`): the whole-screen world picture with the maps the party stands
// on marked in translucent colours, a star on the player's own map, the preview and display name
// of the map under the cursor, the names of the party members standing there, and on request a
// frame and label for every map of the map position table. It only shows: it sends nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/tables/map_tables.h"
#include "ui/ui_frame_wnd.h"

class CTexture;

// A map on the world picture: its file name (with ".rsw"), its rectangle in screen pixels and the
// names of the members shown standing on it, in party order.
struct WorldMapArea {
  std::string mapName;
  MapPosRect rect;
  std::vector<std::string> names;
};

// A box as x, y, width, height.
struct WorldMapBox {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

class UIWorldMapWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdView = 153, kIdClose = 135;
  static constexpr int32_t kTitleHeight = 17;
  static constexpr int32_t kPreviewSize = 130;
  static constexpr uint32_t kAreaColors[12] = {0x66DC143C, 0x66FFA500, 0x66FFFF00, 0x66ADFF2F,
                                               0x6600BFFF, 0x66483D8B, 0x669400D3, 0x66FF1493,
                                               0x66FFF5EE, 0x66F5FFFA, 0x66F0F8FF, 0x66778899};

  ~UIWorldMapWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnMouseMove(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  // The pictures under the surface: title bar, world, area colours, preview and the dark boxes,
  // queued on the renderer each frame the window is drawn.
  void DrawOverlay();

  // The label of a map: its file name less the last four characters (names of four or fewer
  // characters whole).
  static std::string Label(const std::string& mapName);
  // The x that centres a text of `width` on [left, right], never negative.
  static int CentredX(int width, const MapPosRect& rect);

  CTexture* m_titleBarTexture = nullptr;
  CTexture* m_worldMapTexture = nullptr;
  CTexture* m_previewTexture = nullptr;
  std::vector<WorldMapArea> m_partyAreas;
  const WorldMapArea* m_hoveredPartyArea = nullptr;  // points into m_partyAreas
  std::unique_ptr<WorldMapArea> m_hoveredMap;
  std::unique_ptr<WorldMapBox> m_namesBox;
  std::unique_ptr<MapPosRect> m_previewBox;  // left, top, right, bottom
  bool m_showAllMaps = false;

 private:
  void BuildPartyAreas();
  // Appends `name` to the area of `mapName`, making the area when the map is in the table.
  void AddMember(const std::string& mapName, const std::string& name);
  void DrawAllMaps();
  void DrawPartyAreas(const std::string& currentMap);
  void DrawPreview();
  void DrawNamesBox();
};

// The current map's file name as the game mode gives it ("" without a game mode).
std::string WorldMapCurrentMapName();
