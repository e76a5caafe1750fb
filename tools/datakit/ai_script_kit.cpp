// The kit's companion AI script text.
#include "datakit/ai_script_kit.h"

namespace datakit {

// Returns a fixed Lua script as one raw string literal. The script's AI(id) function runs one step
// of a five-state machine per call: it looks up the owner, lets a waiting message change the
// state, then acts on the state that results, so a command takes effect in the same call. State,
// target and destination live in Lua globals, which carry them from one call to the next.
std::string KitAiScript() {
  // Distance is the larger of the two axis differences: from (10,10) to (13,11) it is 3, so an
  // idle actor stays put, while 4 starts FOLLOW. The V_ constants may come after functions that
  // use them because Lua looks globals up when a call runs.
  return R"(-- Follows the owner, obeys move and attack commands, defends the owner.
IDLE, FOLLOW, MOVE_CMD, CHASE, ATTACK = 0, 1, 2, 3, 4
MyState, MyEnemy, MyDestX, MyDestY, MyOwner = IDLE, 0, 0, 0, 0

local function Distance(x1, y1, x2, y2)
  local dx, dy = math.abs(x1 - x2), math.abs(y1 - y2)
  if dx > dy then return dx end
  return dy
end

local function OwnerDistance(id)
  local x, y = GetV(V_POSITION, id)
  local ox, oy = GetV(V_POSITION, MyOwner)
  return Distance(x, y, ox, oy)
end

V_OWNER, V_POSITION, V_MOTION, V_TARGET = 0, 1, 3, 5

local function FindOwnerEnemy(id)
  local actors = GetActors()
  for i, actor in ipairs(actors) do
    if actor ~= id and actor ~= MyOwner and IsMonster(actor) == 1 and
       GetV(V_TARGET, actor) == MyOwner then
      return actor
    end
  end
  return 0
end

local function OnCommand(id, msg)
  if msg[1] == 1 then
    MyState, MyDestX, MyDestY = MOVE_CMD, msg[2], msg[3]
    Move(id, MyDestX, MyDestY)
  elseif msg[1] == 3 then
    MyState, MyEnemy = CHASE, msg[2]
  end
end

function AI(id)
  MyOwner = GetV(V_OWNER, id)
  local msg = GetMsg(id)
  if msg and msg[1] ~= 0 then OnCommand(id, msg) end
  if MyState == IDLE then
    local enemy = FindOwnerEnemy(id)
    if enemy ~= 0 then
      MyState, MyEnemy = CHASE, enemy
    elseif OwnerDistance(id) > 3 then
      MyState = FOLLOW
    end
  elseif MyState == FOLLOW then
    if OwnerDistance(id) <= 3 then
      MyState = IDLE
    else
      local ox, oy = GetV(V_POSITION, MyOwner)
      Move(id, ox, oy)
    end
  elseif MyState == MOVE_CMD then
    local x, y = GetV(V_POSITION, id)
    if x == MyDestX and y == MyDestY then MyState = IDLE end
  elseif MyState == CHASE then
    local ex, ey = GetV(V_POSITION, MyEnemy)
    if ex == -1 then
      MyState, MyEnemy = IDLE, 0
    else
      local x, y = GetV(V_POSITION, id)
      if Distance(x, y, ex, ey) <= 1 then
        MyState = ATTACK
      else
        Move(id, ex, ey)
      end
    end
  elseif MyState == ATTACK then
    if GetV(V_MOTION, MyEnemy) == 3 or GetV(V_POSITION, MyEnemy) == -1 then
      MyState, MyEnemy = IDLE, 0
    else
      Attack(id, MyEnemy)
    end
  end
end
)";
}

}  // namespace datakit
