// ActorEntryRecord: clearing and the fill from a standing entry's fields.
#include "actor/actor_entry_record.h"

#include "net/game_packet_decoding.h"

// Turns the decoded fields of a standing entry into the flat record the entry messages hand over.
// Clear saves the actor id and the head, assigns a value-initialised record over the whole object,
// then puts the two back.
void ActorEntryRecord::Clear() {
  const int32_t keptId = actorId, keptHead = head;
  *this = ActorEntryRecord{};
  actorId = keptId;
  head = keptHead;
}

ActorEntryRecord MakeStandEntryRecord(const StandEntryFields& f) {
  ActorEntryRecord r{};
  // The initializer has already zeroed r, so the id and head that Clear keeps are 0 here as well.
  r.Clear();
  // Cell and direction arrive packed together, so they are unpacked once here and used for the
  // three fields below.
  const PosDir pos = UnpackPosDir(f.position);
  r.actorId = static_cast<int32_t>(f.actorId);
  r.job = f.job;
  r.sex = f.sex;
  r.cellX = pos.x;
  r.cellY = pos.y;
  r.dir = pos.dir;
  r.speed = f.speed;
  r.xSize = f.xSize;
  r.ySize = f.ySize;
  r.head = f.head;
  r.weapon = f.weapon;
  r.headgearBottom = f.headgearBottom;
  r.state = f.state;
  r.bodyState = f.bodyState;
  r.healthState = f.healthState;
  r.option = f.option;
  r.karma = f.karma;
  r.shield = f.shield;
  r.headgearTop = f.headgearTop;
  r.headgearMid = f.headgearMid;
  r.headPalette = f.headPalette;
  r.bodyPalette = f.bodyPalette;
  r.headDir = f.headDir;
  r.guildId = static_cast<int32_t>(f.guildId);
  r.emblemVersion = f.emblemVersion;
  r.manner = f.manner;
  r.effectState = f.effectState;
  return r;
}
