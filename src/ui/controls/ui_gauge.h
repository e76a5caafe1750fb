// The bar controls: the skinned red-or-blue gauges of the information windows, a percent gauge,
// value gauges that follow two numbers owned elsewhere, and the small HP/SP bars drawn over
// actors. None takes input; they redraw only when invalidated.
#pragma once

#include <cstdint>

#include "ui/ui_window.h"

// Whose values a source-driven gauge shows.
enum GaugeSource : int32_t { kGaugeCharacter = 0, kGaugeHomunculus = 1, kGaugeMercenary = 2 };

// The current and maximum HP and SP of a source; an unknown source has 0 of 0.
struct GaugeValues {
  int32_t hp = 0, maxHp = 0, sp = 0, maxSp = 0;
};
GaugeValues ReadGaugeSource(int32_t source);

// The skinned gauge of a percentage (background, then a red bar below 25 percent, else blue).
class UIGauge : public UIWindow {
 public:
  ~UIGauge() override = default;
  void OnDraw() override;

  void SetValue(float percent);

  float m_value = 0;
};

class UIPercentGauge : public UIGauge {
 public:
  UIPercentGauge();
  ~UIPercentGauge() override = default;
  void OnDraw() override;

  int32_t m_vertical = 0;
  uint32_t m_backColor;
  uint32_t m_barColor;
};

// Follows a current and a maximum value owned elsewhere; the owner clears both (SetValues with
// null) before the values go away, and invalidates after they change.
class UIBarGauge : public UIWindow {
 public:
  ~UIBarGauge() override = default;
  void SetValues(const int32_t* current, const int32_t* maximum) {
    m_current = current;
    m_maximum = maximum;
  }

  const int32_t* m_current = nullptr;
  const int32_t* m_maximum = nullptr;
};

class UIValueGauge : public UIBarGauge {
 public:
  ~UIValueGauge() override = default;
  void OnDraw() override;
  void OnMouseHover(int x, int y) override;

  uint8_t m_keepChipColor = 0;  // 1: the chip's bar colour also below 25 percent
};

// The skinned HP gauge of a source.
class UIColorGauge : public UIWindow {
 public:
  ~UIColorGauge() override = default;
  void OnDraw() override;

  int32_t m_source = kGaugeCharacter;
};

// The skinned SP gauge of a source.
class UIColorGauge2 : public UIWindow {
 public:
  ~UIColorGauge2() override = default;
  void OnDraw() override;

  int32_t m_source = kGaugeCharacter;
};

class UIHpSpBarBase : public UIWindow {
 public:
  UIHpSpBarBase();
  ~UIHpSpBarBase() override = default;
  bool IsHitTarget() override { return false; }

  uint32_t m_borderColor;
  uint32_t m_row1Color;
  uint32_t m_hpColor;
  uint32_t m_row2Color;
  uint32_t m_spColor;

 protected:
  // Whole percent of current in maximum (64-bit, so large monster HP does not overflow).
  static int64_t Percent(int64_t current, int64_t maximum);
  // The bar of a percentage from x 1 at y in the row height h.
  void DrawBar(int64_t percent, int y, int h, uint32_t color);
  // Border, both row backgrounds, then the bars when both maximums are not 0.
  void DrawTwoRows(int64_t hp, int64_t maxHp, int64_t sp, int64_t maxSp, uint32_t lowHpColor);
};

class UIHpSpBar : public UIHpSpBarBase {
 public:
  ~UIHpSpBar() override = default;
  void OnDraw() override;
  void SetHp(int32_t current, int32_t maximum);

  int32_t m_hp = 0;
  int32_t m_maxHp = 100;
};

class UIHpSpBar2 : public UIHpSpBarBase {
 public:
  UIHpSpBar2();
  ~UIHpSpBar2() override = default;
  void OnDraw() override;
  void SetHp(int32_t current, int32_t maximum);
  void SetSp(int32_t current, int32_t maximum);

  uint32_t m_lowHpColor;
  int32_t m_twoRows = 0;
  int32_t m_hp = 0, m_maxHp = 0, m_sp = 0, m_maxSp = 0;
};

class UIHpSpBar3 : public UIHpSpBarBase {
 public:
  UIHpSpBar3();
  ~UIHpSpBar3() override = default;
  bool IsStateWindow() override { return true; }
  void OnDraw() override;

  uint32_t m_lowHpColor;
  int32_t m_source = kGaugeCharacter;
};
