/*
 * Runs a brush that moves between markers and reacts to touches, hits, blocks and its own death.
 * Main sets the flags and health and waits out the start delay, Main_02 loads the first marker's
 * parameters, and Main_03 then stays as the resting state. From there events call the states that
 * move, teleport or bounce the brush, and control comes back when those end. m_bValidMarker and
 * m_bMoveToMarker decide whether a start order may begin a move.
 */
#include "level/MovingBrush.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/TargetEvents.h"
#include "level/WorldBase.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/Damage.h>

#define TARGET_COLOR 0x007F00FFUL

// In the resting state just BA_BOUNCE changes the movement on a block; the blocker is hurt
// whichever action is chosen.
VX_ENUM_VALUES(BlockAction){
    {BA_NONE, "None"},
    {BA_BOUNCE, "Bounce"},
    {BA_SKIPMARKER, "Skip marker"},
};
VX_DEFINE_ENUM(BlockAction);

VX_ENUM_VALUES(TouchOrDamageEvent){
    {TDE_TOUCHONLY, "Touch Only"},
    {TDE_DAMAGEONLY, "Damage Only"},
    {TDE_BOTH, "Both"},
};
VX_DEFINE_ENUM(TouchOrDamageEvent);

VX_DEFINE_EVENT(EHit, EVENTCODE_EHit)
VX_DEFINE_EVENT(EBrushDestroyed, EVENTCODE_EBrushDestroyed)

VX_PROPERTIES(CMovingBrush){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6501, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x6502, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6503, m_penTarget, "Target", 'T', TARGET_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6504, m_bAutoStart, "Auto start", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6505, m_fSpeed, "Speed", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6506, m_fWaitTime, "Wait time", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6507, m_bMoveOnTouch, "Move on touch", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BlockAction_enum, 0x6508, m_ebaAction, "Block action", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6509, m_fBlockDamage, "Block damage", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x650A, m_bPlayersOnly, "Players Only", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x650B, m_bDynamicShadows, "Dynamic shadows", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x650C, m_bVeryBigBrush, "Very Big Brush", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x650D, m_eetTouchEvent, "Touch Event - Type", 'U',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x650E, m_penTouchEvent, "Touch Event - Target", 'I', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x650F, m_penSwitch, "Switch", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x6510, m_eetUnusedEvent, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6511, m_penUnusedTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6512, m_fRotationSpeed, "Banking rotation speed", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &TouchOrDamageEvent_enum, 0x6513, m_tdeSendEventOnDamage,
                "Send touch event on damage", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6514, m_bMoveToMarker, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x6515, m_vDesiredTranslation, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x6516, m_aDesiredRotation, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6517, m_bInverseRotate, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6518, m_bStopMoving, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6519, m_bMoving, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x651A, m_bSkipMarker, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x651B, m_bValidMarker, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x651E, m_fXSign, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x651F, m_fYSign, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6520, m_fZSign, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x6521, m_aHSign, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x6522, m_aPSign, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x6523, m_aBSign, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x6528, m_vUnusedTranslation, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x6529, m_aUnusedRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x652A, m_fUnusedSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x652B, m_aUnusedH, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x652C, m_aUnusedP, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x652D, m_aUnusedB, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6532, m_penSoundStart, "Sound start entity", 'Q', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6533, m_penSoundStop, "Sound stop entity", 'Z', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6534, m_penSoundFollow, "Sound follow entity", 'F', TARGET_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x6535, m_soStart, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x6536, m_soStop, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x6537, m_soFollow, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x653C, m_apenMirror[0], "Mirror 0", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x653D, m_apenMirror[1], "Mirror 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x653E, m_apenMirror[2], "Mirror 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x653F, m_apenMirror[3], "Mirror 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6540, m_apenMirror[4], "Mirror 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6541, m_fHealth, "Health", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6542, m_bBlowupByBull, "Blowup by Bull", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x6543, m_eetBlowupEvent, "Blowup Event - Type", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6544, m_penBlowupEvent, "Blowup Event - Target", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6545, m_bZoning, "Zoning", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6546, m_bMoveOnDamage, "Move on damage", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6547, m_fTouchDamage, "Touch damage", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x6548, m_colDebrises, "Color of debrises", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x654A, m_ctDebrises, "Debris count", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x654B, m_fCandyEffect, "Debris blow power", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x654C, m_fCubeFactor, "Cube factor", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x654D, m_bBlowupByDamager, "Blowup by Damager", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x654E, m_bBankingActive, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x654F, m_bResumeMovement, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6550, m_bNoRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLAGS, &ClasificationBits_enum, 0x6551, m_cbClassificationBits, "Clasification bits", 'C',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLAGS, &VisibilityBits_enum, 0x6552, m_vbVisibilityBits, "Visibility bits", 'V',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6553, m_bNonExplosiveDamage, "Non-explosive Damage", 'X', VISIBLE_COLOR),
};
VX_COMPONENTS(CMovingBrush){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STONE, "EFNMModels\\Effects\\Debris\\Stone\\Stone.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_DEBRIS, "EFNMClasses\\Debris.ecl"),
};
VX_STATE_TABLE(CMovingBrush);
VX_CLASS_RECORD_PLAIN(CMovingBrush, VX_PROPERTY_COUNT(CMovingBrush), VX_COMPONENT_COUNT(CMovingBrush),
                      CMovableBrushEntity_DLLClass, CLASSNAME_MOVING_BRUSH, "Thumbnails\\MovingBrush.tbn",
                      101);

// Orders at start come after this, so that every marker and target has started.
static constexpr TIME START_DELAY = 0.1f;

CMovingBrush::CMovingBrush() = default;
CMovingBrush::~CMovingBrush() = default;

// Loads the debris class with its stone model and texture ahead of use, so that they need not be
// loaded at the moment the brush breaks.
void CMovingBrush::Precache() {
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheClass(CLASS_DEBRIS);
  pdec->PrecacheModel(MODEL_STONE);
  pdec->PrecacheTexture(TEXTURE_STONE);
}

// The movement state is reset together with the designer's properties, so a new brush starts with
// no valid marker, no move under way and no banking. Main_02 and the later states fill these in.
void CMovingBrush::SetDefaultProperties() {
  m_strName = "Moving Brush";
  m_strDescription = "";
  m_penTarget = nullptr;
  m_bAutoStart = FALSE;
  m_fSpeed = 1.0f;
  m_fWaitTime = 0.0f;
  m_bMoveOnTouch = FALSE;
  m_ebaAction = BA_NONE;
  m_fBlockDamage = 10.0f;
  m_bPlayersOnly = TRUE;
  m_bDynamicShadows = FALSE;
  m_bVeryBigBrush = FALSE;
  m_eetTouchEvent = EET_IGNORE;
  m_penTouchEvent = nullptr;
  m_penSwitch = nullptr;
  m_eetUnusedEvent = EET_IGNORE;
  m_penUnusedTarget = nullptr;
  m_fRotationSpeed = 0.0f;
  m_tdeSendEventOnDamage = TDE_TOUCHONLY;
  m_bMoveToMarker = FALSE;
  m_vDesiredTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_aDesiredRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_bInverseRotate = FALSE;
  m_bStopMoving = FALSE;
  m_bMoving = FALSE;
  m_bSkipMarker = FALSE;
  m_bValidMarker = FALSE;
  m_fXSign = 0.0f;
  m_fYSign = 0.0f;
  m_fZSign = 0.0f;
  m_aHSign = 0.0f;
  m_aPSign = 0.0f;
  m_aBSign = 0.0f;
  m_vUnusedTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_aUnusedRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_fUnusedSpeed = 0.0f;
  m_aUnusedH = 0.0f;
  m_aUnusedP = 0.0f;
  m_aUnusedB = 0.0f;
  m_penSoundStart = nullptr;
  m_penSoundStop = nullptr;
  m_penSoundFollow = nullptr;
  VX_OWN_SOUND_OBJECTS(CMovingBrush);
  for (CEntityPointer &pen : m_apenMirror)
    pen = nullptr;
  m_fHealth = -1.0f;
  m_bBlowupByBull = FALSE;
  m_eetBlowupEvent = EET_IGNORE;
  m_penBlowupEvent = nullptr;
  m_bZoning = FALSE;
  m_bMoveOnDamage = FALSE;
  m_fTouchDamage = 0.0f;
  m_colDebrises = 0xFFFFFF00UL;
  m_ctDebrises = 12;
  m_fCandyEffect = 0.0f;
  m_fCubeFactor = 1.0f;
  m_bBlowupByDamager = FALSE;
  m_bBankingActive = FALSE;
  m_bResumeMovement = FALSE;
  m_bNoRotation = FALSE;
  m_cbClassificationBits = 0;
  m_vbVisibilityBits = 0;
  m_bNonExplosiveDamage = FALSE;
  CMovableBrushEntity::SetDefaultProperties();
}

// The base class counts its own part, so just the bytes this class adds to it are counted here,
// plus the characters of the two strings. If the base were 1000 bytes and this class 1600, 600
// would be added.
SLONG CMovingBrush::GetUsedMemory() {
  return CMovableBrushEntity::GetUsedMemory() + (SLONG)(sizeof(CMovingBrush) - sizeof(CMovableBrushEntity)) +
         (SLONG)m_strName.Length() + (SLONG)m_strDescription.Length();
}

const CTString &CMovingBrush::GetName() const {
  return m_strName;
}

// The text is rebuilt from the current target on each call and kept in a member, because a
// reference is returned. A later call overwrites what an earlier reference shows.
const CTString &CMovingBrush::GetDescription() const {
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

CEntity *CMovingBrush::GetTarget() const {
  return m_penTarget.get();
}

BOOL CMovingBrush::IsTargetable() const {
  return TRUE;
}

BOOL CMovingBrush::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

// Gives the class of the marker to drop and the property that links to it. The property name must
// match the "Target" entry of the property table, as it does in MovesByTargetedRoute.
BOOL CMovingBrush::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\MovingBrushMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

// The brush has no gravity slots of its own, so the world base's standard force answers for every
// force number.
void CMovingBrush::GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                            CForceStrength &fsField) {
  CWorldBase::GetStandardForce(iForce, vPoint, fsGravity, fsField);
}

// The name and the parameters are both looked up in m_apenMirror through the world base's helpers,
// so the same index means the same mirror in both methods.
const CTString &CMovingBrush::GetMirrorName(INDEX iMirror) {
  return CWorldBase::MirrorNameWith(m_apenMirror, iMirror);
}

BOOL CMovingBrush::GetMirror(INDEX iMirror, CMirrorParameters &mpMirror) {
  return CWorldBase::MirrorWith(m_apenMirror, iMirror, mpMirror);
}

// The two sets of bits are edited as separate properties but handed over as one mask.
ULONG CMovingBrush::GetVisTweaks() {
  return m_cbClassificationBits | m_vbVisibilityBits;
}

// The filter for touches that send the event or start a move. Null and entities without ENF_ALIVE
// are refused even when "Players Only" is off; with it on, the entity must also derive from the
// player class.
BOOL CMovingBrush::CanReact(CEntity *pen) const {
  if (pen == nullptr || (pen->GetFlags() & ENF_ALIVE) == 0) return FALSE;
  return !m_bPlayersOnly || IsDerivedFromClass(pen, CLASSNAME_PLAYER);
}

// Sets or clears the flag by the boolean, keeping the other bits.
static ULONG FlagBy(ULONG ulFlags, ULONG ulFlag, BOOL bSet) {
  // With flags 0101 and flag 0010, setting gives 0111; with flag 0100, clearing gives 0001.
  return bSet ? (ulFlags | ulFlag) : (ulFlags & ~ulFlag);
}

BOOL CMovingBrush::Main(const CEntityEvent &) {
  InitAsBrush();
  SetPhysicsFlags(EPF_MOVING_BRUSH);
  SetCollisionFlags(ECF_MOVING_BRUSH);
  SetHealth(m_fHealth);
  // The inner call settles the zoning bit and its result feeds the outer one for shadows, so both
  // changes reach SetFlags in one value and the other flags survive.
  SetFlags(FlagBy(FlagBy(GetFlags(), ENF_ZONING, m_bZoning), ENF_DYNAMICSHADOWS, m_bDynamicShadows));
  ForceFullStop();
  // The timer is set before the jump so that the waiting state has something to end it.
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMovingBrush::H0x00650015_Main_02(const CEntityEvent &) {
  // The marker must be read before the jump to Main_03, whose EBegin branch tests m_bValidMarker
  // for an automatic start.
  m_bValidMarker = LoadMarkerParameters();
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The resting state's event handler. TRUE means the event was dealt with, even if nothing was done
// about it, and FALSE leaves it unhandled. Call names StateMain_03 as the caller, so the brush is
// back here once the called state returns.
BOOL CMovingBrush::H0x00650016_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Banking begins even without a valid marker, so a brush that has nowhere to go can still
    // rotate; the move itself needs the marker.
    if (m_bAutoStart) {
      StartBanking();
      if (!m_bMoveToMarker && m_bValidMarker) Call(StateMain_03, StateMoveBrush, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EStart:
  case EVENTCODE_ETrigger:
    // A start order leaves banking alone, unlike the automatic start. It is swallowed without
    // effect while m_bMoveToMarker is set or when no valid marker was loaded.
    if (!m_bMoveToMarker && m_bValidMarker) Call(StateMain_03, StateMoveBrush, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EActivate:
    // Banking that is already active is not started a second time.
    if (!m_bBankingActive) StartBanking();
    return TRUE;
  case EVENTCODE_EDeactivate:
    StopBanking();
    return TRUE;
  case EVENTCODE_EStop:
  // The end of a called state arrives as EReturn. Taking it here without action leaves the brush
  // waiting for its next order.
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_ETeleportMovingBrush:
    Call(StateMain_03, StateTeleportToStopMarker, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EHit:
    if (!m_bMoveToMarker) {
      StartBanking();
      Call(StateMain_03, StateMoveBrush, FALSE, EVoid());
    }
    return TRUE;
  // One touch can have several effects, tried in a fixed order: damage to the toucher, the touch
  // event, the start of a move, and last the blow-up by a charging bull.
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    CEntity *penToucher = eTouch.penOther.get();
    if (penToucher == nullptr) return TRUE;
    // Touch damage does not go through CanReact, so it also reaches entities that "Players Only"
    // keeps from triggering the brush. Zero turns it off.
    if (m_fTouchDamage != 0.0f) {
      InflictDirectDamage(penToucher, this, DMT_SPIKES, m_fTouchDamage,
                          penToucher->GetPlacement().pl_PositionVector, eTouch.plCollision.Normal());
    }
    // TDE_TOUCHONLY and TDE_BOTH both let a touch send the event; TDE_DAMAGEONLY holds it back.
    if (m_tdeSendEventOnDamage != TDE_DAMAGEONLY && CanReact(penToucher))
      SendToTarget(m_penTouchEvent.get(), m_eetTouchEvent, nullptr);
    if (!m_bMoveToMarker && m_bMoveOnTouch && CanReact(penToucher) && m_bValidMarker) {
      StartBanking();
      Call(StateMain_03, StateMoveBrush, FALSE, EVoid());
      // Once the move is called the handler is done, so a touch that starts the brush is not
      // tested for a blow-up.
      return TRUE;
    }
    if (m_bBlowupByBull && IsOfClass(penToucher, CLASSNAME_ZEVIZIVE)) {
      const CMovableEntity *penBull = dynamic_cast<const CMovableEntity *>(penToucher);
      // The speed is the part of the toucher's velocity that runs against the collision plane's
      // normal. A velocity of (3, 0, -20) and a normal of (0, 0, 1) give a dot product of -20 and
      // so a speed of 20; the sideways 3 does not count. A toucher that is no movable entity gets
      // 0.
      const FLOAT fSpeed = penBull != nullptr
                               ? -(penBull->en_vCurrentTranslationAbsolute % eTouch.plCollision.Normal())
                               : 0.0f;
      // "Health" doubles as the speed threshold. With a health of 15, an impact at 20 passes and
      // deals 30 damage, twice what Main gave the brush, while an impact at 15 does nothing.
      if (fSpeed > m_fHealth) {
        ReceiveDamage(penToucher, DMT_IMPACT, m_fHealth * 2.0f, FLOAT3D(0.0f, 0.0f, 0.0f),
                      FLOAT3D(0.0f, 0.0f, 0.0f));
      }
    }
    return TRUE;
  }
  case EVENTCODE_EBlock:
    // The blocker is hurt before the action is looked at, so this happens with "None" and "Skip
    // marker" too.
    HurtBlocker(ee);
    if (m_ebaAction == BA_BOUNCE) {
      // The leg is reversed before the bounce state is called, so that state starts with the new
      // direction in place.
      ReverseLeg(TRUE);
      Call(StateMain_03, StateBounceObstructed, FALSE, EVoid());
    }
    return TRUE;
  case EVENTCODE_EDeath:
    // The death event is passed on to BlowUp while the brush is still in this state. The timer is
    // then cleared, so no late timer event follows, and Return ends the resting state for good.
    BlowUp(ee);
    UnsetTimer();
    Return(StateMain_03, EVoid());
    return TRUE;
  // Events not named above are reported as unhandled instead of being swallowed.
  default:
    return FALSE;
  }
}
