// ModelActor: appearance and models, motions, the model clock, turning and drawing.
#include "actor/model_actor.h"

#include <cmath>

#include "effect/weather_manager.h"
#include "actor/actor_services.h"
#include "core/resource_manager.h"
#include "engine/formats/granny_model_res.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "session/session.h"

using namespace granny_draw;

namespace {
// The shade of a vertex: the ambient weight plus the sun's share, never past 255.
constexpr float kAmbientWeight = 128;
constexpr float kLightWeight = 127;
}  // namespace

ModelActor::ModelActor() = default;

ModelActor::~ModelActor() { ReleaseModels(); }

int ModelActor::MotionOfAction(int action) {
  return action == 16 ? 6 : GrannyActor::MotionOfAction(action);
}

std::string ModelActor::PartName(const std::string& base, const char* letters) {
  const size_t at = base.find('@');
  // A base without two characters after the at sign comes back unchanged; the test also keeps
  // substr(at + 3) inside the string.
  if (at == std::string::npos || at + 2 >= base.size()) return base;
  std::string name = base.substr(0, at + 1) + letters + base.substr(at + 3);
  if (std::string(letters) == "hr") {
    const size_t cut = name.find('_', at + 1);
    name = (cut == std::string::npos ? name : name.substr(0, cut + 1)) + "99.gr2";
  }
  return name;
}

float ModelActor::TurnDisplayHeading(float display, float heading) {
  return TurnTowards(display, heading, 16.0f, 16);
}

// UpdateImf and UpdateHeadPalette build their names from the job, sex, head and head palette, so
// they must follow the setters. LoadModels reads none of the ten values: its file names come from
// kBaseModelName.
void ModelActor::SetAppearance(const int32_t* ten) {
  if (!ten) return;
  m_head = ten[2], m_weapon = ten[3];
  m_accessoryBottom = ten[4], m_accessoryTop = ten[5], m_accessoryMid = ten[6];
  m_shield = ten[7], m_headPalette = ten[8], m_bodyPalette = ten[9];
  SetSex(ten[1]);
  SetJobId(ten[0]);
  SetHead(ten[2]);
  SetWeapon(ten[3]);
  SetAccessoryBottom(ten[4]);
  SetAccessoryTop(ten[5]);
  SetAccessoryMid(ten[6]);
  SetShield(ten[7]);
  UpdateImf();
  UpdateHeadPalette();
  LoadModels();
}

void ModelActor::UpdateImf() { m_imfName = g_session.GetImfName(GetJob(), m_head, m_sex); }

void ModelActor::UpdateHeadPalette() {
  m_hairPaletteName = g_session.GetHairPaletteName(m_head, GetJob(), m_sex, m_headPalette);
}

// StopControls is given the instance's model, so the pointer is cleared last. The loop covers all
// slots rather than m_modelCount, which lets it serve a fresh or partly filled actor too.
void ModelActor::ReleaseModels() {
  for (int i = 0; i < kMaxModels; ++i) {
    m_instances[size_t(i)].StopControls(m_models[size_t(i)]);
    m_instances[size_t(i)].Reset();
    m_meshFaces[size_t(i)].Clear();
    m_models[size_t(i)] = nullptr;
  }
  m_modelCount = 0;
  m_hasHair = false;
}

void ModelActor::LoadModels() {
  ReleaseModels();
  C3dGrannyModelRes* base =
      GetResourceManager()->Exists(kBaseModelName) ? GrannyRes(kBaseModelName) : nullptr;
  // Without a base the count stays 0 and slot 0 null; SetAction then does nothing and Render only
  // updates the screen position.
  if (!base) return;
  m_models[0] = base;
  m_instances[0].Instantiate(base);
  m_meshFaces[0].Build(base);
  m_modelCount = 1;
  for (const char* letters : {"hr", "bd", "pt", "le"}) {
    // A part is optional: one whose file is not there is left out without an error.
    const std::string name = PartName(kBaseModelName, letters);
    C3dGrannyModelRes* part = GetResourceManager()->Exists(name.c_str()) ? GrannyRes(name) : nullptr;
    if (!part) continue;
    part->RebindMeshes(base);
    // Parts are packed without gaps: if "bd" is missing, "pt" takes slot 2. Only slot 0 has a
    // fixed meaning, so m_hasHair has to record whether the hair was loaded.
    const size_t k = size_t(m_modelCount++);
    m_models[k] = part;
    m_instances[k].Instantiate(part);
    m_meshFaces[k].Build(part);
    if (std::string(letters) == "hr") m_hasHair = true;
  }
  if (m_hasHair) base->FindHairPivot();
  // The clock restarts here, or the first Render would add all the time since m_clockLast was last
  // set.
  m_clockLast = GrannyClockSeconds();
  m_modelClock = 0;
}

void ModelActor::SetAction(int action, int /*ignored*/, int playMode) {
  if (!m_models[0] || !m_instances[0].Instance()) return;
  m_motion = MotionOfAction(action);
  m_state = m_motion;
  m_baseAction = m_curAction = action;
  m_instances[0].StopControls(m_models[0]);
  m_modelClock = 0;
  m_instances[0].m_controls[size_t(m_motion)] = m_models[0]->PlayAnimation(
      m_motion, m_instances[0].Instance(), nullptr, playMode == 1 ? 1 : 0);
}

// An attack counts as running while control 2 has at least 0.1 seconds left: with 0.25 left the
// flag is 0, with 0.05 it is 1. Any other state, or a missing control, reports a finished motion
// at once.
void ModelActor::ProcessAnimation() {
  plat::granny::Control* attack = m_instances[0].m_controls[2];
  const bool attacking =
      m_state == AS_ATTACK && attack && plat::granny::GetControlDurationLeft(attack) >= 0.1f;
  m_isMotionFinished = attacking ? 0 : 1;
}

bool ModelActor::OnProcess() {
  ProcessSightEffects();
  ProcessTimedMsgs();
  UpdateOverheadWindows();
  const uint32_t now = plat::TimeMs();
  if (m_useSingleColor && now - m_createTime > 100) {
    m_singleColor = kNoSingleColor;
    m_useSingleColor = 0;
  }
  if (m_color != 0xFFFFFFFF) AddColor(8, 8, 8, 8);
  ProcessAnimation();
  const bool result = ProcessState();
  if (m_hasPendingSound) {
    actor_link::PlayWaveFromPlayer(m_pendingSoundName.c_str(), m_pos);
    m_hasPendingSound = 0;
  }
  granny_draw::StepDisplayHeading(m_heading, m_displayHeading, m_isFirstTick, TurnDisplayHeading);
  return result;
}

void ModelActor::Render(const matrix& view) {
  C3dGrannyModelRes* base = m_models[0];
  if (!base || !m_instances[0].Instance()) {
    UpdateScreenPos(view);
    return;
  }
  const double now = GrannyClockSeconds();
  // The motion runs at twice real time: 0.02 seconds between two frames advance it by 0.04. The
  // difference is taken in double before the cast, so a large clock value costs no precision.
  m_modelClock += float(now - m_clockLast) * 2;
  m_clockLast = now;
  plat::granny::WorldPose* pose = base->UpdatePose(m_modelClock, m_instances[0].Instance());
  matrix inverse;
  MatrixInverse(inverse, view);
  const vector3d light = Normalised(TransformPoint(g_weather.GetSunDirection(), inverse));
  const matrix model = GrannyModelMatrix(kBaseModelName, m_displayHeading, m_pos);
  // The parts are drawn with the base's pose, so UpdatePose has to run before this loop; the base
  // itself is queued with a null pose.
  for (int i = 0; i < m_modelCount; ++i)
    QueueMeshes(m_models[size_t(i)], m_meshFaces[size_t(i)], model, view, light, kLightWeight,
                kAmbientWeight, m_alpha, nullptr, i == 0 ? nullptr : pose);
  m_drawnFrames = m_drawnFrames >= 2 ? 0 : m_drawnFrames + 1;
  UpdateScreenPos(view);
}
