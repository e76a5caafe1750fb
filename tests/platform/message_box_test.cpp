// The headless message box: the one writer of the client's diagnostics.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A box no one can see goes to stderr as one line, its Korean bytes as UTF-8.
TEST(MessageBoxTest, HeadlessBoxesWriteUtf8Lines) {
  const char* old = std::getenv("QUILLFEN_HEADLESS");
  const std::string saved = old ? old : "";
  setenv("QUILLFEN_HEADLESS", "1", 1);
  plat::SetMessageBoxHandler(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(plat::MessageBox("Spr :: Cannot find File : \xC0\xCC\xC6\xD1\xC6\xAE\\x.spr", "Error",
                             plat::kMbOk),
            plat::kIdOk);
  plat::WriteDiagnostic("effect: \xB9\xF6\xC6\xB0");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[Error] Spr :: Cannot find File : 이팩트\\x.spr\neffect: 버튼\n");
  if (old)
    setenv("QUILLFEN_HEADLESS", saved.c_str(), 1);
  else
    unsetenv("QUILLFEN_HEADLESS");
}
