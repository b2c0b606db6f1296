/*
 * Runs the shared life of a pick-up, from its start through a player's touch to its respawn or
 * removal. A derived Main builds the holder and its attachments and jumps to ItemLoop, which waits
 * a moment, lets AdjustDifficulty remove the item and then listens for EPass. A touch calls
 * ItemCollected, whose override offers its event through OfferItem. A refused or staying item
 * returns to the loop, while another taken item goes to ItemReceived, which hides it and waits for
 * the respawn or leads to its end. m_iPickedMask links the two sides: it decides who may take a
 * staying item and for whom it is drawn.
 */
#include "items/Item.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/TargetEvents.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>

#include <algorithm>

VX_PROPERTIES(CItem){
    VX_PROPERTY(EPT_STRING, nullptr, 0x32001, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x32002, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x32005, m_fValue, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x32006, m_fRespawnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x3201a, m_fCustomRespawnTime, "Respawn Time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x32007, m_bRespawn, "Respawn", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x32008, m_penTarget, "Target", 'T', 0x3F3F3FFFUL),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x32009, m_bPickupOnce, "PickupOnce", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x3200a, m_soPick, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x3200c, m_fPickSoundLen, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x3200e, m_bDropped, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x3200f, m_iPickedMask, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x32010, m_bFloating, "Floating", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x320ff, m_penPrediction, "", 0, 0),
};
VX_COMPONENTS(CItem){
    VX_COMPONENT(ECT_MODEL, MODEL_ITEM_HOLDER, "EFNMModels\\Items\\ItemHolder\\ItemHolder.mdl"),
};
VX_STATE_TABLE(CItem);
VX_CLASS_RECORD_PLAIN(CItem, VX_PROPERTY_COUNT(CItem), VX_COMPONENT_COUNT(CItem),
                      CMovableModelEntity_DLLClass, CLASSNAME_ITEM, "", 800);

namespace {

// The wait before the first pick-up, and after the pick-up sound before a used item goes.
constexpr TIME StartDelay = 0.1f;
constexpr TIME EndAfterSound = 0.5f;
// A dropped item thrown along the floor comes to rest soon.
constexpr FLOAT ItemDeceleration = 60.0f;
// The flare shows from this mip factor and is at its brightest at the second.
constexpr FLOAT FlareMipFrom = 5.0f;
constexpr FLOAT FlareMipFull = 7.0f;
// Items are lit from the same side of themselves wherever they stand.
constexpr COLOR ItemLight = 0x40404040UL;
constexpr COLOR ItemAmbient = 0x60606060UL;
// The pick-up sound's 3-D parameters besides the volume.
constexpr FLOAT PickFallOff = 50.0f;
constexpr FLOAT PickHotSpot = 1.0f;
constexpr FLOAT PickPitch = 1.0f;

} // namespace

CItem::CItem() = default;
CItem::~CItem() = default;

void CItem::SetDefaultProperties() {
  m_strName = "Item";
  m_strDescription = "";
  m_fValue = 0.0f;
  m_fRespawnTime = 0.0f;
  m_fCustomRespawnTime = 0.0f;
  m_bRespawn = FALSE;
  m_penTarget = nullptr;
  m_bPickupOnce = FALSE;
  VX_OWN_SOUND_OBJECTS(CItem);
  m_fPickSoundLen = 0.0f;
  m_bDropped = FALSE;
  m_iPickedMask = 0;
  m_bFloating = FALSE;
  m_penPrediction = nullptr;
  CMovableModelEntity::SetDefaultProperties();
}

SLONG CItem::GetUsedMemory() {
  // The base counts its own part, so just the bytes CItem adds are put on top. The characters of
  // the two strings lie outside the object and are added by length.
  return CMovableModelEntity::GetUsedMemory() + (SLONG)(sizeof(CItem) - sizeof(CMovableModelEntity)) +
         (SLONG)m_strName.Length() + (SLONG)m_strDescription.Length() + (SLONG)sizeof(CSoundObject);
}

const CTString &CItem::GetName() const {
  return m_strName;
}

const CTString &CItem::GetDescription() const {
  return m_strDescription;
}

BOOL CItem::IsTargetable() const {
  return TRUE;
}

BOOL CItem::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  colLight = ItemLight;
  colAmbient = ItemAmbient;
  FLOAT3D vDirection(-1.0f, -1.0f, -1.0f);
  vDirection.SafeNormalize();
  // The rotation turns the light along with the item. Before it, each part of the normalised
  // direction is about -0.577.
  vLightDirection = vDirection * GetRotationMatrix();
  return FALSE;
}

void CItem::AdjustMipFactor(FLOAT &fMipFactor) {
  CModelObject *pmo = GetModelObject();
  if (pmo != nullptr) {
    if (CAttachmentModelObject *pamoFlare = pmo->GetAttachmentModel(FLARE_POSITION)) {
      // Clamping first keeps the ratio between 0 and 1. A mip factor of 6 gives (6 - 5) / 2 = 0.5,
      // a grey of 127 and the colour 0x7F7F7FFF; 5 or less gives black and 7 or more gives white.
      const FLOAT fRatio =
          (Clamp(fMipFactor, FlareMipFrom, FlareMipFull) - FlareMipFrom) / (FlareMipFull - FlareMipFrom);
      const ULONG ulGrey = (ULONG)(255.0f * fRatio);
      pamoFlare->amo_moModelObject.SetModelColor((ulGrey << 24) | (ulGrey << 16) | (ulGrey << 8) | 0xFFUL);
    }
  }
  // A staying item disappears for the player who took it while others still see it, because the
  // mask is compared with the player being rendered.
  if ((ULONG(m_iPickedMask) & _ulPlayerRenderingMask) != 0 && !plr_bRenderPicked) {
    fMipFactor = MipFactorNotDrawn;
  }
}

CEntity *CItem::GetPredictionPair() {
  return m_penPrediction.get();
}

void CItem::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

FLOAT CItem::GetPredictionRange() {
  return cli_fPredictItemsRange;
}

// Items stay in any session unless a class overrides this, as the armour and health items do.
void CItem::AdjustDifficulty() {}

// Must run before the Add methods, which attach to the model object set here, and after
// m_bFloating has its value.
void CItem::InitializeItem() {
  InitAsModel();
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetPhysicsFlags(m_bFloating ? EPF_ITEM_FLOATING : EPF_ITEM_FALLING);
  SetCollisionFlags(ECF_ITEM);
  en_fDeceleration = ItemDeceleration;
  // The holder is the item's own model; what the player recognises as the item is an attachment on
  // it.
  SetModel(MODEL_ITEM_HOLDER);
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
}

void CItem::AddItem(SLONG idModel, SLONG idTexture, SLONG idReflection, SLONG idSpecular, SLONG idBump) {
  AddItemSpecial(ITEM_POSITION, idModel, idTexture, idReflection, idSpecular, idBump);
}

void CItem::AddItemSpecial(INDEX iPosition, SLONG idModel, SLONG idTexture, SLONG idReflection,
                           SLONG idSpecular, SLONG idBump) {
  if (GetModelObject() == nullptr) return;
  AddAttachmentToModel(this, *GetModelObject(), iPosition, idModel, idTexture, idReflection, idSpecular,
                       idBump);
}

// Gives the model at ITEM_POSITION, or null when there is no holder or nothing has been attached
// there yet. The result belongs to the holder's attachment.
CModelObject *CItem::ItemModel() const {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return nullptr;
  CAttachmentModelObject *pamo = pmo->GetAttachmentModel(ITEM_POSITION);
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// Attaches to the item's model and not to the holder, so AddItem has to come first; otherwise
// nothing happens.
void CItem::AddItemAttachment(INDEX iPosition, SLONG idModel, SLONG idTexture, SLONG idReflection,
                              SLONG idSpecular, SLONG idBump) {
  CModelObject *pmoItem = ItemModel();
  if (pmoItem == nullptr) return;
  AddAttachmentToModel(this, *pmoItem, iPosition, idModel, idTexture, idReflection, idSpecular, idBump);
}

void CItem::SetItemAttachmentAnim(INDEX iPosition, INDEX iAnim) {
  CModelObject *pmoItem = ItemModel();
  if (pmoItem == nullptr) return;
  if (CAttachmentModelObject *pamo = pmoItem->GetAttachmentModel(iPosition)) {
    pamo->amo_moModelObject.PlayAnim(iAnim, 0);
  }
}

void CItem::AddFlare(SLONG idModel, SLONG idTexture, const FLOAT3D &vPosition, const FLOAT3D &vStretch) {
  // Respawning and dropped items get no flare, so both flags must be set before the flare is
  // added.
  if (m_bRespawn || m_bDropped || GetModelObject() == nullptr) return;
  AddAttachmentToModel(this, *GetModelObject(), FLARE_POSITION, idModel, idTexture, 0, 0, 0);
  // Looked up again because the attachment may not have been made.
  CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(FLARE_POSITION);
  if (pamo == nullptr) return;
  pamo->amo_moModelObject.StretchModel(vStretch);
  pamo->amo_plRelative = CPlacement3D(vPosition, ANGLE3D(0.0f, 0.0f, 0.0f));
}

void CItem::StretchItem(const FLOAT3D &vStretch) {
  CModelObject *pmoItem = ItemModel();
  if (pmoItem == nullptr) return;
  // Scales the item's model; the holder and the flare keep their own size.
  pmoItem->StretchModel(vStretch);
  ModelChangeNotify();
}

void CItem::SetHolder(INDEX iAnim, INDEX iCollisionBox) {
  SetHolderAnim(iAnim);
  ForceCollisionBoxIndexChange(iCollisionBox);
}

void CItem::SetHolderAnim(INDEX iAnim) {
  // With AOF_NORESTART, asking for the animation that is already playing lets it run on.
  StartModelAnim(iAnim, AOF_LOOPING | AOF_NORESTART);
}

ULONG CItem::PickedBit(CEntity *penPasser) {
  // Anything but a player gets 0, which marks nothing and matches no mark.
  if (!IsOfClass(penPasser, CLASSNAME_PLAYER)) return 0;
  // Indices past 31 share the bits from the bottom, as the rendering-player mask does.
  return 1UL << ((ULONG) static_cast<CPlayerEntity *>(penPasser)->GetMyPlayerIndex() % 32UL);
}

ULONG CItem::MarkPickedBy(CEntity *penPasser) {
  const ULONG ulBit = PickedBit(penPasser);
  const ULONG ulBefore = ULONG(m_iPickedMask);
  m_iPickedMask = INDEX(ulBefore | ulBit);
  // Non-zero when this player had already taken the item. With a mask of 1, player 2 makes it 5
  // and the result is 0.
  return ulBefore & ulBit;
}

BOOL CItem::ShowItemParticles() const {
  return (ULONG(m_iPickedMask) & _ulPlayerRenderingMask) == 0 || plr_bRenderPickedParticles;
}

void CItem::SetRespawnWait(FLOAT fKindDefault) {
  // A custom time of 5 wins over a default of 25; 0 or a negative time leaves the 25.
  m_fRespawnTime = m_fCustomRespawnTime > 0.0f ? m_fCustomRespawnTime : fKindDefault;
}

BOOL CItem::MayTakeStaying(CEntity *penPasser, BOOL bStays) const {
  // An item that does not stay ignores the marks, so the same player may take it again after a
  // respawn.
  return !bStays || (ULONG(m_iPickedMask) & PickedBit(penPasser)) == 0;
}

// Ends an ItemCollected state, so each path leaves by a Return to the loop or a Jump. slThisState
// must be the state that is running, and the return value can be passed straight on.
BOOL CItem::OfferItem(SLONG slThisState, CEntity *penPasser, const CEntityEvent &eeItem, BOOL bStays,
                      const char *strFeedback, SLONG idSound, FLOAT fVolume) {
  if (!IsTakenBy(penPasser, eeItem, bStays)) {
    Return(slThisState, EVoid());
    return TRUE;
  }
  PlayPickup(penPasser, strFeedback, idSound, fVolume);
  return GoOnAfterPickup(slThisState, penPasser, bStays);
}

// A refused item leaves no mark: a player who needed nothing then may take a staying item when it does.
BOOL CItem::IsTakenBy(CEntity *penPasser, const CEntityEvent &eeItem, BOOL bStays) {
  // The order matters: ReceiveItem hands over the goods, so a null passer or a player who has had
  // a staying item must be stopped before it.
  return penPasser != nullptr && MayTakeStaying(penPasser, bStays) && penPasser->ReceiveItem(eeItem);
}

void CItem::PlayPickup(CEntity *penPasser, const char *strFeedback, SLONG idSound, FLOAT fVolume) {
  // The effect is for the player at this machine; the sound below comes from the item itself.
  if (strFeedback != nullptr && _pNetwork->IsPlayerLocal(penPasser)) Haptic_PlayEffect(strFeedback);
  m_soPick.Set3DParameters(PickFallOff, PickHotSpot, fVolume, PickPitch);
  PlaySound(m_soPick, idSound, SoundSingle);
  // Kept for ItemLoop_04, which must not remove the item before the sound has ended.
  m_fPickSoundLen = GetSoundLength(idSound);
}

BOOL CItem::GoOnAfterPickup(SLONG slThisState, CEntity *penPasser, BOOL bStays) {
  if (bStays) {
    // Marked only after the player has accepted, so that it cannot take the same staying item
    // twice.
    MarkPickedBy(penPasser);
    Return(slThisState, EVoid());
    return TRUE;
  }
  // Replaces the collecting state, so the item loop stays suspended until ItemReceived is done.
  Jump(slThisState, StateItemReceived, FALSE, EVoid());
  return TRUE;
}

BOOL CItem::ItemCollected(const CEntityEvent &) {
  // The base item gives nothing; kinds override this with their own offer.
  Return(StateItemCollected, EVoid());
  return TRUE;
}

BOOL CItem::ItemLoop(const CEntityEvent &) {
  m_fCustomRespawnTime = ClampDn(m_fCustomRespawnTime, 0.0f);
  SetTimerAfter(StartDelay);
  Jump(StateItemLoop, StateItemLoop_01, FALSE, EBegin());
  return TRUE;
}

BOOL CItem::H0x03200003_ItemLoop_02(const CEntityEvent &) {
  SetPredictable(TRUE);
  AdjustDifficulty();
  // A destroyed item must not enter the pick-up state.
  if (IsDestroyed()) return TRUE;
  Jump(StateItemLoop_02, StateItemLoop_03, FALSE, EBegin());
  return TRUE;
}

BOOL CItem::H0x03200004_ItemLoop_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EPass: {
    CEntity *penPasser = static_cast<const EPass &>(ee).penOther.get();
    // FALSE leaves the event unhandled, so monsters or other objects passing through do not use up
    // the item.
    if (!IsOfClass(penPasser, CLASSNAME_PLAYER)) return FALSE;
    // A plain item tells its target of the first player to touch it, taken or not, once in its life.
    if (IsPlain() && m_penTarget != nullptr) {
      SendToTarget(m_penTarget.get(), EET_TRIGGER, penPasser);
      // Clearing the target is what keeps the trigger from being sent again on the next touch.
      m_penTarget = nullptr;
    }
    // The EPass travels along because ItemCollected reads the passer from it. The answer comes
    // back to this state as one of the events below.
    Call(StateItemLoop_03, StateItemCollected, TRUE, ee);
    return TRUE;
  }
  case EVENTCODE_EVoid:
    // Back from a pick-up that left the item where it is.
    return TRUE;
  case EVENTCODE_EEnd:
    UnsetTimer();
    Jump(StateItemLoop_03, StateItemLoop_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// The used item lives on hidden while its pick-up sound plays.
BOOL CItem::H0x03200005_ItemLoop_04(const CEntityEvent &) {
  // A sound of 1.2 seconds gives a wait of 1.7 seconds.
  SetTimerAfter(m_fPickSoundLen + EndAfterSound);
  Jump(StateItemLoop_04, StateItemLoop_05, FALSE, EBegin());
  return TRUE;
}

BOOL CItem::H0x03200007_ItemLoop_06(const CEntityEvent &) {
  Destroy();
  Return(StateItemLoop_06, EVoid());
  return TRUE;
}

BOOL CItem::ItemReceived(const CEntityEvent &) {
  // Takes the item out of view at once, before the target is told and the wait begins.
  SwitchToEditorModel();
  // Plain items told their target at the touch. The others do it here, after a successful pick-up,
  // and keep the target, so a respawning one sends the trigger each time it is taken.
  if (!IsPlain()) SendToTarget(m_penTarget.get(), EET_TRIGGER, nullptr);
  // Without respawn the item skips the wait and goes straight to the last step.
  if (!m_bRespawn) {
    Jump(StateItemReceived, StateItemReceived_04, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(m_fRespawnTime);
  Jump(StateItemReceived, StateItemReceived_01, FALSE, EBegin());
  return TRUE;
}

// Hidden, the item takes every event and does nothing until it comes back.
BOOL CItem::H0x03200009_ItemReceived_01(const CEntityEvent &ee) {
  // Just the timer brings the item back. TRUE for the rest also swallows EPass, so a hidden item
  // cannot be picked up.
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    UnsetTimer();
    Jump(StateItemReceived_01, StateItemReceived_02, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CItem::H0x0320000a_ItemReceived_02(const CEntityEvent &) {
  // Shows the model again with its attachments as they were; SetupKind is not run a second time.
  SwitchToModel();
  Jump(StateItemReceived_02, StateItemReceived_03, FALSE, EInternal());
  return TRUE;
}
