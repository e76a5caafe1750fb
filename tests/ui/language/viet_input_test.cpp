// The Vietnamese keystroke engine: Telex and VNI key sequences against the code page 1258 bytes
// that iconv makes of the same letters, the edits it sends, and switching it on and off.
#include "ui/language/viet_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

// Types `keys` through a handler and returns what the target would hold.
struct VietTyping {
  explicit VietTyping(int layout) {
    handler.Init(
        [this](uint32_t msg, uintptr_t wParam, intptr_t lParam) {
          EXPECT_EQ(msg, UM_VIET_CHAR);
          EXPECT_EQ(lParam, 1);
          sent.push_back(static_cast<uint32_t>(wParam));
          if (wParam == 8) {
            if (!text.empty()) text.pop_back();
          } else {
            text += static_cast<char>(wParam & 0xFF);
            if (wParam & 0xFF00) text += static_cast<char>(wParam >> 8);
          }
        },
        VietInputHandler::kCreateEngine, layout);
    handler.m_on = 1;
  }
  std::string Type(const std::string& keys) {
    for (char k : keys) {
      const auto key = static_cast<uint8_t>(k);
      if (handler.OnKey(key)) handler.Compose(key);
    }
    return text;
  }
  VietInputHandler handler;
  std::string text;
  std::vector<uint32_t> sent;
};

std::string Cp1258(const char* utf8) {
  std::string out;
  EXPECT_TRUE(plat::codepage::FromUtf8(1258, utf8, &out)) << utf8;
  return out;
}

struct VietCase {
  int layout;  // 0 VNI, 1 Telex
  const char* keys;
  const char* expect;  // UTF-8 with combining tone marks, as code page 1258 writes them
};

const VietCase kVietCases[] = {
    {1, "aa", "â"},         {1, "aaa", "aa"},      {1, "as", "a\u0301"},  {1, "asf", "a\u0300"},
    {1, "ow", "ơ"},         {1, "oow", "ơ"},       {1, "uw", "ư"},        {1, "dd", "đ"},
    {1, "ds", "ds"},        {1, "aw", "ă"},        {1, "asw", "ă\u0301"}, {1, "AA", "Â"},
    {1, "bas", "ba\u0301"}, {1, "ej", "e\u0323"},  {1, "ix", "i\u0303"},  {1, "yr", "y\u0309"},
    {1, "ass", "as"},       {0, "a81", "ă\u0301"}, {0, "o67", "ơ"},       {0, "u7", "ư"},
    {0, "a9", "a"},         {0, "d9", "đ"},        {0, "a11", "a1"},      {0, "a16", "â\u0301"},
    {0, "e65", "ê\u0323"},  {0, "d1", "d1"},       {0, "b1", "b1"},
};

TEST(VietInput, LayoutsComposeTheCodePageBytes) {
  for (const VietCase& c : kVietCases) {
    SCOPED_TRACE(std::string(c.layout ? "Telex " : "VNI ") + c.keys);
    VietTyping typing(c.layout);
    EXPECT_EQ(typing.Type(c.keys), Cp1258(c.expect));
  }
}

TEST(VietInput, AMarkAfterATwoByteCharacterSendsTwoBackspaces) {
  VietTyping typing(1);
  typing.Type("as");
  typing.sent.clear();
  typing.Type("w");
  const uint16_t breveAcute = static_cast<uint16_t>(0xE3 | 0xEC << 8);
  EXPECT_EQ(typing.sent, (std::vector<uint32_t>{8, 8, breveAcute}));
}

TEST(VietInput, CtrlAndAltTogetherSwitchTheHandler) {
  VietTyping typing(1);
  typing.handler.m_on = 0;
  EXPECT_EQ(typing.Type("aa"), "aa");  // off: keys pass as they are
  typing.handler.OnModifierDown(17);
  typing.handler.OnModifierDown(18);
  typing.handler.OnModifierUp(18);
  EXPECT_EQ(typing.handler.m_on, 1);
  typing.handler.OnModifierUp(17);  // only one was held: no change
  EXPECT_EQ(typing.handler.m_on, 1);
  typing.handler.OnModifierDown(18);
  typing.handler.OnModifierDown(17);
  typing.handler.OnModifierUp(17);
  EXPECT_EQ(typing.handler.m_on, 0);
}

TEST(VietInput, LayoutNumbersAndLongSyllables) {
  VietInputHandler handler;
  EXPECT_FALSE(handler.Init(nullptr, VietInputHandler::kCreateEngine, 5));
  EXPECT_TRUE(handler.Init(nullptr, 0, 1));
  EXPECT_NE(dynamic_cast<VietTelexLayout*>(handler.m_engine->m_layout.get()), nullptr);
  // A long run of modifiers keeps the buffer within its ten entries.
  VietTyping typing(1);
  typing.Type("asfrxjsfrxjsfrxj");
  EXPECT_LE(typing.handler.m_engine->m_count, VietInputEngine::kBufferSize);
  EXPECT_EQ(typing.text, Cp1258("a\u0323"));
}

}  // namespace
