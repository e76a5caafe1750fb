// The chat-line parser: the ordered rules of the words with their own arguments, the table of
// the words without arguments (sorted once, looked up by binary search). What a line changes
// besides its result (volumes read, options toggled, stat-up counts) goes through hooks.
#include "game/chat_command_parser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/text_util.h"
#include "core/tokenizer.h"
#include "session/tables/code_page_text.h"

namespace {

// A word of the table: a UTF-8 literal (converted to the code page once), or a message id.
struct ChatTableWord {
  // Write literals in lower case: ParseChatLine lowers the typed word before comparing, so a
  // capital here would never match.
  const char* utf8;  // null: the text of message `msgId`
  int32_t msgId;
};

struct ChatTableRow {
  // The command number reported for every word of the row.
  int32_t id;
  std::vector<ChatTableWord> words;
};

ChatTableWord CmdWord(const char* utf8) { return {utf8, 0}; }
// Only the id is stored, because the text can be had only through the hooks that are passed in
// later; the null literal tells ChatWordText to ask for it.
ChatTableWord CmdMsg(int32_t msgId) { return {nullptr, msgId}; }

// The rows in insertion order (the sort keeps it among equal words).
const std::vector<ChatTableRow>& ChatTableRows() {
  // Built on the first call and kept for the life of the program. The order matters only where the
  // same word occurs twice; otherwise BuildChatCommandRows sorts it away. A word that is also in
  // ChatRules gets here only when its rule refuses the token count: "/ex" alone is 15 from this
  // table, while "/ex name" is 18 from the rule.
  static const std::vector<ChatTableRow> rows = {
      {2, {CmdWord("/stat")}},
      {5, {CmdWord("/killall")}},
      {6, {CmdWord("/wjqthrwk"), CmdWord("/snrn"), CmdWord("/who"), CmdWord("/w"), CmdWord("/접속자"), CmdWord("/누구"), CmdWord("/ㅈ"),
           CmdWord("/좨")}},
      {7, {CmdWord("/dmadkr"), CmdWord("/bgm"), CmdWord("/음악"), CmdWord("/ㅠ흐")}},
      {8, {CmdWord("/effect"), CmdWord("/dlvprxm"), CmdWord("/이펙트")}},
      {9, {CmdWord("/whkvy"), CmdWord("/wkdth"), CmdWord("/where"), CmdWord("/좌표"), CmdWord("/장소")}},
      {10, {CmdWord("/skip"), CmdWord("/나ㅑㅔ")}},
      {11, {CmdWord("/sound"), CmdWord("/gyrhkdma"), CmdWord("/효과음")}},
      {14, {CmdWord("/help"), CmdWord("/h"), CmdWord("/ㅗ")}},
      {15, {CmdWord("/ex"), CmdWord("/차단")}},
      {16, {CmdWord("/exall"), CmdWord("/차단전부")}},
      {17, {CmdWord("/inall"), CmdWord("/해제전부")}},
      {21, {CmdWord("/stand"), CmdWord("/tjrl"), CmdWord("/서기"), CmdWord("/ㄴㅅ뭉")}},
      {22, {CmdWord("/sit"), CmdWord("/dkswrl"), CmdWord("/앉기"), CmdWord("/냣")}},
      {23, {CmdWord("/coxldqkd"), CmdWord("/chat"), CmdWord("/채팅방"), CmdWord("/촘ㅅ")}},
      {24, {CmdWord("/q"), CmdWord("/ㅂ")}},
      {27, {CmdWord("/xkfxhl"), CmdWord("/leave"), CmdWord("/탈퇴")}},
      {29, {CmdMsg(544)}},
      {30, {CmdMsg(545)}},
      {31, {CmdWord("/delight"), CmdWord("/rlqma"), CmdMsg(546), CmdWord("/ㄱ")}},
      {32, {CmdWord("/heart"), CmdWord("/gkxm"), CmdMsg(547)}},
      {33, {CmdWord("/sweat"), CmdWord("/eka"), CmdMsg(549)}},
      {34, {CmdWord("/aha"), CmdWord("/dkgk"), CmdMsg(550)}},
      {35, {CmdWord("/fret"), CmdWord("/wkwmd"), CmdMsg(551)}},
      {36, {CmdWord("/ghk"), CmdWord("/anger"), CmdMsg(552)}},
      {37, {CmdWord("/money"), CmdWord("/ehs"), CmdMsg(553)}},
      {38, {CmdMsg(554)}},
      {39, {CmdWord("/rkdnl"), CmdWord("/gawi"), CmdWord("/가위")}},
      {40, {CmdWord("/wnajr"), CmdWord("/bawi"), CmdWord("/qkdnl"), CmdWord("/주먹"), CmdWord("/바위")}},
      {41, {CmdWord("/qh"), CmdWord("/bo"), CmdWord("/보")}},
      {42, {CmdWord("/tip"), CmdWord("/샤ㅔ")}},
      {43, {CmdWord("/rldjr"), CmdWord("/memo"), CmdWord("/기억")}},
      {45, {CmdWord("/skillsnap"), CmdWord("/tmzlftmsoq"), CmdWord("/나ㅑㅣㅣ누메"), CmdWord("/스킬스냅")}},
      {46, {CmdWord("/snap"), CmdWord("/tmsoq"), CmdWord("/누메"), CmdWord("/스냅")}},
      {47, {CmdWord("/itemsnap"), CmdWord("/dkdlxpatmsoq"), CmdWord("/ㅑㅅ드누메"), CmdWord("/아이템스냅")}},
      {51, {CmdWord("/rkfanfl"), CmdWord("/savechat"), CmdWord("/갈무리")}},
      {53, {CmdWord("/miss")}},
      {54, {CmdWord("/camera")}},
      {59, {CmdWord("/tp")}},
      {60, {CmdWord("/fog")}},
      {65, {CmdWord("/objlight")}},
      {66, {CmdMsg(555), CmdWord("/ㄳ")}},
      {67, {CmdMsg(556)}},
      {68, {CmdMsg(557), CmdWord("/sorry")}},
      {69, {CmdMsg(558), CmdWord("/하하"), CmdWord("/ㅇ"), CmdWord("/smile")}},
      {70, {CmdMsg(559)}},
      {71, {CmdMsg(560)}},
      {72, {CmdMsg(561), CmdWord("/원츄"), CmdWord("/ㅊ")}},
      {73, {CmdMsg(562)}},
      {74, {CmdMsg(563), CmdWord("/ㅎ")}},
      {75, {CmdMsg(564), CmdWord("/o")}},
      {76, {CmdMsg(565), CmdWord("/x")}},
      {77, {CmdMsg(566), CmdWord("/ㅊㅊ")}},
      {78, {CmdMsg(567)}},
      {79, {CmdMsg(548)}},
      {80, {CmdMsg(568)}},
      {81, {CmdMsg(569), CmdWord("/킥"), CmdWord("/ㅋ"), CmdWord("/케케")}},
      {82, {CmdMsg(570)}},
      {83, {CmdMsg(571)}},
      {84, {CmdMsg(572)}},
      {85, {CmdWord("/끄덕"), CmdMsg(573)}},
      {86, {CmdWord("/emotion"), CmdWord("/이모션")}},
      {104, {CmdWord("/autosavechat")}},
      {105, {CmdWord("/noshift"), CmdWord("/ns")}},
      {106, {CmdWord("/aura")}},
      {108, {CmdWord("/noctrl"), CmdWord("/nc")}},
      {109, {CmdWord("/doridori")}},
      {110, {CmdWord("/bingbing")}},
      {111, {CmdWord("/bangbang")}},
      {112, {CmdWord("/skillfail"), CmdWord("/sf")}},
      {113, {CmdWord("/notalkmsg"), CmdWord("/nm")}},
      {114, {CmdWord("/set1")}},
      {115, {CmdWord("/신고"), CmdWord("/tlsrh"), CmdWord("/report")}},
      {117, {CmdWord("/clipmouse")}},
      {118, {CmdWord("/lightmap")}},
      {119, {CmdWord("/quickspell"), CmdWord("/q1")}},
      {120, {CmdWord("/quickspell2"), CmdWord("/q2")}},
      {121, {CmdWord("/q3")}},
      {122, {CmdMsg(772), CmdWord("/ㅉ"), CmdWord("/e1")}},
      {123, {CmdMsg(773), CmdWord("/e2")}},
      {124, {CmdMsg(774), CmdWord("/e3")}},
      {125, {CmdMsg(775), CmdWord("/e4")}},
      {126, {CmdMsg(776), CmdWord("/부"), CmdWord("/e5")}},
      {127, {CmdMsg(777), CmdWord("/e6")}},
      {128, {CmdMsg(778), CmdWord("/엠"), CmdWord("/e7")}},
      {129, {CmdMsg(779), CmdWord("/e8")}},
      {130, {CmdMsg(780), CmdWord("/e9")}},
      {131, {CmdMsg(781), CmdWord("/e10")}},
      {132, {CmdMsg(782), CmdWord("/ㅊㅋ"), CmdWord("/e11")}},
      {133, {CmdMsg(783), CmdWord("/피"), CmdWord("/e12")}},
      {134, {CmdWord("/battlemode"), CmdWord("/bm")}},
      {135, {CmdWord("/notrade"), CmdWord("/nt")}},
      {137, {CmdWord("/set2")}},
      {140, {CmdWord("/window"), CmdWord("/wi")}},
      {141, {CmdWord("/pvpinfo"), CmdWord("/pi")}},
      {144, {CmdWord("/loading")}},
      {145, {CmdWord("/blacksmith")}},
      {146, {CmdWord("/alchemist")}},
      {147, {CmdWord("/notalkmsg2"), CmdWord("/nm2")}},
      {148, {CmdWord("/lv")}},
      {149, {CmdWord("/sp")}},
      {151, {CmdWord("/taekwon")}},
      {152, {CmdWord("/자동응답"), CmdWord("/automsg"), CmdWord("/am")}},
      {153, {CmdMsg(945), CmdWord("/e13")}},
      {154, {CmdMsg(946), CmdWord("/e14")}},
      {155, {CmdMsg(947), CmdWord("/한숨"), CmdWord("/e15")}},
      {156, {CmdMsg(948), CmdWord("/e16")}},
      {157, {CmdMsg(949), CmdWord("/시끌시끌"), CmdWord("/e17")}},
      {158, {CmdMsg(950), CmdWord("/e18"), CmdWord("/otl")}},
      {159, {CmdMsg(951), CmdWord("/dice"), CmdWord("/e19")}},
      {160, {CmdWord("/pk")}},
      {161, {CmdWord("/traceai")}},
      {162, {CmdWord("/hw"), CmdWord("/ㅗㅈ")}},
      {163, {CmdWord("/호문지능"), CmdWord("/hoai")}},
      {164, {CmdWord("/loginout"), CmdWord("/li")}},
      {165, {CmdWord("/set3")}},
      {166, {CmdWord("/shopping"), CmdWord("/sh")}},
      {170, {CmdWord("/러브"), CmdWord("/e20")}},
      {172, {CmdWord("/minigame")}},
      {173, {CmdWord("/용병지능"), CmdWord("/merai")}},
      {180, {CmdWord("/cn")}},
      {181, {CmdWord("/초대수락"), CmdWord("/accept")}},
      {182, {CmdWord("/초대거부"), CmdWord("/refuse")}},
      {184, {CmdWord("/장비공개"), CmdWord("/wkdqlrhdro"), CmdWord("/eqopen")}},
      {185, {CmdWord("/battlechat"), CmdWord("/전장")}},
      {186, {CmdWord("/e27"), CmdWord("/흠"), CmdWord("/hum")}},
      {187, {CmdWord("/e28"), CmdWord("/멍"), CmdWord("/abs")}},
      {188, {CmdWord("/e29"), CmdWord("/웁"), CmdWord("/oops")}},
      {189, {CmdWord("/e30"), CmdWord("/웩"), CmdWord("/spit")}},
      {190, {CmdWord("/e31"), CmdWord("/탈력"), CmdWord("/ene")}},
      {191, {CmdWord("/e32"), CmdWord("/공황"), CmdWord("/panic")}},
      {192, {CmdWord("/e33"), CmdWord("/위스퍼"), CmdWord("/whisp")}},
      // Appended twice: the earlier rows (14 and 6) win the lookup.
      {77, {CmdWord("/help")}},
      {131, {CmdWord("/ㅈ")}},
  };
  return rows;
}

// How a rule's tokens must be counted (the word included).
enum class TokenCount : uint8_t { kAny, kAtLeast2, kExactly2, kExactly4 };
// What a rule gives back.
enum class RuleResult : uint8_t {
  // Used by commands whose text stays in the line: the caller gets the position where it begins
  // instead of a copy.
  kOffset,        // result: the word's length plus the blanks after it
  kNone,          // -1, no arguments
  kToken1,        // -1, args[0] = token 1
  // Keeps the blanks inside the rest of the line, which joining the tokens again would lose.
  kRawAfterWord,  // -1, args[0] = the raw line from one byte after the word
  kSoundVolume,   // -1, args[0] = token 1 or the effect volume
  kMusicVolume,   // -1, args[0] = token 1 or the music volume
  kMapMove,       // -1, args = token 1, then tokens 2 and 3 with exactly 4 tokens, else "0", "0"
  kTokens1To3,    // -1, args = tokens 1 to 3
  kShift,         // -1, args = tokens 1 to the last, at most three
  kMinEffect,     // 0, the minimal-effects option toggled
  kZero,          // 0
  kStatUp,        // 0, the pending stat-up count set to token 1
  kHi,            // -1, args[0] = token 1, the free text = tokens 1 to the last
};

struct ChatRule {
  // Compared with the whole first token, so "/b" does not catch "/bb" and neither has to stand
  // before the other.
  const char* utf8;  // null: the text of message `msgId`
  int32_t msgId;
  // Part of the match, not a check after it: a wrong count makes the search go on with the later
  // rules and then the table.
  TokenCount count;
  int32_t command;
  RuleResult give;
  // Passed unchanged to the setStatUp hook, so these numbers must agree with what the hook
  // expects. Other results ignore it.
  int32_t stat;  // kStatUp: 0 STR, 1 AGI, 2 LUK, 3 INT, 4 VIT, 5 DEX
};

// The rules in the order they are tested.
const std::vector<ChatRule>& ChatRules() {
  using TC = TokenCount;
  using RR = RuleResult;
  // The first rule that fits both word and count ends the search, so a second rule for the same
  // word is reached only with a count the first one refuses. Several spellings may share a command
  // number, and so may different results: "/red" and "/mineffect" both report 20, but the first
  // returns -1 and the second toggles the option and returns 0.
  static const std::vector<ChatRule> rules = {
      {"/ㅠ", 0, TC::kAny, 1, RR::kOffset, 0},
      {"/b", 0, TC::kAny, 1, RR::kOffset, 0},
      {"/lb", 0, TC::kAny, 87, RR::kOffset, 0},
      {"/ㅣㅠ", 0, TC::kAny, 87, RR::kOffset, 0},
      {"/nb", 0, TC::kAny, 90, RR::kOffset, 0},
      {"/파란말", 0, TC::kAny, 102, RR::kOffset, 0},
      {"/ㅜㅠ", 0, TC::kAny, 90, RR::kOffset, 0},
      {"/nlb", 0, TC::kAny, 91, RR::kOffset, 0},
      {"/ㅟㅠ", 0, TC::kAny, 91, RR::kOffset, 0},
      {"/bb", 0, TC::kAny, 102, RR::kOffset, 0},
      {"/지역파란말", 0, TC::kAny, 103, RR::kOffset, 0},
      {"/mb", 0, TC::kAny, 103, RR::kOffset, 0},
      {"/kill", 0, TC::kAny, 4, RR::kOffset, 0},
      {"/v", 0, TC::kAny, 12, RR::kSoundVolume, 0},
      {"/ㅍ", 0, TC::kAny, 12, RR::kSoundVolume, 0},
      {"/bv", 0, TC::kAny, 13, RR::kMusicVolume, 0},
      {"/ㅠㅍ", 0, TC::kAny, 13, RR::kMusicVolume, 0},
      {"/gc", 0, TC::kAtLeast2, 57, RR::kRawAfterWord, 0},
      {"/guildchat", 0, TC::kAtLeast2, 57, RR::kRawAfterWord, 0},
      {"/ex", 0, TC::kAtLeast2, 18, RR::kRawAfterWord, 0},
      {"/차단", 0, TC::kAtLeast2, 18, RR::kRawAfterWord, 0},
      {"/in", 0, TC::kAtLeast2, 19, RR::kRawAfterWord, 0},
      {"/해제", 0, TC::kAtLeast2, 19, RR::kRawAfterWord, 0},
      {"/red", 0, TC::kAny, 20, RR::kNone, 0},
      {"/거래", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/rjfo", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/교환", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/ryghks", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/deal", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/ㅇㄷ미", 0, TC::kExactly2, 25, RR::kToken1, 0},
      {"/길드", 0, TC::kExactly2, 55, RR::kToken1, 0},
      {"/rlfem", 0, TC::kExactly2, 55, RR::kToken1, 0},
      {"/guild", 0, TC::kExactly2, 55, RR::kToken1, 0},
      {"/해체", 0, TC::kExactly2, 56, RR::kToken1, 0},
      {"/gocp", 0, TC::kExactly2, 56, RR::kToken1, 0},
      {"/breakguild", 0, TC::kExactly2, 56, RR::kToken1, 0},
      {"/결성", 0, TC::kExactly2, 26, RR::kToken1, 0},
      {"/ruftjd", 0, TC::kExactly2, 26, RR::kToken1, 0},
      {"/organize", 0, TC::kExactly2, 26, RR::kToken1, 0},
      {"/몬스터", 0, TC::kExactly2, 48, RR::kToken1, 0},
      {"/아이템", 0, TC::kExactly2, 48, RR::kToken1, 0},
      {"/item", 0, TC::kExactly2, 48, RR::kToken1, 0},
      {"/monster", 0, TC::kExactly2, 48, RR::kToken1, 0},
      {"/맵이동", 0, TC::kAtLeast2, 49, RR::kMapMove, 0},
      {"/mapmove", 0, TC::kAtLeast2, 49, RR::kMapMove, 0},
      {"/mm", 0, TC::kAtLeast2, 49, RR::kMapMove, 0},
      {"/제명", 0, TC::kExactly2, 28, RR::kToken1, 0},
      {"/wpaud", 0, TC::kExactly2, 28, RR::kToken1, 0},
      {"/expel", 0, TC::kExactly2, 28, RR::kToken1, 0},
      {"/sm", 0, TC::kExactly2, 58, RR::kToken1, 0},
      {"/resetstate", 0, TC::kAny, 61, RR::kNone, 0},
      {"/resetskill", 0, TC::kAny, 62, RR::kNone, 0},
      {"/changemaptype", 0, TC::kExactly4, 63, RR::kTokens1To3, 0},
      {"/cmt", 0, TC::kExactly4, 63, RR::kTokens1To3, 0},
      {"/emblem", 0, TC::kAny, 64, RR::kNone, 0},
      {"/엠블렘", 0, TC::kAny, 64, RR::kNone, 0},
      {"/앰블렘", 0, TC::kAny, 64, RR::kNone, 0},
      {"/dpaqmffpa", 0, TC::kAny, 64, RR::kNone, 0},
      {"/doaqmffpa", 0, TC::kAny, 64, RR::kNone, 0},
      {"/hide", 0, TC::kAny, 88, RR::kNone, 0},
      {"/폰트", 0, TC::kAny, 92, RR::kNone, 0},
      {"/font", 0, TC::kAny, 92, RR::kNone, 0},
      {"/mineffect", 0, TC::kAny, 20, RR::kMinEffect, 0},
      {nullptr, 698, TC::kAny, 20, RR::kMinEffect, 0},
      {"/remove", 0, TC::kExactly2, 95, RR::kToken1, 0},
      {"/summon", 0, TC::kExactly2, 98, RR::kToken1, 0},
      {"/shift", 0, TC::kAny, 96, RR::kShift, 0},
      {"/recall", 0, TC::kExactly2, 97, RR::kToken1, 0},
      {"/check", 0, TC::kExactly2, 142, RR::kToken1, 0},
      {"/rc", 0, TC::kExactly2, 143, RR::kToken1, 0},
      {"/요금", 0, TC::kAny, 101, RR::kNone, 0},
      {"/이름표시", 0, TC::kAny, 107, RR::kZero, 0},
      {"/showname", 0, TC::kAny, 107, RR::kZero, 0},
      {"/str+", 0, TC::kAtLeast2, 136, RR::kStatUp, 0},
      {"/agi+", 0, TC::kAtLeast2, 136, RR::kStatUp, 1},
      {"/luk+", 0, TC::kAtLeast2, 136, RR::kStatUp, 2},
      {"/int+", 0, TC::kAtLeast2, 136, RR::kStatUp, 3},
      {"/vit+", 0, TC::kAtLeast2, 136, RR::kStatUp, 4},
      {"/dex+", 0, TC::kAtLeast2, 136, RR::kStatUp, 5},
      {"/hi", 0, TC::kAny, 150, RR::kHi, 0},
      {"/초대", 0, TC::kExactly2, 183, RR::kToken1, 0},
      {"/cheo", 0, TC::kExactly2, 183, RR::kToken1, 0},
      {"/invite", 0, TC::kExactly2, 183, RR::kToken1, 0},
  };
  return rules;
}

// Gives the text to compare for either kind of word. The rules call it anew for each line parsed,
// so they follow the current message texts, whereas the built table keeps the pointers it got when
// it was built.
const char* ChatWordText(const char* utf8, int32_t msgId, const ChatParseHooks& hooks) {
  if (utf8) return Korean(utf8);
  return InternText(hooks.msgText ? hooks.msgText(msgId) : "");
}

// The count includes the command word, so kExactly2 means the word and one argument. A rule that
// reads tokens[1] without checking n itself relies on this test.
bool TokenCountHolds(TokenCount count, int n) {
  switch (count) {
    case TokenCount::kAny: return true;
    case TokenCount::kAtLeast2: return n >= 2;
    case TokenCount::kExactly2: return n == 2;
    case TokenCount::kExactly4: return n == 4;
  }
  // Reached only by a value outside the enumeration; such a rule never matches.
  return false;
}

// Used for both the sort and the search, which must agree on the order. The command number is left
// out, so equal words count as equal and a stable sort can keep them in insertion order.
bool ByWordBytes(const ChatCommandTableRow& a, const ChatCommandTableRow& b) {
  return std::strcmp(a.first, b.first) < 0;  // strcmp compares as unsigned char
}

}  // namespace

// Flattens the table into one row for each word, sorted for FindChatCommandRow. The rows hold
// pointers to the words, not copies, so the texts must outlive them. Build again when the server
// kind or the message texts change, as both are settled here.
void BuildChatCommandRows(bool guildServer, const ChatParseHooks& hooks,
                          std::vector<ChatCommandTableRow>* rows) {
  // Starts afresh, so that building again does not add every word a second time.
  rows->clear();
  for (const ChatTableRow& row : ChatTableRows()) {
    // The words of the Shift and Ctrl options do not exist on guild servers.
    if (guildServer && (row.id == 105 || row.id == 108)) continue;
    for (const ChatTableWord& w : row.words) rows->push_back({ChatWordText(w.utf8, w.msgId, hooks), row.id});
  }
  // Must be stable: "/help" is entered first with 14 and later with 77, and an ordinary sort could
  // put 77 in front, changing what the search returns.
  std::stable_sort(rows->begin(), rows->end(), ByWordBytes);
}

// Binary search that needs rows sorted by ByWordBytes, as BuildChatCommandRows leaves them. The
// match is exact and case is not folded, so the word must already be in lower case and in the same
// code page as the rows. A null word, an empty table or a missing word gives kChatCommandUnknown.
int32_t FindChatCommandRow(const std::vector<ChatCommandTableRow>& rows, const char* word) {
  if (!word) return kChatCommandUnknown;
  // The 0 only fills the probe row; the comparison never looks at it. The search stops at the
  // first row not less than the word, which among equal words is the one inserted first.
  auto it = std::lower_bound(rows.begin(), rows.end(), ChatCommandTableRow{word, 0},
                             ByWordBytes);
  // The position found is merely where the word would stand, so it may be the end or a different,
  // greater word.
  if (it == rows.end() || std::strcmp(it->first, word) != 0) return kChatCommandUnknown;
  return it->second;
}

// Splits the line into tokens, tries the rules in order and then asks the table hook. The command
// number goes out through `command`; the return value is an offset into the line for chat text and
// for some commands a plain 0, while -1 means there is no text to take from the line. Hooks may be
// left unset: volumes then read as 0, toggles and setters are skipped, and the table lookup gives
// kChatCommandUnknown.
int32_t ParseChatLine(const char* line, int32_t* command, std::string* args,
                      const ChatParseHooks& hooks) {
  int32_t unused = 0;
  // A caller that wants only the return value or the hooks' effects may pass null; the code below
  // can then write without testing.
  if (!command) command = &unused;
  *command = kChatCommandUnknown;
  // The command is already set to unknown, so a null line and one without tokens both report
  // unknown with -1.
  if (!line) return -1;
  CTokenizer tokens;
  tokens.Tokenize(line);
  const int n = tokens.NumTokens();
  if (n == 0) return -1;
  std::string word = tokens[0];
  // Only this copy of the word is lowered; arguments and raw text keep the case they were typed
  // in.
  StrToLower(word);
  // Looks at the raw first byte, not the first token, so a command with a blank before it, such as
  // " /sit", is ordinary chat.
  if (line[0] != '/') {
    *command = kChatCommandPlain;
    // The chat text is the whole line, from offset 0.
    return 0;
  }
  const size_t lineLength = std::strlen(line);
  // The results below use indexes 0 to 2, so a non-null args must point to at least three strings.
  // Entries a command does not set keep their old contents, so the caller should clear them if it
  // reads them all.
  auto arg = [&](int i, const std::string& value) {
    if (args) args[i] = value;
  };
  for (const ChatRule& rule : ChatRules()) {
    const char* text = ChatWordText(rule.utf8, rule.msgId, hooks);
    // A wrong count is not an error here: "/ex" without a name passes over its rule and is found
    // in the table.
    if (word != text || !TokenCountHolds(rule.count, n)) continue;
    const size_t wordLength = std::strlen(text);
    *command = rule.command;
    switch (rule.give) {
      case RuleResult::kOffset: {
        // For "/b  hi" the word ends at 2 and the two blanks move the offset to 4, where "hi"
        // starts. The limit keeps the start inside the line, and the closing zero ends the loop
        // when no text follows.
        size_t at = std::min(wordLength, lineLength);
        while (line[at] == ' ') ++at;
        return int32_t(at);
      }
      case RuleResult::kNone:
        return -1;
      case RuleResult::kToken1:
        arg(0, tokens[1]);
        return -1;
      case RuleResult::kRawAfterWord:
        // Skips the word and one separator byte: "/gc hello all" has length 13 and a word of 3, so
        // the copy starts at 4 and gives "hello all". Further blanks stay in the argument. The
        // length test gives an empty string instead of reading past the end.
        arg(0, wordLength + 1 < lineLength ? std::string(line + wordLength + 1) : std::string());
        return -1;
      case RuleResult::kSoundVolume:
        // Without an argument the current volume is handed back as text, so the caller gets a
        // number in args[0] either way. A typed value is passed on unchecked.
        arg(0, n >= 2 ? tokens[1] : std::to_string(hooks.soundVolume ? hooks.soundVolume() : 0));
        return -1;
      case RuleResult::kMusicVolume:
        arg(0, n >= 2 ? tokens[1] : std::to_string(hooks.musicVolume ? hooks.musicVolume() : 0));
        return -1;
      case RuleResult::kMapMove:
        arg(0, tokens[1]);
        // Coordinates count only as a pair: "/mm name 100 200" passes both on, but "/mm name 100"
        // has 3 tokens and gives "0" and "0", dropping the 100.
        arg(1, n == 4 ? tokens[2] : "0");
        arg(2, n == 4 ? tokens[3] : "0");
        return -1;
      case RuleResult::kTokens1To3:
        // The rule's kExactly4 guarantees that tokens 1 to 3 exist.
        for (int i = 0; i < 3; ++i) arg(i, tokens[i + 1]);
        return -1;
      case RuleResult::kShift:
        // Tokens move down by one because the word is token 0. "/shift a b" sets args[0] and
        // args[1] and leaves args[2] alone; tokens after the third argument are ignored.
        for (int i = 1; i < n && i <= 3; ++i) arg(i - 1, tokens[i]);
        return -1;
      case RuleResult::kMinEffect:
        if (hooks.toggleMinEffect) hooks.toggleMinEffect();
        return 0;
      case RuleResult::kZero:
        // Nothing is changed here; the command number alone tells the caller what was asked.
        return 0;
      case RuleResult::kStatUp:
        // Text that is not a number counts as 0, and only the low eight bits are kept, so 300
        // arrives as 44.
        if (hooks.setStatUp) hooks.setStatUp(rule.stat, uint8_t(std::atoi(tokens[1].c_str())));
        return 0;
      case RuleResult::kHi:
        // A bare "/hi" still reports its command but sets neither the argument nor the free text,
        // so the earlier free text stays.
        if (n >= 2) {
          arg(0, tokens[1]);
          std::string text;
          // Each token is followed by one blank, the last one too: "/hi a   b" gives "a b ", with
          // the run of blanks reduced to one.
          for (int i = 1; i < n; ++i) text += tokens[i] + " ";
          if (hooks.setFreeText) hooks.setFreeText(text);
        }
        return -1;
    }
  }
  *command = hooks.findInTable ? hooks.findInTable(word.c_str()) : kChatCommandUnknown;
  // Words from the table carry no arguments, so args is left untouched and there is no text
  // offset, whether the word was found or not.
  return -1;
}
