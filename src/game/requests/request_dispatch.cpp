// GameMode::SendRequestMsg: hands a message to the request handler of its subject.
#include "game/game_mode.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"

// Offers a request message to five subject handlers in turn until one returns true, then returns
// the result it wrote; also shows a message string, looked up by id, in an error box.
void GameMode::ShowRequestBox(int32_t msgId) { windowMgr.ErrorMsg(GetMsgStr(msgId)); }

int GameMode::SendRequestMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  int result = 0;
  if (SendMovementRequest(message, a, b, c, &result)) return result;
  if (SendItemRequest(message, a, b, c, &result)) return result;
  if (SendNpcShopRequest(message, a, b, c, &result)) return result;
  if (SendSocialRequest(message, a, b, c, &result)) return result;
  if (SendCompanionMailRequest(message, a, b, c, &result)) return result;
  // Unclaimed messages look the same to the caller as a result of 0.
  return 0;
}
