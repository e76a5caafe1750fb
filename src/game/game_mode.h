// GameMode: play on one map. It owns the world and the camera, enters the map (first requests,
// camera, music, colours and fog by map name), runs the frame (packets, ticks, drawing), offers the
// cell services of the altitude grid and is the hub that every in-game request goes through
// (SendMsg). Its request helpers (filler bytes, the periodic time request, the actor and character
// name caches) live beside it, and its receiving side: the packet pump, the declarations of every
// game packet handler and the cases the pump decodes itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/math/vector3d.h"
#include "core/mode.h"
#include "game/game_packet_handlers.h"
#include "game/packets/ground_item_record.h"
#include "game/packets/packet_dispatch_table.h"
#include "net/game_packet_decoding.h"
#include "net/packet_pump_stats.h"
#include "net/packet_view.h"

class AttachedDisplayObject;
struct PickRect;
struct AiCommandRecord;
struct ActorSkillRecord;
class GameActor;
class GameObject;
class GroundItem;
class LocalPlayer;
class ServerConnection;
class SkillUnitActor;
class UIAlignedTextBox;
class UIWindow;
class View;
class World;
class WorldObject;

// The last whole hour of play announced by the hourly notice (0 at start; kept across modes and
// maps, so an hour is announced once).
extern int32_t g_lastPlayHourShown;

// What the notice box is to show: its text (broken into lines of `lineLength` bytes), its text
// colour (a GDI value, 0x00BBGGRR), and the font height and outline colour when they change.
struct NoticeBoxText {
  std::string text;
  int lineLength = 72;
  uint32_t textColour = 0;
  std::optional<int32_t> fontHeight;      // none: the box keeps its own
  std::optional<uint32_t> outlineColour;  // none: the box keeps its own
};

// An actor's names as the name replies bring them: the name, then the three further texts of the
// full-name reply.
struct ActorNameInfo {
  std::array<std::string, 4> texts;
};

// The camera's pitch and distance, kept program-wide apart for outdoor and indoor maps.
struct CameraPair {
  float pitch = -45.0f;
  float distance = 300.0f;
};
extern CameraPair g_outdoorCamera;
extern CameraPair g_indoorCamera;
// Set by the login mode; the first map entry after it clears it (and resets the guild state).
extern int32_t g_isFirstMapEntry;
// World ticks run in the current frame (read by the effects).
extern int32_t g_ticksThisFrame;
// When the program's first game frame ran: the start of the ping log.
extern uint32_t g_pingLogStart;
// Following another actor (program-wide): its game id (0: none), when the last step was taken
// and when it was first missed (0 while seen).
extern int32_t g_followActorId;
extern uint32_t g_followStepTime;
extern uint32_t g_followLostTime;
// How actors rank in the pick tree (read by the actors' pick boxes): the Shift state of the last
// input pass, and whether the armed skill is a support skill. With exactly one set, players rank
// above monsters.
extern int32_t g_pickShiftFlag;
extern int32_t g_pickSupportSkillFlag;
// The wheel went to the shortcut bar (the skill level is then not changed by it).
extern int32_t g_shortcutWheelFlag;
// The pick kinds of a pick rectangle (PickRect::m_type).
enum PickKind : int32_t {
  PICK_ACTOR = 0,
  PICK_GROUND_ITEM = 1,
  PICK_SKILL_UNIT = 2,
  PICK_PET = 3,
  PICK_COMPANION = 4,
};

// The drag record: what the player drags (kinds 1 to 17 in m_dragType) and its item.
struct DragInfo {
  int32_t index = -1;  // inventory or list index (for equipment the item's index)
  int32_t value1 = 0, value2 = 0;
  int32_t count = 0;
  int32_t slot = -1;  // the equipment slot for kind 2
  int32_t itemType = 0;
  int32_t value3 = 0;
  uint8_t identified = 0;
  std::string iconName;    // the item's (or skill's) icon resource name
  std::string itemIdText;  // the item id as decimal text
  std::string skillName;
  int32_t skillLevel = 0;
  int32_t cards[4] = {};
  int32_t price = 0, discountPrice = 0;  // the item's NPC and charged price words
};

// A flying sprite from one point to another (the skills that throw things at cells).
struct SpriteObjectSetup {
  vector3d from{0, 0, 0};
  vector3d to{0, 0, 0};
  float speed = 0;
};

// What an afterimage (a fading copy of an actor's pose) is made from.
struct FadingSpriteSetup {
  vector3d pos{0, 0, 0};
  WorldObject* owner = nullptr;
  int32_t value = 0;
  const char* sprName = "";
  const char* actName = "";
  int32_t baseAction = 0;  // also the action
  int32_t frame = 0;
  float heading = 0;
};

// The settings of the last chat-room create or change request, then of the room joined.
struct ChatRoomInfo {
  std::string m_chatRoomTitle;
  std::string m_chatRoomPassword;
  int32_t m_chatRoomPublic = 0;
  int32_t m_chatRoomValue2 = 0;  // member count
  int32_t m_chatRoomLimit = 0;
  int32_t m_chatRoomValue4 = 0;  // room id
};

// An egg's pet as the item information window shows it (window message 29).
struct PetEggInfo {
  int32_t level = 0, hunger = 0, intimacy = 0, accessory = 0, nameChanged = 0;
  std::string name;
};

// A mini-map mark: a place and its colour; compass marks also carry their type and when they
// were set (type 0 fades after 15000 ms).
struct MiniMapMark {
  int32_t x = 0, y = 0;
  uint32_t colour = 0;
  int32_t type = 0;
  uint32_t time = 0;
};
struct MiniMapView;

class GameMode : public Mode {
 public:
  GameMode();
  ~GameMode() override;
  int Run() override;
  void OnInit(const char* mapName) override;
  void OnUpdate() override;
  void OnExit() override;
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override;
  void OnChangeState(int32_t newState) override { (void)newState; }
  // The ids SendMsg hands straight to Mode::SendMsg: those without a case and every id outside
  // 1 to 271.
  static bool IsPassedOnMessage(int32_t message);
  // A float carried in a message argument bit for bit, and back.
  static float FloatArg(intptr_t value);
  static intptr_t FloatBits(float value);

  // ---- the map ----
  // The map's file name and the mini-map bitmap named after it (the name without its last four
  // characters), both cut to their fields.
  void SetMapName(const char* mapName);
  // Per-map reset, the first requests and the weather; at OnInit and at each same-server map
  // change (after ResetWorld).
  void EnterMap();
  // The box naming the map that did not load; its answer asks the server to go back to the
  // character list.
  void TellWorldLoadFailed();
  // The session's per-map resets of the first map entry after login and of every entry.
  void ResetSessionForMap();
  // For a same-server map change: the world's objects made again around a new local player.
  void ResetWorld();
  void SetupCamera();
  // Registers (or clears) the mode's and the world's services that the session calls.
  void BindSessionServices(bool on);
  // Registers (or clears) what the hot keys and the effect preview reach of the mode.
  void BindWindowServices(bool on);
  // Writes a companion's first (or, with `second`, its second) command record of slot `index`
  // (0 homunculus, 1 mercenary) when the companion is in the world with its AI; false otherwise.
  bool SetCompanionCommand(int32_t actorId, int32_t index, const AiCommandRecord& record,
                           bool second);
  // Redraws the HP/SP bar and has the messenger window refresh the own account's entry.
  void RefreshAccountViews();
  // The view's pitch and distance into the outdoor or the indoor pair (they outlive the mode).
  void StoreCamera();
  // The name-balloon position kept per account ("NameBaloon\<account>", value "POS").
  void LoadNameBalloonPos();
  void SaveNameBalloonPos();
  // The settings key of the account's name-balloon position: '\' and '/' in the account name
  // become '_', so the name can never reach another key.
  static std::string NameBalloonKey(const char* account);
  void ReloadMapBgm();
  // Purges the renderer's sprite textures when 15000 ms passed since the last purge.
  void PurgeSpriteTexturesIfDue();
  // The renderer's background colour and the weather's fog kind (-1: none) of a map.
  static uint32_t MapBackgroundColour(const char* mapName);
  static int32_t MapFogKind(const char* mapName);
  // The map's own weather on entry, by its name: the snow of the Christmas maps (stopped with
  // the effects option off), its fog kind and the festival fireworks (both with the option on).
  void StartMapWeather();
  // The fog table's record of the map applied to the renderer (on non-zero), or fog switched
  // off (on 0, or no record for the map).
  void ApplyFog(int32_t on);

  // ---- world input ----
  // The mouse in the world after the windows: camera drag and wheel, the walk click. Twice a
  // frame.
  void ProcessInput();
  void CameraDrag();
  void CameraWheel(int windowResult);
  // A walk (or turn) order to the local player for the cell under the mouse; returns the window
  // result.
  int ClickGround(int windowResult);
  // The rectangle under the mouse: its cursor, its held target and what a press does to it;
  // returns the window result (game_mode_clicks.cpp).
  int DispatchObjectClick(int r, const PickRect* rect);
  int ClickObject(const PickRect* rect, int r);
  void ContinueHeldTarget(int r, const PickRect* rect, GameActor* actor);
  void ContinueHeldPlayerTarget(int r, const PickRect* rect, GameActor* actor);
  // The context menu of a right click on a player, the own pet or a companion.
  void BuildContextMenu(const PickRect* rect, int r);
  // The cursor's snap offset onto the monster or item under it, by the snap options.
  void SnapCursorToMonster(const PickRect* rect, int r);
  // The balloons' upkeep of a pass, and the hover balloon of an object (game_mode_balloons.cpp).
  void UpdateBalloons();
  void ShowHoverName(int32_t id);
  void ShowActorNameBalloon(GameActor* actor, int32_t id);
  void ShowTargetNameBalloon(GameActor* actor, int32_t id);
  // The first ground cell the mouse ray meets; false without a grid or a hit.
  bool FindCellUnderMouse(int32_t* x, int32_t* y) const;
  // The 3D target pointer on the followed actor, else on the attacked one while the attack flag
  // is set; hidden without either.
  void ShowTargetPointer();
  // Makes the balloon window in the slot when it is empty: a side tag for positions 2 and 3, else
  // a name tag, 8 x 8 until its text is set, in the window manager's list.
  void CreateNameBalloon(UIWindow** slot);
  // Moves the balloon beside an object at screen (sx, sy) with screen scale `scale`.
  void PlaceNameBalloon(UIWindow* balloon, int32_t sx, int32_t sy, float scale, bool isCharacter);
  // Asks for the first wanted guild emblem once every 5000 ms.
  void ProcessEmblemQueue();
  // The weight rule: at 90 % of the weight limit or more, attacks and skills (but the monster
  // capture) are refused with a chat line; true when refused.
  bool IsOverweightForAction(int32_t skillId);
  // The weight rule, then the attack (no skill armed) or the armed skill on the target; false
  // when refused.
  bool AttackOrUseSkill(int32_t targetId, int32_t value);
  // While a skill waits for an actor as its target, casts it on the player with that account id
  // (a click on a party or friend row); otherwise nothing.
  void UseSkillOnAccount(int32_t accountId);
  // The camera limits of the drag and the wheel (the map's view point, else indoor or outdoor).
  void ClampPitch(float* pitch, bool ctrl) const;
  void ClampDistance(float* distance) const;

  // ---- small objects, balloons, follow ----
  // An attached display object placed at `pos` with the effect, in the world's object list; null
  // without a world.
  AttachedDisplayObject* AddDisplayObject(const vector3d& pos, int32_t effectId, int32_t lifetime,
                                          int32_t value);
  // A marker kind's sprite and action files (code-page names), action index and marker type;
  // kind 15 and unknown kinds give the plain message marker.
  struct MarkerKind {
    const char* spr;
    const char* act;
    int32_t action, type;
  };
  static MarkerKind GetMarkerKind(int32_t kind);
  // The action of "emotion.act" that shows an emotion number (1000 for emotion 34's own marker).
  static int32_t EmotionAction(int32_t emotion);
  // Where a name balloon of w x h stands for an object at screen (sx, sy) with screen scale
  // `scale`: below (0), above (1), left (2) or right (3) of it, within 3 pixels of the screen.
  static void NameBalloonPosition(int32_t pos, bool isCharacter, int32_t screenW, int32_t screenH,
                                  int32_t w, int32_t h, float scale, int32_t sx, int32_t sy,
                                  int32_t* x, int32_t* y);
  // Walks the local player after the followed actor once a second; a left click or 10000 ms
  // without the actor ends following.
  void UpdateFollow();

  // ---- world-object factories (game_mode_factories.cpp) ----
  // Every object made is in the world's object list, which owns it; null without a world or
  // when the class cannot be made.
  // A new actor for a non-player job, owned by the caller: a model actor when the job's class
  // name holds ".gr2", else a non-player actor.
  GameActor* NewActorByJob(int32_t job);
  // A marker of the kinds table over `owner`: message 22 (value, marker type, 0), then message
  // 14 (the owner's position, the picture, the action index). The caller attaches it.
  WorldObject* AddActorMarker(int32_t kind, GameObject* owner, int32_t value);
  // The chat-balloon marker (marker type 13) and the emotion marker (type 1, the emotion's
  // action of "emotion.act"; 1000 for emotion 34).
  WorldObject* AddChatBalloonMarker(GameObject* owner, int32_t number, int32_t value);
  WorldObject* AddEmotionMarker(GameObject* owner, int32_t emotion, int32_t value);
  // An afterimage of a pose, fading out where it stands.
  WorldObject* AddFadingSprite(const FadingSpriteSetup& setup);
  // A flying sprite (a projectile from point to point) in the main list.
  WorldObject* AddSpriteObject(const SpriteObjectSetup& setup);
  // The list of short-lived visual objects: the world keeps one list, so these join it.
  void AddToSecondList(WorldObject* object);
  // Message 2 with the data to the ground pointer, when there is one.
  void SendToMousePointer(intptr_t data);
  // The classes the factories make (tests set their own). Unset: the non-player actor, the model
  // actor, the actor marker and the fading afterimage.
  struct WorldObjectMakers {
    std::function<GameActor*()> nonPlayerActor;
    std::function<GameActor*(const char* className)> modelActor;
    std::function<WorldObject*()> marker;
    std::function<WorldObject*(const FadingSpriteSetup&)> fadingSprite;
    // The flying sprite (unset: the projectile class) and the ground marker of a cast aimed at a cell
    // (unset: the marker class itself).
    std::function<WorldObject*(const SpriteObjectSetup&)> spriteObject;
    std::function<WorldObject*()> targetMarker;
    // The skill unit and the text board (unset: the actor classes themselves).
    std::function<SkillUnitActor*()> skillUnit;
    std::function<SkillUnitActor*()> textBoard;
  };
  WorldObjectMakers m_objectMakers;
  // Lends the factories to the actors (ActorServices), or takes them back.
  void BindActorFactories(bool on);
  // The item id text of the dragged item (inventory by index, equipment by slot, else the drag
  // record's own text), or null.
  const char* GetDraggedItemName();
  std::string m_draggedItemName;  // the text GetDraggedItemName lends from a list's copy
  void RemoveMiniMapMark(int32_t markId) { m_miniMapMarks.erase(markId); }

  // ---- cells of the altitude grid (W x H cells of S units; the map's centre is the origin) ----
  // False (outputs untouched) while no grid is loaded.
  bool CellToWorld(int32_t x, int32_t y, float* wx, float* wz) const;
  bool WorldToCell(float wx, float wz, int32_t* x, int32_t* y) const;
  bool WorldToSubCell(float wx, float wz, int32_t* x, int32_t* y, int32_t* sx, int32_t* sy) const;
  bool SubCellToWorld(int32_t x, int32_t y, int32_t sx, int32_t sy, float* wx, float* wz) const;
  static bool IsInRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t range);
  bool FindPathTo(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t gx, int32_t gy);
  bool CanWalkTo(int32_t x, int32_t y);
  // Replaces the cell by a reachable one near the line to the player; false when none is found
  // or the first free candidate has no path.
  bool FindWalkableNear(int32_t* x, int32_t* y);
  // Marks a clicked cell for the view: red outside the map or on a wall, yellow on a cliff.
  void MarkWalkCell(int32_t x, int32_t y);
  void FindStandCell(float ax, float az, float bx, float bz, int32_t distance, int32_t* x,
                     int32_t* y) const;
  void StepCellToward(int32_t tx, int32_t ty, int32_t* x, int32_t* y) const;
  void AddPickupRequest(uint32_t itemId) { m_pickupRequests.push_back(itemId); }
  bool IsPickupRequested(uint32_t itemId) const;
  void RemovePickupRequest(uint32_t itemId);
  int32_t GetCellAttr(int32_t x, int32_t y) const;
  bool IsCellBlocked(int32_t x, int32_t y) const;
  bool IsBlockedCell(int32_t x, int32_t y) const;
  static int32_t StepValuesToward(int32_t a, int32_t b, int32_t* c, int32_t* d, int32_t step);

  // ---- chat sending and flood control (chat_sending.cpp) ----
  // The chat message ids (6, 7, 11, 72, 129, 142, 179, 271) and MM_PROCESS_COMMAND (47): true
  // when `message` is one of them.
  bool SendChatMsg(int32_t message, intptr_t a, intptr_t b, int* result);
  void SendChat();
  void SendGroupChat(uint16_t packetId);  // party, guild or battle chat
  void SendWhisper(const char* receiver);
  void SendBroadcast(int32_t kind);
  void SendEmptyChat();
  // Kind 0 the scream file, 1 the joke file (a random line); any other kind is a file name and
  // `lineNumber` its line.
  void SendFileLine(intptr_t kind, intptr_t lineNumber);
  // Commands 0 and 50: the '%' and '$' prefixes, Ctrl and Alt, the chat window's mode.
  void RouteChatInput(bool alwaysNormal);
  // True (after telling the player) when the line repeats too often.
  bool IsChatRepeatTooOften(int32_t repeatCount);
  void ApplySelfChatBan();
  // The common head of the chat messages: input, word filter, repeat rule; false to stop.
  bool BeginChatLine(size_t buffer, std::string* text);
  bool IsChatMutedByStatus() const;
  std::string ChatInput() const;
  void ClearChatInput();
  // A chat line (after bringing the chat window up when `showChat`).
  static void AddCommandChatLine(const char* text, uint32_t colour, bool showChat);

  // ---- popup menu choices (game_mode_popup.cpp) ----
  // MM_POPUP_SELECTED: closes the popup and runs the command m_popupMenuIds holds at `index`
  // (nothing while the storage window is open or for an index past the list).
  void RunPopupCommand(int32_t index);

  // ---- the command processor (command_processor.cpp) ----
  // Command ids 0 to 192 (MM_PROCESS_COMMAND); `args` holds up to three texts (may be null).
  void ProcessCommand(int32_t command, const char* const* args);
  void ToggleOption(int32_t command);
  // Commands through the current mode's MM_PROCESS_COMMAND, in order.
  void RunOptionSet(std::initializer_list<int32_t> commands);
  void ShowWhere();
  void SetVolumeCommand(bool music, const char* text);
  void ShowHelp();
  void TurnHead();
  void TurnBody(float degrees);
  void GreetFriends(const char* text);
  void ToggleChatAutoSave();
  void ToggleAiTrace();

  // ---- the chat log (chat_log.cpp) ----
  void ChooseChatLogPath();
  void WriteChatLog(const char* text);
  // WriteChatLog while the chat log is switched on.
  void LogChatLine(const std::string& line);
  void CloseChatLog();
  // The game path of the log ("" until logging starts).
  static const std::string& ChatLogPath();

  // ---- the status display (status_display.cpp) ----
  void DrawMiniMap();
  void DrawBossMark(const MiniMapView& view);
  void DrawMemberMarks(const MiniMapView& view);
  void DrawMarkTriangle(float x, float y, float size, uint32_t colour);
  void DrawMiniMapMarks(const MiniMapView& view);
  void UpdateNpcImage();
  // The rank display is on while the map is a PvP map or the server's map properties ask for it.
  bool IsRankDisplayOn() const;
  void DrawRank();
  // The rank-one timer and animation while the player ranks first of more than one.
  void DrawRankOne();
  void DrawTimer(uint32_t value, int32_t kind);
  void DrawDragSprite();
  void DrawSkillLevel();
  // One stat-raise request per stat with a pending count (none while requests are blocked).
  void SendStatusUp();
  void ShowMousePointer(float x, float z, int32_t value);
  // The frame's calls: the mini-map and the NPC picture before the windows; the rank, the timers
  // and the dragged item after them (the skill level goes after the cursor).
  void DrawStatusBeforeWindows();
  void DrawStatusAfterWindows();
  // The glyphs of the timer drawn last (digits 0-9, 10 for a colon).
  std::vector<int32_t> m_lastTimerGlyphs;

  // ---- overlays, item-use feedback, repeated sounds (overlays.cpp) ----
  // A sound repeated at an interval, at an actor (0: at the listener).
  struct RepeatSound {
    std::string name;
    int32_t actorId = 0;
    uint32_t interval = 0, next = 0;
  };
  // Whether overlays of the actor are shown: never for an administrator's actor; for an invisible,
  // cloaked or hidden one only to an administrator.
  bool MayShowOverlay(const GameActor* actor) const;
  void AttachBitmapOverlay(GameActor* actor, int32_t a, int32_t b);
  void AttachEnemyMark(GameActor* actor);
  void PlayItemUseFeedback(int32_t item, uint32_t userId);
  // Adds (or renews) the sound of an actor; one entry per sound and actor, at most 32 in all.
  void AddRepeatSound(const std::string& name, int32_t actorId, uint32_t interval);
  void PlayRepeatSounds();
  void RefreshPartyNames();
  void SetFollowClocks(int32_t step, int32_t lost);
  bool IsMarkedId(uint32_t id) const;
  bool HasInventoryItem(int32_t itemId) const;
  bool CheckSpecialItem() const;
  std::vector<RepeatSound> m_repeatSounds;
  // The bitmap overlay of each actor that has one, by game id.
  std::map<uint32_t, UIWindow*> m_bitmapOverlays;

  // ---- the player's requests (game/requests/, one file per subject) ----
  // The request or local work of a message that no case of SendMsg takes; 0 for ids of none.
  int SendRequestMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c);
  // Each takes the messages of its subject: true when the id is its own (the result in *result).
  bool SendMovementRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result);
  bool SendItemRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result);
  bool SendNpcShopRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result);
  bool SendSocialRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result);
  bool SendCompanionMailRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result);
  // The box that tells the player why a request was refused (a message-table text; OK only).
  virtual void ShowRequestBox(int32_t msgId);
  // The drag record emptied (kind 0).
  void ClearDragInfo();
  // The learned level of a skill: homunculus skills (8000-8016) and mercenary skills (8200-8240)
  // from their lists, others from the character's, then the granted skills; 0 when none has it.
  static int32_t LearnedSkillLevel(int32_t skillId);
  // The chat window brought up and a message-table text added as a chat line.
  static void AddRequestChatLine(int32_t msgId, uint32_t colour, int32_t kind);

  // Writes `count` filler bytes (0 means 4): hexadecimal digits made from the clock, the last byte
  // zero. Returns `destination`.
  static uint8_t* MakePadding(uint8_t* destination, int count);

  // Sends the time request unless not forced and the last one is at most 12000 ms old.
  void RequestTime(bool force);
  // The cached names of the actor; otherwise asks for them and returns empty texts.
  const ActorNameInfo& GetActorName(uint32_t actorId);
  // Asks the server for the actor's names unless a request for it is younger than 2500 ms.
  void RequestActorName(uint32_t actorId);
  void ClearActorNameRequest(uint32_t actorId);
  // The cached character name; otherwise asks for it (at most every 2500 ms) and returns "".
  const std::string& GetCharNameById(uint32_t charId);
  void ClearCharNameRequest(uint32_t charId);

  // ---- fields, in their order ----
  char m_mapName[40] = {};
  char m_miniMapName[60] = {};
  World* m_world = nullptr;
  View* m_view = nullptr;
  WorldObject* m_mousePointer = nullptr;  // lives in the world's object list
  uint32_t m_lastLButtonTime = 0;
  int32_t m_prevMouseX = 0, m_prevMouseY = 0;
  int32_t m_dragStartX = 0, m_dragStartY = 0;
  int32_t m_heldPlayerTargetId = 0, m_heldTargetId = 0;
  int32_t m_attackTargetId = 0;
  int32_t m_buttonReleased = 1;
  int32_t m_isWhisperExcludeReqPending = 0;
  int32_t m_isChatRoomReqPending = 0;
  int32_t m_exchangeItemPending = 0;
  uint32_t m_lastWearEquipTime = 0, m_lastTakeOffEquipTime = 0;
  int32_t m_isSkillUpPending = 0, m_exchangeAddCount = 0;
  int32_t m_isExchanging = 0;
  std::string m_whisperExcludeName;
  std::string m_bgmName;
  std::string m_exchangePartnerName;
  std::map<uint32_t, ActorNameInfo> m_actorNameCache;
  std::map<uint32_t, uint32_t> m_actorNameRequests;  // actor id -> time asked
  std::map<uint32_t, std::string> m_charNameCache;
  std::map<uint32_t, uint32_t> m_charNameRequests;  // character id -> time asked
  std::map<uint32_t, std::string> m_charNameMisc;
  std::map<int32_t, std::pair<int32_t, int32_t>> m_blockedCells;  // actor id -> cell
  std::list<uint32_t> m_pickupRequests;
  // Room id -> the owner's game id, and the settings of each room's last sign.
  std::map<int32_t, uint32_t> m_chatRoomSigns;
  std::map<int32_t, ChatRoomInfo> m_chatRoomSignInfo;
  std::map<int32_t, MiniMapMark> m_partyMemberMarks, m_guildMemberMarks;
  std::map<int32_t, MiniMapMark> m_miniMapMarks;
  std::vector<int32_t> m_popupMenuIds;
  std::list<uint32_t> m_skillUnitIds;
  std::set<int32_t> m_emblemRequestQueue;
  uint32_t m_lastQueueMsgTime = 0;
  uint32_t m_lastWindowRefreshTime = 0;
  // Actors whose names are drawn in the marked colour.
  std::vector<uint32_t> m_markedIds;
  std::string m_popupMenuName, m_lastWhisperText, m_lastWhisperTarget;
  int32_t m_actionLock = 0;
  uint32_t m_actionLockTime = 0;
  int32_t m_isBusy = 0;
  int32_t m_blockRequests = 0;
  int32_t m_isOutdoor = 1;
  int32_t m_hasViewPoint = 0;
  int16_t m_viewPoint[9] = {};
  int32_t m_isTimeReqForced = 0;
  uint32_t m_lastTimeReq = 0;
  uint32_t m_lastEmotionTime = 0, m_lastChatRoomReqTime = 0, m_lastVendingListTime = 0;
  int32_t m_isEmotionPending = 0;
  float m_indoorYaw = 45.0f;
  int32_t m_requesterAccountId = 0, m_requesterCharId = 0;
  char m_partnerName[24] = {};
  UIWindow* m_nameBalloon = nullptr;
  UIWindow* m_targetNameBalloon = nullptr;
  UIWindow* m_noticeBalloon = nullptr;
  uint32_t m_noticeBalloonTime = 0;
  UIWindow* m_hpSpBarWnd = nullptr;
  // The small HP/SP bar over the own character: made when there is none, else deleted.
  void ToggleHpSpBar();
  // The bar while the window manager still lists it, else null (and forgotten).
  UIWindow* HpSpBar();
  UIWindow* m_skillNameBalloon = nullptr;
  UIWindow* m_skillLevelBalloon = nullptr;
  uint32_t m_lastSkillShoutTime = 0;
  int32_t m_nameBalloonIsHover = 1, m_targetBalloonIsHover = 1;
  int32_t m_isUseItemPending = 0, m_isDropItemPending = 0, m_isStatusUpPending = 0;
  int32_t m_hoverId = 0;
  int32_t m_npcTalkId = 0;
  int32_t m_popupMenuTargetId = 0;
  int32_t m_nameBalloonW = 0, m_nameBalloonH = 0;
  int32_t m_dragType = 0;
  DragInfo m_dragInfo;
  ChatRoomInfo m_chatRoomInfo;
  int32_t m_skillUseMode = 0, m_skillUseId = 0, m_skillUseAux = 0, m_skillUseLevel = 0;
  int32_t m_npcImagePos = -1;
  std::string m_npcImageName;
  std::string m_lastChatLine;
  int32_t m_chatRepeatCount = 0;
  int32_t m_pingCount = 0;
  int32_t m_showCellGrid = 0;
  int32_t m_compositionCardIndex = 0;
  int32_t m_lastShownSkillId = -1;
  int32_t m_nameBalloonPos = 0;
  uint32_t m_timerShowStart = 0;
  int32_t m_chatHistoryCount = 0;
  std::string m_chatHistory[11];
  uint32_t m_chatHistoryTime[11] = {};
  int32_t m_chatStrikeCount = 0;
  uint32_t m_chatStrikeTime[3] = {};
  uint32_t m_headTurnTime[6] = {};
  int32_t m_isContinuousAttack = 0;
  int32_t m_item607UseFlag = 0, m_item607Flag = 0;
  int32_t m_chatLogState = 0;
  int32_t m_bossX = -1, m_bossY = -1;
  uint8_t m_isBossDetectorOn = 0, m_copyNameMode = 0;
  uint8_t m_pendingStatUp[6] = {};
  // The own walk's replies, counted 0-9 by the reply handler; a left press and the own
  // character's walk request reset it.
  uint8_t m_moveReplyCount = 0;

  // ---- world input's helpers ----
  LocalPlayer* Player() const;
  GameActor* FindWorldActor(int32_t id) const;
  // Found in the world and not dead.
  bool IsLiving(int32_t id) const;
  bool IsOwnGuild(const GameActor* actor) const;
  uint32_t MapFlag(int index) const;
  // The world's PvP flag or flag A, or the session's map flag 16.
  bool AnyPvpFlag() const;
  bool IsSupportSkillArmed() const;
  // The result of a pass that set a cursor: 2 while the left button is held, else 1.
  int CursorResult() const;
  // Whether a click on a player marks it as an enemy (Shift, map rules, PK flags, no-Shift).
  bool PlayerWish(const PickRect* rect, const GameActor* actor) const;
  // The cursor over a player or companion: marked as an enemy (and held) when `enemy` and it
  // lives; returns the window result (1 held, else 0).
  int HoldEnemyTarget(bool enemy, bool living, int32_t id);
  // An attack on the target from a click, single or continuous (Ctrl or the no-Ctrl option).
  void StartAttack(int32_t targetId, bool keepHeld);
  // The companion's command record for the own homunculus or mercenary.
  void CommandCompanion(bool mercenary, bool second, const AiCommandRecord& record);
  // The Alt clicks on a target for the homunculus (right press) or mercenary (left press), and
  // the companion skill on it; true when the skill was commanded (the click ends there).
  bool CompanionAltCommand(bool mercenary, int32_t targetId);
  // The Alt clicks on a ground cell; true when the click went to the companion.
  bool CompanionGroundCommand(bool mercenary, int32_t x, int32_t y);
  GameObject* BalloonObject(int32_t id, bool* isCharacter) const;
  void RenewOrDropBalloon(UIWindow** balloon, int32_t* notRenewed, int32_t objectId);
  void FillNameBalloon(UIWindow* balloon, GameActor* actor, int32_t id);

  // Makes the world's local player (tests set their own). Unset: the dressed LocalPlayer.
  std::function<LocalPlayer*()> m_playerFactory;
  // Cleared when a time request goes out, set by the handler of the time reply.
  bool m_timeReplyReceived = false;
  // The mode's attack flag (MM_SET_ATTACK_FLAG).
  int32_t m_attackFlag = 0;
  // Ticks the previous frame advanced (the periodic work runs only after a frame that ticked).
  uint32_t m_prevFrameTicks = 0;

  // ---- the packet pump ----
  // Once per frame: the hourly notice, the connection's poll, then every complete packet, each to
  // the case of its id (the dispatch table).
  void PollPackets();
  // The body of every handler not built yet: counts the packet and does nothing else (the
  // framing already took it whole, so the stream stays in step).
  void OnUnbuiltPacket(PacketView packet);
  const PacketPumpStats& GetPacketStats() const { return m_packetStats; }
  // The connection the pump reads (the single connection unless a test gives another).
  void SetConnection(ServerConnection* connection) { m_connection = connection; }
  // Reads the pump's deployment settings: "StandEntry6MaskByte" (the one-byte constant of the
  // sixth standing layout's mask, shared with the server; 0 when missing) and "PacketStatsDump"
  // (not 0: the statistics go to stderr when the mode ends).
  void LoadPumpSettings();
  // x of the notice box: centred on the 640-wide layout of a screen `screenWidth` wide.
  static int NoticeBoxX(int screenWidth, int boxWidth) {
    return (screenWidth - 640) / 2 - boxWidth / 2 + 320;
  }

#define QF_DECLARE_PACKET_HANDLER(name, built) void name(PacketView packet);
  QF_GAME_PACKET_HANDLERS(QF_DECLARE_PACKET_HANDLER)
#undef QF_DECLARE_PACKET_HANDLER

  // The alternative entry layouts: each unmasks its family's packet and hands the fields to the
  // family's entry handling. False, and nothing handled, for a packet shorter than its layout.
  bool OnItemFallEntry2(PacketView packet);
  bool OnMoveEntry5(PacketView packet);
  bool OnStandEntry5(PacketView packet);
  bool OnMoveEntry6(PacketView packet);
  bool OnStandEntry6(PacketView packet);

  // ---- what the decoded packets are handed to ----
  // Each does what the ordinary packet's handling does; the actors, the world and the window
  // manager are not built yet, so for now these are the hooks where the decoded values arrive
  // (tests record them) and do nothing more.
  virtual void HandleStandEntry5(const StandEntryFields& fields);
  virtual void HandleStandEntry6(const StandEntryFields& fields);
  virtual void HandleMoveEntry5(const MoveEntryFields& fields);
  virtual void HandleMoveEntry6(const MoveEntryFields& fields);
  virtual void AddFallingItem(uint32_t itemId, uint16_t itemType, uint8_t identified, int16_t count,
                              int16_t x, int16_t y, uint8_t subX, uint8_t subY);
  virtual void OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick,
                           int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                           int16_t count, uint8_t action, int32_t damage2);
  // Shows the text in the notice box and the chat window. `text` is the packet's text whole
  // (zero bytes included); what is shown ends at its first zero byte.
  virtual void OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour);
  // Sends OM_MOVE with the record to the actor of that id in the world; nothing when it is not
  // in sight.
  virtual void SendMoveToActor(uint32_t actorId, const ActorMoveRecord& move);
  // The window manager's side of the notice balloon: creates m_noticeBalloon when it is null
  // (width and height 8, pushed to the window manager), sets the text, places it at y 51 centred
  // on the 640-wide layout, and applies the colours. The callers set m_noticeBalloonTime.
  virtual void ShowNoticeBox(const NoticeBoxText& notice);
  // The notice's lines in the chat window (UIMGR_SHOWCHAT, UIMGR_CHATLINE, UIMGR_CHATLINE2).
  virtual void AddNoticeChatLine(const std::string& text, uint32_t colour);
  // A server notice as shown (its hidden tag already cut): the balloon with the font height and
  // the colour (0x00RRGGBB, shown as 0x00BBGGRR), then the chat lines.
  void ShowNoticeText(const std::string& shown, int32_t fontHeight, uint32_t colour);
  // A notice's text without the sender's hidden tag: up to its first '#', then, when a ':'
  // follows that '#', the rest from that ':' on.
  static std::string NoticeShownText(const std::string& text);

  // ---- the packet handlers' shared steps (game/packets/) ----
  // Every actor entry layout (told apart by the id at offset 0) and the decoded ones.
  void OnActorEntry(PacketView packet);
  // Starts and stops the persistent effects an actor's effect-state bits stand for.
  void ApplyEffectState(uint32_t actorId, int32_t option, int32_t level, int32_t effectState);
  // The own character died: the local player dies, requests stop, the dialogs close and the
  // escape menu opens.
  void OnOwnDeath();
  // The own pet stands in the world.
  bool OwnPetInSight();
  // The own pet's two emotions of an event: its talk of the kind at its hunger level, then the
  // reaction table's entry at its hunger and intimacy levels.
  void SendPetReaction(int32_t talkKind, size_t entry);
  // Two map names name one map when they match without their extensions: names longer than four
  // characters lose their last three, so "town01.gat" and "town01.rsw" are one map.
  static bool IsSameMap(std::string a, std::string b);
  // The local player for the own account id, else the world's actor of the id (null: unknown).
  GameActor* FindActorOrPlayer(uint32_t id) const;
  // The world's actor of the id, never the local player (null: unknown or no world).
  GameActor* FindWorldActor(uint32_t id) const;
  // True when the cell lies inside the loaded altitude grid (false without one).
  bool IsCellOnGrid(int32_t x, int32_t y) const;
  // Makes the actor an entry announces: by job (companions, NPCs, monsters) or a player
  // character. m_entryActorFactory (tests) goes first; null when nothing can be made.
  GameActor* MakeEntryActor(int32_t job, bool byJob);
  std::function<GameActor*(int32_t job, bool byJob)> m_entryActorFactory;
  // The random numbers of the handlers (0 to 32767; tests fix them).
  std::function<int32_t()> m_handlerRand;
  // The connection the handlers use (the one the pump reads).
  ServerConnection* ActiveConnection() const;
  // The window manager's chat messages (UIMGR_CHATLINE, UIMGR_CHATLINE2, UIMGR_CHATROOMLINE,
  // UIMGR_SHOWCHAT) with a line, its colour, kind and extra value; tests record them.
  virtual void SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                           intptr_t extra);
  // The chat window brought up, then the line.
  void ShowChatLine(const std::string& text, uint32_t colour, int kind, intptr_t extra);
  bool IsChatRoomOpen() const;
  // Whisper answers still to be silenced after a greeting went to every friend.
  int32_t m_silentWhisperAcks = 0;
  // A ground item entered or updated with its record (a cell off the grid taken to the nearest).
  void PlaceGroundItem(uint32_t objectId, uint16_t itemId, uint8_t identified, uint16_t count,
                       int16_t x, int16_t y, uint8_t subX, uint8_t subY, bool falling);
  GroundItem* MakeGroundItem();
  // 0x009d (lying) and 0x009e (falling): the same fields, count and sub-cells swapped.
  void ReadGroundItem(PacketView packet, bool falling);
  std::function<GroundItem*()> m_groundItemFactory;  // tests
  // The inventory lists of `recordSize`-byte records (whole records only).
  void ReadInventoryList(PacketView packet, uint32_t recordSize);
  // Stores one status value by id with its reactions (ids outside the table change nothing);
  // `withJobEffect`: the job level's effect is shown.
  void SetStatusValue(int32_t id, int32_t value, bool withJobEffect);
  // A weight warning: the chat window up, then the message's line.
  void WeightLine(int32_t msgId, uint32_t colour);
  void LaunchOnPlayer(int32_t effectId);
  // ---- actor states, recovery and effect notices, pets, companions, equipment lists ----
  // 0x0119 (16-bit option) and 0x0229 (32-bit option).
  void ReadActorStateChange(PacketView packet, bool wideOption);
  // 0x01d0 (the old spheres stopped first) and 0x01e1 (kept while they run).
  void ReadSpiritSpheres(PacketView packet, bool keepRunning);
  // The inventory equipment lists of `recordSize`-byte records (20, 24, 26; whole ones only).
  void ReadInventoryEquipList(PacketView packet, uint32_t recordSize);
  // The pick-up answers: layout 0 (0x00a0), 1 (0x029a: the expiry time), 2 (0x02d4: and the
  // extra word).
  void ReadItemPickup(PacketView packet, int layout);
  // The hunger value of the homunculus's last starving warning (1, 5 or 10; 0 for none).
  int32_t m_lastHungerWarning = 0;
  // ---- the skill packets' shared steps (skill_acts.cpp) ----
  // The action the monster-skill table names for the skill of the actor's class (the class name
  // by job through the bounded look-up, no look-up for a job outside the table); -1 for none.
  int32_t MonsterSkillAction(const GameActor* actor, int32_t skillId, int32_t* loop);
  // A table action n set on an actor of the world (never the local player): action (n - 1) * 8,
  // once unless the table says it loops. False, nothing set, when the table names none.
  bool SetMonsterSkillAction(GameActor* actor, bool inWorld, int32_t skillId);
  // The skill-act record to the acting local player or world actor, else to the skill unit of the
  // id (in the unit's own record form). Returns the acting object, null for none; *inWorld tells
  // a world actor (not the local player, not a unit).
  GameActor* SendSkillAct(uint32_t sourceId, const ActorSkillRecord& record, bool* inWorld);
  // The skill-act notices' common end: the record's values, the record to the acting object,
  // then a monster's table motion (when `monsterMotion`) or everyone else's shout.
  void FinishSkillAct(uint32_t sourceId, ActorSkillRecord* record, int32_t damage, int32_t level,
                      int32_t count, uint8_t action, bool monsterMotion);
  // After the record: a monster of the world takes the table's motion (when `monsterMotion`),
  // anything else (a null actor included) shouts the skill's name with the level.
  void ShoutOrTableMotion(GameActor* actor, bool inWorld, const ActorSkillRecord& record,
                          bool monsterMotion);
  // ---- skill units (skill_units.cpp) ----
  // A new unit or text board (the makers first), and a made one handed to the world's object and
  // skill-unit lists.
  SkillUnitActor* MakeSkillUnit(bool textBoard);
  void AddSkillUnit(SkillUnitActor* unit);
  // A unit's entry: first sight, made when new (types below 45 are not), then its entry record.
  void EnterSkillUnit(uint32_t unitId, uint32_t creatorId, int16_t x, int16_t y, uint8_t type);
  // A sound of the skill tables at an offset from the listener (distances 250 and 40, volume 1).
  static void PlaySkillWave(const char* name, float x = 0, float y = 0, float z = 0);
  // The message text with its first "%d" filled (the table is data, never a format).
  static std::string FillStatusMessage(const char* format, int64_t number);
  // The random numbers of the handlers: m_handlerRand when set, else the process generator.
  int32_t HandlerRand();
  // The target of each actor's last action notice, by the acting actor's id.
  std::map<uint32_t, int32_t> m_lastActionTargets;
  // Whether the connection to the last map server asked for was started.
  bool m_serverMoveConnected = false;
  // The map's world did not load: once the first frame is drawn the player is told, naming the
  // map, and taken back to the character list.
  bool m_worldLoadFailed = false;

  // The NPC-contact lock and the time it was set.
  int32_t m_contactLock = 0;
  uint32_t m_contactLockTime = 0;

 private:
  void ShowHourlyNotice();
  void DispatchPacket(PacketView packet);
  // False when the packet is shorter than the case reads.
  bool RunDecodedCase(PacketDecoder decoder, PacketView packet);

  ServerConnection* m_connection = nullptr;
  PacketPumpStats m_packetStats;
  // The one-byte constant of the sixth standing layout's mask (deployment setting).
  uint8_t m_standEntry6MaskByte = 0;
  bool m_dumpPacketStats = false;
};
