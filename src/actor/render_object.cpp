// RenderObject: effect launching, the effect list and the persistent slots.
#include "actor/render_object.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "core/crash_report.h"
#include "core/math/trig_tables.h"
#include "effect/effect_object.h"
#include "session/session.h"

namespace {

// The list is searched from front to back, so its order carries no meaning.
constexpr int32_t kAlwaysShownEffects[] = {
    35,  36,  60,  114, 137, 138, 154, 155, 159, 160, 164, 295, 296, 334, 338, 357, 371, 419,
    424, 426, 445, 446, 449, 475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 542, 544, 548,
    549, 582, 655, 656};

// The launch history: the last 8 effect ids, newest first.
void RecordLaunch(int32_t effectId) {
  int32_t* history = GetLaunchHistory();
  // The ranges overlap, so the copy runs from the back: entry 6 moves to 7 first and entry 0 to 1
  // last, and the oldest id drops out. A forward copy would fill the history with entry 0.
  std::copy_backward(history, history + 7, history + 8);
  history[0] = effectId;
}

}  // namespace

bool RenderObject::IsAlwaysShownEffect(int32_t effectId) {
  return std::find(std::begin(kAlwaysShownEffects), std::end(kAlwaysShownEffects), effectId) !=
         std::end(kAlwaysShownEffects);
}

// Attached effects hold this object as their owner and may outlive it in the world's list, so they
// must be told before it goes.
RenderObject::~RenderObject() { DetachEffects(); }

EffectObject* RenderObject::LaunchEffect(int32_t effectId, const vector3d& offset, float angle) {
  // Both ends of the range count: 0 and 60000 pass, -1 and 60001 do not unless the fixed list has
  // them.
  const bool shown = (g_session.isEffectOn && effectId >= 0 && effectId <= 60000) ||
                     IsAlwaysShownEffect(effectId);
  if (!shown) return nullptr;
  // Without a world nothing would own the effect.
  if (!actor_link::ObjectList()) return nullptr;
  // Recorded only after both refusals, so the history holds no id that was turned away.
  RecordLaunch(effectId);
  auto* effect = new EffectObject();
  // Whole degrees; an angle beyond any turn (or not a number) must not overflow the conversion.
  const int32_t a = static_cast<int32_t>(std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f);
  // A turn in the ground plane; the height stays as given. At 90 degrees the cosine is 0 and the
  // sine 1, so the offset (1, 0, 0) becomes (0, 0, 1).
  const float c = GetCos(a), s = GetSin(a);
  const vector3d turned{offset.x * c - offset.z * s, offset.y, offset.z * c + offset.x * s};
  // The effect gets its owner, id and offset before the world's list receives it.
  effect->Init(this, effectId, turned);
  actor_link::AddObject(effect);
  m_effects.push_back(effect);
  return effect;
}

bool RenderObject::HasEffect(int32_t effectId) const {
  return std::any_of(m_effects.begin(), m_effects.end(),
                     [&](const EffectObject* e) { return e && e->GetEffectId() == effectId; });
}

bool RenderObject::HasEffectObject(const EffectObject* effect) const {
  return std::find(m_effects.begin(), m_effects.end(), effect) != m_effects.end();
}

void RenderObject::DetachEffects() {
  // The loop depends on effects not answering the detach with OM_EFFECT_ENDED, since that message
  // erases from the list being walked.
  for (EffectObject* e : m_effects)
    if (e) e->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
  m_effects.clear();
  ResetEffectSlots();
}

// Empty entries met on the way are removed too. Only the first match goes: with the ids 5, 7, 7 a
// stop of 7 leaves 5, 7.
bool RenderObject::StopEffect(int32_t effectId) {
  for (auto it = m_effects.begin(); it != m_effects.end();) {
    if (!*it) {
      it = m_effects.erase(it);
      continue;
    }
    if ((*it)->GetEffectId() != effectId) {
      ++it;
      continue;
    }
    // Kept in a local because the iterator is no longer valid after the erase, and the slots are
    // compared afterwards.
    EffectObject* e = *it;
    e->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
    m_effects.erase(it);
    // A detached effect no longer reports its end: a slot holding it would dangle.
    if (m_effectSlot1 == e) m_effectSlot1 = nullptr;
    if (m_effectSlot2 == e) m_effectSlot2 = nullptr;
    return true;
  }
  return false;
}

void RenderObject::StopSlot(EffectObject** slot) {
  if (*slot) {
    // The effect is messaged only if it is still in the list, which shows that it is attached. The
    // slot is emptied in either case.
    auto it = std::find(m_effects.begin(), m_effects.end(), *slot);
    if (it != m_effects.end()) {
      (*slot)->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
      m_effects.erase(it);
    }
  }
  *slot = nullptr;
}

int RenderObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                          intptr_t c) {
  const vector3d none{0, 0, 0};
  switch (message) {
    case OM_EFFECT_ENDED: {
      // Matched by address (upcasts only): a sender that is not one of this object's effects
      // changes nothing.
      if (!sender) return 0;
      auto it = std::find_if(m_effects.begin(), m_effects.end(),
                             [sender](const EffectObject* e) { return e == sender; });
      if (it != m_effects.end()) m_effects.erase(it);
      if (m_effectSlot1 && m_effectSlot1 == sender)
        m_effectSlot1 = nullptr;
      else if (m_effectSlot2 && m_effectSlot2 == sender)
        m_effectSlot2 = nullptr;
      return 0;
    }
    case OM_EFFECT1_STOP:
      StopSlot(&m_effectSlot1);
      return 0;
    case OM_EFFECT2_STOP:
      StopSlot(&m_effectSlot2);
      return 0;
    case OM_EFFECT1_START: {
      const auto id = static_cast<int32_t>(a);
      // An empty slot is filled first, and a refused launch ends the message. For a positive id
      // the effect is then replaced: with no other effect of that id attached, the stop removes
      // this one, clears the slot, and a second launch fills it.
      if (!m_effectSlot1) m_effectSlot1 = LaunchEffect(id, none, 0);
      if (!m_effectSlot1) return 0;
      if (id > 0) {
        // Restart from the first frame: the first attached effect of the id goes, a new one
        // takes the slot.
        SendMsg(this, OM_STOP_EFFECT, id, 0, 0);
        m_effectSlot1 = LaunchEffect(id, none, 0);
      }
      // Checked again because the second launch can also return null.
      if (m_effectSlot1) m_effectSlot1->SendMsg(this, OM_SET_DURATION, b, 0, 0);
      return 0;
    }
    case OM_EFFECT2_START:
      // Unlike the first slot, a filled second slot keeps its running effect; the id is ignored
      // and only the duration is set.
      if (!m_effectSlot2) m_effectSlot2 = LaunchEffect(static_cast<int32_t>(a), none, 0);
      if (m_effectSlot2) m_effectSlot2->SendMsg(this, OM_SET_DURATION, b, 0, 0);
      return 0;
    case OM_STOP_EFFECT:
      StopEffect(static_cast<int32_t>(a));
      return 0;
    case OM_HAS_EFFECT: {
      // The id is both question and answer: the caller's variable becomes -1 when the effect is
      // attached and is left unchanged when it is not.
      auto* id = reinterpret_cast<int32_t*>(a);
      if (!id) return 0;
      m_effects.remove(nullptr);
      if (HasEffect(*id)) *id = -1;
      return 0;
    }
    default:
      return GameObject::SendMsg(sender, message, a, b, c);
  }
}
