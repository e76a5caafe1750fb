// The effect preview's timed tasks: ids 0 to 159 without 19, 61, 113, 145, 156 and 157, each
// followed by a pause of 200 ms plus a sum that grows by 5 ms a step, less 1 ms after each
// launched id whose remainder modulo 20 is 1.
#include "ui/ui_effect_preview.h"

#include <vector>

#include "platform/clock.h"

namespace {

constexpr int32_t kLastId = 159;
constexpr int32_t kSkipped[] = {19, 61, 113, 145, 156, 157};
constexpr int32_t kStoppedFirst[] = {159, 166};

bool Skipped(int32_t id) {
  for (int32_t s : kSkipped)
    if (s == id) return true;
  return false;
}

struct Preview {
  int32_t nextId = 0;
  int32_t step = 0;  // c: taken off the growth of the pause
  int32_t sum = 0;   // s: added to the 200 ms pause
  bool started = false;
  uint32_t due = 0;

  // One step when it is due; false once the preview has ended.
  bool Run(uint32_t now, const EffectPreviewTarget& target) {
    if (started && int32_t(now - due) < 0) return true;
    if (!target.available || !target.available()) return false;
    if (!started) {
      started = true;
      due = now;
      for (int32_t id : kStoppedFirst)
        if (target.stopEffect) target.stopEffect(id);
    }
    while (nextId <= kLastId && Skipped(nextId)) ++nextId;
    if (nextId > kLastId) return false;  // the last pause is over
    if (target.launchEffect) target.launchEffect(nextId);
    due += uint32_t(200 + sum);
    sum += 5 - step;
    if (nextId % 20 == 1) ++step;
    ++nextId;
    return true;
  }
};

std::vector<Preview>& Previews() {
  static std::vector<Preview> previews;
  return previews;
}

}  // namespace

EffectPreviewTarget& GetEffectPreviewTarget() {
  static EffectPreviewTarget target;
  return target;
}

void StartEffectPreview() { Previews().emplace_back(); }

void RunEffectPreviews() {
  std::vector<Preview>& previews = Previews();
  if (previews.empty()) return;
  const EffectPreviewTarget& target = GetEffectPreviewTarget();
  const uint32_t now = plat::TimeMs();
  // A late frame catches up: each preview takes every step that has come due.
  std::erase_if(previews, [&](Preview& p) {
    for (;;) {
      if (!p.Run(now, target)) return true;
      if (int32_t(now - p.due) < 0) return false;
    }
  });
}

size_t RunningEffectPreviews() { return Previews().size(); }

void StopEffectPreviews() { Previews().clear(); }
