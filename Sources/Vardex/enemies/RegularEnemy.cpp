/*
 * Gives an enemy's Main its building steps and carries out common actions during play: spawning
 * effects, looping a sound, striking a body in a charge, building texts and message paths.
 * Whatever must last between calls, such as a playing flag or the body last hit, belongs to the
 * caller and comes in by reference. EnterMainLoop has to be the last step of Main, because it
 * jumps to another state.
 */
#include "enemies/RegularEnemy.h"

#include "common/EntityHelpers.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

void PrecacheEnemySounds(CDLLEntityClass *pdec, ULONG ulFirst, ULONG ulLast) {
  for (ULONG ulId = ulFirst; ulId <= ulLast; ulId++)
    pdec->PrecacheSound(ulId);
}

void SetEnemyModel(CEnemyBase &en, ULONG idModel, ULONG idTexture) {
  en.SetModel(idModel);
  en.SetModelMainTexture(idTexture);
}

void AddEnemyAttachment(CEnemyBase &en, INDEX iPosition, ULONG idModel, ULONG idTexture) {
  // The attachment call dereferences the model object, so an enemy that has none yet is left as it
  // is.
  if (en.GetModelObject() == nullptr) return;
  AddAttachmentToModel(&en, *en.GetModelObject(), iPosition, idModel, idTexture, 0, 0, 0);
}

void StretchEnemyModel(CEnemyBase &en, FLOAT fStretch) {
  en.StretchModel(FLOAT3D(fStretch, fStretch, fStretch));
  en.ModelChangeNotify();
}

void SetEnemySoundParameters(CSoundObject &so) {
  so.Set3DParameters(80.0f, 5.0f, 1.0f, 1.0f);
}

void EnterMainLoop(CEnemyBase &en, SLONG slMainLoop) {
  en.Jump(CEnemyBase::StateMain, slMainLoop, FALSE, EVoid());
}

CEntity *SpawnEnemyEffect(CEnemyBase &en, ULONG idClass, const CPlacement3D &pl, BasicEffectType bet,
                          const FLOAT3D &vNormal, const FLOAT3D &vStretch) {
  CEntity *penEffect = en.CreateEntity(pl, idClass);
  // The null goes on to the caller, which must test for it before using the effect.
  if (penEffect == nullptr) return nullptr;
  ESpawnEffect eSpawn;
  eSpawn.betType = bet;
  eSpawn.vNormal = vNormal;
  eSpawn.vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  eSpawn.vStretch = vStretch;
  eSpawn.colMultiplier = 0xFFFFFFFF;
  penEffect->Initialize(eSpawn);
  return penEffect;
}

void StartLoopingSound(CEnemyBase &en, CSoundObject &so, BOOL &bPlaying, ULONG idSound) {
  // Animation hooks may ask for the sound again and again; without the flag each call would start
  // the loop from its beginning.
  if (bPlaying) return;
  bPlaying = TRUE;
  en.PlaySound(so, idSound, SoundLoop);
}

void StopLoopingSound(CSoundObject &so, BOOL &bPlaying) {
  if (!bPlaying) return;
  so.Stop();
  bPlaying = FALSE;
}

namespace {
// The same body touched again this soon is not hit again.
constexpr TIME ImpactRepeatGuard = 0.25f;
constexpr FLOAT ImpactDamage = 40.0f;
constexpr FLOAT ImpactPushOut = 10.0f;
// A sideways part at least this (a little to the left of straight ahead) is pushed to the right.
constexpr FLOAT ImpactSideSplit = -0.1f;
} // namespace

void ChargeImpactTouched(CEnemyRunInto &en, CEntityPointer &penLastHit, const ETouch &eTouch,
                         const ChargeImpact &ci) {
  CEntity *penOther = eTouch.penOther.get();
  if (penOther == nullptr) return;
  const TIME tmNow = _pTimer->CurrentTick();
  // After a hit at 10.0 the same body is skipped at 10.2 and hit again at 10.3, since a skipped
  // touch does not renew the time. A different body is hit at once.
  if (penOther == penLastHit.get() && tmNow - en.m_fLastTouchedTime < ImpactRepeatGuard) return;
  FLOAT3D vMoving = en.en_vCurrentTranslationAbsolute;
  vMoving.SafeNormalize();
  const FLOAT3D vNormal = (FLOAT3D)eTouch.plCollision;
  const FLOAT fHeadOn = vMoving % vNormal;
  if (fHeadOn >= 0.0f) return;
  if (!CEntity::IsOfClass(penOther, ci.ci_strOwnClass)) en.IncreaseKickedMass(penOther);
  en.PlaySound(en.m_soSound, ci.ci_idSound, SoundSingle);
  penLastHit = penOther;
  en.m_fLastTouchedTime = tmNow;
  // Aimed the way of the target; without one, the way it runs.
  FLOAT3D vToTarget = vMoving;
  if (en.m_penEnemy != nullptr) {
    vToTarget = en.m_penEnemy->GetPlacement().pl_PositionVector - en.GetPlacement().pl_PositionVector;
    vToTarget.SafeNormalize();
  }
  // fHeadOn is negative here: -1 for straight on gives 40 damage, -0.5 for 60 degrees off gives
  // 20.
  en.InflictDirectDamage(penOther, &en, ci.ci_dmtDamage, -ImpactDamage * fHeadOn, FLOAT3D(0.0f, 0.0f, 0.0f),
                         vToTarget);
  const FLOATmatrix3D mRotation = en.GetRotationMatrix();
  // The inverse rotation brings the push into the charger's frame, where 1 is sideways and 2 is
  // up. With a side push of 5, a sideways part of 3 becomes 8 and one of -3 becomes -8; the up
  // part is overwritten, not added to.
  FLOAT3D vPush = !mRotation * (-vNormal * ImpactPushOut);
  vPush(1) += vPush(1) >= ImpactSideSplit ? ci.ci_fSidePush : -ci.ci_fSidePush;
  vPush(2) = ci.ci_fUpPush;
  KickEntity(penOther, mRotation * vPush);
}

namespace {
constexpr FLOAT ChargerRunFallOff = 500.0f;
constexpr FLOAT ChargerMainFallOff = 160.0f;
constexpr FLOAT ChargerHotSpot = 50.0f;
} // namespace

void SetChargerSoundParameters(CEnemyBase &en, CSoundObject &soRun, BOOL &bRunPlaying) {
  soRun.Set3DParameters(ChargerRunFallOff, ChargerHotSpot, 1.0f, 1.0f);
  bRunPlaying = FALSE;
  en.m_soSound.Set3DParameters(ChargerMainFallOff, ChargerHotSpot, 1.0f, 1.0f);
}

CTString EnemyKillText(const char *strText, const CTString &strPlayer) {
  if (strText == nullptr || strText[0] == '\0') return CTString();
  std::string str = Translate(strText).str_String;
  const size_t iAt = str.find("%s");
  // A text without "%s" is returned translated but otherwise unchanged.
  if (iAt != std::string::npos) str.replace(iAt, 2, strPlayer.str_String);
  return CTString(std::move(str));
}

CTFileName EnemyMessageFile(EnemyMessageFolder emf, const char *strName) {
  const char *strFolder = emf == EMF_DATA_ZT ? "DataZT" : "Data";
  return CTFileName((CTString(strFolder) + "\\Messages\\Enemies\\" + strName + ".txt").c_str());
}
