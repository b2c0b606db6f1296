#pragma once
// The base of every pickup: the item holder with the item's model and flare, the pick-up loop that waits for
// a player to pass through, the target it triggers, hiding and respawning after a pick-up, the session's stay
// rule (each player takes a staying item once), the hiding of a taken item from the player who took it, and
// the prediction hooks. It has no Main: each item's Main calls InitializeItem, sets its kind up and jumps to
// ItemLoop, and its pick-up procedure replaces ItemCollected.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Vector.h>

// Item states, in table order.
// clang-format off
#define CItem_STATES(PROCEDURE, WAIT)                          \
  PROCEDURE(WRITTEN, 0x03200000, -1, ItemCollected)            \
  PROCEDURE(WRITTEN, 0x03200001, -1, ItemLoop)                 \
  WAIT(TIMER, 0x03200002, ItemLoop_01, StateItemLoop_02)       \
  WAIT(WRITTEN, 0x03200003, ItemLoop_02)                       \
  WAIT(WRITTEN, 0x03200004, ItemLoop_03)                       \
  WAIT(WRITTEN, 0x03200005, ItemLoop_04)                       \
  WAIT(TIMER, 0x03200006, ItemLoop_05, StateItemLoop_06)       \
  WAIT(WRITTEN, 0x03200007, ItemLoop_06)                       \
  PROCEDURE(WRITTEN, 0x03200008, -1, ItemReceived)             \
  WAIT(WRITTEN, 0x03200009, ItemReceived_01)                   \
  WAIT(WRITTEN, 0x0320000a, ItemReceived_02)                   \
  WAIT(RETURN, 0x0320000b, ItemReceived_03, EVoid)             \
  WAIT(RETURN, 0x0320000c, ItemReceived_04, EEnd)
// clang-format on

// The states of a concrete item, which follow the base's: its Main, and its pick-up procedure with the id
// given, which replaces ItemCollected.
#define VX_ITEM_STATES(PROCEDURE, PickupId)                                                                  \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                                            \
  PROCEDURE(WRITTEN, PickupId, CItem::StateItemCollected, ItemCollected)

// The members of an item whose kind comes from its table: the overrides it writes, and the set-up of the kind
// that its Main calls.
#define VX_ITEM_KIND_MEMBERS                                                                                 \
  void Precache() override;                                                                                  \
  void SetDefaultProperties() override;                                                                      \
  void RenderParticles() override;                                                                           \
  BOOL FillEntityStatistics(CEntityStat *pes) override;                                                      \
  void AdjustDifficulty() override;                                                                          \
  void SetupKind()

// The component rows of the flare and of the reflection and specular textures, which the ammunition and the
// weapon items list alike; each row names its id as a component of the item it stands in.
#define VX_ITEM_FLARE_AND_SHINE_ROWS                                                                         \
  VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Items\\Flares\\Flare.tex"),                          \
      VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Items\\Flares\\Flare.mdl"),                          \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_BWRIPLES01, "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),      \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_BWRIPLES02, "EFNMModels\\ReflectionTextures\\BWRiples02.tex"),      \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_LIGHTMETAL01, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),  \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_LIGHTBLUEMETAL01,                                                   \
                   "EFNMModels\\ReflectionTextures\\LightBlueMetal01.tex"),                                  \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_DARKMETAL, "EFNMModels\\ReflectionTextures\\DarkMetal.tex"),        \
      VX_COMPONENT(ECT_TEXTURE, TEX_REFL_PURPLE01, "EFNMModels\\ReflectionTextures\\Purple01.tex"),          \
      VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_WEAK, "EFNMModels\\SpecularTextures\\Weak.tex"),                    \
      VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),                \
      VX_COMPONENT(ECT_TEXTURE, TEX_SPEC_STRONG, "EFNMModels\\SpecularTextures\\Strong.tex")

class VARDEX_API CItem : public CMovableModelEntity {
public:
  enum Component : ULONG {
    MODEL_ITEM_HOLDER = 0x32001,
  };
  // Where the item holder hangs what it holds.
  static constexpr INDEX ITEM_POSITION = 0;
  static constexpr INDEX FLARE_POSITION = 2;

  CTString m_strName;
  CTString m_strDescription;
  // What the item gives: health, armour or ammunition.
  FLOAT m_fValue{};
  // How long the item stays hidden after a pick-up when it respawns: "Respawn Time" when above 0, else the
  // kind's default.
  FLOAT m_fRespawnTime{};
  FLOAT m_fCustomRespawnTime{};
  BOOL m_bRespawn{};
  CEntityPointer m_penTarget;
  BOOL m_bPickupOnce{};
  CSoundObject m_soPick;
  FLOAT m_fPickSoundLen{};
  // Thrown by a player.
  BOOL m_bDropped{};
  // Bit (index mod 32) of each player that took the item while it stays.
  INDEX m_iPickedMask{};
  BOOL m_bFloating{};
  CEntityPointer m_penPrediction;

  CItem();
  ~CItem() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void AdjustMipFactor(FLOAT &fMipFactor) override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  FLOAT GetPredictionRange() override;
  // Once before the item first waits for players; an item the session does not allow destroys itself.
  virtual void AdjustDifficulty();

  // --- what the items' Mains and pick-ups call ---
  // Makes the item a model entity with the item holder, passed through by bodies, falling unless "Floating"
  // (named apart from the engine's Initialize, which starts the entity).
  void InitializeItem();
  void AddItem(SLONG idModel, SLONG idTexture, SLONG idReflection, SLONG idSpecular, SLONG idBump);
  void AddItemSpecial(INDEX iPosition, SLONG idModel, SLONG idTexture, SLONG idReflection, SLONG idSpecular,
                      SLONG idBump);
  // An attachment of the item model itself.
  void AddItemAttachment(INDEX iPosition, SLONG idModel, SLONG idTexture, SLONG idReflection,
                         SLONG idSpecular, SLONG idBump);
  void SetItemAttachmentAnim(INDEX iPosition, INDEX iAnim);
  // A respawning or dropped item has none.
  void AddFlare(SLONG idModel, SLONG idTexture, const FLOAT3D &vPosition, const FLOAT3D &vStretch);
  void StretchItem(const FLOAT3D &vStretch);
  // The item holder's animation, which turns what it holds, and the touch box of the item's size.
  void SetHolder(INDEX iAnim, INDEX iCollisionBox);
  void SetHolderAnim(INDEX iAnim);
  // The item's model for the kind's set-up: the holder's attachment at ITEM_POSITION; none before AddItem.
  CModelObject *ItemModel() const;
  // The passer's bit of the picked-by mask, none (0) for an entity that is not a player.
  static ULONG PickedBit(CEntity *penPasser);
  // Sets the passer's bit; non-zero when it was set before.
  ULONG MarkPickedBy(CEntity *penPasser);
  // False while the particles are hidden from the player being rendered, who has taken the item.
  BOOL ShowItemParticles() const;
  // The respawn wait of the kind: the designer's "Respawn Time" when above 0, else the kind's default.
  void SetRespawnWait(FLOAT fKindDefault);
  // The stay rule of a kind under its session flag: a staying item is taken once by each player and not
  // hidden. False when this player already took it: the pick-up gives nothing.
  BOOL MayTakeStaying(CEntity *penPasser, BOOL bStays) const;
  // A pick-up procedure's offer of the item event to the passer, from the procedure's state: nothing when
  // the stay rule forbids it; refused, back to the wait; taken, the force feedback for a local passer, the
  // pick-up sound and its length, then a staying item marks the passer and goes back to the wait, any other
  // hides, triggers and respawns or ends.
  BOOL OfferItem(SLONG slThisState, CEntity *penPasser, const CEntityEvent &eeItem, BOOL bStays,
                 const char *strFeedback, SLONG idSound, FLOAT fVolume);
  // The steps of the offer, for a pick-up that does more: whether the passer takes the item; the feedback
  // and the sound with its length; the way on after it was taken.
  BOOL IsTakenBy(CEntity *penPasser, const CEntityEvent &eeItem, BOOL bStays);
  void PlayPickup(CEntity *penPasser, const char *strFeedback, SLONG idSound, FLOAT fVolume);
  BOOL GoOnAfterPickup(SLONG slThisState, CEntity *penPasser, BOOL bStays);
  // An item with neither "PickupOnce" nor "Respawn".
  BOOL IsPlain() const { return !m_bPickupOnce && !m_bRespawn; }

  VX_STATE_MEMBERS(CItem_STATES);
};
VX_DECLARE_CLASS_RECORD(CItem);
