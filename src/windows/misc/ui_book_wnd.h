// UIBookWnd (106): a book's text file shown 19 lines a page, with previous, next, bookmark and
// close buttons, or read aloud a line every 4 seconds as chat lines and a floating caption. The
// bookmark (one page per server and character) lives in the settings store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIAlignedTextBox;
class UIMessageTextList;
class UISpriteButton;

enum : int32_t {
  UM_SHOW_PAGE = 92,
  UM_READ_ALOUD = 93,
  UM_OPEN_BOOK = 94,
  UM_STOP_READING = 114,
};

class UIBookWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kLinesPerPage = 19;
  static constexpr uint32_t kReadStepMs = 4000;
  static constexpr uint32_t kReadColour = 0xE1E4FF;
  static constexpr int32_t kIdRead = 221, kIdReadAloud = 222;
  static constexpr int32_t kIdBookmark = 290, kIdPrevPage = 288, kIdNextPage = 289, kIdClose = 135;
  static constexpr size_t kBookNameBytes = 99;

  ~UIBookWnd() override;
  void OnCreate(int w, int h) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Fills the lines, counts and page colour from a book file's bytes (need not end in a zero).
  void LoadText(const char* bytes, size_t size);
  // The bookmarked page of `bookName` for the current server and character (1 when none).
  static int32_t LoadBookmark(const std::string& bookName);
  // Replaces the character's bookmark with `bookName` at `page`.
  static void SaveBookmark(const std::string& bookName, int32_t page);
  // The settings key holding the current character's bookmark.
  static std::string BookmarkKeyPath();
  // The line without its colour codes; in multi-language mode its charset tag goes in front of
  // every piece of text between codes.
  static std::string SpokenLine(const std::string& line);

  UIMessageTextList* m_pageList = nullptr;
  UIAlignedTextBox* m_captionBox = nullptr;
  std::string m_bookName;
  int32_t m_lineCount = 0;
  int32_t m_pageCount = 0;
  int32_t m_page = 1;
  int32_t m_readLine = -1;
  uint32_t m_readTime = 0;
  uint8_t m_readingAloud = 0;
  int32_t m_bgRed = 255, m_bgGreen = 255, m_bgBlue = 255;
  std::vector<std::string> m_lines;
  std::array<UISpriteButton*, 4> m_buttons{};

 private:
  void OpenBook(const char* idText, intptr_t button, int32_t page);
  void ShowPage(int32_t page);
  void StartOrStopReading(int32_t page);
  void ReadStep();
  // Page `page` (0: the bookmark) kept within the book.
  int32_t ResolvePage(int32_t page) const;
  void DeleteCaption();
  void Close();
};
