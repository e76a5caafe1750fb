// The world map window: party areas, hover, the two views, preview and names boxes, overlay.
#include "windows/misc/ui_world_map_wnd.h"

#include <algorithm>

#include "core/mode_manager.h"
#include "engine/draw_surface.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Draws the world map in two layers: OnDraw puts frames, labels and outlines on the window's
// surface, and DrawOverlay queues the pictures and shades that show through its key colour.
// OnCreate and UM_REFRESH build the party areas, and OnMouseMove finds what lies under the cursor.
// OnDraw then places the preview and names boxes and stores them for DrawOverlay, so a new hover
// shows in full only after OnDraw has run.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr uint32_t kAllMapsFrame = 0x8F8FBC;
constexpr uint32_t kStarColor = 0x8080F0;  // also the player's own name
constexpr uint32_t kDisplayNameColor = 0x00D2FF;
constexpr uint32_t kPreviewNameOutline = 0x5C5C5C;
constexpr uint32_t kPreviewShade = 0x88000000, kDarkShade = 0x66000000;

// The edges count as outside: a span from 10 to 20 holds 11 to 19, so a point on an edge shared by
// two maps belongs to neither.
bool StrictlyInside(const MapPosRect& r, int x, int y) {
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

void FrameRect(UIWindow* w, const MapPosRect& r, uint32_t color) {
  w->DrawBoxFrame(r.left, r.top, r.right - r.left, r.bottom - r.top, color);
}

void SolidRect(const MapPosRect& r, uint32_t color) {
  DrawSolidRect(r.left, r.top, r.right - r.left, r.bottom - r.top, color);
}

CTexture* UITexture(const std::string& rest) {
  return g_textureCache.GetTexture(uictl::UIName(rest.c_str()).c_str(), false);
}

// A null texture and the shared blank one both draw nothing.
void DrawTexture(CTexture* t, int x, int y, int w, int h) {
  if (t && t != &g_blankTexture) t->DrawPart(x, y, w, h);
}

}  // namespace

std::string WorldMapCurrentMapName() {
  GameMode* mode = g_modeMgr.GetGameMode();
  const char* name = nullptr;
  // The mode writes its name pointer through the address in a1. The pointer stays null, and the
  // result empty, when there is no mode or it gives no name.
  if (mode) mode->SendMsg(MM_GET_MAP_NAME, reinterpret_cast<intptr_t>(&name), 0, 0);
  return name ? name : "";
}

std::string UIWorldMapWnd::Label(const std::string& mapName) {
  return mapName.size() > 4 ? mapName.substr(0, mapName.size() - 4) : mapName;
}

// A 40 pixel text on a rectangle from 100 to 160 starts at (260 - 40) / 2 = 110. A 60 pixel text
// on 0 to 20 would start at -20 and is put at 0.
int UIWorldMapWnd::CentredX(int width, const MapPosRect& rect) {
  // Centred on the rectangle; a label wider than the space left of it starts at the screen edge.
  return std::max(0, (rect.left + rect.right - width) / 2);
}

UIWorldMapWnd::~UIWorldMapWnd() = default;

void UIWorldMapWnd::OnCreate(int w, int) {
  m_titleBarTexture = UITexture("titlebarmap.bmp");
  m_worldMapTexture = UITexture("worldmap.bmp");
  for (auto [name, id, x, tip] :
       {std::tuple{"view", kIdView, w - 30, ""}, std::tuple{"close", kIdClose, w - 15, "ctrl+`"}}) {
    const std::string base = std::string("basic_interface\\world_") + name;
    const std::string on = hud::UIPath((base + "_on.bmp").c_str());
    hud::MakeButton(this, id, hud::UIPath((base + "_off.bmp").c_str()), on, on, x, 0, tip, 15, 15);
  }
  // The hook captures nothing and gets the window on each call, so it holds no pointer to this
  // one; the cast passes over windows of another type.
  windowMgr.m_worldMapOverlay = [](UIWindow* window) {
    if (auto* map = dynamic_cast<UIWorldMapWnd*>(window)) map->DrawOverlay();
  };
  BuildPartyAreas();
}

void UIWorldMapWnd::AddMember(const std::string& mapName, const std::string& name) {
  // Members on the same map share one area, which keeps the map's rectangle and colour from being
  // drawn twice.
  for (WorldMapArea& area : m_partyAreas) {
    if (area.mapName == mapName) {
      area.names.push_back(name);
      return;
    }
  }
  const auto found = g_session.m_mapPosAreas.find(mapName);
  // A map missing from the table has no place on the picture, so the member is left out.
  if (found == g_session.m_mapPosAreas.end()) return;
  WorldMapArea area{mapName, found->second, {name}};
  // The scaling works on the area's own copy, so the table keeps its unscaled rectangle for the
  // next build.
  g_session.ScaleRectToScreen(&area.rect);
  m_partyAreas.push_back(std::move(area));
}

void UIWorldMapWnd::BuildPartyAreas() {
  m_partyAreas.clear();
  // The pointer refers to an element of the vector just cleared, so it must not outlive the
  // rebuild.
  m_hoveredPartyArea = nullptr;
  const int n = g_session.GetPartyMemberCount();
  // Without a party the player's own map is the single area. With one, the player appears only
  // through the member list.
  if (n <= 0) {
    AddMember(WorldMapCurrentMapName(), g_session.GetCharName());
    return;
  }
  for (int i = 0; i < n; ++i) {
    const PartyFriendInfo member = g_session.GetPartyMemberAt(i);
    if (!member.m_isValid || member.m_state != 0) continue;
    AddMember(member.m_mapName, member.m_name);
  }
}

void UIWorldMapWnd::OnMouseMove(int x, int y) {
  // While this window holds the mouse capture, the hover stays as it was.
  if (windowMgr.GetCapture() == this) return;
  m_hoveredPartyArea = nullptr;
  for (const WorldMapArea& area : m_partyAreas) {
    if (StrictlyInside(area.rect, x, y)) {
      m_hoveredPartyArea = &area;
      break;
    }
  }
  // Asked for even when no map is hit below, so that the preview of a map just left is wiped.
  Invalidate();
  m_hoveredMap.reset();
  const std::map<int32_t, MapPosRect>& boxes = g_session.m_mapPosGroupBoxes;
  // The search has two steps: the first group box around the point, in key order, then the maps of
  // that group alone.
  const auto group = std::find_if(boxes.begin(), boxes.end(), [x, y](const auto& box) {
    return StrictlyInside(box.second, x, y);
  });
  // The box's key serves as an index into the group vector, so a negative key or one past the end
  // finds no map.
  if (group == boxes.end() || group->first < 0 ||
      size_t(group->first) >= g_session.m_mapPosGroups.size())
    return;
  for (const auto& [name, rect] : g_session.m_mapPosGroups[size_t(group->first)]) {
    if (!StrictlyInside(rect, x, y)) continue;
    // A copy with no names; the member names shown come from m_hoveredPartyArea.
    m_hoveredMap = std::make_unique<WorldMapArea>(WorldMapArea{name, rect, {}});
    Invalidate();
    return;
  }
}

void UIWorldMapWnd::DrawAllMaps() {
  const int groups = int(g_session.m_mapPosGroupBoxes.size());
  for (int g = 0; g < groups && size_t(g) < g_session.m_mapPosGroups.size(); ++g) {
    // The count restarts in each group and alternates labels between the top and bottom edge,
    // which keeps the names of side-by-side maps apart. Unlabelled maps count too.
    int j = 0;
    for (const auto& [name, rect] : g_session.m_mapPosGroups[size_t(g)]) {
      FrameRect(this, rect, kAllMapsFrame);
      if (name.size() > 4) {
        const std::string label = Label(name);
        const int x = CentredX(GetTextWidth(label.c_str(), 0, 0, 10, 0), rect);
        TextOutA(x, j % 2 == 0 ? rect.top + 2 : rect.bottom - 12, label.c_str(), 0, 0, 10, kWhite);
      }
      ++j;
    }
  }
}

void UIWorldMapWnd::DrawPartyAreas(const std::string& currentMap) {
  for (const WorldMapArea& area : m_partyAreas) {
    FrameRect(this, area.rect, kWhite);
    const std::string label = Label(area.mapName);
    TextOutWithOutline(CentredX(GetTextWidth(label.c_str(), 0, 0, 12, 1), area.rect),
                       area.rect.top + 2, label.c_str(), 0, kWhite, kBlack, 0, 12, 1);
    // AddMember keeps one area per map, so at most one star is drawn.
    if (area.mapName == currentMap) {
      const char* star = ServiceText("★", "*");
      TextOutWithOutline(CentredX(GetTextWidth(star, 0, 0, 12, 1), area.rect), area.rect.top + 16,
                         star, 0, kStarColor, kWhite, 0, 12, 1);
    }
  }
}

// Needs m_hoveredMap, which OnDraw checks before the call.
void UIWorldMapWnd::DrawPreview() {
  const MapPosRect& r = m_hoveredMap->rect;
  FrameRect(this, r, kWhite);
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  int x = r.right + 10, y = r.top + 10;
  // On a screen 800 wide, a map ending at 700 would put the box at 710 to 840, so it goes to the
  // map's left instead, with a gap of 10 pixels.
  if (x + kPreviewSize > sw) x = r.left - 140;
  // On a screen 600 high, a top of 500 becomes 470, flush with the bottom edge.
  if (y + kPreviewSize > sh) y = sh - kPreviewSize;
  m_previewBox = std::make_unique<MapPosRect>(MapPosRect{x, y, x + kPreviewSize, y + kPreviewSize});
  // Key colour: the preview picture drawn underneath shows through.
  DrawBox(x, y, kPreviewSize, kPreviewSize, uictl::kKeyColor);
  const std::string label = Label(m_hoveredMap->mapName);
  TextOutWithOutline(x + 3, y + 115, label.c_str(), 0, kWhite, kPreviewNameOutline, 0, 12, 1);
  // Only fetched here; DrawOverlay draws it inside the stored box.
  m_previewTexture = UITexture("map\\" + label + ".bmp");
  TextOutWithOutline(x + 3, y + 3, g_session.GetMapDisplayName(m_hoveredMap->mapName.c_str()), 0,
                     kDisplayNameColor, kBlack, 0, 12, 1);
}

// Reads the box DrawPreview has just stored, so it must run after it, and with a hovered party
// area.
void UIWorldMapWnd::DrawNamesBox() {
  const WorldMapArea& area = *m_hoveredPartyArea;
  const MapPosRect& preview = *m_previewBox;
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  const int lineHeight = GetTextHeight(" ", 0, 0, 12, 1) + 3;
  int widest = 0;
  for (const std::string& name : area.names)
    widest = std::max(widest, GetTextWidth(name.c_str(), 0, 0, 12, 1));
  // Three names, the widest 60 pixels, at a line height of 15 give a box of 70 by 52.
  const int w = widest + 10, h = int(area.names.size()) * lineHeight + 7;
  // A preview that ends left of the area's right edge has been moved to the left side, so the
  // names go further left: a preview starting at 300 and a width of 80 give x = 210.
  const bool leftOfPreview = preview.right < area.rect.right;
  int x = leftOfPreview ? preview.left - 10 - w : preview.right + 10;
  int y = preview.top;
  // A box that would cross the right edge moves to the left of the map itself; one that stays
  // right of the preview starts 17 pixels below its top.
  if (x + w > sw)
    x = area.rect.left - w - 10;
  else if (!leftOfPreview)
    y += 17;
  // Kept on screen (the box would otherwise end 10 pixels below the bottom edge).
  if (y + h > sh) y = sh - h - 10;
  const std::string self = g_session.GetCharName();
  for (size_t k = 0; k < area.names.size(); ++k)
    TextOutWithOutline(x + 5, y + 5 + int(k) * lineHeight, area.names[k].c_str(), 0,
                       area.names[k] == self ? kStarColor : kWhite, kBlack, 0, 12, 1);
  DrawBoxFrame(x, y, w, h, kWhite);
  m_namesBox = std::make_unique<WorldMapBox>(WorldMapBox{x, y, w, h});
}

void UIWorldMapWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  // The old boxes go first because DrawOverlay draws the names box whenever one is stored; the
  // calls below make them again if they still apply.
  m_previewBox.reset();
  m_namesBox.reset();
  if (m_showAllMaps)
    DrawAllMaps();
  else
    DrawPartyAreas(WorldMapCurrentMapName());
  if (!m_hoveredMap) return;
  DrawPreview();
  // The view of all maps keeps the preview but shows no member names.
  if (!m_showAllMaps && m_hoveredPartyArea) DrawNamesBox();
}

void UIWorldMapWnd::DrawOverlay() {
  DrawTexture(m_titleBarTexture, 0, 0, m_w, kTitleHeight);
  DrawTexture(m_worldMapTexture, 0, kTitleHeight, m_w, m_h - kTitleHeight);
  // There are 12 colours, so a thirteenth area takes the first one again.
  if (!m_showAllMaps)
    for (size_t k = 0; k < m_partyAreas.size(); ++k)
      SolidRect(m_partyAreas[k].rect, kAreaColors[k % 12]);
  // Both are tested because the mouse can set or clear the hovered map before OnDraw has updated
  // the box.
  if (m_hoveredMap && m_previewBox) {
    const MapPosRect& p = *m_previewBox;
    DrawSolidRect(p.left, p.top, kPreviewSize, kPreviewSize, kPreviewShade);
    DrawTexture(m_previewTexture, p.left, p.top, kPreviewSize, kPreviewSize);
    SolidRect(m_hoveredMap->rect, kDarkShade);
  }
  if (m_namesBox)
    DrawSolidRect(m_namesBox->x, m_namesBox->y, m_namesBox->w, m_namesBox->h, kDarkShade);
}

int UIWorldMapWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdClose) {
        windowMgr.DeleteWindow(WID_WORLDMAPWND);
      } else if (a1 == kIdView) {
        m_showAllMaps = !m_showAllMaps;
        Invalidate();
      }
      return 0;
    case UM_REFRESH:
      // Returns the window to its opening view. The boxes are dropped here as well, so an overlay
      // drawn before the next OnDraw does not use places from the old hover.
      m_previewTexture = nullptr;
      m_hoveredMap.reset();
      m_namesBox.reset();
      m_previewBox.reset();
      m_showAllMaps = false;
      BuildPartyAreas();
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
