#include "enemies/RegularEnemy.h"

#include "common/EntityHelpers.h"

#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>

void PrecacheEnemySounds(CDLLEntityClass *pdec, ULONG ulFirst, ULONG ulLast) {
  for (ULONG ulId = ulFirst; ulId <= ulLast; ulId++)
    pdec->PrecacheSound(ulId);
}

void SetEnemyModel(CEnemyBase &en, ULONG idModel, ULONG idTexture) {
  en.SetModel(idModel);
  en.SetModelMainTexture(idTexture);
}

void AddEnemyAttachment(CEnemyBase &en, INDEX iPosition, ULONG idModel, ULONG idTexture) {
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
  if (bPlaying) return;
  bPlaying = TRUE;
  en.PlaySound(so, idSound, SoundLoop);
}

void StopLoopingSound(CSoundObject &so, BOOL &bPlaying) {
  if (!bPlaying) return;
  so.Stop();
  bPlaying = FALSE;
}

CTString EnemyKillText(const char *strText, const CTString &strPlayer) {
  if (strText == nullptr || strText[0] == '\0') return CTString();
  std::string str = Translate(strText).str_String;
  const size_t iAt = str.find("%s");
  if (iAt != std::string::npos) str.replace(iAt, 2, strPlayer.str_String);
  return CTString(std::move(str));
}

CTFileName EnemyMessageFile(EnemyMessageFolder emf, const char *strName) {
  const char *strFolder = emf == EMF_DATA_ZT ? "DataZT" : "Data";
  return CTFileName((CTString(strFolder) + "\\Messages\\Enemies\\" + strName + ".txt").c_str());
}
