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
#include "ui/language/language.h"

namespace {

// Keeps one table of message texts indexed by id, fills it from built-in texts and a text file,
// and hands the texts out plain, tagged for a language or with values filled in.
// LoadMsgStringTable has to run before the lookups give real texts; until then every id reads "NO
// MSG". The table, the cache of tagged texts, the file buffers and the path strings share a single
// state object, so pointers handed out depend on that object's later changes. Picture names are
// resolved here too, by trying a skin folder, then translated folders, then the name itself.
const char* const kNoMsg = "NO MSG";

// The built-in texts known to this build, by id (UTF-8 here, code page 949 in the table). Ids
// without a text read "NO MSG"; 455-457 come from the deployment settings.
struct SparseMsg {
  int32_t id;
  const char* utf8;
};
// GetBuiltinMsgTable uses the ids directly as indexes without a check, so each must be within
// 0..MSG_COUNT-1. Their order does not matter, and for a repeated id the later entry would win.
const SparseMsg kBuiltinTexts[] = {
    {0, "동의 하십니까?"},
    {14, "불량단어가 검출되었습니다."},
    {17, "종료 하시겠습니까?"},
    {50, "불량단어 검출로 전송이 중단 되었습니다."},
    {51, "같은아이템은 한번만 올릴수 있습니다."},
    {55, "돈이 부족합니다."},
    {92, "원하는 거래를 선택하세요."},
    {93, "님이 거래를 요청했습니다."},
    {94, " 파티에서 초청 메시지가 왔습니다. 합류하겠습니까?"},
    {102, "친구"},
    {103, "파티"},
    {104, "장착아이템"},
    {105, "스테이터스"},
    {106, "소지아이템"},
    {119, "같은종류의 장비아이템은 한번에 한개만 살 수 있습니다."},
    {121, "잠시만 기다려 주세요."},
    {153, "%s %d 개 획득"},
    {158, "경험치 100% 획득"},
    {166, "사고자하는 품목"},
    {167, "아이템 상점"},
    {168, "팔고자하는 품목"},
    {169, "보관아이템"},
    {170, " 장비가 장착 되었습니다."},
    {171, " 장비가 해제 되었습니다."},
    {174, "오늘의 팁"},
    {175, "^3850a0알고 계셨습니까... ^000000  //^709fed"},
    {176, "시작할때 열기"},
    {183, "%s : %d 개"},
    {184, "%s %s : %d 개"},
    {185, "팔 수 있는 품목"},
    {186, "상점에서 파는 품목"},
    {187, "알 수 없는곳"},
    {191, "지금은 지원되지 않습니다."},
    {202, "SP가 부족합니다."},
    {206, "교환창"},
    {212, "임의의 위치"},
    {213, "워프 할 위치를 선택하세요."},
    {218, "취소"},
    {222, "수레아이템"},
    {223, "수레 벗기"},
    {224, "노점 개설"},
    {225, "노점이름을 입력하세요."},
    {226, "나의 노점"},
    {227, "상인 아이템 상점"},
    {228, "상인에게 사고자하는 품목"},
    {229, "%s 사기 실패 %s"},
    {231, "%s %d 개 팔림."},
    {232, "노점에서 팔 수 있는 아이템"},
    {237, "수레 아이템 [Alt+W]"},
    {238, "기본정보"},
    {240, "%s 사기 실패 재고 부족 현재 재고 %d 개."},
    {265, "옵션"},
    {269, "공격력"},
    {270, "방어력"},
    {278, "스냅"},
    {282, "상점명"},
    {283, "스킬목록"},
    {284, "스킬포인트 : %d"},
    {286, "패시브"},
    {287, "각자 취득"},
    {288, "균등하게 분배"},
    {289, "각자 취득"},
    {290, "파티 전체 공유"},
    {291, "파티 설정"},
    {292, "경험치 분배방식"},
    {293, "아이템 수집방식"},
    {294, "파티 리더만 설정할 수 있습니다."},
    {295, "아이템 갯수 안물어보기"},
    {296, "^ff0000%d^000000 초 후에 캐릭터가 지워집니다. 취소 하려면 취소 버튼을 누르세요."},
    {297, "교환할 수 있는 최대 아이템 갯수는 10가지 입니다."},
    {299, "이메일 주소를 입력하세요."},
    {318, "미스표시 Off"},
    {322, "스킬정보보기"},
    {324, "스프라이트 해상도"},
    {325, "텍스쳐 해상도"},
    {326, "디테일 조정"},
    {355, "친구 설정"},
    {356, "정말 지우시겠습니까?"},
    {357, "정말 탈퇴하시겠습니까?"},
    {363, "정말 제명시키시겠습니까?"},
    {369, "판매가 :"},
    {377, " 길드에서 초청 메시지가 왔습니다. 가입하겠습니까?"},
    {389, "채팅 금지 시간 줄이기(풀기)"},
    {390, "채팅 금지 시간 늘이기(걸기)"},
    {393, " 길드에서 동맹요청 메시지가 왔습니다. 동맹하겠습니까?"},
    {406, "몬스터 정보"},
    {407, "이름"},
    {408, "레벨"},
    {409, "HP"},
    {410, "크기"},
    {411, "종족"},
    {412, "MDEF"},
    {413, "속성"},
    {425, "제조 목록"},
    {426, " 만들기"},
    {427, " 에 필요한 재료:"},
    {435, "토키 박스 트랩 메세지"},
    {436, "기록할 메세지를 입력하시기 바랍니다."},
    {443, "小"},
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
    {521, "아이템 감정"},
    {522, "아이템 조합"},
    {523, "탈퇴 사유를 입력해주세요."},
    {524, "추방 사유를 입력해주세요."},
    {525, "상점을 닫으세요."},
    {526, "스킬 이름"},
    {527, "아이템 이름"},
    {542, "이모션 목록"},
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
    {555, "/감사"},
    {556, "/꽥"},
    {557, "/죄송"},
    {558, "/웃음"},
    {559, "/뻘뻘"},
    {560, "/긁적"},
    {561, "/최고"},
    {562, "/두리번"},
    {563, "/헉"},
    {564, "/오"},
    {565, "/엑스"},
    {566, "/헬프"},
    {567, "/가"},
    {568, "/엉엉"},
    {569, "/킥킥"},
    {570, "/쪽"},
    {571, "/쪽쪽"},
    {572, "/흥"},
    {573, "/응"},
    {574, "단축키 목록"},
    {581, "무명"},
    {582, "축하합니다. %s님의 현재 랭킹이 %d위로 상승하였습니다."},
    {583, "안타깝게도 %s님의 현재 랭킹이 %d위로 하락하였습니다."},
    {584, "Pet Info"},
    {587, "상점과 채팅방을 동시에 열수 없습니다."},
    {588, "개"},
    {592, "먹이 주기"},
    {597, "악세사리"},
    {598, "장착됨"},
    {599, "펫 리스트"},
    {600, "장착 안됨"},
    {601, "정말로 먹이를 주시겠습니까?"},
    {602, "가격을 쓰실땐 숫자(0~9)만 써주십시오."},
    {603, "감정되지 않은 아이템은 판매할 수 없습니다."},
    {604, "가격이 0 Zeny인 아이템이 존재합니다. 계속 하시겠습니까?"},
    {657, "장착된 화살/탄환/수리검 을 해제해야합니다."},
    {659, "카트 목록"},
    {660, "카트를 장착한 상태여야 합니다."},
    {667, "배고픔"},
    {679, "귀하는 앞으로 %d시간 %d분 사용이 가능합니다."},
    {682, "펫의 이름은 영문 23, 한글 11자 이내로 정해 주세요."},
    {683,
     "이름은 단 한번만 바꿀수 있습니다. 펫 이름을 ^0000ff^0000ff %s^000000^000000 로 "
     "수정합니다. 계속 하시겠습니까?"},
    {690, "아이템을 바닥에 버리려면, 아이템 창을 열어 주십시오."},
    {695, "전투불능 상태가 되었습니다. esc키를 누르시면 선택창이 뜹니다."},
    {696, "  %d 개 획득"},
    {697, "스펠 리스트"},
    {699, "이 아이템은 손상되어 있습니다.."},
    {703, "MSI_REFUSE_BAN_BY_DBA"},
    {704, "MSI_REFUSE_EMAIL_NOT_CONFIRMED"},
    {705, "MSI_REFUSE_BAN_BY_GM"},
    {706, "MSI_REFUSE_TEMP_BAN_FOR_DBWORK"},
    {707, "MSI_REFUSE_SELF_LOCK"},
    {708, "MSI_REFUSE_NOT_PERMITTED_GROUP"},
    {709, "MSI_REFUSE_WAIT_FOR_OMBREL_ACTIVE"},
    {713, "채팅금지 기록 %d 회"},
    {714, "채팅 금지 리스트"},
    {737, "  청혼을 해왔습니다. 승낙하시겠습니까?"},
    {738, "아이템 분배 방식"},
    {739, "각자 취득"},
    {740, "균등하게 분배"},
    {756, "사랑받고있는 "},
    {772, "/찌릿"},
    {773, "/밥"},
    {774, "/멋져"},
    {775, "/메롱"},
    {776, "/부끄"},
    {777, "/쓱쓱"},
    {778, "/엠탐"},
    {779, "/질질"},
    {780, "/컴온"},
    {781, "/하품"},
    {782, "/축하"},
    {783, "/피탐"},
    {785, "키보드를 이용해서 스킬단축창 1,2,3의 스킬들을 사용합니다. [/bm ON]"},
    {794, "님께서 당신을 입양시키고 싶어하십니다. 승낙하시겠습니까?"},
    {807, "같은 아이템은 한번에 30000개 이상은 살수 없습니다."},
    {812, "수리가능한 아이템"},
    {818, "(%s)님이 친구 신청을 하셨습니다. 친구가 되시겠습니까?"},
    {823, "이 캐릭터는 %s 까지 블럭되어있습니다."},
    {836, "%s님과 %s님이 이혼하셨습니다."},
    {850, "창 위치 이동시 다른 창과 잘 붙습니다 [/wi ON]"},
    {851, "창 위치 이동시 다른 창과 붙으려는 속성을 가지지 않습니다 [/wi OFF]"},
    {853, "현재 %d승, %d패, PVP포인트는 %d입니다."},
    {901, "[POINT] 블랙스미스 랭킹포인트가 %d 상승해서 %d 포인트가 되었습니다."},
    {910, "제련가능한 아이템"},
    {919, "길드원의 이름과 비슷하지만 길드원이 아닙니다. 길드원인지 확인하십시요."},
    {920, "9999만제니 이상 입력하셔도 가격은 9999만제니로 판매됩니다."},
    {927, "[태권미션] Target Monster : %s (%d%%)"},
    {936, "호문클루스 정보"},
    {937, "호문클루스 스킬목록"},
    {938, "호문클루스의 이름은 영문 23, 한글 11자 이내로 정해 주세요."},
    {939,
     "이름은 단 한번만 바꿀수 있습니다. 호문클루스 이름을 ^0000ff^0000ff %s^000000^000000 로 "
     "수정합니다. 계속 하시겠습니까?"},
    {942, "부재시 타인의 귓말에 자동응답합니다."},
    {944, "자동 응답 메시지를 입력하세요."},
    {945, "/번쩍"},
    {946, "/빙빙"},
    {947, "/하아"},
    {948, "/덤덤"},
    {949, "/시끌"},
    {950, "/좌절"},
    {951, "/주사위"},
    {1021, "싫어함"},
    {1022, "매우싫어함"},
    {1025, "편지목록"},
    {1026, "편지쓰기"},
    {1027, "편지읽기"},
    {1028, "한번 지정하시면 변경이 불가능합니다!     이 맵으로 지정하시겠습니까?"},
    {1041, "%s 님이 로그인했습니다."},
    {1042, "%s 님이 로그아웃했습니다."},
    {1053, "이전"},
    {1055, "경매"},
    {1060, "아이템"},
    {1061, "아이템명"},
    {1066, "%m월 %d일 %H시"},
    {1072, "경매정보가 정확하지 않습니다."},
    {1074, "이미 등록된 경매입니다."},
    {1091, "방어구"},
    {1095, "검색"},
    {1099, "받는이"},
    {1100, "제 목"},
    {1102, "검색중입니다."},
    {1105, "삭제하려는 메일에 수령하지 않은 아이템이 있습니다."},
    {1106, "메일 제목을 입력하여 주십시오."},
    {1110, "메일을 보내려면, 제니 입력을 완료해야 합니다."},
    {1171, "감정되지 않은 아이템은 경매에 등록할 수 없습니다."},
    {1173, "메일창을 열려면 카트창을 닫아 주십시요."},
    {1174, "카트창을 열려면 메일창을 닫아 주십시요."},
    {1181, "용병정보 - 아쳐타입"},
    {1182, "용병정보 - 검사타입"},
    {1183, "용병정보 - 창병타입"},
    {1210, "[%s]의 소지 캐시 : %d 캐시"},
    {1216, "한 번에 한 종류의 아이템만 구매할 수 있습니다."},
    {1224, "보스 몬스터 '%s'(이)가  %d시간 %d분 후에 등장합니다."},
    {1226,
     "'%s'를 개봉 하시겠습니까?  한번 개봉된 아이템은 창고 저장 외의 다른 이동은 불가하며 임대 "
     "아이템은 창고 저장도 불가합니다. 한정 아이템은 거래 및 이동이 가능 합니다. 동일한 아이템을 "
     "중복 사용하더라도 효과가 중첩되지 않습니다."},
    {1253,
     " 본 아이템은 청약 철회나 환불 대상에서 제외되는 아이템입니다. 정말로 '%s'아이템을 "
     "구매하시겠습니까?, %d캐시가 차감됩니다."},
    {1254, " 캐시가 부족합니다."},
    {1255, " ^ff0000파기일시: %s^000000"},
    {1256, " '%s'아이템의 사용시간이 %d분 남았습니다."},
    {1260, "%m월 %d일 %H시 %M분"},
    {1262, "용병 스킬목록"},
    {1270, " '%s'아이템의 사용시간이 %d초 남았습니다."},
    {1271, "PC방 프리미엄 서비스 : 경험치 %d%% 증가, 사망 페널티 %d%% 감소, 드롭율 %d%% 증가"},
    {1276, "%s님이 %s 아이템을 획득하셨습니다."},
    {1290, "[%s]의 소지 벨코인 : %d 벨코인"},
    {1294, "읽기"},
    {1295, "자동낭독"},
    {1296, "책갈피"},
    {1297, "이전페이지"},
    {1298, "다음페이지"},
    {1299, "닫기"},
    {1301, "%s님의 %s 손상되었습니다."},
    {1305, "[%s]의 무료 캐시 : %d 캐시"},
    {1306, "무료 캐시 사용 : "},
    {1307, "캐시"},
    {1312,
     " 본 아이템은 청약 철회나 환불 대상에서 제외되는 아이템입니다. 정말로 '%s'아이템을 "
     "구매하시겠습니까?, 일반 %d캐시, 무료 %d캐시가 차감됩니다."},
    {1317, "퀘스트 목록"},
    {1327, "착용하시면 이 아이템은 영구 귀속됩니다. 착용하시겠습니까?"},
    {1329, "캐시가 부족합니다. 무료 캐시 포인트를 입력해 주시기 바랍니다."},
    {1336, "메모리얼 던전"},
    {1342, "대기 순위 : ^ff0000%d^000000"},
    {1343, "^ff0000%s^000000 내에 입장하지 않을 경우 신청하신 던전이 삭제 됩니다."},
    {1344, "던전 미션 제한 시간 : "},
    {1345, "메모리얼 던전 예약이 취소되었습니다."},
    {1349,
     "메모리얼 던전에 시스템 오류가 발생하였습니다. 정상적인 게임 진행을 위해 재접속을 "
     "해주십시오."},
    {1361, "%s의 장착아이템"},
    {1367, "용병정보 - 몬스터타입"},
    {1375, "^777777습득조건 : "},
    {1376, "스킬 설명 보기"},
    {1377, "사용된 스킬 포인트는 다시 되돌릴 수 없습니다. 적용하시겠습니까?"},
    {1378, "노비스·1차직업"},
    {1379, "2차·전승직업"},
    {1387, "이 맵에서는 파티를 결성할 수 없습니다."},
};

// The pointers in `table` are not owned by it: they lead to built-in texts, to file text kept
// through `buffers`, or to kNoMsg. skinPath and uiPath hold the last paths that GetUISkinPath
// built, because it returns bare pointers.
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
    // The pointers are set back before the buffers are freed, so the table does not lead into
    // freed text. The registered skin folder source is not part of the reset.
    for (const char*& text : table) text = kNoMsg;
    taggedCache.reset();
    buffers.FreeAll();
    items.clear();
  }
};

MsgState& State() {
  // A local static is built at the first call, so other static objects may use the messages during
  // their own construction.
  static MsgState state;
  return state;
}

bool ValidId(int32_t id) { return id >= 0 && id < MSG_COUNT; }

}  // namespace

// The table is built once and its vector never changes size, so the returned pointer stays good.
// The three settings entries are written again on each call, and a caller that kept the pointer
// sees the new values too.
const BuiltinMsg* GetBuiltinMsgTable() {
  static std::vector<BuiltinMsg> table = [] {
    std::vector<BuiltinMsg> t(MSG_COUNT);
    for (int32_t id = 0; id < MSG_COUNT; ++id) t[id] = {id, kNoMsg};
    // Ids without a built-in text keep the kNoMsg pointer itself, which LoadMsgStringTable relies
    // on to find the gaps.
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

// For the Korean service the built-in texts go in first and the file fills the gaps; for other
// services the file is the only source. Tagged texts obtained from GetMsgStr before this call must
// not be used after it, since their cache is dropped.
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
      // This compares addresses, not characters: a gap holds the very pointer kNoMsg. One gap is
      // enough to have the file read.
      if (builtin[id].text == kNoMsg) complete = false;
    }
  }
  if (complete) return;
  // Every other service reads msgStringTable.txt; the Korean service takes from it only the ids
  // its built-in table lacks. The buffers of an earlier load stay until exit: texts handed out
  // before remain valid.
  std::vector<char*>& items = s.items;
  // Clearing the items after a failed load makes the loop below give "NO MSG" for each id it has
  // to fill.
  if (!LoadTextTable(s.buffers, items, "msgStringTable.txt", TEXTTABLE_FIELDS)) items.clear();
  for (int32_t id = 0; id < MSG_COUNT; ++id) {
    if (korea && s.table[id] != kNoMsg) continue;
    // Item n of the file is the text of id n, so a line missing in the middle would shift the
    // texts after it. A file with 1000 items fills ids 0 to 999, and the rest read "NO MSG".
    s.table[id] = static_cast<size_t>(id) < items.size() ? items[id] : kNoMsg;
  }
}

const char* GetMsgStrUntagged(int32_t id) { return ValidId(id) ? State().table[id] : kNoMsg; }

// One pass over the format; inserted values are not scanned again, so a '%' inside a player's name
// or another value stays plain text. "%s : %d%%" with "HP" and 30 gives "HP : 30%". A null format
// gives an empty string.
std::string FormatMsgText(const char* format, std::initializer_list<MsgArg> args) {
  std::string out;
  if (!format) return out;
  const MsgArg* next = args.begin();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // At the last character this reads the terminator, which matches no conversion, so a lone '%'
    // at the end is written as it is.
    const char c = p[1];
    if (c == '%') {
      out += '%';
      ++p;
    } else if ((c == 's' || c == 'd' || c == 'i' || c == 'u') && next != args.end()) {
      // The kind of the value decides, not the letter: a text given for "%d" is written as text,
      // and a mismatch cannot misread memory as it would with printf.
      out += next->isText ? std::string(next->text) : std::to_string(next->number);
      ++next;
      ++p;
    } else {
      // Only the '%' is written and the loop goes on with the next character, so "%05d" comes out
      // unchanged and takes no value.
      out += '%';
    }
  }
  return out;
}

namespace {

// Walks the text by characters of the service's code page, calling `value` at each "%s" and
// `text` with every other character's bytes.
template <typename OnValue, typename OnText>
void WalkMsgValues(const char* format, OnValue&& value, OnText&& text) {
  if (!format) return;
  for (const char* p = format; *p;) {
    // The test of p[1] keeps a lead byte at the very end from being paired with the terminator,
    // which would carry the walk past the end of the text.
    if (IsLeadByteInCodePage(static_cast<uint8_t>(*p), g_codePage) && p[1] != 0) {
      text(p, 2);
      p += 2;
    } else if (p[0] == '%' && p[1] == 's') {
      value();
      p += 2;
    } else {
      // A '%' not followed by 's' advances by one byte only. In "%%s" the first '%' is therefore
      // text and the second begins a value, whereas FormatMsgText would write "%s" there.
      text(p, 1);
      ++p;
    }
  }
}

}  // namespace

// Counting uses the same walk as filling, so the result is exactly the number of values
// FormatMsgTextValues will ask for. A null format counts 0.
size_t CountMsgTextValues(const char* format) {
  size_t count = 0;
  WalkMsgValues(
      format, [&] { ++count; }, [](const char*, size_t) {});
  return count;
}

std::string FormatMsgTextValues(const char* format, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  WalkMsgValues(
      format,
      [&] {
        // Once the values run out the directive is removed, not left standing: "%s-%s" with only
        // "a" gives "a-". Surplus values are ignored.
        if (next < values.size()) out += values[next];
        ++next;
      },
      [&](const char* p, size_t n) { out.append(p, n); });
  return out;
}

// The format comes from GetMsgStr, so with g_multiLanguage on the result begins with the charset
// tag wherever that function adds one.
std::string FormatMsgStr(int32_t id, std::initializer_list<MsgArg> args) {
  return FormatMsgText(GetMsgStr(id), args);
}

// Without g_multiLanguage the table's own pointer is returned. Otherwise the tagged text is built
// at first use and kept per id, and the pointer holds until that entry is rebuilt or the cache is
// dropped by a load or a reset.
const char* GetMsgStr(int32_t id) {
  if (!ValidId(id)) return kNoMsg;
  MsgState& s = State();
  const char* text = s.table[id];
  if (!g_multiLanguage) return text;
  // Texts that begin with a slash, such as id 544, would no longer start with it behind a tag. "NO
  // MSG" is compared by characters here, so the same words read from the file are left untagged as
  // well.
  if (text[0] == '/' || std::strcmp(text, kNoMsg) == 0) return text;
  // The cache gets its full size at once and is never resized, so filling one entry does not move
  // the strings of the others.
  if (!s.taggedCache) s.taggedCache = std::make_unique<std::vector<std::string>>(MSG_COUNT);
  std::string& cached = (*s.taggedCache)[id];
  // An empty string means not built yet. For SERVICE_UAE the text is built again on every call, so
  // a pointer from an earlier call for the same id may no longer be valid.
  if (cached.empty() || GetServiceType() == SERVICE_UAE) {
    if (GetServiceType() == SERVICE_AUSTRALIA && id == 661) {
      cached = text;
    } else {
      // Without a language object the tag is empty and the plain text is cached; it stays so until
      // the cache is dropped.
      cached = g_language != nullptr ? g_language->GetCharsetTag(1) : std::string();
      cached += text;
    }
  }
  return cached.c_str();
}

void SetUISkinFolderSource(std::function<const char*()> source) {
  State().skinFolder = std::move(source);
}

// Candidates are tried in order and the first that exists is taken: the skin folder, the
// language's local file name, the "UI\" folder, then `name` itself, whose existence is not
// checked. The Korean service skips the two middle steps. A result equal to `name` is the caller's
// own pointer and lives only as long as that string.
const char* GetUISkinPath(const char* name) {
  // The length is measured on the converted text, because `name` is cut by bytes and the literal
  // in this source has a different byte count.
  static const size_t kPrefixLength = std::strlen(Korean("유저인터페이스\\"));
  MsgState& s = State();
  // Only the length is tested, not the prefix itself: a longer name must really begin with the
  // folder, or the wrong characters are cut off.
  if (std::strlen(name) < kPrefixLength) return name;
  const char* rest = name + kPrefixLength;
  ResourceManager* resources = GetResourceManager();
  // A skin applies only while a game mode exists and a source is registered; an empty source
  // function would fail when called.
  if (s.skinFolder && g_modeMgr.GetGameMode() != nullptr) {
    const char* folder = s.skinFolder();
    if (folder != nullptr && folder[0] != 0) {
      // Nothing is put between the two parts, so the folder must end with its own separator:
      // "skin\a\" and "b.bmp" give "skin\a\b.bmp".
      s.skinPath = std::string(folder) + rest;
      // A skin need not contain every picture; one it lacks falls through to the steps below.
      if (resources->Exists(s.skinPath.c_str())) return s.skinPath.c_str();
    }
  }
  if (GetServiceType() != SERVICE_KOREA) {
    s.uiPath = g_language != nullptr ? g_language->GetLocalFileName(name) : name;
    if (resources->Exists(s.uiPath.c_str())) return s.uiPath.c_str();
    s.uiPath = std::string("UI\\") + rest;
    if (resources->Exists(s.uiPath.c_str())) return s.uiPath.c_str();
  }
  return name;
}

bool IsSpecialAccount(uint32_t aid) {
  // Other services get false before the list is looked at, even if it holds the id.
  if (GetServiceType() != SERVICE_KOREA) return false;
  for (uint32_t special : g_deployment.m_specialAids) {
    if (special == aid) return true;
  }
  return false;
}

// Texts that came from the file and tagged texts are freed here, so pointers to them must not be
// used afterwards. LoadMsgStringTable fills the table again.
void ResetMsgStringTable() {
  MsgState& s = State();
  s.Reset();
}

// Texts and numbers are two separate queues, unlike the single list of FormatMsgText, so their
// order relative to each other does not matter: "%d x %s" with the text "Apple" and the number 5
// gives "5 x Apple". A null format gives an empty string.
std::string FillMessage(const char* format, std::initializer_list<std::string> texts,
                        std::initializer_list<long long> numbers) {
  std::string out;
  auto text = texts.begin();
  auto number = numbers.begin();
  for (const char* p = format ? format : ""; *p; ++p) {
    // When the texts have run out this test fails and the last branch copies the '%' and then the
    // 's', so the directive stays visible.
    if (p[0] == '%' && p[1] == 's' && text != texts.end()) {
      out += *text++;
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && number != numbers.end()) {
      out += std::to_string(*number++);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      // Both signs are consumed together, so "%%d" comes out as "%d" and takes no number.
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}
