// CharacterAfterimage: the copy, its fade and its four messages.
#include "actor/character_afterimage.h"

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"

CharacterAfterimage::CharacterAfterimage(const PlayerCharacter& s) {
  m_isVisible = 1;
  m_hasShadow = 0;
  m_motionStartTime = plat::TimeMs();
  m_pos = s.m_pos;
  m_pixelRatio = s.m_pixelRatio;
  m_shiftX = s.m_shiftX;
  m_zoom = s.m_zoom;
  m_baseAction = s.m_baseAction;
  m_curAction = s.m_curAction;
  m_curFrame = s.m_curFrame;
  if (const char* act = s.GetActName()) SetActRes(act);
  m_isOverlay = s.m_isOverlay;
  m_depthBias = s.m_depthBias;
  m_isLyingFlat = s.m_isLyingFlat;
  m_useSingleColor = s.m_useSingleColor;
  m_angle = s.m_angle;
  m_usePalName = s.m_usePalName;
  m_palName = s.m_palName;
  m_headPalette = s.m_headPalette;
  m_headPaletteName = s.m_headPaletteName;
  m_option = s.m_option;
  // The game id first: the game-master bodies depend on it.
  m_gid = s.m_gid;
  SetSex(s.m_sex);
  // The drawn job before the layers, so the copied names are the ones kept.
  SetJobId(s.GetJob());
  // Set again after the sex and job, so that the source's motion file is the one kept.
  if (const char* act = s.GetActName()) SetActRes(act);
  SetLayerSprNames(s.GetLayerSprNames());
  SetLayerActNames(s.GetLayerActNames());
  m_imfName = s.m_imfName;
  m_guildId = s.GetGuildId();
  m_afterimageValue = 0;
  // One step takes 16 from the alpha byte. From alpha 255, fifteen ticks leave 15 and the
  // sixteenth returns false.
  m_alphaStep = 0x10000000u;
}

bool CharacterAfterimage::OnProcess() {
  // Tested before subtracting, because the unsigned word would otherwise wrap round to a high
  // alpha. Steps fill only the top byte, so the colour stays as it is.
  if (m_color < m_alphaStep) return false;
  m_color -= m_alphaStep;
  return true;
}

int CharacterAfterimage::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                                 intptr_t c) {
  switch (message) {
    case OM_AFTERIMAGE_TINT:
      // Alpha 180 with step 8 lasts 22 ticks, which leave 4; the next one ends the copy.
      SetColor(180, int(a), int(b), int(c));
      m_alphaStep = 8u << 24;
      return 0;
    case OM_AFTERIMAGE_ALPHA: {
      // The mask can only lower the alpha: 0xF0 with mask 0x7F gives 0x70. A step of 0 stops the
      // fade, and OnProcess then keeps returning true.
      const uint32_t alpha = (m_color >> 24) & uint32_t(a) & 0xFFu;
      m_color = (m_color & 0x00FFFFFFu) | alpha << 24;
      m_alphaStep = uint32_t(b) << 24;
      return 0;
    }
    case OM_AFTERIMAGE_VALUE:
      m_afterimageValue = int32_t(a);
      return 0;
    case OM_AFTERIMAGE_FREEZE:
      m_isMotionFrozen = 1;
      return 0;
    // Messages 0 to 3 are taken by the cases above, so the base class does not see those numbers.
    default:
      return PlayerCharacter::SendMsg(sender, message, a, b, c);
  }
}

void CharacterAfterimage::Render(const matrix& view) {
  // Leaves before the screen position is updated, unlike the m_isVisible case below.
  if (IsOptCloak(m_option) || IsInvisible(m_option) || IsOptHide(m_option)) return;
  if (!m_isVisible) {
    UpdateScreenPos(view);
    return;
  }
  if (GetServiceType() == 4 && IsAdminAid(m_gid) && m_gid != uint32_t(g_session.m_accountId))
    return;
  if (m_state != AS_SIT && m_state != AS_DEAD) RenderShadow(view, m_zoom);
  if (!m_isBodyShown)
    UpdateScreenPos(view);
  else if (IsSpecialAccount(m_gid))
    RenderSpecial(view);
  else if (m_monsterView)
    RenderSprite(view, false);
  else
    RenderLayers(view);
}
