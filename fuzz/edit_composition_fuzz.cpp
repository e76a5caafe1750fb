// libFuzzer target: arbitrary UTF-8 and key codes as the input method's composition, results,
// candidate lists, typed characters and editing keys into a focused edit box, in every service
// code page, drawing the box after each step.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/window.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_line_edit_ctrl.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

namespace {

// Installed as the language's key-state hook, it reports every key as up, so key handling gives
// the same result on every run.
bool FuzzKeys(uint32_t) { return false; }

std::u16string Wide(const std::string& utf8) {
  std::u16string out;
  plat::codepage::ToUtf16(plat::codepage::kUtf8, utf8, &out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const int32_t kCodePages[] = {949, 932, 936, 950, 874, 1252, 1258, 1145, 1256, 0};
  static CLanguageChinese lang;
  static UIEditCtrl* box = nullptr;
  static UIMultiLineEditCtrl* multi = nullptr;
  // The language and both boxes are made on the first input and kept; whatever text a box holds is
  // not reset between inputs.
  if (!box) {
    lang.m_isKeyDown = FuzzKeys;
    g_language = &lang;
    windowMgr.SetScreenSize(640, 480);
    box = new UIEditCtrl;
    box->Create(80, 18);
    multi = new UIMultiLineEditCtrl;
    multi->Create(80, 44);
  }
  // The divisor is the length of kCodePages, so a page added there needs a larger one here. A
  // first byte of 12 gives index 2, code page 936.
  lang.m_codePage = kCodePages[data[0] % 10];
  UIEditCtrl* target = (data[1] & 1) ? static_cast<UIEditCtrl*>(multi) : box;
  // One byte sets three things: bit 0 the box, bit 1 the mask, and its value the limit of 1 to 64.
  // For example 67 gives the multi-line box, a limit of 4 and '*'.
  target->m_limit = 1 + data[1] % 64;
  target->m_maskChar = (data[1] & 2) ? '*' : 0;
  windowMgr.SetFocus(target);
  // It is the address of the language object and not a real window, so it may be passed on and
  // compared but not dereferenced.
  auto* window = reinterpret_cast<plat::win::Window*>(&lang);  // any non-null window
  plat::ime::Context* ctx = plat::ime::Get(window);
  bool handled = false;
  size_t i = 2;
  while (i < size) {
    const uint8_t op = data[i++];
    // The next run up to a zero byte is the operation's text.
    size_t end = i;
    while (end < size && data[end] != 0) ++end;
    const std::string text(reinterpret_cast<const char*>(data + i), end - i);
    // Steps over the zero byte, or stops at the end of the input. The text may be empty, but the
    // operation byte is always used up, so the loop ends.
    i = end < size ? end + 1 : end;
    switch (op % 8) {
      case 0:
        ctx->comp = Wide(text);
        // The cursor comes from the UTF-8 byte count, so it can lie past the composition: one
        // three-byte letter is a single UTF-16 unit, yet the cursor is 3.
        ctx->cursor = static_cast<int>(text.size() % 7);
        lang.ProcessMessage(window, plat::win::kWmImeStartComposition, 0, 0, &handled);
        lang.ProcessMessage(window, plat::win::kWmImeComposition, 0,
                            plat::ime::kGcsCompStr | plat::ime::kGcsCursorPos, &handled);
        break;
      case 1:
        ctx->result = Wide(text);
        lang.ProcessMessage(window, plat::win::kWmImeComposition, 0, plat::ime::kGcsResultStr,
                            &handled);
        lang.ProcessMessage(window, plat::win::kWmImeEndComposition, 0, 0, &handled);
        break;
      case 2:
        for (uint32_t c : TypedTextToChars(text)) lang.OnChar(c, 0);
        break;
      case 3:
        for (unsigned char k : text) {
          // The multi-line box sees the key first, and an answer of 3 keeps it from the language's
          // handler.
          if (target == multi && multi->SendMsg(nullptr, 256, k, 0, 0, 0) == 3) continue;
          lang.OnKeyDown(k, 0);
        }
        break;
      case 4:
        ctx->candidates.assign(1 + text.size() % 20, Wide(text));
        // The list has 1 to 20 entries but the selection runs from 0 to 24, so it can point past
        // the list: 24 bytes of text give 5 candidates and selection 24.
        ctx->selection = static_cast<int>(text.size() % 25);
        lang.ProcessMessage(window, plat::win::kWmImeNotify, plat::ime::kImnOpenCandidate, 0,
                            &handled);
        // Asks for ten values in a row around the selection, from -5 when it is 0.
        for (int k = 0; k < 10; ++k) lang.ToNarrow(ctx->selection - 5 + k);
        break;
      case 5:
        for (unsigned char k : text) lang.OnImeKey(k);
        lang.GetCompString();
        lang.OnCompositionChanged();
        break;
      case 6:
        target->SendMsg(nullptr, (text.size() & 1) ? UM_ARROW_UP : UM_ARROW_DOWN, 0, 0, 0, 0);
        target->SetText(text.c_str());
        break;
      default:
        // 8 is the backspace character, which may also reach an empty box.
        lang.OnChar(8, 0);
        target->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
        break;
    }
    target->OnDraw();
    target->GetText();
  }
  // Focus and composition are dropped so that the next input does not start in the middle of this
  // one's.
  windowMgr.SetFocus(nullptr);
  lang.CancelComposition();
  return 0;
}
