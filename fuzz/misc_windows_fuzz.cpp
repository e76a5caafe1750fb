// libFuzzer target for the pictures, candidate page, capture slot machine and chat-ban list: the
// first byte picks the language kind (the candidate and composition layouts differ by it), then
// the input alternates between packets and window messages. Picture packets (0x01b3, 0x0145)
// go through the real pump into a game mode whose picture request is applied each frame (the
// illustration window and its place); candidate records with any counts, pages and selections;
// slot machine answers with any result frame, stepped with any frame count; chat-ban list lines
// of any index with log records of any text. Nothing may be read past a packet or a text (ASan)
// and nothing may crash. Build and run with fuzz/run.sh misc_windows_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "packet_world.h"
#include "platform/testing/fake_clock.h"
#include "session/chat_ban_record.h"
#include "ui/language/language.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_numbered_list_wnd.h"
#include "windows/misc/ui_slot_machine_wnd.h"

namespace {

const uint16_t kIds[] = {0x01b3, 0x0145};
const int32_t kLanguages[] = {0, 2, 3, 4, 7};

// Up to `n` bytes of the input from *at on.
std::string Take(const uint8_t* data, size_t size, size_t* at, size_t n) {
  n = std::min(n, size - *at);
  std::string out(reinterpret_cast<const char*>(data + *at), n);
  *at += n;
  return out;
}

int32_t Word(const uint8_t* data, size_t size, size_t* at) {
  int32_t v = 0;
  for (int i = 0; i < 4 && *at < size; ++i) v |= int32_t(uint32_t(data[(*at)++]) << (8 * i));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    RegisterMiscWindows();
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  g_languageKind = kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])];
  UIWindowMgr& mgr = GetWindowMgr();
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA);
    g_modeMgr.m_curMode = &w.mode;
    size_t at = 1;
    while (at + 2 <= size) {
      const uint8_t kind = data[at++] % 4;
      const uint8_t length = data[at++];
      switch (kind) {
        case 0: {  // one packet through the pump, then the frame that applies the picture
          std::vector<uint8_t> stream;
          fuzzworld::AppendPacket(&stream, kIds[length % 2], length, data, size, &at);
          w.Pump(stream);
          w.mode.UpdateNpcImage();
          break;
        }
        case 1: {  // a candidate page: nine texts of any bytes and any record
          std::string texts[9];
          const char* pointers[9];
          for (int i = 0; i < 9; ++i) {
            texts[i] = Take(data, size, &at, length % 8);
            pointers[i] = texts[i].c_str();
          }
          int32_t record[5];
          for (int32_t& v : record) v = Word(data, size, &at);
          mgr.SendMsg(UIMGR_CANDIDATE, reinterpret_cast<intptr_t>(pointers),
                      reinterpret_cast<intptr_t>(record), 0, 0);
          if (UIWindow* list = mgr.WindowOf(WID_NUMBEREDLISTWND)) list->OnDraw();
          if (length & 1) mgr.SendMsg(UIMGR_CANDIDATE_CLOSE, 0, 0, 0, 0);
          break;
        }
        case 2: {  // the slot machine: a click, an answer of any frame, steps of any count
          auto* slot = dynamic_cast<UISlotMachineWnd*>(mgr.MakeWindow(WID_SLOTMACHINEWND));
          if (!slot) break;
          slot->OnLBtnDown(1, 1);
          slot->SendMsg(nullptr, UM_SET_SLOT_RESULT, 1, Word(data, size, &at), 0, 0);
          for (int i = 0; i < length % 16 && mgr.WindowOf(WID_SLOTMACHINEWND); ++i) {
            slot->OnProcess();
            if (mgr.WindowOf(WID_SLOTMACHINEWND)) slot->Step(int(int8_t(length)));
            clock.Advance(400);
          }
          break;
        }
        default: {  // the chat-ban list over a record of any text, then a line of any index
          ChatBanRecord r;
          r.m_targetId = 7;
          r.m_minutes = Word(data, size, &at);
          r.m_date = uint32_t(Word(data, size, &at));
          for (char* field : {r.m_accountName, r.m_charName, r.m_serverName}) {
            const std::string text = Take(data, size, &at, ChatBanRecord::kNameSize);
            std::memcpy(field, text.data(), text.size());  // unterminated when full
          }
          g_session.m_chatBanRecords.push_back(r);
          if (UIWindow* list = mgr.MakeWindow(WID_PENALTYINFOWND)) {
            list->SendMsg(nullptr, UM_SETINFO, 7, 0, 0, 0);
            list->OnProcess();
            list->OnDraw();
            list->SendMsg(nullptr, UM_COMBOBOX_SELECTED, int8_t(length), 0, 0, 0);
          }
          break;
        }
      }
    }
    mgr.RemoveAllWindows();
    g_modeMgr.m_curMode = nullptr;
  }
  g_session.m_chatBanRecords.clear();
  return 0;
}
