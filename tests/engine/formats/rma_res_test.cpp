// CRmaRes: action definitions and their defaults, the model of each action, display values,
// comments and blank lines, the three kinds of message, numbers in tokens, action numbers out of
// range, and loading by name (including a missing file).
#include "engine/formats/rma_res.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/model_writer.h"
#include "platform/codepage.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

void Parse(CRmaRes& r, const std::string& text) { r.Parse(text.c_str(), text.size()); }

TEST(RmaRes, ActionWithoutModelAndUndefinedEntries) {
  CRmaRes r;
  // After the action number, the first value goes to third, the second to first and the third to
  // second, so 1 2 3 becomes first 2, second 3, third 1. Number 5 grows both arrays to 6 entries.
  Parse(r, "#action 5 1 2 3\n");
  ASSERT_EQ(r.m_actions.size(), 6u);
  ASSERT_EQ(r.m_actionModel.size(), 6u);
  EXPECT_EQ(r.m_actions[5].first, 2);
  EXPECT_EQ(r.m_actions[5].second, 3);
  EXPECT_EQ(r.m_actions[5].third, 1);
  EXPECT_TRUE(r.m_actions[5].extra.empty());
  // No #rsxname came before the action, so its model index is -1, whereas the entries merely
  // filled in below it have 0.
  EXPECT_EQ(r.m_actionModel[5], -1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r.m_actions[size_t(i)].first, -1) << i;
    EXPECT_EQ(r.m_actions[size_t(i)].second, -1) << i;
    EXPECT_EQ(r.m_actions[size_t(i)].third, 4) << i;
    EXPECT_EQ(r.m_actionModel[size_t(i)], 0) << i;
  }
}

TEST(RmaRes, ModelsDisplayValuesAndSkippedLines) {
  CRmaRes r;
  // An action takes the index of the latest #rsxname above it: action 0 gets 0, actions 2 and 1
  // get 1. CRLF and LF line ends may be mixed, quotes keep the space in a name, and a line whose
  // first token is empty is skipped.
  Parse(r,
        "// character actions\r\n"
        "\r\n"
        "   \t\r\n"
        "\"\" ignored\r\n"
        "#rsxname \"body walk.rsx\"\r\n"
        "#action 0 10 11 12 // stand\r\n"
        "#rsxname body_run.rsx\r\n"
        "#action 2 20 21 22 7 -8 9\r\n"
        "#action 1 30 31 32\r\n"
        "#interiorzoom 1.25\n#shadowzoom 0.5x\n#interioroffsetx -12\n#interioroffsety 7\n"
        "#interiorframes 3 4");  // last line without a line end
  ASSERT_EQ(r.m_rsxNames.size(), 2u);
  EXPECT_EQ(r.m_rsxNames[0], "body walk.rsx");
  ASSERT_EQ(r.m_actions.size(), 3u);
  EXPECT_EQ(r.m_actionModel[0], 0);
  EXPECT_EQ(r.m_actionModel[1], 1);
  EXPECT_EQ(r.m_actionModel[2], 1);
  // Values after the third go to extra in file order, with their signs.
  EXPECT_EQ(r.m_actions[2].extra, (std::vector<int32_t>{7, -8, 9}));
  EXPECT_EQ(r.m_actions[0].third, 10);
  EXPECT_EQ(r.m_interiorZoom, 1.25f);
  EXPECT_EQ(r.m_shadowZoom, 0.5f);  // the leading number of the token
  EXPECT_EQ(r.m_interiorOffsetX, -12);
  EXPECT_EQ(r.m_interiorOffsetY, 7);
  EXPECT_EQ(r.m_interiorFrames[0], 3);
  EXPECT_EQ(r.m_interiorFrames[1], 4);

  r.Reset();
  EXPECT_TRUE(r.m_actions.empty() && r.m_rsxNames.empty() && r.m_actionModel.empty());
  EXPECT_EQ(r.m_interiorZoom, 1.25f);  // display values stay
}

TEST(RmaRes, Messages) {
  // The literal is converted because the box text is compared byte for byte in code page 949.
  const std::string duplicate = plat::codepage::Utf8ToCp("중복되는 액션이 있음", 949);
  struct Case {
    const char* text;
    std::vector<std::string> boxes;
  } cases[] = {
      {"#actoin 1 2 3 4\n", {"Syntax Error in Rma"}},
      {"#action 1 1 1 1\n#action 1 5 6 7\n", {duplicate}},
      {"#interioroffsetx\n", {"Error in CTokenizer :: operator []", "#interioroffsetx"}},
      {"#action -1 1 2 3\n#action 99999999 1 2 3\n#action 4096 1 2 3\n",
       {"Syntax Error in Rma", "Syntax Error in Rma", "Syntax Error in Rma"}},
  };
  for (const Case& c : cases) {
    qftest::MessageBoxScript script;
    for (const std::string& b : c.boxes) script.Expect(b);
    CRmaRes r;
    Parse(r, c.text);
    // The count is asserted first because the loop indexes Calls(). Expect is also satisfied by
    // part of a text, as with "Error in CTokenizer" below, so the loop compares the whole text.
    ASSERT_EQ(script.Calls().size(), c.boxes.size()) << c.text;
    for (size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(script.Calls()[i].text, c.boxes[i]);
  }
  CRmaRes r;
  {
    qftest::MessageBoxScript script;
    script.Expect(duplicate);
    // Only the repeated action 1 brings a box: abc reads as action 0, and 4095 is the highest
    // number accepted, since 4096 is refused above.
    Parse(r, "#action 1 1 1 1 9\n#action 1 5 6 7\n#action abc 2 2 2\n#action 4095 0 0 0");
  }
  EXPECT_EQ(r.m_actions[1].third, 5);  // the later line wins
  EXPECT_TRUE(r.m_actions[1].extra.empty());
  EXPECT_EQ(r.m_actions[0].third, 2);  // a token without a number reads as 0
  EXPECT_EQ(r.m_actions.size(), 4096u);
  {
    qftest::MessageBoxScript script;
    script.Expect("Error in CTokenizer").Expect("#interioroffsetx");
    Parse(r, "#interioroffsetx");
  }
  EXPECT_EQ(r.m_interiorOffsetX, 0);
}

TEST(RmaRes, LoadsByNameFromTheModelFolder) {
  qftest::TempDataFolder data;
  datakit::RmaDesc d;
  // Three definitions give four entries because the highest number is 3. Action 1 is in the second
  // group, so its model is 1, while action 3 stays with model 0.
  d.groups = {{"a.rsx", {{0, 1, 2, 3, {}}, {3, 4, 5, 6, {8}}}}, {"b.rsx", {{1, 7, 8, 9, {}}}}};
  d.shadowZoom = 2.5f;
  d.interiorFrames[1] = 6;
  data.Write("model/Hero.rma", datakit::ModelWriter::Rma(d));
  ResourceManager* rm = GetResourceManager();
  EXPECT_EQ(rm->GetTypeIndex("rma"), 1);
  // The file was written as Hero.rma under model/, so the lookup has to ignore case and supply the
  // folder itself.
  auto* r = dynamic_cast<CRmaRes*>(rm->GetRes("hero.rma"));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->m_actions.size(), 4u);
  EXPECT_EQ(r->m_actionModel[1], 1);
  EXPECT_EQ(r->m_actionModel[3], 0);
  EXPECT_EQ(r->m_actions[3].extra, std::vector<int32_t>{8});
  EXPECT_EQ(r->m_shadowZoom, 2.5f);
  EXPECT_EQ(r->m_interiorFrames[1], 6);
  rm->Unload(r);

  // A missing file gives an empty object instead of null, so a null check alone does not tell a
  // caller that the file was absent.
  auto* missing = dynamic_cast<CRmaRes*>(rm->GetRes("nobody.rma"));  // loads empty
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->m_actions.empty());
  rm->Unload(missing);
}

}  // namespace
