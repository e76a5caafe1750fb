// The game packets of pets: the capture of a monster and its result, the own pet's information
// and state values, feeding answers (the pet's and the homunculus's), the egg list, pet talk and
// emotions, and the talk timers of monsters.
//
// Layouts (little-endian):
//   0x019e start capture (2).   0x01a0 capture result (3): caught 2.
//   0x01a2 pet information (37): name 2 (24 bytes), name changed 26, level 27 (i16; 10000 and
//     more: an egg's pet), hunger 29 (i16), intimacy 31 (i16), accessory 33 (u16).
//   0x01a4 pet state (11): kind 2, actor 3, value 7.
//   0x01a3 / 0x022f feeding (5): fed 2, food item id 3 (u16).
//   0x01a6 egg list: inventory indexes (u16) from 4.
//   0x01aa pet talk (10): actor 2, value 6.   0x01d2 monster talk (10): actor 2, ms 6.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "game/requests/request_messages.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/talk_tables.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_pet_info_wnd.h"
#include "world/world.h"

namespace {

constexpr int kRouletteResult = 80;
constexpr int kEggInfoShow = 29;
constexpr int kEggListClear = 75, kEggListAdd = 31, kEggListShow = 60;
constexpr uint32_t kFeedFailColour = 0x1E1EF5, kHungryColour = 0x3232FF, kTalkColour = 0xFAFAFA;
constexpr int32_t kFeedFailMsg = 591, kHungryMsg = 1188;
constexpr int32_t kCaptureSkillId = 10000;
constexpr int32_t kHomunFedMotion = 29, kHomunSadEmotion = 4;
constexpr int32_t kOwnPetMode = 100;
constexpr uint32_t kPetNameSize = 24;
constexpr size_t kTalkBufferSize = 256;

// Levels 0-4 of the reaction table's two axes; the server's values may lie outside their ranges.
int32_t HungerLevel(int32_t hunger) { return std::clamp(GetPetHungerLevel(hunger), 0, 4); }
int32_t IntimacyLevel(int32_t intimacy) { return std::clamp(GetPetIntimacyLevel(intimacy), 0, 4); }

bool HidesOthersChat() { return g_session.HideOthersChat() || g_session.HideOthersChat2(); }

std::string FoodName(uint16_t itemId) {
  ItemInfo food;
  food.SetItemName(itemId);
  char name[ItemInfo::kNameBufferSize] = {};
  return food.GetFullName(name);
}

// The own pet's job into the session, when its actor is in sight.
void TakePetJob(GameActor* pet) {
  if (pet) g_session.m_petValueA = pet->m_job;
}

void RedrawPetWindow() {
  if (UIWindow* w = GetWindowMgr().GetWindow(WID_PETINFOWND)) w->Invalidate();
}

}  // namespace

void GameMode::OnStartCapture(PacketView packet) {
  (void)packet;
  // The next click on a monster aims the capture (world input).
  m_skillUseMode = 2;
  m_skillUseId = kCaptureSkillId;
  m_skillUseAux = 5;
  m_skillUseLevel = 0;
}

void GameMode::OnCaptureResult(PacketView packet) {
  uint8_t caught = 0;
  if (!packet.U8(2, caught)) return;
  if (UIWindow* w = GetWindowMgr().WindowOf(WID_SLOTMACHINEWND))
    w->SendMsg(nullptr, kRouletteResult, 1, caught ? 7 : 3, 0, 0);
}

void GameMode::OnPetInfo(PacketView packet) {
  PetEggInfo info;
  uint8_t nameChanged = 0;
  int16_t level = 0, hunger = 0, intimacy = 0;
  uint16_t accessory = 0;
  if (!packet.Text(2, kPetNameSize, info.name) || !packet.U8(26, nameChanged) ||
      !packet.I16(27, level) || !packet.I16(29, hunger) || !packet.I16(31, intimacy) ||
      !packet.U16(33, accessory))
    return;
  if (level >= 10000) {
    // An egg's pet: the item information window shows it; the own pet is left alone.
    info.level = level - 10000;
    info.hunger = hunger;
    info.intimacy = intimacy;
    info.accessory = accessory;
    info.nameChanged = nameChanged;
    if (UIWindow* w = GetWindowMgr().MakeWindow(WID_ITEMCOLLECTIONWND))
      w->SendMsg(nullptr, kEggInfoShow, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    return;
  }
  Session& s = g_session;
  std::memset(s.m_petName, 0, sizeof s.m_petName);
  std::memcpy(s.m_petName, info.name.data(), std::min(info.name.size(), size_t(kPetNameSize)));
  s.m_petValueC = s.m_petFullness;
  s.m_petFullness = hunger;
  s.m_petIntimacy = intimacy;
  s.m_petAccessory = accessory;
  if (auto* w = dynamic_cast<UIPetInfoWnd*>(GetWindowMgr().GetWindow(WID_PETINFOWND))) {
    if (w->m_nameEdit) w->m_nameEdit->SetText(s.m_petName);
    w->Invalidate();
  }
  s.m_petWndFlag = nameChanged;
  s.m_petValueB = level;
}

void GameMode::OnPetState(PacketView packet) {
  uint8_t kind = 0;
  uint32_t id = 0;
  int32_t value = 0;
  if (!packet.U8(2, kind) || !packet.U32(3, id) || !packet.I32(7, value)) return;
  Session& s = g_session;
  GameActor* pet = FindWorldActor(id);
  switch (kind) {
    case 0:
      s.m_petActorId = s.m_petId = int32_t(id);
      TakePetJob(pet);
      return;
    case 1: {
      s.m_petIntimacy = value;
      TakePetJob(pet);
      RedrawPetWindow();
      const int32_t job = s.m_job;
      if (job >= 4050 && job <= 4052 && value < 100 && s.m_petFullness < 30)
        SendChatMsg(UIMGR_CHATLINE, GetMsgStr(kHungryMsg), kHungryColour, 0, 0);
      return;
    }
    case 2:
      s.m_petValueC = s.m_petFullness;
      s.m_petFullness = value;
      TakePetJob(pet);
      RedrawPetWindow();
      return;
    case 3:
      if (!pet) return;
      if (value != 0) {
        // Only accessories of the table name an action; another id changes nothing.
        if (!IsPetAccessory(value)) return;
        pet->SetActRes(GetPetAccessoryActName(value));
        s.m_petAccessory = value;
      } else {
        s.m_petAccessory = 0;
        pet->SetJob(pet->GetJob());  // the plain sprite again
      }
      if (int32_t(id) == s.m_petActorId) RedrawPetWindow();
      return;
    case 4:
      if (!pet) return;
      pet->SetPetState(value);
      pet->SetState(0);
      return;
    case 5:
      if (pet) pet->m_petMode = kOwnPetMode;
      return;
    default:
      return;
  }
}

void GameMode::OnPetFeedAck(PacketView packet) {
  uint8_t fed = 0;
  uint16_t food = 0;
  if (!packet.U8(2, fed) || !packet.U16(3, food)) return;
  const bool homunculus = packet.Id() == 0x022f;
  Session& s = g_session;
  if (fed) {
    if (homunculus) {
      s.m_homun.feedMark = kHomunFedMotion;
      return;
    }
    const int32_t hunger = HungerLevel(s.m_petValueC), intimacy = IntimacyLevel(s.m_petIntimacy);
    SendMsg(MM_REQ_PET_EMOTION, MakePetTalkId(s.m_petValueA, 0, hunger), 0, 0);
    SendMsg(MM_REQ_PET_EMOTION, s.m_petReactions[size_t(hunger * 5 + intimacy)][0], 0, 0);
    return;
  }
  const std::string line = FillMessage(GetMsgStr(kFeedFailMsg), {FoodName(food)}, {});
  SendChatMsg(UIMGR_CHATLINE, line, kFeedFailColour, 0, 0);
  SendChatMsg(UIMGR_CHATLINE2, line, kFeedFailColour, 0, 0);
  if (homunculus)
    if (GameActor* homun = FindWorldActor(uint32_t(s.m_homun.actorId)))
      homun->SendMsg(nullptr, OM_EMOTION, kHomunSadEmotion, 0, 0);
}

void GameMode::OnPetEggList(PacketView packet) {
  UIWindow* list = GetWindowMgr().MakeWindow(WID_LISTSELECTWND90);
  if (!list) return;
  list->SendMsg(nullptr, kEggListClear, 0, 0, 0, 0);
  const uint32_t count = WholeRecordCount(packet, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t index = 0;
    if (!packet.U16(4 + 2 * i, index) || !g_session.HasInventoryItem(index)) continue;
    char name[ItemInfo::kNameBufferSize] = {};
    g_session.GetInventoryItem(index).GetFullName(name);
    list->SendMsg(nullptr, kEggListAdd, reinterpret_cast<intptr_t>(name), index, 0, 0);
  }
  list->SendMsg(nullptr, kEggListShow, 0, 0, 0, 0);
}

void GameMode::OnPetTalk(PacketView packet) {
  uint32_t id = 0, value = 0;
  if (!packet.U32(2, id) || !packet.U32(6, value)) return;
  GameActor* actor = FindWorldActor(id);
  if (!actor) return;
  if (value < 50000) {
    actor->SendMsg(nullptr, OM_EMOTION, int32_t(value), 0, 0);
    return;
  }
  const bool female = value >= 90000;
  const uint32_t v = value - (female ? 90000 : 50000);
  PetTalkRequest request;
  request.petClassId = int32_t(1000 + (v / 100) % 1000);
  request.fullness = int32_t(v % 10);
  request.event = int32_t((v / 10) % 10);
  char line[kTalkBufferSize] = {};
  request.output = line;
  request.outputSize = sizeof line;
  g_session.GetPetTalk(request);
  if (!line[0]) return;
  const std::string text = FormatPetTalk(line, int32_t(id), female);
  if (text.empty()) return;
  actor->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  if (!HidesOthersChat()) SendChatMsg(UIMGR_CHATLINE, text, kTalkColour, 0, 0);
}

void GameMode::OnMonsterTalk(PacketView packet) {
  uint32_t id = 0, ms = 0;
  if (!packet.U32(2, id) || !packet.U32(6, ms)) return;
  g_session.SetMonsterTalk(int32_t(id), int32_t(ms));
  if (GameActor* actor = FindActorOrPlayer(id)) actor->SetTimer(ms);
}
