// GrannyActor and GrannyObject: model set-up, motions, the model clock, turning, drawing and the
// corpse's fade.
#include "actor/granny_actor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actor/actor_services.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "effect/weather_manager.h"
#include "engine/formats/ebm_res.h"
#include "engine/formats/granny_model_res.h"
#include "engine/texture.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"

namespace {

// Draws actors as posed 3D models and fades out the corpses they leave. SetJobAndSex loads the
// resource, makes the instance and sizes the mesh buffers; SetAction then starts a motion, whose
// number is also its slot in the handle's control array. Each tick turns the display heading,
// while Render advances the model clock, poses the instance, projects the triangles into the
// renderer's queue and reports the picking rectangle. Tick and Render share one clock baseline, so
// elapsed time is counted once. The corpse has its own instance and buffers and repeats the same
// pose and queue steps.
constexpr int32_t kGrannyGuildFlag = 722;
constexpr int32_t kGrannyModeMsgEmblem = 121;
constexpr float kGrannyPi = 3.141592f;

}  // namespace

namespace granny_draw {

C3dGrannyModelRes* GrannyRes(const std::string& name) {
  return dynamic_cast<C3dGrannyModelRes*>(GetResourceManager()->GetRes(name.c_str()));
}

// The model's placement: stood up (a quarter turn for names holding "90", else a half turn),
// turned to the display heading, moved to the position.
matrix GrannyModelMatrix(const std::string& name, float heading, const vector3d& at) {
  matrix m;
  m.MakeXRotation(name.find("90") != std::string::npos ? kGrannyPi / 2 : kGrannyPi);
  // The display heading is already 180 - heading, so adding 180 yields the negated heading:
  // heading 90 gives display 90 and a yaw of 270 degrees.
  m.AppendYRotation((heading + 180) * kGrannyPi / 180);
  m.AppendTranslate(at);
  return m;
}

// A zero vector is returned unchanged, which avoids dividing by zero.
vector3d Normalised(const vector3d& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? vector3d{v.x / l, v.y / l, v.z / l} : v;
}

// Row-vector convention: the fourth row is the translation and is always added; no w is computed,
// so this suits affine matrices, not projections.
vector3d TransformPoint(const vector3d& p, const matrix& m) {
  return {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41,
          p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42,
          p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43};
}

// Queues every mesh with vertices and a texture: grey shade from the light, the given alpha.
void QueueMeshes(C3dGrannyModelRes* res, GrannyMeshFaces& faces, const matrix& model,
                 const matrix& view, const vector3d& light, float scale, float base,
                 uint8_t alpha, CTexture* mesh1Texture, plat::granny::WorldPose* pose) {
  if (!g_renderer || !res) return;
  for (size_t i = 0; i < faces.faces.size(); ++i) {
    CTexture* texture = nullptr;
    const uint16_t* indices = nullptr;
    int triangles = 0;
    matrix meshMatrix = g_identityMatrix;
    // A deformable mesh is deformed into this mesh's own buffer.
    res->SetDeformBuffer(faces.vertices[i].data(), faces.vertices[i].size());
    const plat::granny::PNT332Vertex* v =
        res->GetMeshVertices(int(i), &texture, &indices, &triangles, &meshMatrix, pose);
    if (i == 1 && mesh1Texture) texture = mesh1Texture;
    CRenderFace& face = faces.faces[i];
    // m_numVerts holds the room made by Build, so this test keeps the loop below from writing past
    // the face's vertex array: 10 triangles need 30 vertices.
    if (!v || !texture || !indices || triangles <= 0 || face.m_numVerts < triangles * 3) continue;
    matrix world;
    MatrixMultiply(world, meshMatrix, model);
    for (int t = 0; t < triangles * 3; ++t) {
      // Indexed vertices are expanded, giving each triangle three vertices of its own; one shared
      // by two triangles is projected and lit twice.
      const plat::granny::PNT332Vertex& src = v[indices[t]];
      const vector3d p = TransformPoint({src.position[0], src.position[1], src.position[2]}, world);
      const float point[3] = {p.x, p.y, p.z};
      TLVertex& out = face.m_verts[t];
      g_renderer->ProjectVertex(point, &view.m11, &out);
      const vector3d n{src.normal[0], src.normal[1], src.normal[2]};
      const float d = std::clamp(DotProduct(n, light), 0.0f, 1.0f);
      // Scale plus base must not exceed 255, or the shade would spill into the neighbouring colour
      // byte. With 128 and 127, a dot product of 0.5 gives 64 + 127 = 191, and the range is 127 to
      // 255.
      const uint32_t s = uint32_t(d * scale + base);
      out.diffuse = uint32_t(alpha) << 24 | s << 16 | s << 8 | s;
      out.u = src.uv[0];
      out.v = src.uv[1];
    }
    face.m_tex = texture;
    face.m_numVerts = triangles * 3;
    g_renderer->AddFace(&face, 0);
  }
  // The resource outlives this call, so it must not keep a pointer into a buffer that belongs to
  // `faces`.
  res->SetDeformBuffer(nullptr, 0);
}

}  // namespace granny_draw

using namespace granny_draw;

// Kept as double: at 100000 seconds a float moves in steps of about 8 ms, too coarse for frame
// differences.
double GrannyClockSeconds() { return double(plat::TimeMs()) / 1000.0; }

// ---- handles ----

bool GrannyModelHandle::Instantiate(const C3dGrannyModelRes* res) {
  Reset();
  if (!res || !res->m_firstModel) return false;
  m_instance = plat::granny::InstantiateModel(res->m_firstModel);
  return m_instance != nullptr;
}

// With a resource the controls are stopped through it, without one they are freed directly. Slots
// are nulled either way, so a later Reset finds nothing left to free twice.
void GrannyModelHandle::StopControls(C3dGrannyModelRes* res) {
  for (plat::granny::Control*& c : m_controls) {
    if (c && res) {
      res->StopAnimation(c);
    } else if (c) {
      plat::granny::FreeControl(c);
    }
    c = nullptr;
  }
}

void GrannyModelHandle::Reset() {
  // Passing null takes the FreeControl path, so owners that still have their resource call
  // StopControls with it before Reset.
  StopControls(nullptr);
  if (m_instance) plat::granny::FreeModelInstance(m_instance);
  m_instance = nullptr;
}

void GrannyMeshFaces::Clear() {
  for (CRenderFace& f : faces) f.FreeVertices();
  faces.clear();
  vertices.clear();
}

void GrannyMeshFaces::Build(const C3dGrannyModelRes* res) {
  Clear();
  if (!res) return;
  // A negative mesh count gives empty vectors and skips the loop; meshes past the thirtieth get no
  // face and are not drawn.
  const int meshes = std::min(res->GetMeshCount(), kMaxMeshes);
  faces.resize(size_t(std::max(meshes, 0)));
  vertices.resize(faces.size());
  for (int i = 0; i < meshes; ++i) {
    faces[size_t(i)].InitTriangleList();
    faces[size_t(i)].AllocTriangles(res->GetTriangleCount(i));
    faces[size_t(i)].m_numVerts = std::max(res->GetTriangleCount(i), 0) * 3;  // the room made
    // 96 bytes are three vertices of eight floats (position, normal, uv), so 10 triangles take 960
    // bytes.
    vertices[size_t(i)].assign(size_t(std::max(res->GetTriangleCount(i), 0)) * kTriangleBytes, 0);
  }
}

// ---- the actor ----

GrannyActor::GrannyActor(const char* modelName) : m_modelName(modelName ? modelName : "") {}

GrannyActor::~GrannyActor() {
  m_model.StopControls(m_modelRes);
  m_model.Reset();
  delete m_emblemTexture;
}

// Only these exact values match; a neighbouring action such as 9 falls through to motion 0.
// Results index m_controls, so they must stay below kControls.
int GrannyActor::MotionOfAction(int action) {
  switch (action) {
    case 8:
      return 1;
    case 80:
    case 88:
      return 2;
    case 64:
      return 3;
    case 48:
      return 4;
    case 24:
      return 5;
    case 32:
      return 11;
    case 40:
      return 12;
    default:
      return 0;
  }
}

float granny_draw::TurnTowards(float display, float heading, float step, int deadZone) {
  const int target = int(180 - int(heading));
  if (display > 360) display = float(int(display) % 360);
  if (display < 0) display += 360;
  // d is the angle from the target up to the display heading, wrapped to 0-360, and picks the
  // shorter way round. With target 90 and step 6, display 120 gives d = 30 and turns down to 114;
  // display 60 gives -30, wrapped to 330, and turns up to 66.
  int d = int(display - float(target));
  if (d < -360 || d > 360) d %= 360;
  if (d < 0) d += 360;
  if (d > deadZone) display += d < 180 ? -step : step;
  return display;
}

void granny_draw::StepDisplayHeading(float& heading, float& display, uint8_t& firstTick,
                                     float (*turn)(float display, float heading)) {
  if (heading > 360) heading = float(int(heading) % 360);
  if (firstTick) {
    // The first tick snaps to the target, so a new actor does not visibly swing round from 0.
    display = 180 - heading;
    firstTick = 0;
  } else {
    display = turn(display, heading);
  }
}

float GrannyActor::TurnDisplayHeading(float display, float heading) {
  return TurnTowards(display, heading, 6.0f, 12);
}

void GrannyActor::SetJobAndSex(int32_t job, int32_t sex) {
  SetJobId(job);
  SetSex(sex);
  m_model.Reset();
  m_meshFaces.Clear();
  m_modelRes = GrannyRes(m_modelName);
  m_model.Instantiate(m_modelRes);
  m_meshFaces.Build(m_modelRes);
  // The baseline starts now; left at 0, the first advance would add the clock's whole running time
  // to the model clock. Reset has also emptied the controls, so no motion plays until SetAction.
  m_clockLast = GrannyClockSeconds();
  m_modelClock = 0;
  if (job == 1181 || job == 1284) {
    m_modelKind = 1;
    // The radii are written into the resource, not the actor, so any other holder of the same
    // resource sees them too.
    if (m_modelRes) m_modelRes->m_radius1 = m_modelRes->m_radius2 = 30.0f;
  } else if (job == kGrannyGuildFlag) {
    m_modelKind = 2;
    // The emblem is fetched only when its file is not here yet.
    std::string emblem;
    g_session.GetEmblemFileName(&emblem, m_guildId, m_emblemVersion);
    if (!GetResourceManager()->Exists(emblem.c_str()))
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(kGrannyModeMsgEmblem, m_guildId, 0, 0);
  } else {
    m_modelKind = 0;
  }
}

void GrannyActor::SetAction(int action, int /*ignored*/, int playMode) {
  m_motion = MotionOfAction(action);
  // The motion number doubles as the actor state, which ProcessAnimation compares with AS_ATTACK.
  m_state = m_motion;
  m_baseAction = m_curAction = action;
  // Old controls are stopped and the clock zeroed before the new motion starts, so it plays from
  // its beginning and does not blend with the previous one.
  m_model.StopControls(m_modelRes);
  m_modelClock = 0;
  if (m_modelRes && m_model.Instance())
    m_model.m_controls[size_t(m_motion)] =
        m_modelRes->PlayAnimation(m_motion, m_model.Instance(), nullptr, playMode == 1 ? 1 : 0);
}

void GrannyActor::AdvanceClock(float factor, bool fromTick) {
  m_clockNow = GrannyClockSeconds();
  // Whichever caller arrives first consumes the elapsed time at its own factor. For 16 ms,
  // Render's factor 2 adds 0.032 seconds, while a tick with attack speed factor 0.5 uses 4 and
  // adds 0.064.
  m_modelClock += float(m_clockNow - m_clockLast) * factor;
  m_clockLast = m_clockNow;
  if (m_modelRes && m_model.Instance()) m_modelRes->UpdatePose(m_modelClock, m_model.Instance());
  plat::granny::Control* attack = m_model.m_controls[2];
  if (m_motion == 2 && attack && plat::granny::GetControlDurationLeft(attack) <= 0) {
    m_model.StopControls(m_modelRes);
    m_motion = 0;
    m_modelClock = 0;
    if (m_modelRes && m_model.Instance())
      m_model.m_controls[0] = m_modelRes->PlayAnimation(0, m_model.Instance(), nullptr, 0);
    // Back at 1, the factor fails the test in ProcessAnimation, so ticks stop adding their faster
    // advance.
    if (fromTick) m_attackSpeedFactor = 1.0f;
  }
}

void GrannyActor::ProcessAnimation() {
  m_isMotionFinished = m_state == AS_ATTACK ? 0 : 1;
  // The lower bound also prevents a division by zero. At 1 or above the tick adds nothing and the
  // clock runs from Render alone.
  if (m_state == AS_ATTACK && m_attackSpeedFactor > 0 && m_attackSpeedFactor < 1.0f)
    AdvanceClock(2.0f / m_attackSpeedFactor, true);
}

bool GrannyActor::OnProcess() {
  ProcessAnimation();
  ProcessSightEffects();
  ProcessTimedMsgs();
  const bool result = ProcessState();
  // Runs after ProcessState, so a heading changed there is turned towards within the same tick.
  granny_draw::StepDisplayHeading(m_heading, m_displayHeading, m_isFirstTick, TurnDisplayHeading);
  return result;
}

void GrannyActor::SpawnAfterimage() {
  std::list<WorldObject*>* objects = actor_link::ObjectList();
  if (!objects) return;
  auto* corpse = new GrannyObject(m_modelName.c_str());
  corpse->m_pos = m_pos;
  // GrannyObject hands its heading straight to GrannyModelMatrix, so it needs the display heading,
  // not the actor's own.
  corpse->m_heading = m_displayHeading;
  objects->push_back(corpse);
}

void GrannyActor::DrawMeshes(const matrix& view) {
  matrix inverse;
  MatrixInverse(inverse, view);
  if (m_modelKind == 2) {
    const matrix model = GrannyModelMatrix(m_modelName, m_displayHeading, m_pos);
    const vector3d light = Normalised(TransformPoint({0, 0, 1}, view));
    if (!m_emblemTexture) m_emblemTexture = MakeEmblemTexture();
    QueueMeshes(m_modelRes, m_meshFaces, model, view, light, 100, 155, m_alpha, m_emblemTexture);
  } else {
    // Render repeats this 2-unit shift for the screen rectangle; change both together, or picking
    // drifts off the drawn model.
    const vector3d at{m_pos.x - 2, m_pos.y, m_pos.z - 2};
    const matrix model = GrannyModelMatrix(m_modelName, m_displayHeading, at);
    const vector3d light = Normalised(TransformPoint(g_weather.GetSunDirection(), inverse));
    QueueMeshes(m_modelRes, m_meshFaces, model, view, light, 128, 127, m_alpha, nullptr);
  }
}

CTexture* GrannyActor::MakeEmblemTexture() const {
  constexpr int kSide = 24;
  auto* texture = new CTexture(kSide, kSide, TF_ARGB8888);
  std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0);
  std::string name;
  g_session.GetEmblemFileName(&name, m_guildId, m_emblemVersion);
  ResourceManager* rm = GetResourceManager();
  const auto* emblem = rm && rm->Exists(name.c_str())
                           ? dynamic_cast<const CEmblemRes*>(rm->GetRes(name.c_str()))
                           : nullptr;
  if (const uint32_t* src = emblem ? emblem->m_bitmap.GetPixels() : nullptr) {
    // Source rows are stepped by the bitmap's full width but only the clipped width is copied: a
    // 32-wide emblem loses its last 8 columns, and a 16 x 16 one fills the top-left corner,
    // leaving zeros elsewhere.
    const int w = std::min(emblem->m_bitmap.m_width, kSide);
    const int h = std::min(emblem->m_bitmap.m_height, kSide);
    for (int y = 0; y < h; ++y)
      std::copy(src + size_t(y) * size_t(emblem->m_bitmap.m_width),
                src + size_t(y) * size_t(emblem->m_bitmap.m_width) + w,
                pixels.begin() + size_t(y) * kSide);
  }
  texture->UpdateRect(0, 0, kSide, kSide, pixels.data(), false, 0);
  return texture;
}

void GrannyActor::Render(const matrix& view) {
  // Advanced before the id check, so the motion keeps time and an attack can run out even while
  // the actor is not drawn.
  AdvanceClock(2.0f, false);
  if (m_gid == kNoGid) return;
  DrawMeshes(view);
  // Picking: the model's screen rectangle, when it lies on the screen.
  GrannyScreenRect rect;
  if (g_renderer && m_modelRes) {
    const vector3d at = m_modelKind == 2 ? m_pos : vector3d{m_pos.x - 2, m_pos.y, m_pos.z - 2};
    const matrix model = GrannyModelMatrix(m_modelName, m_displayHeading, at);
    matrix inverse;
    MatrixInverse(inverse, view);
    // The translation row of the inverted view matrix is the camera's world position.
    const vector3d eye{inverse.m41, inverse.m42, inverse.m43};
    if (m_modelRes->GetScreenRect(&rect, view, model, eye)) {
      const float p[3] = {m_pos.x, m_pos.y, m_pos.z};
      float sx = 0, sy = 0, rhw = 0;
      g_renderer->ProjectPoint(p, &view.m11, &sx, &sy, &rhw);
      const PickBox box{ScreenCoord(rect.left), ScreenCoord(rect.top), ScreenCoord(rect.right),
                        ScreenCoord(rect.bottom), rect.oow};
      AddPickBox(box, ScreenCoord(sx), ScreenCoord(sy));
      return;
    }
  }
  UpdateScreenPos(view);
}

// ---- the corpse ----

GrannyObject::GrannyObject(const char* modelName) : m_modelName(modelName ? modelName : "") {
  m_modelRes = GrannyRes(m_modelName);
  m_model.Instantiate(m_modelRes);
  m_meshFaces.Build(m_modelRes);
  m_clockLast = GrannyClockSeconds();
  if (m_modelRes && m_model.Instance())
    m_model.m_controls[3] = m_modelRes->PlayAnimation(3, m_model.Instance(), nullptr, 1);
}

GrannyObject::~GrannyObject() {
  m_model.StopControls(m_modelRes);
  m_model.Reset();
}

bool GrannyObject::OnProcess() {
  const int32_t a = m_age;
  // Opaque through age 355, then 244 at age 356, falling by one a tick to 0 at age 600. The return
  // value is still true at 600 and turns false at 601.
  if (a > 355) m_alpha = uint8_t(600 - a);
  m_age = a + 1;
  return a <= kLifeTicks;
}

void GrannyObject::Render(const matrix& view) {
  const double now = GrannyClockSeconds();
  m_modelClock += float(now - m_clockLast) * 2;
  m_clockLast = now;
  if (m_modelRes && m_model.Instance()) m_modelRes->UpdatePose(m_modelClock, m_model.Instance());
  matrix inverse;
  MatrixInverse(inverse, view);
  const matrix model = GrannyModelMatrix(m_modelName, m_heading, m_pos);
  const vector3d light = Normalised(TransformPoint({0, -300, 0}, inverse));
  QueueMeshes(m_modelRes, m_meshFaces, model, view, light, 100, 155, m_alpha, nullptr);
}
