// World: the loaded map. Reads the world file, builds the ground, places the 3D models (those
// within 200 units of the start at once, the rest nearest first on a loading thread that publishes
// them for the next tick's binning), bins them, creates the map's emitters and the local player,
// and keeps and updates every object of the map.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/math/vector3d.h"
#include "world/actor_list.h"
#include "world/ground.h"
#include "world/model_tree_node.h"
#include "world/world_model.h"
#include "world/world_object.h"

class C3dAttr;
class C3dWorldRes;
class Mode;
struct WorldEffectInfo;
struct WorldModelInfo;
struct WorldSoundInfo;

// The mode message that answers the current map's world file name: `a` points at a const char*
// that the mode sets (it stays valid while the map is loaded).
enum : int32_t { MM_QUERY_WORLD_NAME = 9 };

class World {
 public:
  static constexpr float kNearModelDistance = 200.0f;
  static constexpr float kSpeedFactor = 0.33333334f;

  // What the game mode supplies: the objects it makes for the world, and where load progress and
  // debug traces go. Unset makers make nothing.
  struct Hooks {
    std::function<LocalPlayer*()> makePlayer;
    std::function<WorldObject*(const WorldEffectInfo&)> makeEffectSource;
    std::function<WorldObject*(const WorldSoundInfo&)> makeSoundSource;
    std::function<void(int percent)> progress;  // default: the window manager's loading frame
    std::function<void(const std::string&)> trace;  // called from either thread, serialised
  };

  World();
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Loads the map the owner names. False, with the step's text shown and no ground, grid or
  // player left, when the world, altitude or ground file is missing, unnamed or unreadable.
  bool Load();
  // Waits for the loading thread, then frees every object, model and the ground.
  void Unload();
  // One tick: bins the models published since the last one and updates every object, deleting
  // the finished ones.
  void Update();
  void CreateMapObjects();
  void BuildModelTree();
  void CreatePlayer();
  void ClearObjects();
  // Appends an object the world then owns; one made while the objects are updated or drawn is
  // appended once that pass is over, in the order of creation.
  void AddObject(WorldObject* object);
  // Draws every object once (the view's pass).
  void RenderObjects(const matrix& view);
  void RemoveObject(WorldObject* object);
  GameActor* FindActor(uint32_t gid) const;
  GroundItem* FindGroundItem(uint32_t itemId) const;
  SkillUnitActor* FindSkillUnit(uint32_t unitId) const;
  bool RemoveActor(uint32_t gid);
  bool RemoveGroundItem(uint32_t itemId);
  bool RemoveSkillUnit(uint32_t unitId);

  // The loading thread: far models nearest first (ties by entry address), each published as it
  // is made.
  static void LoadModelsThread(World* world);
  void WaitModelThread();
  void PublishModel(std::unique_ptr<WorldModel> model);

  // Models binned so far (drawn and picked); slots at or past it belong to the loader.
  int32_t BinnedModelCount() const { return m_nextModelToBin; }
  WorldModel* ModelAt(int32_t i) const { return m_models[size_t(i)].get(); }

  Mode* m_mode = nullptr;
  Hooks m_hooks;
  // The player's start cell, set by the game mode before Load; its centre (height 0) splits the
  // models into those made at once and those left to the loader.
  int32_t m_startCellX = 0, m_startCellY = 0;
  vector3d m_startPos{0, 0, 0};
  int32_t m_mapExtents[4] = {0, 0, 0, 0};  // the world file's bounds, for the game mode

  std::list<WorldObject*> m_objectList;
  ActorList m_actorList;
  std::list<GroundItem*> m_itemList;
  std::list<SkillUnitActor*> m_skillList;
  std::unique_ptr<Ground> m_ground;
  LocalPlayer* m_player = nullptr;
  C3dAttr* m_attr = nullptr;
  // Sized to every model entry before any model is made, then written by index: the near models
  // by the main thread during Load, the far ones by the loader, which publishes each with the
  // release increment of m_numNewModels.
  std::vector<std::unique_ptr<WorldModel>> m_models;
  int32_t m_nextModelToBin = 0;
  std::atomic<int32_t> m_numNewModels{0};
  // Set by the map-property notices, by the indices below.
  enum MapFlagIndex : int { kMapFlagPvp = 0, kMapFlagA = 1, kMapFlagB = 2, kMapFlagC = 3 };
  uint32_t m_mapFlags[4] = {0, 0, 0, 0};
  ModelTreeNode m_modelTree;
  const ModelTreeNode* m_storedTree = nullptr;
  vector3d m_lightDir{0, 1, 0}, m_diffuse{1, 1, 1}, m_ambient{0, 0, 0};

 private:
  std::unique_ptr<WorldModel> MakeModel(const WorldModelInfo& entry);
  void Trace(const std::string& text);
  void ShowProgress(int percent);
  void InsertIntoBins(WorldModel* model);
  void UnlinkEverywhere(WorldObject* object);
  // Takes a found entry out of its index list and deletes the object; false for none.
  template <typename List, typename T>
  bool RemoveIndexed(List& list, T* entry);
  // Stops Load at one of its first steps: the text, and nothing of the map kept.
  bool Stop(const char* text);

  C3dWorldRes* m_worldRes = nullptr;
  std::vector<std::pair<float, const WorldModelInfo*>> m_farModels;  // the loader's while it runs
  int32_t m_modelsWritten = 0;  // next free slot of m_models; the loader's while it runs
  std::thread m_thread;
  std::mutex m_traceLock;
  // Objects finished during the walk of Update, deleted once the walk is over.
  bool m_walking = false;
  std::vector<WorldObject*> m_deferred;
  // Objects made during a pass, appended after it.
  bool m_rendering = false;
  std::vector<WorldObject*> m_pendingAdds;
  void AppendPendingAdds();
};
