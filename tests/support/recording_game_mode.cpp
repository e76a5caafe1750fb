// RecordingGameMode: each hook appends one event text and keeps its values.
#include "support/recording_game_mode.h"

#include <cstdarg>
#include <cstdio>

namespace qftest {

namespace {

// Writes down what reaches the game mode's hooks and then, in most cases, passes the same
// arguments on to the real mode. A hook usually stores its decoded values in a typed list and adds
// a short formatted text to the common event list, which gives one order across different hooks.
// Recording comes before the base call, so events raised inside that call follow the one that
// caused them.
std::string EventText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string EventText(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text to 255 characters and still ends it with a zero.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

int RecordingGameMode::SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  // A disconnection is counted and goes no further: the real mode does not see it, and it is not
  // added to `messages`.
  if (message == MM_DISCONNECTED) {
    ++disconnects;
    events.push_back("disconnected");
    return 0;
  }
  // Only the first argument is kept; b and c are just passed on.
  messages.push_back({message, a});
  return GameMode::SendMsg(message, a, b, c);
}

void RecordingGameMode::HandleStandEntry5(const StandEntryFields& f) {
  standEntries.push_back(f);
  events.push_back(EventText("stand5 %u", f.actorId));
  GameMode::HandleStandEntry5(f);
}

void RecordingGameMode::HandleStandEntry6(const StandEntryFields& f) {
  standEntries.push_back(f);
  events.push_back(EventText("stand6 %u", f.actorId));
  GameMode::HandleStandEntry6(f);
}

void RecordingGameMode::HandleMoveEntry5(const MoveEntryFields& f) {
  moveEntries.push_back(f);
  events.push_back(EventText("move5 %u", f.actorId));
  GameMode::HandleMoveEntry5(f);
}

void RecordingGameMode::HandleMoveEntry6(const MoveEntryFields& f) {
  moveEntries.push_back(f);
  events.push_back(EventText("move6 %u", f.actorId));
  GameMode::HandleMoveEntry6(f);
}

void RecordingGameMode::AddFallingItem(uint32_t itemId, uint16_t itemType, uint8_t identified,
                                       int16_t count, int16_t x, int16_t y, uint8_t subX,
                                       uint8_t subY) {
  // The record takes count last, while the hook receives it before x and y.
  items.push_back({itemId, itemType, identified, x, y, subX, subY, count});
  events.push_back(EventText("item %u", itemId));
  GameMode::AddFallingItem(itemId, itemType, identified, count, x, y, subX, subY);
}

void RecordingGameMode::OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick,
                                    int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                                    int16_t count, uint8_t action, int32_t damage2) {
  actions.push_back({sourceId, targetId, serverTick, attackMotion, attackedMotion, damage, count,
                     action, damage2});
  // Source 1 hitting target 2 for 30 reads "act 1>2 30"; damage2 and the other values are only in
  // `actions`.
  events.push_back(EventText("act %u>%u %d", sourceId, targetId, damage));
  GameMode::OnNotifyAct(sourceId, targetId, serverTick, attackMotion, attackedMotion, damage, count,
                        action, damage2);
}

void RecordingGameMode::OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour) {
  noticeTexts.push_back(text);
  // The event holds the length only, so "Hello" gives "notice 5"; the text itself is in
  // noticeTexts.
  events.push_back(EventText("notice %zu", text.size()));
  GameMode::OnNoticeText(text, fontHeight, colour);
}

void RecordingGameMode::SendMoveToActor(uint32_t actorId, const ActorMoveRecord& move) {
  events.push_back(
      EventText("walk %u %d,%d>%d,%d", actorId, move.startX, move.startY, move.destX, move.destY));
  GameMode::SendMoveToActor(actorId, move);
}

// Neither adds an event nor calls the real mode, so a notice shows up in noticeBoxes alone.
void RecordingGameMode::ShowNoticeBox(const NoticeBoxText& notice) {
  noticeBoxes.push_back(notice);
}

}  // namespace qftest
