// UIChatLogList: the lines of a chat, wrapped to the list's width, each with a colour and an
// optional line text (what a double click hands the parent), kept to 240 lines, following the
// newest line unless scrolled back, drawn with a one-pixel shadow over the chat window, and saved
// to a file plainly or with a key line. UIChatLogList2 and UIChatLogList3 are the opaque forms of
// the whisper and chat-room windows (the third with row selection and balloon help for cut rows);
// UIMailTextList is the mail windows' form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/ui_list_box.h"

// Sent to the parent: UM_COMMAND with this as a1 and the line text as a2 on a double click.
enum : int32_t { CHATLOG_CMD_LINE = 281 };
// UIChatLogList3 sends its parent this message when the right button is released over it.
enum : int32_t { UM_CHATLOG_RBUTTONUP = 49 };

class UIChatLogList : public UIListBox {
 public:
  UIChatLogList();
  ~UIChatLogList() override = default;
  void Resize(int w, int h) override;
  bool IsPassThrough() override { return true; }
  void SetShow(int flag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnLBtnUp(int, int) override {}
  void Create(int x, int y, int w, int h, int translucent) override;
  void ClearItems() override;

  using UIListBox::AddItem;
  // Wraps the text to the width less 16 and adds every piece with the same colour and line text.
  void AddText(const char* text, uint32_t color, const char* lineText);
  void AddLine(const char* text, uint32_t color, const char* lineText);
  // Keeps the newer half of the lines.
  void DropOlderHalf();
  // 1 when the lines were saved as the file of the game-folder name, else 0 (an old file stays).
  int SaveText(const char* fileName);
  // The same followed by the key line.
  int SaveTextWithKey(const char* fileName);

  std::vector<std::string> m_lineTexts;
  std::vector<uint32_t> m_lineColors;
  int32_t m_lineLimit = 240;

 protected:
  // Whether the list shows its last possible row (or has no bar): new lines keep it there.
  bool AtNewest() const;
  int NewestFirstRow() const;
  void ShowNewest();
  uint32_t LineColor(int row) const;
  // Right-aligned lines: service type 19 with right-to-left text.
  static bool RightAligned();
  // Lines in their colours at (2, y + 3), right-aligned when the language asks for it.
  void DrawPlainLines(int fontHeight, bool rightAligned);
};

class UIChatLogList2 : public UIChatLogList {
 public:
  ~UIChatLogList2() override = default;
  bool IsPassThrough() override { return false; }
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  void Create(int x, int y, int w, int h, int translucent) override;

  int32_t m_bgR2 = 255, m_bgG2 = 255, m_bgB2 = 255;
};

class UIChatLogList3 : public UIChatLogList2 {
 public:
  ~UIChatLogList3() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
};

class UIMailTextList : public UIChatLogList {
 public:
  ~UIMailTextList() override = default;
  void Resize(int w, int h) override;
  bool IsPassThrough() override { return false; }
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  void Create(int x, int y, int w, int h, int translucent) override;

  using UIChatLogList::AddItem;
  // Wraps the text to the width less the prefix's room and adds "prefix" + piece for each piece.
  void AddItem(const char* text, uint32_t color, const char* prefix);
  void AddColoredLine(const char* text, uint32_t color);
  void SetScrollPos(int pos);

  int32_t m_mailBgR = 255, m_mailBgG = 255, m_mailBgB = 255;
  int32_t m_follow = 1;
  int32_t m_fontHeight = 12;
};
