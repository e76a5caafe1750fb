// The book reader: paging, the bookmark in the settings store, and reading aloud on the clock.
#include "windows/misc/ui_book_wnd.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_box.h"
#include "ui/language/language.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

namespace {

constexpr int kPageTextBytes = 100;   // the page list's wrap budget per line
constexpr size_t kKeyPartBytes = 64;  // server, character and book names in the bookmark key
constexpr int kColorCodeBytes = 7;    // '^' and six hexadecimal digits

struct ButtonRow {
  const char* name;
  int32_t id;
  int32_t tipMsg;
};
const ButtonRow kButtonRows[4] = {
    {"책갈피", UIBookWnd::kIdBookmark, 1296},
    {"책왼쪽", UIBookWnd::kIdPrevPage, 1297},
    {"책오른쪽", UIBookWnd::kIdNextPage, 1298},
    {"책닫기", UIBookWnd::kIdClose, 1299},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsColorCodeAt(const std::string& s, size_t i) {
  if (s[i] != '^' || i + kColorCodeBytes > s.size()) return false;
  for (size_t k = 1; k < size_t(kColorCodeBytes); ++k)
    if (HexDigit(s[i + k]) < 0) return false;
  return true;
}

uint32_t ColorRef(int r, int g, int b) {
  return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

// The decimal item id of the opener's text, when it is one; the file name is built from the
// number alone so nothing else of the text reaches the path.
std::optional<uint32_t> ParseItemId(const char* text) {
  if (!text || !*text) return std::nullopt;
  const char* end = text + std::strlen(text);
  uint32_t id = 0;
  const auto [ptr, ec] = std::from_chars(text, end, id);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

std::string BookDisplayName(uint32_t itemId) {
  ItemInfo item;
  item.SetItemName(int32_t(itemId));
  item.m_isIdentified = 1;
  char name[ItemInfo::kNameBufferSize] = {};
  item.PrintDisplayName(name, sizeof name);
  return name;
}

}  // namespace

UIBookWnd::~UIBookWnd() { DeleteCaption(); }

void UIBookWnd::OnCreate(int w, int h) {
  m_pageList = new UIMessageTextList;
  m_pageList->Create(30, 45, w - 60, h - 60, 0);
  AddChild(m_pageList);
  const int places[4][2] = {{10, 25}, {w - 57, 25}, {w - 35, 25}, {w - 25, h - 25}};
  for (size_t k = 0; k < 4; ++k) {
    const std::string base = std::string("book\\") + Korean(kButtonRows[k].name);
    auto* button = new UISpriteButton;
    button->SetSprName((base + ".spr").c_str());
    button->SetActName((base + ".act").c_str());
    button->Create(button->GetFrameWidth(0, 0), button->GetFrameHeight(0, 0));
    button->Move(places[k][0], places[k][1]);
    button->SetId(kButtonRows[k].id);
    button->SetToolTip(GetMsgStr(kButtonRows[k].tipMsg));
    AddChild(button);
    m_buttons[k] = button;
  }
}

void UIBookWnd::OnDraw() {
  dlg::DrawTitleBar(this, false);
  char title[160];
  std::snprintf(title, sizeof title, "%s ( %d / %d )", m_bookName.c_str(), m_page, m_pageCount);
  TextOutA(m_w / 2 - 72, 2, title, 0, 0, 12, 0x00000000);
  const uint32_t page = ColorRef(m_bgRed, m_bgGreen, m_bgBlue);
  DrawBox(0, 17, m_w, m_h - 17, dlg::Chip(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 18, page);
  if (m_pageList) {
    m_pageList->m_textBgR = m_bgRed;
    m_pageList->m_textBgG = m_bgGreen;
    m_pageList->m_textBgB = m_bgBlue;
  }
}

void UIBookWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

int UIBookWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case kIdBookmark:
          SaveBookmark(m_bookName, m_page);
          return 0;
        case kIdPrevPage:
          return SendMsg(sender, UM_ARROW_LEFT, 0, 0, 0, 0);
        case kIdNextPage:
          return SendMsg(sender, UM_ARROW_RIGHT, 0, 0, 0, 0);
        case kIdClose:
          SaveBookmark(m_bookName, m_page);
          Close();
          return 0;
        default:
          return 0;
      }
    case UM_ARROW_LEFT:
      if (!m_readingAloud) ShowPage(std::max(m_page - 1, 1));
      return 0;
    case UM_ARROW_RIGHT:
      if (!m_readingAloud) ShowPage(m_page < m_pageCount ? m_page + 1 : m_page);
      return 0;
    case UM_SHOW_PAGE:
      ShowPage(int32_t(a1));
      return 0;
    case UM_READ_ALOUD:
      StartOrStopReading(int32_t(a1));
      return 0;
    case UM_OPEN_BOOK:
      OpenBook(reinterpret_cast<const char*>(a1), a2, int32_t(a3));
      return 0;
    case UM_STOP_READING:
      Close();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIBookWnd::OpenBook(const char* idText, intptr_t button, int32_t page) {
  const std::optional<uint32_t> id = ParseItemId(idText);
  if (!id) return;
  const std::string name = GetShortenTextByBytes(BookDisplayName(*id).c_str(), int(kBookNameBytes));
  if (name == m_bookName) {
    if (!m_readingAloud && button == kIdRead) return;
    page = m_page;
  }
  std::string fileName = "book\\" + std::to_string(*id) + ".txt";
  if (GetServiceType() == SERVICE_GERMANY && g_language)
    fileName = g_language->m_languageFolder + fileName;
  if (g_language) fileName = g_language->GetLocalFileName(fileName.c_str());
  File file;
  // A book that does not open leaves the window, its name included, as it was.
  if (!file.Open(fileName.c_str(), File::kModeRead)) return;
  m_bookName = name;
  LoadText(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize());
  if (button == kIdRead)
    ShowPage(page);
  else
    StartOrStopReading(page);
}

void UIBookWnd::LoadText(const char* bytes, size_t size) {
  // The file need not end in a zero byte, nor be free of them: the text ends at the first.
  const std::string text(bytes ? bytes : "", bytes ? strnlen(bytes, size) : 0);
  m_lines.clear();
  WrapText(text.c_str(), &m_lines, m_pageList ? m_pageList->m_w - 10 : 0);
  if (!text.empty() && text[0] == '%') {
    // Six digits after the '%'; a character that is not one, or the text's end, counts as 0.
    int digits[6] = {};
    for (size_t k = 0; k < 6 && k + 1 < text.size(); ++k)
      digits[k] = std::max(HexDigit(text[k + 1]), 0);
    m_bgRed = digits[0] * 16 + digits[1];
    m_bgGreen = digits[2] * 16 + digits[3];
    m_bgBlue = digits[4] * 16 + digits[5];
    if (!m_lines.empty()) m_lines.erase(m_lines.begin());
  } else {
    g_skinMgr.GetChipColor(2, 2, &m_bgRed, &m_bgGreen, &m_bgBlue);
  }
  m_lineCount = int32_t(m_lines.size());
  m_pageCount = (m_lineCount + kLinesPerPage - 1) / kLinesPerPage;
}

int32_t UIBookWnd::ResolvePage(int32_t page) const {
  if (page == 0) page = LoadBookmark(m_bookName);
  // A page from the server or the store outside the book (it may have become shorter) opens
  // the first page; a negative one would read before the first line.
  return page < 1 || page > m_pageCount ? 1 : page;
}

void UIBookWnd::ShowPage(int32_t page) {
  m_readingAloud = 0;
  SetShow(1);
  DeleteCaption();
  m_page = ResolvePage(page);
  if (!m_pageList) return;
  m_pageList->ClearItems();
  const std::string tag =
      g_multiLanguage && g_language ? g_language->GetCharsetTag(0) : std::string();
  const int32_t first = (m_page - 1) * kLinesPerPage;
  for (int32_t i = first; i < first + kLinesPerPage && i < m_lineCount; ++i) {
    const std::string line = tag + m_lines[size_t(i)];
    m_pageList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(line.c_str()),
                        kPageTextBytes, 0, 0);
  }
  Invalidate();
  windowMgr.PutWindowOnTop(this);
}

void UIBookWnd::StartOrStopReading(int32_t page) {
  m_readingAloud = !m_readingAloud;
  SetShow(0);
  if (!m_readingAloud) {
    Close();
    return;
  }
  // Back-dated one step so the first line comes at once; 0 means stopped, so it is never 0.
  m_readTime = plat::TimeMs() - kReadStepMs;
  if (m_readTime == 0) m_readTime = uint32_t(-1);
  m_page = ResolvePage(page);
  m_readLine = (m_page - 1) * kLinesPerPage;
  if (m_readLine > m_lineCount) m_readLine = 0;
}

void UIBookWnd::OnProcess() {
  UIFrameWnd::OnProcess();
  // One step a frame at most: a stalled clock catches up a line a frame, not all at once.
  if (m_readingAloud && m_readTime != 0 && plat::TimeMs() - m_readTime >= kReadStepMs) ReadStep();
}

void UIBookWnd::ReadStep() {
  if (m_readLine < 0 || m_readLine >= m_lineCount) {
    m_readTime = 0;
    Close();
    return;
  }
  // One blank line between paragraphs is passed over; a second one is read as a pause.
  const std::string& at = m_lines[size_t(m_readLine)];
  if ((at.empty() || at == " ") && m_readLine + 1 < m_lineCount) ++m_readLine;
  const std::string line = SpokenLine(m_lines[size_t(m_readLine)]);
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(line.c_str()), kReadColour, 0, 0);
  if (!m_captionBox) {
    m_captionBox = new UIAlignedTextBox;
    m_captionBox->Create(8, 8);
    windowMgr.PushWindow(m_captionBox);
  }
  m_captionBox->SetText(line.c_str(), kPageTextBytes);
  m_captionBox->Move((windowMgr.ScreenWidth() - 640) / 2 - m_captionBox->m_w / 2 + 320, 81);
  m_captionBox->m_textColor = kReadColour;
  ++m_readLine;
  m_readTime = plat::TimeMs();
  if (m_readTime == 0) m_readTime = uint32_t(-1);
}

std::string UIBookWnd::SpokenLine(const std::string& line) {
  std::string tag, body = line;
  if (g_multiLanguage && body.size() >= 3 && body[0] == '|' && HexDigit(body[1]) >= 0 &&
      HexDigit(body[2]) >= 0) {
    tag = body.substr(0, 3);
    body.erase(0, 3);
  }
  std::string out;
  bool pieceStart = true;
  for (size_t i = 0; i < body.size();) {
    if (IsColorCodeAt(body, i)) {
      i += kColorCodeBytes;
      pieceStart = true;
      continue;
    }
    if (pieceStart) out += tag;
    pieceStart = false;
    out += body[i++];
  }
  return out;
}

std::string UIBookWnd::BookmarkKeyPath() {
  auto part = [](const std::string& name) {
    const std::string safe = SafeSettingsKeyPart(name, kKeyPartBytes);
    return safe.empty() ? std::string("_") : safe;
  };
  const char* charName = g_session.GetCharName();
  return std::string(kRegistryBaseKey) + "\\BookMark\\" + part(g_session.m_serverName) + "\\" +
         part(charName ? charName : "");
}

int32_t UIBookWnd::LoadBookmark(const std::string& bookName) {
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Open(BookmarkKeyPath());
  uint32_t page = 1;
  if (!key || !key->QueryDword(SafeSettingsKeyPart(bookName, kKeyPartBytes), page)) return 1;
  return int32_t(page);
}

void UIBookWnd::SaveBookmark(const std::string& bookName, int32_t page) {
  const std::string path = BookmarkKeyPath();
  plat::SettingsKey::Delete(path);
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Create(path);
  if (!key) return;
  key->SetDword(SafeSettingsKeyPart(bookName, kKeyPartBytes), uint32_t(page));
}

void UIBookWnd::DeleteCaption() {
  // The manager may have removed the caption itself (all windows cleared): only a listed one is
  // queued for deletion.
  const auto& listed = windowMgr.GetWindows();
  if (m_captionBox && std::find(listed.begin(), listed.end(), m_captionBox) != listed.end())
    windowMgr.PostDeleteWindow(m_captionBox);
  m_captionBox = nullptr;
}

void UIBookWnd::Close() {
  DeleteCaption();
  windowMgr.DeleteWindow(WID_BOOKWND);
}
