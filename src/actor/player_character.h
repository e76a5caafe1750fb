// PlayerCharacter: the game actor of every player character. Its picture is a stack of eight
// sprite layers (body, head, three headgears, weapon, weapon glow, shield) named from the
// appearance (job, sex, hair, palettes, weapon, headgears, shield) and drawn in the order the
// job's image-frame file gives per frame. Game-master accounts wear fixed bodies whatever the job.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/game_actor.h"

class CActRes;
class CImfRes;
class CPaletteRes;
class CSprRes;
class UIHpSpBar2;

// One held resource of a layer: the reference is released when it is replaced or dropped; the
// name is the one the layer was loaded from.
template <typename T>
class LayerRes {
 public:
  LayerRes() = default;
  ~LayerRes() { Reset(); }
  LayerRes(const LayerRes&) = delete;
  LayerRes& operator=(const LayerRes&) = delete;
  // Releases the current resource, then loads `name` ("" or a missing file: empty).
  T* Load(const std::string& name);
  void Reset();
  T* get() const { return m_res; }
  const std::string& name() const { return m_name; }

 private:
  T* m_res = nullptr;
  std::string m_name;
};

// A resource the drawing needs every frame under a name that rarely changes (image-frame file,
// palettes, the special heads): held while the name stays the one last asked for, loaded again
// when it changes. A missing file is remembered as missing until the name changes.
template <typename T>
class HeldDrawRes {
 public:
  T* For(const std::string& name) {
    if (!m_asked || name != m_askedName) {
      m_askedName = name;
      m_asked = true;
      m_res.Load(name);
    }
    return m_res.get();
  }

 private:
  LayerRes<T> m_res;
  std::string m_askedName;
  bool m_asked = false;
};

// The layers, by index.
enum PlayerLayer : int {
  PL_BODY = 0,
  PL_HEAD = 1,
  PL_HEADGEAR_BOTTOM = 2,
  PL_HEADGEAR_TOP = 3,
  PL_HEADGEAR_MID = 4,
  PL_WEAPON = 5,
  PL_WEAPON_GLOW = 6,
  PL_SHIELD = 7,
  PL_COUNT = 8
};

// The appearance of the first entry layout (SetAppearance) and of the second (SetAppearance2),
// in the order of their arguments.
struct PlayerAppearance {
  int32_t job = 0, sex = 0, head = 0, weapon = 0;
  int32_t headgearBottom = 0, headgearTop = 0, headgearMid = 0;
  int32_t shield = 0;  // unused by the second layout (the weapon word's high half gives it)
  int32_t headPalette = 0, bodyPalette = 0;
  int32_t option = 0;  // the second layout only
};

class PlayerCharacter : public GameActor {
 public:
  // The messages only players answer (the entry messages 3-6 and 121-124 take the game actor's
  // ActorEntryRecord and ActorMovingEntry).
  enum : int {
    OM_EMOTION = 21,
    OM_SP_BAR = 34,  // a, b: current and maximum SP
    OM_SP_BAR_OFF = 35,
    OM_IGNORED77 = 77,
    OM_HEAD_DIR = 100,  // a: head direction shown while standing or sitting
    OM_RELOAD_LOOK = 105,  // also 106 and 137
    OM_RELOAD_LOOK2 = 106,
    OM_RANK = 114,  // a: rank points; b: rank
    OM_PERSISTENT_EMOTION_OFF = 118,
    OM_SETUP_AT_CELL2 = 121,
    OM_PLACE_AT_CELL2 = 124,
    OM_RELOAD_LOOK3 = 137,
  };

  PlayerCharacter();
  ~PlayerCharacter() override;

  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;
  bool ProcessState() override;
  void SetState(int32_t state) override;

  // The game actor's array forms: ten values of PlayerAppearance (up to the body palette) and
  // eleven (with the option word).
  void SetAppearance(const int32_t* ten) override;
  void SetAppearance2(const int32_t* eleven) override;
  void SetAppearance(const PlayerAppearance& a);
  void SetAppearance2(const PlayerAppearance& a);
  void SetJob(int32_t job) override;
  void SetHead(int32_t head) override;
  void SetBodyExtra(int32_t) override {}
  void SetWeapon(int32_t kind) override;
  void SetWeaponView(int32_t word) override;
  void SetAccessoryBottom(int32_t id) override;
  void SetAccessoryTop(int32_t id) override;
  void SetAccessoryMid(int32_t id) override;
  void SetShield(int32_t id) override;
  void SetTrailValue(int32_t value) override { m_trailValue = value; }
  void UpdateImf() override;
  void UpdateHeadPalette() override;
  void UpdateBodyPalette() override;
  void SetBodyPalette(int32_t palette) override;
  void SetHeadPalette(int32_t palette) override;
  int32_t GetWeapon() const override { return m_weapon; }
  // The motion speed from the attack delay, limited to 432 unless the weapon is a bow (kind 11).
  void SetAttackSpeed(int32_t delay) override;
  void SetPropertyA(int32_t value) override;
  void SetPropertyB(int32_t a, int32_t b) override;

  // Loads a layer (the game-master bodies replace layers 0, 5 and 6); null when not loaded.
  CSprRes* SetLayerSpr(int layer, const char* name);
  CActRes* SetLayerAct(int layer, const char* name);
  std::array<std::string, PL_COUNT> GetLayerSprNames() const;
  std::array<std::string, PL_COUNT> GetLayerActNames() const;
  void SetLayerSprNames(const std::array<std::string, PL_COUNT>& names);
  void SetLayerActNames(const std::array<std::string, PL_COUNT>& names);
  CSprRes* GetLayerSpr(int layer) const;
  CActRes* GetLayerAct(int layer) const;

  // ---- drawing (player_character_render.cpp) ----
  // The working values of one draw of the layers.
  struct LayerDraw;
  void RenderLayers(const matrix& view);
  void RenderSpecial(const matrix& view);
  // Kind 1 (option bit 14) drops effects 326/327 every 12 ticks, kind 2 (effect bit 0x8000)
  // effects 447/448 every 7.
  void UpdatePositionTrail(int kind);

  // The weapon names of a job, sex and weapon kind or view id; "" when a table lacks the value.
  static std::string WeaponName(int32_t job, int32_t sex, int32_t kind, bool glow, bool act);
  static std::string WeaponViewName(int32_t job, int32_t sex, int32_t viewId, bool glow, bool act);
  static std::string BodyLightName(int32_t job, int32_t sex, bool act);
  // Weapon kinds that have a glow layer.
  static bool IsGlowKind(int32_t kind);
  // The weapon kind of the weapon word (the word itself below 32).
  static int32_t WeaponKindOf(int32_t weapon);

  std::string m_imfName;
  int32_t m_propertyA = 0;
  int32_t m_propertyB = 0;
  int32_t m_headDir = 0;
  int32_t m_head = 0;
  int32_t m_headPalette = 0;
  int32_t m_weapon = 0;
  int32_t m_accessoryBottom = 0;
  int32_t m_accessoryTop = 0;
  int32_t m_accessoryMid = 0;
  int32_t m_shield = 0;
  int32_t m_trailValue = 0;
  int32_t m_trailCounter = 0;
  bool m_trailStarted = false;
  float m_trailPoint[3] = {0, 0, 0};
  int32_t m_monsterView = 0;
  std::string m_headPaletteName;
  UIHpSpBar2* m_spBarWnd = nullptr;
  int32_t m_rank = 0;
  int32_t m_rankPoints = 0;

 protected:
  // The projectile of a bow attack towards m_targetGid, `value` its flight value.
  virtual void LaunchProjectile(float value);
  // The appearance of an entry record, then its option state, pet state, emblem and properties.
  void Dress(const PlayerAppearance& look, bool secondLayout, int32_t bodyState,
             int32_t healthState, int32_t petState, int32_t guildId, int32_t emblemVersion,
             int32_t propertyA, int32_t propertyB);
  // The entry records: placed (standing) or walking, dressed by either layout.
  void PlaceFromEntry(const ActorEntryRecord& e, int message, intptr_t appearanceMode);
  void WalkFromEntry(const ActorMovingEntry& e, int message);
  // The per-tick SP bar placement, tint fade and single-colour timeout.
  void FadeTint();
  // The weapon and glow layers of a view-id word (one hand or two).
  void SetWeaponLayersByView(int32_t word);

 private:
  // One layer at draw position m (false when nothing was queued); `special` is the headgear
  // special-pass state.
  bool DrawLayer(int layer, int m, int* special, LayerDraw* draw);
  // The sprite effects' extra quads of a layer, and their changes to its own quad.
  void DrawLayerEffects(int layer, uint32_t flags, const uint32_t* palette, float bob,
                        SpriteQuad* quad);

  uint8_t m_weaponFlash = 0;
  LayerRes<CSprRes> m_layerSpr[PL_COUNT];
  LayerRes<CActRes> m_layerAct[PL_COUNT];
  // What the drawing holds between frames (player_character_render.cpp).
  HeldDrawRes<CImfRes> m_drawImf;
  HeldDrawRes<CPaletteRes> m_drawBodyPal, m_drawHeadPal;
  HeldDrawRes<CActRes> m_drawOrcAct, m_drawSpecialAct[3];
  HeldDrawRes<CSprRes> m_drawOrcSpr, m_drawSpecialSpr[3];
};

// The user's own character's active statuses in arrival order, and whether one is active.
const std::vector<int32_t>& OwnStatusList();
bool OwnStatusActive(int32_t status);
