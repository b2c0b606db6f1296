/*
 * Places an editor model without physics in the level and answers triggers by becoming the place
 * of respawn. HandleEvent stores the marker in the music holder's m_penRespawnMarker, so the
 * marker triggered last replaces the one before. Main only sets look and name and then returns;
 * later triggers are handled by HandleEvent and not by a waiting state. The properties are filled
 * by SetDefaultProperties, and Precache prepares the weapons that the marker gives.
 */
#include "player/PlayerMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/SessionProperties.h"
#include "presentation/MusicHolder.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>

VX_PROPERTIES(CPlayerMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19401, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19402, m_fShield, "Shield", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19403, m_iGiveWeapons, "Give Weapons", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x19404, m_iTakeWeapons, "Take Weapons", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x19405, m_strGroup, "Group", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19406, m_bQuickStart, "Quick start", 'Q', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x19407, m_bStartInComputer, "Start in computer", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19408, m_penMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x19409, m_fMaxAmmoRatio, "Max ammo ratio", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1940A, m_tmLastSpawned, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1940B, m_iTakeAmmo, "Take Ammo", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1940C, m_bNoRespawnInPlace, "No Respawn In Place", 'R', VISIBLE_COLOR),
};
VX_COMPONENTS(CPlayerMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\PlayerStart.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\PlayerStart.tex"),
};
VX_STATE_TABLE(CPlayerMarker);
VX_CLASS_RECORD_PLAIN(CPlayerMarker, VX_PROPERTY_COUNT(CPlayerMarker), VX_COMPONENT_COUNT(CPlayerMarker),
                      CMarker_DLLClass, "Player Marker", "Thumbnails\\PlayerMarker.tbn", 404);

CPlayerMarker::CPlayerMarker() = default;
CPlayerMarker::~CPlayerMarker() = default;

void CPlayerMarker::SetDefaultProperties() {
  m_fHealth = 100.0f;
  m_fShield = 0.0f;
  m_iGiveWeapons = 1;
  m_iTakeWeapons = 0;
  m_strGroup = "";
  m_bQuickStart = FALSE;
  m_bStartInComputer = FALSE;
  m_penMessage = nullptr;
  m_fMaxAmmoRatio = 0.0f;
  // Far in the past, so that a marker nobody has used yet counts as long unused even at the start
  // of a game.
  m_tmLastSpawned = -1000.0f;
  m_iTakeAmmo = 0;
  m_bNoRespawnInPlace = FALSE;
  CMarker::SetDefaultProperties();
}

void CPlayerMarker::Precache() {
  // A signed test: 0, the default 1 and negative values load nothing here.
  if (m_iGiveWeapons > 1) PrecacheWeaponsByBits((ULONG)m_iGiveWeapons);
}

BOOL CPlayerMarker::IsImportant() const {
  return TRUE;
}

BOOL CPlayerMarker::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
  CMusicHolder *penMusic = VX_AS(CMusicHolder, _pNetwork->GetEntityWithName(CLASSNAME_MUSIC_HOLDER));
  // The trigger counts as taken even without a music holder, but then there is nowhere to record
  // the checkpoint.
  if (penMusic == nullptr) return TRUE;
  CMusicHolder &mh = *penMusic;
  // Must be read before the assignment below. A second trigger of the current checkpoint finds
  // itself already stored and so asks for no further save.
  const BOOL bNew = mh.m_penRespawnMarker.get() != this;
  mh.m_penRespawnMarker = this;

  // A new checkpoint in a single-player game saves, when the player who reached it asks for that.
  const CSessionProperties &sp = *GetSP();
  const CEntity *penCauser = static_cast<const ETrigger &>(ee).penCauser.get();
  // The class test also guards the cast below, since something other than a player can cause the
  // trigger.
  if (bNew && sp.sp_bSoloGame && sp.sp_iPlayMode != -1 && IsOfClass(penCauser, CLASSNAME_PLAYER)) {
    const CPlayerEntity &pl = static_cast<const CPlayerEntity &>(*penCauser);
    if (pl.GetCharacter().GetSettings().ps_ulFlags & PSF_SAVEATCHECKPOINTS)
      _pShell->Execute("gam_bQuickSave=1;");
  }
  return TRUE;
}

BOOL CPlayerMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  // With no physics or collision the marker stays in place and does not block a player who is put
  // exactly on it.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  if (m_bQuickStart) {
    m_strName = "Player Quick Start";
  } else {
    m_strName = CTString("Player Start - ") + m_strGroup;
  }
  Return(StateMain, EVoid());
  return TRUE;
}
