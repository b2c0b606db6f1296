#pragma once
// What the regular enemies share on top of the enemy framework, written once: the numbering of their
// components, the steps of their Main around the framework's set-up record (CEnemyBase::SetUpEnemy), the
// looping sound that is started once, the two forms of their kill texts and the names of their computer
// messages.
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemyRunInto.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundObject.h>

// --- components: class id << 8 | n ---
namespace EnemyComponents {
// n from 10 on: the model, its textures and the attachments' models (after the spawned classes below 10).
constexpr ULONG FirstModel = 0x0A;
// n from 50 on: the sounds.
constexpr ULONG FirstSound = 0x32;
constexpr ULONG Id(ULONG ulClassId, ULONG n) {
  return (ulClassId << 8) | n;
}
constexpr ULONG Model(ULONG ulClassId, ULONG n) {
  return Id(ulClassId, FirstModel + n);
}
constexpr ULONG Sound(ULONG ulClassId, ULONG n) {
  return Id(ulClassId, FirstSound + n);
}
} // namespace EnemyComponents

// The sound components from ulFirst to ulLast, both included.
VARDEX_API void PrecacheEnemySounds(CDLLEntityClass *pdec, ULONG ulFirst, ULONG ulLast);

// --- the steps of Main around the set-up record ---
// The model and its main texture from the class's components.
VARDEX_API void SetEnemyModel(CEnemyBase &en, ULONG idModel, ULONG idTexture);
// A model with its texture at an attachment position of the enemy's model.
VARDEX_API void AddEnemyAttachment(CEnemyBase &en, INDEX iPosition, ULONG idModel, ULONG idTexture);
// Stretches the model with its attachments alike on every axis, and tells the engine.
VARDEX_API void StretchEnemyModel(CEnemyBase &en, FLOAT fStretch);
// The 3-D parameters of every sound object of a regular enemy.
VARDEX_API void SetEnemySoundParameters(CSoundObject &so);
// Main's last step: on into the framework's main loop (or a variant's), without the replacement lookup.
VARDEX_API void EnterMainLoop(CEnemyBase &en, SLONG slMainLoop = CEnemyBase::StateMainLoop);

// A basic effect from one of the class's components, white, without a direction; none when it cannot be made.
VARDEX_API CEntity *SpawnEnemyEffect(CEnemyBase &en, ULONG idClass, const CPlacement3D &pl,
                                     BasicEffectType bet, const FLOAT3D &vNormal, const FLOAT3D &vStretch);

// --- a looping sound started once and stopped explicitly; bPlaying is the hidden property that records it
// ---
VARDEX_API void StartLoopingSound(CEnemyBase &en, CSoundObject &so, BOOL &bPlaying, ULONG idSound);
VARDEX_API void StopLoopingSound(CSoundObject &so, BOOL &bPlaying);

// --- a charger's head-on impact ---
// What a charger does to a live body it runs into head-on, by its numbers.
struct ChargeImpact {
  // Bodies of the charger's own class add nothing to the mass it has tossed.
  const char *ci_strOwnClass;
  ULONG ci_idSound;
  DamageType ci_dmtDamage;
  // The push in the charger's frame: out of the touch, then aside and up by these.
  FLOAT ci_fSidePush;
  FLOAT ci_fUpPush;
};
// One touch during the charge (CEnemyRunInto::LiveEntityTouched): the same body again within a quarter of a
// second, and a touch that is not against the way the charger moves, do nothing; otherwise the body's mass
// counts, it is hurt by up to 40 for a touch straight on and pushed aside and up. penLastHit holds the body
// last hit, the charger's last touch time when.
VARDEX_API void ChargeImpactTouched(CEnemyRunInto &en, CEntityPointer &penLastHit, const ETouch &eTouch,
                                    const ChargeImpact &ci);

// The chargers' sounds: the run sound carries far, the main sound object a little less; the run sound is
// silent when the enemy starts.
VARDEX_API void SetChargerSoundParameters(CEnemyBase &en, CSoundObject &soRun, BOOL &bRunPlaying);

// --- kill texts ---
// A kill text in either form, the player's name first ("ETRS%s was killed by a Dezir") or last ("ETRSA Demon
// executed %s"): translated, with the first "%s" replaced by the player's name. The name is inserted as it
// is, never read as a format. An empty text stays empty.
VARDEX_API CTString EnemyKillText(const char *strText, const CTString &strPlayer);

// --- computer messages ---
// The two folders of the enemies' computer messages.
enum EnemyMessageFolder { EMF_DATA, EMF_DATA_ZT };
// "<folder>\Messages\Enemies\<strName>.txt".
VARDEX_API CTFileName EnemyMessageFile(EnemyMessageFolder emf, const char *strName);
