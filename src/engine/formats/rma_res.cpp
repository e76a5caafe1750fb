// The model action text reader.
#include "engine/formats/rma_res.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "core/tokenizer.h"
#include "platform/codepage.h"

namespace {

// Registers the "rma" prototype at start-up and turns action text into tables. Load hands the file
// buffer to Parse, which takes one line at a time and picks the field to fill by its first token.
// Parse adds to the tables without clearing them; Reset empties the three tables but leaves the
// zoom, offset and frame values.
CRmaRes s_rmaPrototype{CRmaRes::PrototypeTag{}};

// The leading number of a token, 0 when it has none; saturated to the 32-bit range.
int32_t ToInt(const std::string& token) {
  // Parsing in 64 bits lets the tests below see values outside 32 bits: "3000000000" becomes
  // 2147483647.
  long long v = std::strtoll(token.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

float ToFloat(const std::string& token) { return std::strtof(token.c_str(), nullptr); }

}  // namespace

CRmaRes::CRmaRes(PrototypeTag) { GetResourceManager()->RegisterType("rma", "model\\", this); }

bool CRmaRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) return true;
  const char* text = reinterpret_cast<const char*>(f.GetBuf());
  Parse(text, f.GetSize());
  return true;
}

void CRmaRes::Reset() {
  m_actions.clear();
  m_rsxNames.clear();
  m_actionModel.clear();
}

void CRmaRes::Parse(const char* text, size_t size) {
  if (!text) return;
  // strnlen stops at the first zero or at size, so a buffer without a terminator is not overrun.
  std::istringstream in(std::string(text, strnlen(text, size)));
  CTokenizer tok;
  int32_t currentModel = -1;
  while (in.good()) {
    tok.ReadLine(in);
    if (tok.NumTokens() == 0 || tok[0].empty()) continue;
    const std::string& key = tok[0];
    if (key == "#rsxname") {
      m_rsxNames.push_back(tok[1]);
      currentModel = int32_t(m_rsxNames.size()) - 1;
    } else if (key == "#action") {
      const int32_t n = ToInt(tok[1]);
      if (n < 0 || n > kMaxAction) {
        ShowErrorMsg("Syntax Error in Rma");
        continue;
      }
      // Both tables grow together and stay the same length. Action 7 as the first one makes eight
      // entries, and 0 to 6 keep first at -1.
      if (m_actions.size() < size_t(n) + 1) {
        m_actions.resize(size_t(n) + 1);
        m_actionModel.resize(size_t(n) + 1, 0);
      }
      RmaAction& a = m_actions[size_t(n)];
      if (a.first != -1)
        ShowErrorMsg(plat::codepage::Utf8ToCp("중복되는 액션이 있음", 949).c_str());
      // The text order differs from the field order: "#action 7 4 10 20" stores third 4, first 10
      // and second 20.
      a.third = ToInt(tok[2]);
      a.first = ToInt(tok[3]);
      a.second = ToInt(tok[4]);
      a.extra.clear();
      for (int i = 5; i < tok.NumTokens(); ++i) a.extra.push_back(ToInt(tok[i]));
      m_actionModel[size_t(n)] = currentModel;
    } else if (key == "#interiorzoom") {
      m_interiorZoom = ToFloat(tok[1]);
    } else if (key == "#interioroffsetx") {
      m_interiorOffsetX = ToInt(tok[1]);
    } else if (key == "#interioroffsety") {
      m_interiorOffsetY = ToInt(tok[1]);
    } else if (key == "#interiorframes") {
      m_interiorFrames[0] = ToInt(tok[1]);
      m_interiorFrames[1] = ToInt(tok[2]);
    } else if (key == "#shadowzoom") {
      m_shadowZoom = ToFloat(tok[1]);
    } else {
      ShowErrorMsg("Syntax Error in Rma");
    }
  }
}
