// Loading and releasing a map, the model-loading thread and its hand-over, the tick, and the
// object lists.
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/mode.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "core/startup.h"
#include "engine/formats/gat_res.h"
#include "engine/formats/gnd_res.h"
#include "engine/formats/rsm_res.h"
#include "engine/formats/rsw_res.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"

namespace {

// Loads a map, keeps its objects running and takes it down again. Load reads the world, altitude
// and ground data, builds models near the start cell at once and leaves distant ones to a thread
// that fills slots reserved beforehand. An atomic count hands those over, and Update puts them
// into the bins of the model tree that the view draws from. m_objectList owns the objects, while
// the actor, item and skill lists only index them. Adds and removals asked for during Update's
// walk are held back until it ends, and Unload joins the thread before freeing anything.
constexpr const char kNoWorld[] =
    "world\xbf\xa1 NULL\xb0\xaa\xc0\xcc \xb5\xe9\xbe\xee\xbf\xd4\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char kNoAttrName[] =
    "attr \xc6\xc4\xc0\xcf\xc0\xcc rsw \xb3\xbb\xbf\xa1 \xc1\xf6\xc1\xa4\xb5\xc7\xbe\xee "
    "\xc0\xd6\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char kAttrFailed[] = "attr \xc6\xc4\xc0\xcf \xc0\xd0\xb1\xe2\xbf\xa1 \xbd\xc7\xc6\xd0";
constexpr const char kNoGndName[] =
    "gnd \xc6\xc4\xc0\xcf\xc0\xcc rsw \xb3\xbb\xbf\xa1 \xc1\xf6\xc1\xa4\xb5\xc7\xbe\xee "
    "\xc0\xd6\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char kNoGround[] =
    "ground\xbf\xa1 NULL\xc0\xcc \xb5\xe9\xbe\xee\xbf\xd4\xbd\xc0\xb4\xcf\xb4\xd9.";
constexpr const char kOldGround[] = "\xb8\xca\xc0\xcc \xbf\xbe \xb9\xf6\xc1\xaf\xc0\xd4\xb4\xcf\xb4\xd9";

template <typename T>
T* GetResAs(const std::string& name) {
  return name.empty() ? nullptr
                      : dynamic_cast<T*>(GetResourceManager()->GetRes(name.c_str(), false));
}

template <typename T, typename Pred>
T* FindIn(const std::list<T*>& list, Pred pred) {
  for (T* o : list)
    if (pred(o)) return o;
  return nullptr;
}

}  // namespace

World::World() {
  g_rankScores[0] = g_rankScores[1] = -1;  // a new map hides the rank display
}

World::~World() {
  // Unload normally ran; make sure no thread outlives the models it writes.
  if (m_thread.joinable()) m_thread.join();
  for (auto& c : m_modelTree.m_children) c.reset();
}

void World::Trace(const std::string& text) {
  if (!m_hooks.trace) return;
  std::lock_guard<std::mutex> lock(m_traceLock);
  m_hooks.trace(text);
}

// Load keeps the main thread busy, so without a hook this draws a UI frame itself and pumps the
// message queue, which keeps the window alive.
void World::ShowProgress(int percent) {
  if (m_hooks.progress) {
    m_hooks.progress(percent);
    return;
  }
  UIWindowMgr& ui = GetWindowMgr();
  ui.SendMsg(4, percent, 0, 0, 0);
  ui.BeginFrame();
  ui.Render();
  if (g_renderer && g_renderer->DrawScene()) g_renderer->ShowFrame(false);
  PumpMessages();
}

// Load's failures all end here, before the loader is started, so there is no thread to join.
bool World::Stop(const char* text) {
  ShowErrorMsg(text);
  m_ground.reset();
  m_attr = nullptr;
  m_worldRes = nullptr;
  m_storedTree = nullptr;
  GetPathFinder().SetGrid(nullptr);
  return false;
}

// Runs on the main thread for near models and on the loader for far ones, so it works on a model
// nobody else can see yet and only reads the world's lights and ground.
std::unique_ptr<WorldModel> World::MakeModel(const WorldModelInfo& e) {
  // A missing model is skipped quietly: look before the resource manager would show its box.
  const bool exists = !e.m_fileName.empty() && IsSafeDataName(e.m_fileName) &&
                      FileExists(("model\\" + e.m_fileName).c_str());
  CRsmRes* res = exists ? GetResAs<CRsmRes>(e.m_fileName) : nullptr;
  if (!res) {
    Trace(e.m_fileName + " model not found.");
    return nullptr;
  }
  if (!res->FindNode(e.m_nodeName.c_str()) && res->m_nodes.empty()) {
    Trace(e.m_fileName + " model has no node.");
    return nullptr;
  }
  auto m = std::make_unique<WorldModel>();
  m->m_animSpeed = e.m_animSpeed * kSpeedFactor;
  m->CopyVolumes(res->m_volumeBoxes);
  m->m_position = e.m_pos;
  m->m_rotation = e.m_rot;
  m->m_scale = e.m_scale;
  m->m_matrixDirty = 1;
  m->Build(res);
  m->m_blockFlag = e.m_blockType;
  m->m_name = e.m_name.substr(0, WorldModel::kNameSize - 1);
  // The ground is built before any model and does not change while the loader runs.
  m->CalcLighting(&m_lightDir, &m_diffuse, &m_ambient, m_ground.get());
  return m;
}

// Skipped models take no slot, so the filled slots stay contiguous and the count alone tells
// Update which ones are new. Once the loader runs, only it may advance m_modelsWritten.
void World::PublishModel(std::unique_ptr<WorldModel> model) {
  if (m_modelsWritten >= int32_t(m_models.size())) return;  // never past the reserved slots
  m_models[size_t(m_modelsWritten++)] = std::move(model);
  // Release: the slot is written before the main thread can see a count that covers it.
  m_numNewModels.fetch_add(1, std::memory_order_release);
}

void World::LoadModelsThread(World* w) {
  // The loader keeps the default priority: raising it needs privileges a player lacks.
  std::sort(w->m_farModels.begin(), w->m_farModels.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return std::less<const WorldModelInfo*>()(a.second, b.second);
  });
  for (const auto& far : w->m_farModels) {
    if (auto m = w->MakeModel(*far.second)) w->PublishModel(std::move(m));
    std::this_thread::yield();
  }
  w->Trace("Load Model :: Lazy Model Load Complete");
}

// The loader has no stop signal, so this blocks until the remaining far models are built. Only
// after the join may the list and the count be touched without a race.
void World::WaitModelThread() {
  if (m_thread.joinable()) m_thread.join();
  m_farModels.clear();
  m_numNewModels.store(0);
}

bool World::Load() {
  // 1. The world file.
  const char* name = nullptr;
  if (m_mode) m_mode->SendMsg(MM_QUERY_WORLD_NAME, reinterpret_cast<intptr_t>(&name), 0, 0);
  m_worldRes = name ? GetResAs<C3dWorldRes>(name) : nullptr;
  if (!m_worldRes) return Stop(kNoWorld);
  C3dWorldRes& res = *m_worldRes;
  // 2. Stored bins and the map's extents.
  m_storedTree = res.m_tree.get();
  std::copy(res.m_groundBounds, res.m_groundBounds + 4, m_mapExtents);
  // 3. Lights.
  m_lightDir = res.m_lightDir;
  m_diffuse = res.m_diffuseCol;
  m_ambient = res.m_ambientCol;
  if (g_renderer) {
    const float dir[3] = {m_lightDir.x, m_lightDir.y, m_lightDir.z};
    const float dif[3] = {m_diffuse.x, m_diffuse.y, m_diffuse.z};
    const float amb[3] = {m_ambient.x, m_ambient.y, m_ambient.z};
    g_renderer->SetLight(dir, dif, amb);
  }
  // 4. The altitude grid.
  if (res.m_attrFile.empty()) return Stop(kNoAttrName);
  m_attr = GetResAs<C3dAttr>(res.m_attrFile);
  if (!m_attr) return Stop(kAttrFailed);
  m_attr->m_cellSize = 5;
  {
    const float cs = float(m_attr->m_cellSize);
    // The grid is centred on the world origin and the position is a cell's middle: with 200 cells
    // of size 5, cell 100 gives 2.5 and cell 0 gives -497.5.
    m_startPos = {cs * (float(m_startCellX) - float(m_attr->m_width) * 0.5f) + cs * 0.5f, 0.0f,
                  cs * (float(m_startCellY) - float(m_attr->m_height) * 0.5f) + cs * 0.5f};
  }
  // 5. The ground file.
  if (res.m_gndFile.empty()) return Stop(kNoGndName);
  CGndRes* gnd = GetResAs<CGndRes>(res.m_gndFile);
  if (!gnd) return Stop(kNoGround);
  if (!gnd->m_newVer) return Stop(kOldGround);
  // 6. The ground mesh; the resource goes at once.
  m_ground = std::make_unique<Ground>();
  m_ground->Build(*gnd, &m_lightDir, &m_diffuse, &m_ambient);
  m_ground->m_attr = m_attr;
  GetResourceManager()->Unload(gnd);
  GetPathFinder().SetGrid(m_attr);
  // 7. Every model slot, so the loader never moves the array.
  m_models.clear();
  m_models.resize(res.m_models.size());
  m_modelsWritten = 0;
  m_farModels.clear();
  // 8, 9. Near models now, far ones to the loader.
  const size_t n = res.m_models.size();
  int lastPercent = -1;
  for (size_t i = 0; i < n; ++i) {
    const int percent = int(100 * (i + 1) / n);
    // Redrawn only when the whole percentage changes: 1000 models cause 101 redraws, for 0 to 100,
    // not 1000.
    if (percent != lastPercent) {
      ShowProgress(percent);
      lastPercent = percent;
    }
    const WorldModelInfo& e = res.m_models[i];
    const float dx = e.m_pos.x - m_startPos.x, dy = e.m_pos.y - m_startPos.y,
                dz = e.m_pos.z - m_startPos.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance > kNearModelDistance) {
      m_farModels.emplace_back(distance, &e);
      continue;
    }
    if (auto m = MakeModel(e)) m_models[size_t(m_modelsWritten++)] = std::move(m);
  }
  // 10-12.
  m_nextModelToBin = m_modelsWritten;
  BuildModelTree();
  CreateMapObjects();
  m_ground->BuildActorColours();
  m_ground->SetWater(res.m_waterLevel, res.m_waterType, res.m_waterAnimSpeed,
                     int(res.m_wavePitch), int(res.m_waveSpeed), res.m_waveHeight);
  // 13. The loader.
  m_numNewModels.store(0);
  try {
    m_thread = std::thread(&World::LoadModelsThread, this);
  } catch (const std::system_error&) {
    Trace("Error Creating Thread.");
    // Without a thread the far models are built here, delaying the end of Load. They pass through
    // the same slots and count, and the next Update bins them.
    LoadModelsThread(this);
  }
  // 14.
  CreatePlayer();
  Trace("Load Model :: Early Model Load Complete");
  return true;
}

void World::BuildModelTree() {
  m_modelTree.DeleteChildren();
  m_modelTree.m_models.clear();
  const float s = m_ground ? m_ground->m_tileSize : 10.f;
  const float w = m_ground ? float(m_ground->m_width) : 0.f;
  const float h = m_ground ? float(m_ground->m_height) : 0.f;
  // The root is centred on the origin and stops one unit short on the far sides: 100 tiles of size
  // 10 span -500 to 499.
  m_modelTree.m_min = {-w * s * 0.5f, 0, -h * s * 0.5f};
  m_modelTree.m_max = {w * s * 0.5f - 1, 0, h * s * 0.5f - 1};
  m_modelTree.m_center = {0, 0, 0};
  m_modelTree.Subdivide(0);
  for (int32_t i = 0; i < m_nextModelToBin; ++i)
    if (m_models[size_t(i)]) InsertIntoBins(m_models[size_t(i)].get());
  m_modelTree.SetGroundRange(m_ground.get(), 0);
  m_modelTree.SetAttrRange(m_attr, 0);
  if (m_storedTree)
    m_modelTree.CopyBoxes(0, m_storedTree);
  else
    m_modelTree.UpdateHeights(0);
}

void World::InsertIntoBins(WorldModel* model) {
  const ModelTreeNode& root = m_modelTree;
  // Each child the model's box touches gets it, so a model across a border lies in several bins,
  // which is why the view stamps drawn models.
  for (const auto& c : root.m_children) {
    const vector3d centre{(c->m_min.x + c->m_max.x) * 0.5f, (c->m_min.y + c->m_max.y) * 0.5f,
                          (c->m_min.z + c->m_max.z) * 0.5f};
    const vector3d half{c->m_max.x - centre.x, c->m_max.y - centre.y, c->m_max.z - centre.z};
    if (BoxIntersectsBox(model->m_centre, model->m_axes, model->m_halfSize, centre, half))
      c->Insert(model, 1);
  }
}

void World::CreateMapObjects() {
  if (!m_worldRes) return;
  if (m_hooks.makeEffectSource)
    for (const WorldEffectInfo& e : m_worldRes->m_effects)
      if (WorldObject* o = m_hooks.makeEffectSource(e)) {
        // Each new object first gets message 14 with the address of its entry, which stays inside
        // m_worldRes, and only then joins the list.
        o->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&e), 0, 0);
        m_objectList.push_back(o);
      }
  if (m_hooks.makeSoundSource && g_isSoundOn)
    for (const WorldSoundInfo& e : m_worldRes->m_sounds)
      if (WorldObject* o = m_hooks.makeSoundSource(e)) {
        o->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&e), 0, 0);
        m_objectList.push_back(o);
      }
}

void World::CreatePlayer() {
  m_player = m_hooks.makePlayer ? m_hooks.makePlayer() : nullptr;
  if (m_player) m_objectList.push_back(m_player);
}

void World::ClearObjects() {
  // Queued objects are moved into the owning list first, or they would not be deleted. Entries in
  // m_deferred are in that list as well, so m_deferred is simply emptied.
  AppendPendingAdds();
  for (WorldObject* o : m_objectList) delete o;
  m_objectList.clear();
  m_actorList.clear();
  m_itemList.clear();
  m_skillList.clear();
  m_deferred.clear();
  m_player = nullptr;
}

// The casts need a live object, so this has to run before delete.
void World::UnlinkEverywhere(WorldObject* o) {
  if (auto* a = dynamic_cast<GameActor*>(o)) m_actorList.remove(a);
  if (auto* i = dynamic_cast<GroundItem*>(o)) m_itemList.remove(i);
  if (auto* u = dynamic_cast<SkillUnitActor*>(o)) m_skillList.remove(u);
  if (o == m_player) m_player = nullptr;
}

// Takes ownership. An object added during the walk or the drawing is queued, so one made during
// the walk is first processed in the next tick.
void World::AddObject(WorldObject* o) {
  if (!o) return;
  if (m_walking || m_rendering)
    m_pendingAdds.push_back(o);
  else
    m_objectList.push_back(o);
}

void World::AppendPendingAdds() {
  // An object appended by one appended during this loop goes to the end as well.
  for (size_t i = 0; i < m_pendingAdds.size(); ++i) m_objectList.push_back(m_pendingAdds[i]);
  m_pendingAdds.clear();
}

void World::RenderObjects(const matrix& view) {
  // A nested call leaves the flag and the queue to the outermost one; if drawing happens during
  // the walk, Update appends the queue instead.
  const bool outer = !m_rendering;
  m_rendering = true;
  for (WorldObject* o : m_objectList) o->Render(view);
  if (!outer) return;
  m_rendering = false;
  if (!m_walking) AppendPendingAdds();
}

void World::RemoveObject(WorldObject* o) {
  auto it = std::find(m_objectList.begin(), m_objectList.end(), o);
  auto pending = std::find(m_pendingAdds.begin(), m_pendingAdds.end(), o);
  // An object not appended yet leaves the queue.
  if (it == m_objectList.end() && pending == m_pendingAdds.end()) return;
  if (m_walking) {
    // The walk may be inside this object's own call: delete it once the walk is over.
    if (std::find(m_deferred.begin(), m_deferred.end(), o) == m_deferred.end())
      m_deferred.push_back(o);
    return;
  }
  if (it != m_objectList.end())
    m_objectList.erase(it);
  else
    m_pendingAdds.erase(pending);
  // An actor removed this way leaves its index list too, never to be found once deleted.
  UnlinkEverywhere(o);
  delete o;
}

GameActor* World::FindActor(uint32_t gid) const {
  // A vanished actor's fading body keeps its id but is no longer found by it.
  return m_actorList.FindLive(gid);
}
GroundItem* World::FindGroundItem(uint32_t id) const {
  return FindIn(m_itemList, [&](const GroundItem* a) { return a->m_itemId == id; });
}
SkillUnitActor* World::FindSkillUnit(uint32_t id) const {
  return FindIn(m_skillList, [&](const SkillUnitActor* a) { return a->m_unitId == id; });
}

// The entry leaves its index list at once, so lookups miss it even when RemoveObject, called
// during the walk, puts off the deletion. False means nothing was found.
template <typename List, typename T>
bool World::RemoveIndexed(List& list, T* entry) {
  if (!entry) return false;
  list.remove(entry);
  RemoveObject(entry);
  return true;
}

bool World::RemoveActor(uint32_t gid) { return RemoveIndexed(m_actorList, FindActor(gid)); }
bool World::RemoveGroundItem(uint32_t id) { return RemoveIndexed(m_itemList, FindGroundItem(id)); }
bool World::RemoveSkillUnit(uint32_t id) { return RemoveIndexed(m_skillList, FindSkillUnit(id)); }

void World::Update() {
  // 1. Bin what the loader published; acquire pairs with its release increment.
  const int32_t published = m_numNewModels.load(std::memory_order_acquire);
  for (int32_t k = 0; k < published && m_nextModelToBin < int32_t(m_models.size()); ++k) {
    if (WorldModel* m = m_models[size_t(m_nextModelToBin)].get()) InsertIntoBins(m);
    // Counting down one by one keeps what the loader adds meanwhile: with 3 taken and 2 published
    // during the loop, 2 remain for the next tick; storing 0 would lose them.
    m_numNewModels.fetch_sub(1, std::memory_order_relaxed);
    ++m_nextModelToBin;
  }
  // 2. Every object once; removals asked for meanwhile wait until the walk is over.
  m_walking = true;
  for (auto it = m_objectList.begin(); it != m_objectList.end();) {
    WorldObject* o = *it;
    // An earlier object's call may have asked for this one's removal; it is then no longer
    // processed.
    const bool removed = std::find(m_deferred.begin(), m_deferred.end(), o) != m_deferred.end();
    if (removed || o->OnProcess()) {
      ++it;
      continue;
    }
    // Unlinked now, so objects later in the walk no longer find it.
    UnlinkEverywhere(o);
    // Its own call may already have asked for removal; a second entry would mean deleting it
    // twice.
    if (std::find(m_deferred.begin(), m_deferred.end(), o) == m_deferred.end())
      m_deferred.push_back(o);
    ++it;
  }
  m_walking = false;
  // Comes before the deletions, because an object both added and removed during the walk sits in
  // the queue; appended first, it is taken out below and no freed pointer is left behind.
  AppendPendingAdds();
  for (WorldObject* o : m_deferred) {
    m_objectList.remove(o);
    UnlinkEverywhere(o);
    delete o;
  }
  m_deferred.clear();
}

void World::Unload() {
  // The loader reads m_worldRes and the ground and writes m_models, so it must finish before any
  // of them goes.
  WaitModelThread();
  // Bins point at models without owning them, so they go before m_models.
  m_modelTree.DeleteChildren();
  ClearObjects();
  m_models.clear();
  m_modelsWritten = m_nextModelToBin = 0;
  m_ground.reset();
  // The path finder must not keep a grid that UnloadUnused may free.
  GetPathFinder().SetGrid(nullptr);
  m_attr = nullptr;
  m_worldRes = nullptr;
  m_storedTree = nullptr;
  GetResourceManager()->UnloadUnused();
  g_textureCache.Purge();
}
