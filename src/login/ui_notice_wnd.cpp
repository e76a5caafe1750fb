// The notice window.
#include "login/ui_notice_wnd.h"

#include <algorithm>

#include "login/login_window_util.h"
#include "platform/fs.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"

namespace {

// Shows a notice text page by page and remembers on disk how far it was read. OnCreate builds the
// controls, compares the notice with the copy kept from the last showing, and either closes at
// once or splits the text into pages and picks the first line to show. Messages and the wheel then
// move m_page and m_pos, and Refresh carries that state to the scroll bar and the text controls.
// OnOk turns the position into one byte for the next opening.
constexpr char kNoticeFile[] = "notice_patch.txt";
constexpr char kCheckFile[] = "notice_check.txt";
constexpr char kReadFile[] = "notice_read.txt";
constexpr size_t kComparedBytes = 1000;

enum : int32_t { kNoticeCmdOk = 118, kNoticeCmdBack = 180, kNoticeCmdNext = 152 };

// When the file cannot be opened, out is left as it was, so callers that ignore the result must
// pass in an empty string.
bool ReadWhole(const char* name, std::string* out) {
  plat::fs::OsFile f;
  if (!f.OpenRead(name)) return false;
  out->assign(size_t(f.Size()), '\0');
  uint32_t got = 0;
  if (!out->empty() && !f.Read(out->data(), uint32_t(out->size()), &got)) return false;
  out->resize(got);
  return true;
}

bool WriteWhole(const char* name, const std::string& bytes) {
  plat::fs::OsFile f;
  return f.CreateReadWrite(name) && f.Write(bytes.data(), uint32_t(bytes.size()));
}

}  // namespace

// Gives at least one page, even for empty text, where it is [0, 0). The lines A, ^, B give the
// pages [0, 1) and [2, 3).
NoticePages SplitNotice(const std::string& text) {
  NoticePages n;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      n.lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) n.lines.push_back(line);
  int first = 0;
  for (int i = 0; i < int(n.lines.size()); ++i) {
    if (n.lines[size_t(i)].find('^') == std::string::npos) continue;
    if (int(n.pages.size()) == NoticePages::kMaxPages - 1) break;  // the rest joins the last page
    n.pages.push_back({first, i});
    first = i + 1;
  }
  n.pages.push_back({first, int(n.lines.size())});
  return n;
}

void UINoticeWnd::OnCreate(int w, int h) {
  for (int k = 0; k < kShownLines; ++k) {
    auto* text = new UIStaticText;
    text->Create(540, 16);
    text->Move(30, 22 + 18 * k);
    AddChild(text);
    m_lines[size_t(k)] = text;
  }
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(583, 18, 1, h - 48);
  AddChild(m_scrollBar);
  loginui::AddButton(this, kNoticeCmdOk, "btn_ok", 534, 376);
  loginui::AddButton(this, kNoticeCmdBack, "btn_back", 244, 376);
  loginui::AddButton(this, kNoticeCmdNext, "btn_next", 294, 376);
  m_defPushId = kNoticeCmdOk;
  (void)w;

  std::string notice, check, read;
  if (!plat::fs::Exists(kNoticeFile)) {
    WriteWhole(kNoticeFile, Korean("공지사항파일없음"));
    Close();
    return;
  }
  if (!plat::fs::Exists(kCheckFile)) WriteWhole(kCheckFile, Korean("없으니만들자"));
  if (!plat::fs::Exists(kReadFile)) WriteWhole(kReadFile, std::string(1, '\0'));
  ReadWhole(kNoticeFile, &notice);
  ReadWhole(kCheckFile, &check);
  // An empty check text counts as a change. Otherwise up to the first 1000 bytes are compared, and
  // a check text that ends earlier than the notice within them is a change too.
  bool changed = check.empty();
  for (size_t i = 0; !changed && i < std::min(notice.size(), kComparedBytes); ++i)
    changed = i >= check.size() || notice[i] != check[i];
  uint8_t readTo = 0;
  if (changed) {
    WriteWhole(kReadFile, std::string(1, '\0'));
  } else if (ReadWhole(kReadFile, &read) && !read.empty()) {
    readTo = uint8_t(read[0]);
    if (readTo == kReadToEnd) {
      Close();
      return;
    }
  }
  m_notice = SplitNotice(notice);
  WriteWhole(kCheckFile, notice);
  m_page = 0;
  m_pos = std::clamp<int>(changed ? 0 : readTo, MinPos(), MaxPos());
  Refresh();
}

int UINoticeWnd::MinPos() const { return m_notice.pages[size_t(m_page)][0]; }

// A page of 40 lines starting at 0 scrolls up to 40 - 19 = 21; a page shorter than the window
// stays at its first line.
int UINoticeWnd::MaxPos() const {
  return std::max(MinPos(), m_notice.pages[size_t(m_page)][1] - kShownLines);
}

void UINoticeWnd::Refresh() {
  if (m_notice.pages.empty()) return;
  const auto& page = m_notice.pages[size_t(m_page)];
  if (m_scrollBar) {
    m_scrollBar->SetRange(page[1] - page[0], kShownLines, page[1] - page[0]);
    m_scrollBar->SetPos(m_pos - page[0]);
  }
  std::string text;
  ReadWhole(kNoticeFile, &text);  // read again: the notice may have been replaced meanwhile
  // Only the lines are replaced; the page ranges stay those of the opening, which is why each line
  // is also checked against the new line count.
  m_notice.lines = SplitNotice(text).lines;
  for (int k = 0; k < kShownLines; ++k) {
    const int line = m_pos + k;
    const bool inPage = line < page[1] && line < int(m_notice.lines.size());
    if (m_lines[size_t(k)]) m_lines[size_t(k)]->SetText(inPage ? m_notice.lines[size_t(line)].c_str() : "", 0);
  }
  Invalidate();
}

// At position 20 of at most 21, a delta of 6 moves to 21 and returns 1.
int UINoticeWnd::Scroll(int delta) {
  const int before = m_pos;
  m_pos = std::clamp(m_pos + delta, MinPos(), MaxPos());
  Refresh();
  return m_pos - before;
}

void UINoticeWnd::OnOk() {
  loginui::PlayButtonSound();
  const int end = m_notice.pages.empty() ? 0 : m_notice.pages[size_t(m_page)][1];
  // Only a position on page 0 with lines left below is stored; anything else counts as read to the
  // end. With 40 lines, OK at position 0 stores 19, the first line not yet shown; at 10 it stores
  // 21, the last full screen; at 21 it stores 255. The cap of 254 keeps a position from looking
  // like kReadToEnd.
  uint8_t value = kReadToEnd;
  if (m_page == 0 && m_pos < 256 && m_pos + kShownLines < end)
    value = uint8_t(std::clamp(std::min(m_pos + kShownLines, end - kShownLines), 0, 254));
  WriteWhole(kReadFile, std::string(1, char(value)));
  Close();
}

void UINoticeWnd::Close() {
  m_closing = true;
  windowMgr.PostDeleteWindow(this);
}

void UINoticeWnd::OnWheel(int delta) {
  if (delta != 0) Scroll(delta < 0 ? 6 : -6);
}

void UINoticeWnd::OnDraw() {
  const auto bitmap = [](const char* name) {
    return uictl::SkinBitmap(uictl::UIName((std::string("basic_interface\\") + name).c_str()));
  };
  const CBitmapRes* left = bitmap("titlebar_left.bmp");
  const CBitmapRes* right = bitmap("titlebar_right.bmp");
  const CBitmapRes* mid = bitmap("titlebar_mid.bmp");
  if (mid)
    for (int x = 12; x < m_w - 12; x += 12) DrawBitmap(x, 0, mid, false);
  if (left) DrawBitmap(0, 0, left, false);
  if (right) DrawBitmap(m_w - 12, 0, right, false);
  const CBitmapRes* sideL = bitmap("itemwin_left.bmp");
  const CBitmapRes* sideR = bitmap("itemwin_right.bmp");
  for (int y = 17; y < m_h; y += 8) {
    if (sideL) DrawBitmap(0, y, sideL, false);
    if (sideR) DrawBitmap(m_w - 8, y, sideR, false);
  }
  DrawBox(8, 17, m_w - 16, m_h - 17, loginui::ChipColor(2, 2));
  loginui::DrawButtonBar(this);
}

int UINoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  switch (message) {
    case UM_ENTER: OnOk(); return 0;
    case UM_SCROLL_V: return Scroll(static_cast<int>(a1));
    case UM_PAGE_UP: return Scroll(-1);
    case UM_PAGE_DOWN: return Scroll(1);
    case UM_COMMAND: break;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  switch (static_cast<int>(a1)) {
    case kNoticeCmdOk: OnOk(); return 0;
    case kNoticeCmdNext:
      // On the last page the page stays, but the view still returns to its first line.
      if (m_page + 1 < int(m_notice.pages.size())) ++m_page;
      m_pos = MinPos();
      Refresh();
      return 0;
    case kNoticeCmdBack:
      if (m_page > 0) --m_page;
      m_pos = MinPos();
      Refresh();
      return 0;
    default: return 0;
  }
}
