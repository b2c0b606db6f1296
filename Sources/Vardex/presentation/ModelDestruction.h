#pragma once
// How the model holders that point at it break: what they take, how they spray when hit, the replacement
// holders put in their place, their debris and dust. It does nothing by itself after its start; one
// destruction serves any number of holders, which read its properties when hit and call SpawnDebris and
// PickNextModel when they break.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"

#include <Engine/Base/CTString.h>

// A broken entity passes this to each of its child entities, so that what hangs on it goes with it: model
// holders pass it on and vanish, lights go dark, sound holders stop.
#define EVENTCODE_ERangeModelDestruction 0x00D90000

class VARDEX_API ERangeModelDestruction : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ERangeModelDestruction);
};
VX_DECLARE_EVENT_HELPERS(ERangeModelDestruction);

// Sends ERangeModelDestruction to every child entity of the entity.
VARDEX_API void SendRangeModelDestruction(CEntity *pen);

enum DestructionDebrisType : INDEX {
  DDT_STONE = 1,
  DDT_WOOD = 2,
  DDT_PALM = 3,
  // The destruction's own child holders are the pieces (and its child sound holders the breaking sounds).
  DDT_CHILDREN_CUSTOM = 4,
};
VX_DECLARE_ENUM(DestructionDebrisType);

class CModelHolder2;

// Model destruction states.
// clang-format off
#define CModelDestruction_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CModelDestruction : public CEntity {
public:
  static constexpr ULONG ClassId = 217;
  static constexpr INDEX MaxModels = 5;
  enum Component : ULONG {
    MODEL_MODELDESTRUCTION = 0xD901,
    TEXTURE_MODELDESTRUCTION = 0xD902,
    CLASS_BASIC_EFFECT = 0xD903,
    MODEL_WOOD = 0xD90A,
    TEXTURE_WOOD = 0xD90B,
    MODEL_BRANCH = 0xD90C,
    TEXTURE_BRANCH = 0xD90D,
    MODEL_STONE = 0xD90E,
    TEXTURE_STONE = 0xD90F,
  };

  // Properties, in table order.
  CTString m_strName;
  mutable CTString m_strDescription;
  // Replacement holders (templates) put in place of a broken holder; the count stops at the first unset.
  CEntityPointer m_penModel0;
  CEntityPointer m_penModel1;
  CEntityPointer m_penModel2;
  CEntityPointer m_penModel3;
  CEntityPointer m_penModel4;
  // What each holder takes: the push its hits add up to must exceed it.
  FLOAT m_fHealth{};
  DestructionDebrisType m_eDebrisType{};
  INDEX m_ctDebris{};
  FLOAT m_fDebrisSize{};
  EntityInfoBodyType m_eibtBodyType{};
  SprayParticlesType m_sptType{};
  FLOAT m_fParticleSize{};
  // Only explosions break a holder by its summed push; the chain saw still cuts it.
  BOOL m_bRequireExplosion{};
  FLOAT m_fDebrisLaunchPower{};
  DebrisParticlesType m_dptParticles{};
  BasicEffectType m_betStain{};
  // Full width in degrees of the launch cone of custom debris around straight up.
  FLOAT m_fLaunchCone{};
  FLOAT m_fRndRotH{};
  FLOAT m_fRndRotP{};
  FLOAT m_fRndRotB{};
  FLOAT m_fParticleLaunchPower{};
  COLOR m_colParticles{};
  // Played once on a replacement; -1 for none.
  ANIMATION m_iStartAnim{};
  BOOL m_bDebrisImmaterialASAP{};
  INDEX m_ctDustsOnBreak{};
  FLOAT m_fDustMinHeightRatio{};
  FLOAT m_fDustMaxHeightRatio{};
  FLOAT m_fDustStretch{};
  FLOAT m_fDebrisDustRandom{};
  FLOAT m_fDebrisDustStretch{};
  // Kept for the designer; nothing reads it.
  CEntityPointer m_penShake;

  CModelDestruction();
  ~CModelDestruction() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;

  // The replacement models set, counted from "Model 0" up to the first one that is not set (0 to 5).
  INDEX GetModelsCount() const;
  // The replacement at the index, the index clamped into the counted ones; none when there are none.
  CEntity *GetModel(INDEX iModel) const;
  // A replacement drawn at random, each set one equally likely; none when there are none.
  CEntity *PickNextModel();
  // The debris, dust and breaking sounds of one holder breaking.
  void SpawnDebris(CModelHolder2 *penmh);
  // A replacement that is not a model holder is reported and cleared.
  void CheckOneModelTarget(CEntityPointer &penModel);

  VX_STATE_MEMBERS(CModelDestruction_STATES);

private:
  const CEntityPointer &ModelSlot(INDEX iModel) const;
  void SpawnCustomDebris(CModelHolder2 &mh);
  void SpawnDust(CModelHolder2 &mh, FLOAT fHeight);
};
VX_DECLARE_CLASS_RECORD(CModelDestruction);
