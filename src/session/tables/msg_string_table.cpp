// Message table: built-in texts, msgStringTable.txt, charset tags and interface picture paths.
#include "session/tables/msg_string_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "session/tables/code_page_text.h"
#include "session/tables/text_table.h"
#include "ui/language.h"

namespace {

const char* const kNoMsg = "NO MSG";

// The built-in texts known to this build, by id (UTF-8 here, code page 949 in the table). Ids
// without a text read "NO MSG"; 455-457 come from the deployment settings.
struct SparseMsg {
  int32_t id;
  const char* utf8;
};
const SparseMsg kBuiltinTexts[] = {
    {153, "%s %d 개 획득"},
    {158, "경험치 100% 획득"},
    {170, " 장비가 장착 되었습니다."},
    {171, " 장비가 해제 되었습니다."},
    {183, "%s : %d 개"},
    {184, "%s %s : %d 개"},
    {187, "알 수 없는곳"},
    {229, "%s 사기 실패 %s"},
    {231, "%s %d 개 팔림."},
    {240, "%s 사기 실패 재고 부족 현재 재고 %d 개."},
    {296, "^ff0000%d^000000 초 후에 캐릭터가 지워집니다. 취소 하려면 취소 버튼을 누르세요."},
    {446, "더블"},
    {447, "트리플"},
    {448, "쿼드로플"},
    {450, "의 "},
    {451, "의 파이어 "},
    {452, "의 아이스 "},
    {453, "의 윈드 "},
    {454, "의 어스 "},
    {459, "무지쎈 "},
    {460, "무지무지쎈 "},
    {461, "무무무쎈 "},
    {544, "/!"},
    {545, "/?"},
    {546, "/기쁨"},
    {547, "/하트"},
    {548, "/왕하트"},
    {549, "/땀"},
    {550, "/아하"},
    {551, "/짜증"},
    {552, "/화"},
    {553, "/돈"},
    {554, "/..."},
    {582, "축하합니다. %s님의 현재 랭킹이 %d위로 상승하였습니다."},
    {583, "안타깝게도 %s님의 현재 랭킹이 %d위로 하락하였습니다."},
    {679, "귀하는 앞으로 %d시간 %d분 사용이 가능합니다."},
    {683,
     "이름은 단 한번만 바꿀수 있습니다. 펫 이름을 ^0000ff^0000ff %s^000000^000000 로 "
     "수정합니다. 계속 하시겠습니까?"},
    {703, "MSI_REFUSE_BAN_BY_DBA"},
    {704, "MSI_REFUSE_EMAIL_NOT_CONFIRMED"},
    {705, "MSI_REFUSE_BAN_BY_GM"},
    {706, "MSI_REFUSE_TEMP_BAN_FOR_DBWORK"},
    {707, "MSI_REFUSE_SELF_LOCK"},
    {708, "MSI_REFUSE_NOT_PERMITTED_GROUP"},
    {709, "MSI_REFUSE_WAIT_FOR_OMBREL_ACTIVE"},
    {756, "사랑받고있는 "},
    {836, "%s님과 %s님이 이혼하셨습니다."},
    {853, "현재 %d승, %d패, PVP포인트는 %d입니다."},
    {901, "[POINT] 블랙스미스 랭킹포인트가 %d 상승해서 %d 포인트가 되었습니다."},
    {927, "[태권미션] Target Monster : %s (%d%%)"},
    {939,
     "이름은 단 한번만 바꿀수 있습니다. 호문클루스 이름을 ^0000ff^0000ff %s^000000^000000 로 "
     "수정합니다. 계속 하시겠습니까?"},
    {1041, "%s 님이 로그인했습니다."},
    {1042, "%s 님이 로그아웃했습니다."},
    {1066, "%m월 %d일 %H시"},
    {1210, "[%s]의 소지 캐시 : %d 캐시"},
    {1224, "보스 몬스터 '%s'(이)가  %d시간 %d분 후에 등장합니다."},
    {1253,
     " 본 아이템은 청약 철회나 환불 대상에서 제외되는 아이템입니다. 정말로 '%s'아이템을 "
     "구매하시겠습니까?, %d캐시가 차감됩니다."},
    {1255, " ^ff0000파기일시: %s^000000"},
    {1256, " '%s'아이템의 사용시간이 %d분 남았습니다."},
    {1260, "%m월 %d일 %H시 %M분"},
    {1270, " '%s'아이템의 사용시간이 %d초 남았습니다."},
    {1271, "PC방 프리미엄 서비스 : 경험치 %d%% 증가, 사망 페널티 %d%% 감소, 드롭율 %d%% 증가"},
    {1276, "%s님이 %s 아이템을 획득하셨습니다."},
    {1290, "[%s]의 소지 벨코인 : %d 벨코인"},
    {1301, "%s님의 %s 손상되었습니다."},
    {1305, "[%s]의 무료 캐시 : %d 캐시"},
    {1312,
     " 본 아이템은 청약 철회나 환불 대상에서 제외되는 아이템입니다. 정말로 '%s'아이템을 "
     "구매하시겠습니까?, 일반 %d캐시, 무료 %d캐시가 차감됩니다."},
    {1342, "대기 순위 : ^ff0000%d^000000"},
    {1343, "^ff0000%s^000000 내에 입장하지 않을 경우 신청하신 던전이 삭제 됩니다."},
    {1387, "이 맵에서는 파티를 결성할 수 없습니다."},
};

struct MsgState {
  const char* table[MSG_COUNT];
  std::unique_ptr<std::vector<std::string>> taggedCache;
  TextBufferList buffers;
  std::vector<char*> items;
  std::string skinPath;
  std::string uiPath;
  std::function<const char*()> skinFolder;
  MsgState() { Reset(); }
  void Reset() {
    for (const char*& text : table) text = kNoMsg;
    taggedCache.reset();
    buffers.FreeAll();
    items.clear();
  }
};

MsgState& State() {
  static MsgState state;
  return state;
}

bool ValidId(int32_t id) { return id >= 0 && id < MSG_COUNT; }

}  // namespace

const BuiltinMsg* GetBuiltinMsgTable() {
  static std::vector<BuiltinMsg> table = [] {
    std::vector<BuiltinMsg> t(MSG_COUNT);
    for (int32_t id = 0; id < MSG_COUNT; ++id) t[id] = {id, kNoMsg};
    for (const SparseMsg& m : kBuiltinTexts) t[m.id].text = Korean(m.utf8);
    return t;
  }();
  // The connection values of service type 0 are settings, not texts of the program; interned
  // copies stay valid however often the settings change.
  table[455].text = InternText(g_deployment.m_primaryAccountServer);
  table[456].text = InternText(g_deployment.m_accountPort);
  table[457].text = InternText(g_deployment.m_webSite);
  return table.data();
}

void LoadMsgStringTable() {
  MsgState& s = State();
  // Tagged texts are rebuilt from the new table: a language switch must show the new texts.
  s.taggedCache.reset();
  const BuiltinMsg* builtin = GetBuiltinMsgTable();
  const bool korea = GetServiceType() == SERVICE_KOREA;
  bool complete = korea;
  if (korea) {
    for (int32_t id = 0; id < MSG_COUNT; ++id) {
      s.table[id] = builtin[id].text;
      if (builtin[id].text == kNoMsg) complete = false;
    }
  }
  if (complete) return;
  // Every other service reads msgStringTable.txt; the Korean service takes from it only the ids
  // its built-in table lacks. The buffers of an earlier load stay until exit: texts handed out
  // before remain valid.
  std::vector<char*>& items = s.items;
  if (!LoadTextTable(s.buffers, items, "msgStringTable.txt", TEXTTABLE_FIELDS)) items.clear();
  for (int32_t id = 0; id < MSG_COUNT; ++id) {
    if (korea && s.table[id] != kNoMsg) continue;
    s.table[id] = static_cast<size_t>(id) < items.size() ? items[id] : kNoMsg;
  }
}

const char* GetMsgStrUntagged(int32_t id) { return ValidId(id) ? State().table[id] : kNoMsg; }

const char* GetMsgStr(int32_t id) {
  if (!ValidId(id)) return kNoMsg;
  MsgState& s = State();
  const char* text = s.table[id];
  if (!g_multiLanguage) return text;
  if (text[0] == '/' || std::strcmp(text, kNoMsg) == 0) return text;
  if (!s.taggedCache) s.taggedCache = std::make_unique<std::vector<std::string>>(MSG_COUNT);
  std::string& cached = (*s.taggedCache)[id];
  if (cached.empty() || GetServiceType() == SERVICE_UAE) {
    if (GetServiceType() == SERVICE_AUSTRALIA && id == 661) {
      cached = text;
    } else {
      cached = (g_language != nullptr ? g_language->GetCharsetTag(1) : "");
      cached += text;
    }
  }
  return cached.c_str();
}

void SetUISkinFolderSource(std::function<const char*()> source) {
  State().skinFolder = std::move(source);
}

const char* GetUISkinPath(const char* name) {
  static const size_t kPrefixLength = std::strlen(Korean("유저인터페이스\\"));
  MsgState& s = State();
  if (std::strlen(name) < kPrefixLength) return name;
  const char* rest = name + kPrefixLength;
  ResourceManager* resources = GetResourceManager();
  if (s.skinFolder && g_modeMgr.GetGameMode() != nullptr) {
    const char* folder = s.skinFolder();
    if (folder != nullptr && folder[0] != 0) {
      s.skinPath = std::string(folder) + rest;
      if (resources->Exists(s.skinPath.c_str())) return s.skinPath.c_str();
    }
  }
  if (GetServiceType() != SERVICE_KOREA) {
    const char* local = g_language != nullptr ? g_language->GetLocalFileName(name) : name;
    if (resources->Exists(local)) return local;
    s.uiPath = std::string("UI\\") + rest;
    if (resources->Exists(s.uiPath.c_str())) return s.uiPath.c_str();
  }
  return name;
}

bool IsSpecialAccount(uint32_t aid) {
  if (GetServiceType() != SERVICE_KOREA) return false;
  for (uint32_t special : g_deployment.m_specialAids) {
    if (special == aid) return true;
  }
  return false;
}

void ResetMsgStringTable() {
  MsgState& s = State();
  s.Reset();
}
