// The ten chat shortcut lines: defaults from the message table, stored values, the 50-byte limit
// (the line, then its terminator) and the translation of the built-in command texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/settings.h"
#include "session_fixture.h"

namespace {

const char kKey[] = "Software\\Brannox Soft\\Quillfen\\ShortCutList";

using ChatShortcutsTest = SessionTest;

TEST_F(ChatShortcutsTest, WithoutAKeyEveryLineIsItsMessageText) {
  session->m_chatShortcuts = {"x"};
  session->LoadChatShortcuts();
  const std::vector<std::string> want = {"/!",       "/?",       K("/기쁨"), K("/하트"), K("/땀"),
                                         K("/아하"), K("/짜증"), K("/화"),   K("/돈"),   "/..."};
  EXPECT_EQ(session->m_chatShortcuts, want);
}

TEST_F(ChatShortcutsTest, StoredValuesReplaceTheDefaults) {
  auto key = plat::SettingsKey::Create(kKey);
  ASSERT_TRUE(key);
  key->SetString("0", "hello");
  key->SetString("1", "");                    // empty: default stays
  key->SetString("2", K("/기쁨"));            // its own row: the message text
  key->SetString("3", K("/기쁨"));            // another row's text stays
  key->SetString("4", std::string(50, 'a'));  // 50 bytes and the zero fit
  key->SetString("5", std::string(51, 'b'));  // does not fit: default stays
  key->SetString("7", std::string(49, 'c'));
  key->SetDword("6", 0x00414243);             // any type is taken as text
  key->Close();
  session->LoadChatShortcuts();
  EXPECT_EQ(session->m_chatShortcuts[0], "hello");
  EXPECT_EQ(session->m_chatShortcuts[1], "/?");
  EXPECT_EQ(session->m_chatShortcuts[2], K("/기쁨"));
  EXPECT_EQ(session->m_chatShortcuts[3], K("/기쁨"));
  EXPECT_EQ(session->m_chatShortcuts[4], std::string(50, 'a'));
  EXPECT_EQ(session->m_chatShortcuts[5], K("/아하"));
  EXPECT_EQ(session->m_chatShortcuts[6], "CBA");
  EXPECT_EQ(session->m_chatShortcuts[7], std::string(49, 'c'));
  EXPECT_EQ(session->m_chatShortcuts[9], "/...");
}

}  // namespace
