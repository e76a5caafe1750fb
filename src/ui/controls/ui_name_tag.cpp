/*
 * Builds one or two text lines from a name record, sizes the window around them and draws them
 * outlined over the key colour, as rows or as columns. SetNameInfo and SetName fill m_lines, store
 * the longest extent and resize the window with no room for an emblem. SetEmblem then enlarges the
 * window from that stored extent, so it has to come after them. OnDraw only reads the stored lines
 * and emblem name, and looks the bitmap up again on each draw.
 */
#include "ui/controls/ui_name_tag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "engine/formats/ebm_res.h"
#include "game/game_mode.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_text.h"

namespace {

constexpr size_t kMaxTagLine = 255;
constexpr int kEmblemSide = 24;

// "a (b)"-style line of two texts, at most 255 bytes and never cut inside a character.
std::string FormatTagLine(const char* format, const std::string& a, const std::string& b) {
  // The first call writes nothing and returns the length; the second needs one byte more for the
  // closing zero, which the resize then drops.
  const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  if (n <= 0) return {};
  std::string line(size_t(n) + 1, '\0');
  std::snprintf(line.data(), line.size(), format, a.c_str(), b.c_str());
  line.resize(size_t(n));
  if (line.size() <= kMaxTagLine) return line;
  const char* begin = line.data();
  const char* end = begin + line.size();
  const char* p = begin;
  // Walks whole characters: when a two-byte character would fill bytes 255 and 256, p stays in
  // front of it and the line ends at 254 bytes. A step that does not advance also ends the loop.
  while (p < end) {
    const char* next = UICharNext(p, end);
    if (next <= p || size_t(next - begin) > kMaxTagLine) break;
    p = next;
  }
  line.resize(size_t(p - begin));
  return line;
}

// The emblem bitmap of a tag's file name when the file exists and loads.
const CBitmapRes* TagEmblem(const std::string& name) {
  const CEmblemRes* emblem = uictl::Emblem(name);
  return emblem && emblem->m_bitmap.GetPixels() ? &emblem->m_bitmap : nullptr;
}

}  // namespace

int UINameTag::NameFontHeight() { return g_clientInfo.m_nameFontHeight; }
int UINameTag::NameFontStyle() { return g_clientInfo.m_nameFontFlagA; }
bool UINameTag::TitleFirst() { return g_clientInfo.m_nameFontFlagB != 0; }

int UINameTag::Extent(const std::string& line, bool vertical) {
  const int h = NameFontHeight(), style = NameFontStyle();
  // The 8 is a margin of 4 pixels at both ends, matching the text start of 4 in OnDraw.
  return (vertical ? GetVerticalTextHeight(line.c_str(), 0, 0, h, style)
                   : GetTextWidth(line.c_str(), 0, 0, h, style)) +
         8;
}

int UINameTag::BuildLines(const ActorNameInfo& info, bool cutAtHash, const char* partyFormat,
                          const char* guildFormat, bool vertical) {
  m_lines.clear();
  const std::string& party = info.texts[1];
  const std::string& guild = info.texts[2];
  const std::string& title = info.texts[3];
  std::string name = info.texts[0];
  // Without a "#" find gives npos and the whole name stays; "abc#1" becomes "abc".
  if (cutAtHash) name = name.substr(0, name.find('#'));
  int extent = 0;
  if (TitleFirst()) {
    // Party and guild are not shown in this mode; a name alone may be narrower than 32.
    if (!title.empty()) {
      m_lines.push_back(title.substr(0, kMaxTagLine));
      extent = std::max(32, Extent(m_lines.back(), vertical));
    }
    m_lines.push_back(name.substr(0, kMaxTagLine));
    return std::max(extent, Extent(m_lines.back(), vertical));
  }
  // The party shares the name's line, while the title appears only on the guild line, so an actor
  // without a guild shows no title here.
  m_lines.push_back(party.empty() ? name.substr(0, kMaxTagLine)
                                  : FormatTagLine(partyFormat, name, party));
  extent = std::max(32, Extent(m_lines.back(), vertical));
  if (!guild.empty()) {
    m_lines.push_back(FormatTagLine(guildFormat, guild, title));
    extent = std::max(extent, Extent(m_lines.back(), vertical));
  }
  return extent;
}

// ---- UINameTag ----

void UINameTag::SetName(const char* text) {
  if (!text) return;
  if (!m_lines.empty() && m_lines[0] == text) return;
  m_lines.assign(1, text);
  m_textExtent = std::max(32, Extent(m_lines[0], false));
  Resize(m_textExtent, NameFontHeight() + 8);
  Invalidate();
}

void UINameTag::SetNameInfo(const ActorNameInfo& info, bool cutAtHash) {
  const bool korea = GetServiceType() == SERVICE_KOREA;
  // Service 0 brackets both the party and the guild line with corner brackets.
  static const std::string kCorners = Korean("%s『%s』");
  m_textExtent = BuildLines(info, cutAtHash, korea ? kCorners.c_str() : "%s (%s)",
                            korea ? kCorners.c_str() : "%s [%s]", false);
  // With a 12-pixel font a line takes 14, so two lines give 2 * 14 + 6 = 34: 4 above the text, and
  // below it the last line's gap of 2 plus the 2 left over.
  Resize(m_textExtent, int(m_lines.size()) * LineHeight() + 6);
  Invalidate();
}

void UINameTag::SetEmblem(const char* fileName) {
  if (!fileName) return;
  m_emblemName = fileName;
  // Adds to m_textExtent and not to m_w, so repeated calls do not widen the tag further: an extent
  // of 100 gives 125 each time.
  if (!m_emblemName.empty()) Resize(m_textExtent + 25, std::max(m_h, kEmblemSide));
  Invalidate();
}

void UINameTag::OnDraw() {
  ClearDC(uictl::kKeyColor);
  int x = 4;
  // The text moves right only when the bitmap really loads; a name without a usable file keeps its
  // reserved room but draws from 4.
  if (const CBitmapRes* emblem = TagEmblem(m_emblemName)) {
    DrawBitmap(4, (m_h - kEmblemSide) / 2, emblem, true);
    x = 32;
  }
  const int h = NameFontHeight(), style = NameFontStyle();
  int y = 4;
  for (const std::string& line : m_lines) {
    TextOutWithOutline(x, y, line.c_str(), 0, m_textColor, m_shadowColor, 0, h, style);
    y += LineHeight();
  }
}

// ---- UIVerticalNameTag ----

void UIVerticalNameTag::SetName(const char* text) {
  if (!text) return;
  if (!m_lines.empty() && m_lines[0] == text) return;
  m_lines.assign(1, text);
  m_textLength = std::max(32, Extent(m_lines[0], true));
  // Width and height swap roles against the horizontal tag: the font height sets the width and the
  // text length the height.
  Resize(NameFontHeight() + 8, m_textLength);
  Invalidate();
}

void UIVerticalNameTag::SetNameInfo(const ActorNameInfo& info, bool cutAtHash) {
  // The formats here are the same for every service; the corner brackets belong to the horizontal
  // tag alone.
  m_textLength = BuildLines(info, cutAtHash, "%s (%s)", "%s [%s]", true);
  Resize(int(m_lines.size()) * LineHeight() + 6, m_textLength);
  Invalidate();
}

void UIVerticalNameTag::SetEmblem(const char* fileName) {
  if (!fileName) return;
  // An empty name clears the emblem as in the horizontal tag: the one tag serves every actor
  // under the mouse, and a guildless actor must not show the last actor's emblem.
  m_emblemName = fileName;
  // Uses m_textLength, since the vertical overrides leave m_textExtent unset.
  if (!m_emblemName.empty()) Resize(std::max(m_w, kEmblemSide), m_textLength + 25);
  Invalidate();
}

void UIVerticalNameTag::OnDraw() {
  ClearDC(uictl::kKeyColor);
  int y = 4;
  if (const CBitmapRes* emblem = TagEmblem(m_emblemName)) {
    DrawBitmap((m_w - kEmblemSide) / 2, 0, emblem, true);
    // The columns start 4 pixels below the 24-pixel emblem, which sits at the top edge.
    y = 28;
  }
  const int h = NameFontHeight(), style = NameFontStyle();
  int x = 4;
  for (const std::string& line : m_lines) {
    TextOutVerticalWithOutline(x, y, line.c_str(), 0, m_textColor, m_shadowColor, 0, h, style);
    x += LineHeight();
  }
}
