// The client's built-in texts in the service's code page.
#include "session/tables/code_page_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/client_info.h"
#include "platform/codepage.h"

namespace {

// A built-in text reaches a service's font only in that service's code page: Korean bytes on the
// Korean service, the code page's own form where it has the character, else the plain text given.
TEST(ServiceTextTest, EachServiceGetsItsOwnCodePagesForm) {
  const int32_t savedService = g_clientInfo.m_serviceType, savedCodePage = g_codePage;
  const struct {
    int32_t service, codePage;
    const char* utf8;
    std::string expected;
  } cases[] = {
      {SERVICE_KOREA, 949, "★", plat::codepage::Utf8ToCp("★", 949)},
      {SERVICE_KOREA, 0, "책이 없습니다", Korean("책이 없습니다")},
      {SERVICE_AMERICA, 0, "★", "*"},
      {SERVICE_AMERICA, 0, "책이 없습니다", "no book"},
      {SERVICE_JAPAN, 932, "★", plat::codepage::Utf8ToCp("★", 932)},
      {SERVICE_JAPAN, 932, "책이 없습니다", "no book"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.service) + " " + c.utf8);
    g_clientInfo.m_serviceType = c.service;
    g_codePage = c.codePage;
    const std::string otherwise = std::string(c.utf8) == "★" ? "*" : "no book";
    EXPECT_EQ(ServiceText(c.utf8, otherwise.c_str()), c.expected);
  }
  EXPECT_NE(plat::codepage::Utf8ToCp("★", 932), plat::codepage::Utf8ToCp("★", 949));
  g_clientInfo.m_serviceType = savedService;
  g_codePage = savedCodePage;
}

}  // namespace
