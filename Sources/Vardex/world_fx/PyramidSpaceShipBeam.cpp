// The pyramid space ship's plates and killing beam: the automatic sequence, the plates' opening and closing
// with the beam machine, the beam's build-up of effectors, its falling rings and damage, and its fade.
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/Global.h"
#include "level/AnimationChanger.h"
#include "presentation/ModelHolder2.h"
#include "world_fx/PyramidSpaceShip.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Placement.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

namespace {
// The ship's attachments: the beam machine and its rim, the plates, and the fill-in that closes the hull
// while the plates are open.
constexpr INDEX AttachmentBeamMachine = 1;
constexpr INDEX AttachmentBeamMachineRim = 2;
constexpr INDEX AttachmentFirstPlate = 3;
constexpr INDEX AttachmentLastPlate = 10;
constexpr INDEX AttachmentFillIn = 11;
const FLOAT3D ModelSize(200.0f, 100.0f, 200.0f);

// The ship's model's animations: the probe that carries the beam, out and back.
constexpr INDEX AnimProbeOut = 1;
constexpr INDEX AnimProbeBack = 2;
// Played when m_bImmediate is set: FireBeam then goes on in the same tick and waits for no
// animation length.
constexpr INDEX AnimProbeOutAtOnce = 3;
// The plates' animations.
constexpr INDEX AnimPlatesOpen = 1;
constexpr INDEX AnimPlatesClose = 2;
constexpr INDEX AnimPlatesOpenAtOnce = 3;

// The ship's child lights that change with the plates, and their animations.
const char *const LightPulsating = "Pulsating";
const char *const LightMotors = "Motors";
constexpr INDEX LightAnimPulsating = 3;
constexpr INDEX LightAnimMotors = 4;

constexpr FLOAT SoundFallOff = 1000.0f;
constexpr FLOAT SoundHotSpot = 250.0f;
constexpr FLOAT BeamVolume = 2.0f;
constexpr ULONG SoundOnce = SOF_3D;
constexpr ULONG SoundLooping = SOF_3D | SOF_LOOP;

// Where the beam leaves the ship, below its centre (times "Stretch").
constexpr FLOAT BeamDrop = 176.648f;
// The build-up's points: the rim of the beam machine, out from the axis and below the centre.
constexpr FLOAT RimOut = 82.9314f;
// These heights bracket the beam's exit at 176.648: the rim lightnings start 3.917 above it, the
// ring flares sit 21.083 below it and the big blue flare 25 below it, all before the stretch.
constexpr FLOAT RingFlareDrop = 197.731f;
constexpr FLOAT RimLightningDrop = 172.731f;
constexpr FLOAT BigBlueFlareDrop = 201.648f;

// Lifetimes count from the spawn, not from the beam. On the timed way the waits of 2, 1.5 and 1
// seconds put the beam 4.5 seconds after the ring flares, so 10.5 seconds end 6 seconds into the
// burn. With m_bImmediate they start together with the beam and outlast its 8 seconds of burning
// and 2 of fading by half a second.
constexpr TIME RingFlareLife = 10.5f;
constexpr TIME RimLightningLife = 11.5f;
constexpr FLOAT RimLightningSize = 16.0f;
constexpr INDEX RimLightningRays = 16;
constexpr TIME BigBlueFlareLife = 20.0f;
constexpr FLOAT BigBlueFlareSize = 1.0f;
constexpr TIME TargetLightningLife = 8.0f;
constexpr FLOAT TargetLightningSize = 32.0f;
constexpr INDEX TargetLightningRays = 32;
constexpr TIME MovingRingLife = 8.0f;
constexpr FLOAT MovingRingSize = 16.0f;
constexpr INDEX MovingRingCount = 2;

// The build-up's waits.
constexpr TIME WarmupTime = 2.0f;
constexpr TIME RimLightningsTime = 1.5f;
constexpr TIME BigBlueFlareTime = 1.0f;
// The beam burns this long, a new ring falls this often, up to this many rings.
constexpr TIME BeamTime = 8.0f;
// Kept just under half a second so that rounding in the tick times cannot cost an extra tick: with
// the engine's tick of 0.05 seconds a round ends at 0.50, after ten ticks. Eight seconds then hold
// 16 rounds, which matches MaxRings. Change these three values together.
constexpr TIME RingEvery = 0.49f;
constexpr FLOAT MaxRings = 16.0f;
// The beam and its sound fade out over this time, then the probe waits before it goes back.
constexpr TIME BeamFadeTime = 2.0f;
constexpr TIME AfterBeamTime = 2.0f;

// The beam's damage: this much over half a second, shared among 16 rays, the game's multiplier undone.
constexpr FLOAT BeamDamage = 10000.0f;
constexpr FLOAT BeamDamageTime = 0.5f;
constexpr FLOAT BeamDamageShares = 16.0f;
constexpr FLOAT BeamRayRadius = 16.0f;
// The ray passes at most this many of the beam's own effects (its two holders and its rings, 16 at most).
constexpr INDEX MaxPassedEffects = 32;

// The flare flickers between these, with two sines (in degrees per second of beam).
constexpr FLOAT FlareLow = 200.0f;
// The swing is added to the low value, so the flare's level stays between 200 and 255 and fits a
// colour byte until the fade scales it down.
constexpr FLOAT FlareSwing = 55.0f;
constexpr FLOAT FlareSpeed1 = 1333.0f;
constexpr FLOAT FlareSpeed2 = 2000.0f;

constexpr COLOR OpaqueWhite = 0xFFFFFFFFUL;

// A named model holder, only when it is exactly one (a derived class may draw differently).
CModelHolder2 *Holder(CEntity *pen) {
  if (pen == nullptr || pen->IsDestroyed() || !CEntity::IsOfClass(pen, CLASSNAME_MODEL_HOLDER2))
    return nullptr;
  // The cast relies on the class check above. Callers take nullptr as "nothing to show" and carry
  // on, so an unset or destroyed holder does not stop the sequence.
  return static_cast<CModelHolder2 *>(pen);
}
// Puts one level into all four bytes, so colour and alpha fade together. The clamp comes before
// the cast because converting a negative float to an unsigned integer is undefined. A level of
// 127.5 is cut to 127 and gives 0x7F7F7F7F.
COLOR GreyAlpha(FLOAT f) {
  const ULONG ub = (ULONG)std::clamp(f, 0.0f, 255.0f);
  return (ub << 24) | (ub << 16) | (ub << 8) | ub;
}
FLOAT SinDegrees(FLOAT a) {
  return std::sin(a * PI / 180.0f);
}
} // namespace

// --- effects ---

FLOAT3D CPyramidSpaceShip::RelativePoint(const FLOAT3D &vRelative) const {
  // The offset turns with the ship and is then moved to its position. No stretch is applied here:
  // callers multiply the offset by m_fStretch first.
  CPlacement3D pl(vRelative, ANGLE3D(0, 0, 0));
  pl.RelativeToAbsolute(GetPlacement());
  return pl.pl_PositionVector;
}

FLOAT3D CPyramidSpaceShip::BeamPoint() const {
  // The drop is straight down in the world whatever the ship's attitude. SpawnRimLightnings aims
  // at the same drop through RelativePoint, so the two points coincide only while the ship is
  // level.
  return GetPlacement().pl_PositionVector + FLOAT3D(0.0f, -BeamDrop * m_fStretch, 0.0f);
}

CEntity *CPyramidSpaceShip::SpawnEffector(const FLOAT3D &vPosition, ESpawnEffector &eSpawn) {
  CEntity *pen = CreateEntity(CPlacement3D(vPosition, ANGLE3D(0, 0, 0)), CLASS_EFFECTOR);
  // eSpawn must be filled in before this call, as Initialize hands it to the new effector. The
  // callers here ignore the result, so a failed creation only loses that one effect.
  if (pen != nullptr) pen->Initialize(eSpawn);
  return pen;
}

void CPyramidSpaceShip::SpawnRingFlares() {
  const FLOAT s = m_fStretch;
  // Four points a quarter turn apart around the ship's vertical axis. With a stretch of 2 the
  // first one is (165.8628, -395.462, 0) in the ship's frame.
  for (const FLOAT3D &v :
       {FLOAT3D(RimOut * s, -RingFlareDrop * s, 0), FLOAT3D(0, -RingFlareDrop * s, -RimOut * s),
        FLOAT3D(-RimOut * s, -RingFlareDrop * s, 0), FLOAT3D(0, -RingFlareDrop * s, RimOut * s)}) {
    ESpawnEffector eSpawn;
    eSpawn.eType = EFT_SIZING_RING_FLARE;
    eSpawn.tmLifeTime = RingFlareLife;
    SpawnEffector(RelativePoint(v), eSpawn);
  }
}

void CPyramidSpaceShip::SpawnRimLightnings() {
  const FLOAT s = m_fStretch;
  for (const FLOAT3D &v :
       {FLOAT3D(RimOut * s, -RimLightningDrop * s, 0), FLOAT3D(0, -RimLightningDrop * s, -RimOut * s),
        FLOAT3D(-RimOut * s, -RimLightningDrop * s, 0), FLOAT3D(0, -RimLightningDrop * s, RimOut * s)}) {
    ESpawnEffector eSpawn;
    eSpawn.eType = EFT_LIGHTNING;
    // All four lightnings run inwards and meet at the one point on the axis where the beam leaves
    // the ship.
    eSpawn.vDestination = RelativePoint(FLOAT3D(0, -BeamDrop * s, 0));
    eSpawn.tmLifeTime = RimLightningLife;
    eSpawn.fSize = RimLightningSize;
    eSpawn.ctCount = RimLightningRays;
    SpawnEffector(RelativePoint(v), eSpawn);
  }
}

void CPyramidSpaceShip::SpawnBigBlueFlare() {
  ESpawnEffector eSpawn;
  eSpawn.eType = EFT_SIZING_BIG_BLUE_FLARE;
  eSpawn.tmLifeTime = BigBlueFlareLife;
  eSpawn.fSize = BigBlueFlareSize;
  SpawnEffector(RelativePoint(FLOAT3D(0, -BigBlueFlareDrop * m_fStretch, 0)), eSpawn);
}

void CPyramidSpaceShip::SpawnTargetLightning() {
  if (m_penBeamHitTarget == nullptr) return;
  ESpawnEffector eSpawn;
  eSpawn.eType = EFT_LIGHTNING;
  // The lightning is created at the target and reaches up to the ship, the reverse of the moving
  // rings, which start at the ship.
  eSpawn.vDestination = BeamPoint();
  eSpawn.tmLifeTime = TargetLightningLife;
  eSpawn.fSize = TargetLightningSize;
  eSpawn.ctCount = TargetLightningRays;
  SpawnEffector(m_penBeamHitTarget->GetPlacement().pl_PositionVector, eSpawn);
}

void CPyramidSpaceShip::SpawnMovingRing() {
  if (m_penBeamHitTarget == nullptr) return;
  ESpawnEffector eSpawn;
  eSpawn.eType = EFT_MOVING_RING;
  // The target's position is read anew for each ring, so a marker that has moved affects the next
  // ring spawned.
  eSpawn.vDestination = m_penBeamHitTarget->GetPlacement().pl_PositionVector;
  eSpawn.tmLifeTime = MovingRingLife;
  eSpawn.fSize = MovingRingSize;
  eSpawn.ctCount = MovingRingCount;
  SpawnEffector(BeamPoint(), eSpawn);
}

// --- the model holders ---

void CPyramidSpaceShip::ShowBeam() {
  CModelHolder2 *pen = Holder(m_penBeamHolder.get());
  if (pen == nullptr) return;
  pen->SwitchToModel();
  // The last fade leaves the holder's blend colour at or near zero and HideBeam does not restore
  // it, so without this line a second beam would start out faded.
  if (CModelObject *pmo = pen->GetModelObject()) pmo->mo_colBlendColor = OpaqueWhite;
}

void CPyramidSpaceShip::HideBeam() {
  // Cleared before the holder is looked up, so the fade ends in AdjustShadingParameters even when
  // there is no holder to hide.
  m_tmBeamFadeStart = -1.0f;
  CModelHolder2 *pen = Holder(m_penBeamHolder.get());
  if (pen != nullptr) pen->SwitchToEditorModel();
}

void CPyramidSpaceShip::ShowHitPlaceFlare() {
  CModelHolder2 *pen = Holder(m_penHitPlaceFlare.get());
  if (pen != nullptr && pen->GetModelObject() != nullptr) pen->SwitchToModel();
}

void CPyramidSpaceShip::HideHitPlaceFlare() {
  // Stops the flicker first, with or without a holder, so that the white written below is not
  // overwritten by the next shading call.
  m_tmBeamStart = -1.0f;
  CModelHolder2 *pen = Holder(m_penHitPlaceFlare.get());
  if (pen == nullptr || pen->GetModelObject() == nullptr) return;
  pen->SwitchToEditorModel();
  pen->GetModelObject()->mo_colBlendColor = OpaqueWhite;
}

// The engine asks for shading while it renders the ship, and this uses that call to colour two
// other entities. It changes only their blend colours and leaves the three parameters alone. The
// times it reads are set by the beam's states, with -1 meaning that there is nothing to do.
BOOL CPyramidSpaceShip::AdjustShadingParameters(FLOAT3D &, COLOR &, COLOR &) {
  const TIME tmNow = _pTimer->CurrentTick();
  FLOAT fBeam = 1.0f;
  CModelHolder2 *penBeam = Holder(m_penBeamHolder.get());
  if (penBeam != nullptr && penBeam->GetModelObject() != nullptr && m_tmBeamFadeStart > -1.0f) {
    // Falls evenly from 1 to 0 over BeamFadeTime and then stays at 0. One second into the fade it
    // is 0.5, which gives a blend level of 127.
    fBeam = 1.0f - std::min((tmNow - m_tmBeamFadeStart) / BeamFadeTime, 1.0f);
    penBeam->GetModelObject()->mo_colBlendColor = GreyAlpha(fBeam * 255.0f);
  }
  CModelHolder2 *penFlare = Holder(m_penHitPlaceFlare.get());
  if (penFlare != nullptr && penFlare->GetModelObject() != nullptr && m_tmBeamStart > -1.0f) {
    const FLOAT d = tmNow - m_tmBeamStart;
    // Each sine is moved from -1..1 to 0..1, so their product stays in that range too. At the
    // beam's first tick both sines are 0 and the product is 0.25, a flare level of 213.75.
    const FLOAT fFlicker =
        (SinDegrees(FlareSpeed1 * d) * 0.5f + 0.5f) * (SinDegrees(FlareSpeed2 * d) * 0.5f + 0.5f);
    // The factor fBeam makes the flare go out together with the beam. It stays 1 when the beam has
    // no holder with a model, and the flare then keeps its strength until it is hidden.
    penFlare->GetModelObject()->mo_colBlendColor = GreyAlpha((fFlicker * FlareSwing + FlareLow) * fBeam);
  }
  return FALSE;
}

// --- the beam's damage ---

BOOL CPyramidSpaceShip::IsOwnEffect(const CEntity *pen) const {
  // The argument must not be null, since an unset holder would compare equal to it; BeamDamageTick
  // tests for that first. Effectors are recognised by class alone, so one spawned by something
  // else is passed through as well.
  return pen == m_penBeamHolder.get() || pen == m_penHitPlaceFlare.get() ||
         CEntity::IsOfClass(pen, CLASSNAME_EFFECTOR);
}

void CPyramidSpaceShip::BeamDamageTick() {
  // A harmless beam casts no ray at all, so what stands in it gets neither damage nor the hit
  // event.
  if (m_penBeamHitTarget == nullptr || m_bHarmlessBeam) return;
  const FLOAT3D vFrom = BeamPoint();
  const FLOAT3D vTarget = m_penBeamHitTarget->GetPlacement().pl_PositionVector;
  CCastRay cr(this, vFrom, vTarget);
  // Models are tested by their collision boxes and the ray has a radius, so a target slightly off
  // the axis is still struck.
  cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  cr.cr_fTestR = BeamRayRadius;
  cr.cr_bHitPortals = FALSE;
  cr.cr_bPhysical = FALSE;
  GetWorld()->CastRay(cr);
  // The beam's own show stands in its way: the holders that draw it and the rings that fall along it.
  for (INDEX iPassed = 0; iPassed < MaxPassedEffects && cr.cr_penHit != nullptr && IsOwnEffect(cr.cr_penHit);
       iPassed++)
    GetWorld()->ContinueCast(cr);
  // The loop ends on no hit, on a foreign entity, or on an own effect once MaxPassedEffects is
  // used up. The second test below rules out that last case.
  CEntity *penHit = cr.cr_penHit;
  if (penHit == nullptr || IsOwnEffect(penHit)) return;
  FLOAT3D vDirection = vFrom - vTarget;
  // The direction points from the target back up to the ship. If both points coincide there is no
  // direction to normalize, and straight up is used.
  vDirection = vDirection.Length() > 0.0f ? vDirection.SafeNormalize() : FLOAT3D(0, 1, 0);
  // With a tick of 0.05 seconds and a multiplier of 1 this is 10000 * 0.05 / 0.5 / 16 = 62.5 a
  // tick. Sixteen rounds of ten ticks add up to 10000 for something struck all the time.
  const FLOAT fDamage =
      BeamDamage / GetGameDamageMultiplier() * CTimer::TickQuantum / BeamDamageTime / BeamDamageShares;
  InflictDirectDamage(penHit, this, DMT_BULLET, fDamage, FLOAT3D(0, 0, 0), vDirection);
  // Sent on every tick that hits, not once per beam, so a receiver must cope with repeats.
  penHit->SendEvent(EHitBySpaceShipBeam());
}

// --- the plates ---

void CPyramidSpaceShip::PlayPlatesAnim(INDEX iAnim) {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  for (INDEX iPlate = AttachmentFirstPlate; iPlate <= AttachmentLastPlate; iPlate++) {
    // An attachment the model lacks is skipped, so a ship with fewer plates still animates the
    // rest.
    if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iPlate))
      pamo->amo_moModelObject.PlayAnim(iAnim, 0);
  }
}

void CPyramidSpaceShip::AddStretchedAttachment(INDEX iAttachment, SLONG idModel, SLONG idTexture) {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  AddAttachmentToModel(this, *pmo, iAttachment, idModel, idTexture, 0, 0, 0);
  // The stretch enters squared, as it does for the ship's own model in OpenPlates: a stretch of
  // 0.5 gives (50, 25, 50). Both must use the same formula or the parts no longer fit the hull.
  if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iAttachment))
    pamo->amo_moModelObject.StretchModel(ModelSize * (m_fStretch * m_fStretch));
}

// Has no wait of its own: it starts the animation and returns in the same tick, so the plates may
// still be moving when the caller goes on.
BOOL CPyramidSpaceShip::OpenPlates(const CEntityEvent &) {
  CModelObject *pmo = GetModelObject();
  // The fill-in doubles as the sign that the plates are open. It is added only once, and
  // ClosePlates looks for it to decide whether there is anything to close.
  if (pmo != nullptr && pmo->GetAttachmentModel(AttachmentFillIn) == nullptr) {
    AddAttachmentToModel(this, *pmo, AttachmentFillIn, MODEL_FILLIN, TEXTURE_BODY, 0, 0, 0);
    pmo->StretchModel(ModelSize * (m_fStretch * m_fStretch));
  }
  AddStretchedAttachment(AttachmentBeamMachineRim, MODEL_BEAM_MACHINE_RIM, TEXTURE_BEAM_MACHINE_RIM);
  AddStretchedAttachment(AttachmentBeamMachine, MODEL_BEAM_MACHINE, TEXTURE_BEAM_MACHINE);
  if (!m_bImmediate) {
    PlaySound(m_soPlates, SOUND_PLATES, SoundOnce);
    PlayPlatesAnim(AnimPlatesOpen);
  } else {
    PlayPlatesAnim(AnimPlatesOpenAtOnce);
  }
  for (CEntity *pen : en_apenChildren) {
    if (!CEntity::IsOfClass(pen, CLASSNAME_LIGHT)) continue;
    // A fresh event for each child, so one light's animation never carries over to the next.
    // Lights with other names keep the animation they have.
    EChangeAnim eChange;
    if (pen->GetName() == LightPulsating) {
      eChange.iLightAnim = LightAnimPulsating;
    } else if (pen->GetName() == LightMotors) {
      eChange.iLightAnim = LightAnimMotors;
    } else {
      continue;
    }
    eChange.bLightLoop = TRUE;
    pen->SendEvent(eChange);
  }
  // Also what lets the next FireBeam through with a harmful beam, as that procedure looks at the
  // state first.
  m_eState = PSSS_KILLING_BEAM_FIREING;
  Return(StateOpenPlates, EReturn());
  return TRUE;
}

BOOL CPyramidSpaceShip::ClosePlates(const CEntityEvent &) {
  // Set before any wait, so a FireBeam begun from now on returns at once.
  m_eState = PSSS_DOORS_CLOSED;
  CModelObject *pmo = GetModelObject();
  CAttachmentModelObject *pamoPlate =
      pmo != nullptr ? pmo->GetAttachmentModel(AttachmentFirstPlate) : nullptr;
  // Without the fill-in there is nothing to animate, but the last step still has to run because it
  // starts the fly-away path.
  if (pmo == nullptr || pmo->GetAttachmentModel(AttachmentFillIn) == nullptr) {
    Jump(StateClosePlates, StateClosePlates_03, FALSE, EInternal());
    return TRUE;
  }
  PlaySound(m_soPlates, SOUND_PLATES, SoundOnce);
  PlayPlatesAnim(AnimPlatesClose);
  // The first plate's animation length stands for all eight. Without that plate the wait is zero.
  SetTimerAfter(pamoPlate != nullptr ? pamoPlate->amo_moModelObject.GetAnimLength(AnimPlatesClose) : 0.0f);
  Jump(StateClosePlates, StateClosePlates_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x0261000f_ClosePlates_02(const CEntityEvent &) {
  // Done only after the closing animation's time has passed, because until then the fill-in covers
  // the opening in the hull.
  if (CModelObject *pmo = GetModelObject()) RemoveAttachmentFromModel(*pmo, AttachmentFillIn);
  Jump(StateClosePlates_02, StateClosePlates_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610010_ClosePlates_03(const CEntityEvent &) {
  if (CModelObject *pmo = GetModelObject()) {
    RemoveAttachmentFromModel(*pmo, AttachmentBeamMachineRim);
    RemoveAttachmentFromModel(*pmo, AttachmentBeamMachine);
  }
  // The ship leaves only after the beam machine is off the model. An unset fly-away marker starts
  // no flight, and the procedure returns all the same.
  StartPath(m_penFlyAwayTarget.get());
  Return(StateClosePlates_03, EReturn());
  return TRUE;
}

// --- the killing beam ---

BOOL CPyramidSpaceShip::FireBeam(const CEntityEvent &) {
  if (m_eState == PSSS_DOORS_CLOSED) {
    Return(StateFireBeam, EReturn());
    return TRUE;
  }
  // The state left by an earlier beam makes this one harmless. The flag is set before any effect
  // is spawned, because the target lightning, the damage and the way out in the last step all
  // depend on it.
  if (m_eState == PSSS_KILLING_BEAM_DEACTIVATED) m_bHarmlessBeam = TRUE;
  CModelObject *pmo = GetModelObject();
  if (m_bImmediate) {
    if (pmo != nullptr) pmo->PlayAnim(AnimProbeOutAtOnce, 0);
    // EInternal carries straight on into the next step, while EBegin enters a state that waits for
    // the timer. With m_bImmediate the even steps up to the beam's start therefore all run in one
    // tick.
    Jump(StateFireBeam, StateFireBeam_02, FALSE, EInternal());
    return TRUE;
  }
  PlaySound(m_soProbe, SOUND_PROBE, SoundOnce);
  if (pmo != nullptr) pmo->PlayAnim(AnimProbeOut, 0);
  SetTimerAfter(pmo != nullptr ? pmo->GetAnimLength(AnimProbeOut) : 0.0f);
  Jump(StateFireBeam, StateFireBeam_01, FALSE, EBegin());
  return TRUE;
}

// The warm-up.
BOOL CPyramidSpaceShip::H0x02610013_FireBeam_02(const CEntityEvent &) {
  if (m_bImmediate) {
    // The immediate way leaves out the warm-up sound and the wait but still spawns every effect of
    // the build-up.
    SpawnRingFlares();
    Jump(StateFireBeam_02, StateFireBeam_04, FALSE, EInternal());
    return TRUE;
  }
  PlaySound(m_soProbe, SOUND_WARMUP, SoundOnce);
  SpawnRingFlares();
  SetTimerAfter(WarmupTime);
  Jump(StateFireBeam_02, StateFireBeam_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610017_FireBeam_04(const CEntityEvent &) {
  SpawnRimLightnings();
  if (m_bImmediate) {
    Jump(StateFireBeam_04, StateFireBeam_06, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(RimLightningsTime);
  Jump(StateFireBeam_04, StateFireBeam_05, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x0261001b_FireBeam_06(const CEntityEvent &) {
  SpawnBigBlueFlare();
  if (m_bImmediate) {
    Jump(StateFireBeam_06, StateFireBeam_08, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(BigBlueFlareTime);
  Jump(StateFireBeam_06, StateFireBeam_07, FALSE, EBegin());
  return TRUE;
}

// The beam comes on.
BOOL CPyramidSpaceShip::H0x0261001e_FireBeam_08(const CEntityEvent &) {
  ShowBeam();
  // The harmless beam looks like the real one except for this lightning: it still shows its
  // holders and drops its rings.
  if (!m_bHarmlessBeam) SpawnTargetLightning();
  // Puts the volume back to full before the sound starts, since the fade of an earlier beam has
  // turned it down on the same sound object.
  m_soBeam.Set3DParameters(SoundFallOff, SoundHotSpot, BeamVolume, 1.0f);
  PlaySound(m_soBeam, SOUND_LASER_BEAM, SoundLooping);
  ShowHitPlaceFlare();
  // One time serves two purposes: it measures the burn in the rounds below and drives the flare's
  // flicker.
  m_tmBeamStart = _pTimer->CurrentTick();
  m_fRingsSpawned = 0.0f;
  Jump(StateFireBeam_08, StateFireBeam_09, FALSE, EInternal());
  return TRUE;
}

// Each round of the burning beam drops a ring and then deals its damage tick by tick.
BOOL CPyramidSpaceShip::H0x0261001f_FireBeam_09(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // Tested only between rounds, so the burn ends on a round's boundary and never in the middle of
  // one.
  if (tmNow >= m_tmBeamStart + BeamTime) {
    Jump(StateFireBeam_09, StateFireBeam_13, FALSE, EInternal());
    return TRUE;
  }
  if (m_fRingsSpawned < MaxRings) {
    SpawnMovingRing();
    m_fRingsSpawned += 1.0f;
  }
  m_tmRingStart = tmNow;
  // Enters the wait before the damage step, so a round's first damage falls one tick after its
  // ring.
  Jump(StateFireBeam_09, StateFireBeam_12, FALSE, EInternal());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610021_FireBeam_11(const CEntityEvent &) {
  BeamDamageTick();
  Jump(StateFireBeam_11, StateFireBeam_12, FALSE, EInternal());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610022_FireBeam_12(const CEntityEvent &) {
  if (_pTimer->CurrentTick() < m_tmRingStart + RingEvery) {
    // One tick of waiting leads through the timer state to the damage step and back here, so
    // damage is dealt once a tick until the round is over.
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateFireBeam_12, StateFireBeam_10, FALSE, EBegin());
  } else {
    Jump(StateFireBeam_12, StateFireBeam_09, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610025_FireBeam_13(const CEntityEvent &) {
  // Leaving the rounds ends the damage here, while beam, flare and sound go on and fade from this
  // moment.
  m_tmBeamFadeStart = _pTimer->CurrentTick();
  Jump(StateFireBeam_13, StateFireBeam_16, FALSE, EInternal());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610027_FireBeam_15(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // Uses the same start and duration as the blend in AdjustShadingParameters, so sound and picture
  // fade side by side.
  const FLOAT fVolume =
      BeamVolume * TimeFadeRatio(tmNow, m_tmBeamFadeStart, m_tmBeamFadeStart + BeamFadeTime, 0.0f, 1.0f);
  m_soBeam.Set3DParameters(SoundFallOff, SoundHotSpot, fVolume, 1.0f);
  Jump(StateFireBeam_15, StateFireBeam_16, FALSE, EInternal());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610028_FireBeam_16(const CEntityEvent &) {
  if (_pTimer->CurrentTick() < m_tmBeamFadeStart + BeamFadeTime) {
    SetTimerAfter(CTimer::TickQuantum);
    Jump(StateFireBeam_16, StateFireBeam_14, FALSE, EBegin());
    return TRUE;
  }
  // The holders are hidden only once the fade has run out. Hiding them also clears both times,
  // which ends the colouring of the holders.
  HideBeam();
  HideHitPlaceFlare();
  SetTimerAfter(AfterBeamTime);
  Jump(StateFireBeam_16, StateFireBeam_17, FALSE, EBegin());
  return TRUE;
}

// The probe goes back.
BOOL CPyramidSpaceShip::H0x0261002b_FireBeam_18(const CEntityEvent &) {
  CModelObject *pmo = GetModelObject();
  if (pmo != nullptr) pmo->PlayAnim(AnimProbeBack, 0);
  PlaySound(m_soProbe, SOUND_PROBE, SoundOnce);
  SetTimerAfter(pmo != nullptr ? pmo->GetAnimLength(AnimProbeBack) : 0.0f);
  Jump(StateFireBeam_18, StateFireBeam_19, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x0261002d_FireBeam_20(const CEntityEvent &) {
  m_tmBeamStart = -1.0f;
  m_tmBeamFadeStart = -1.0f;
  // After the harmless beam the plates close and the ship leaves; ClosePlates returns for the beam.
  if (m_bHarmlessBeam) {
    // A jump and not a call: ClosePlates takes this procedure's place, and its return goes to
    // whoever called FireBeam.
    Jump(StateFireBeam_20, StateClosePlates, FALSE, EVoid());
  } else {
    Return(StateFireBeam_20, EReturn());
  }
  return TRUE;
}

// --- the automatic sequence ---

BOOL CPyramidSpaceShip::AutoKillingBeam(const CEntityEvent &) {
  SwitchToModel();
  // Holds for the opening and for both beams. It shortens only the way up to the beam: burning,
  // fading and the probe's return take their full time.
  m_bImmediate = TRUE;
  // The first argument is the state that waits for the procedure's return, and the second is the
  // procedure to run. The return then leads on to the next numbered step.
  Call(StateAutoKillingBeam_01, StateOpenPlates, FALSE, EVoid());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610003_AutoKillingBeam_02(const CEntityEvent &) {
  Call(StateAutoKillingBeam_03, StateFireBeam, FALSE, EVoid());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610005_AutoKillingBeam_04(const CEntityEvent &) {
  // Must come after the first beam has returned and before the second is called, because FireBeam
  // reads this state to make the second one harmless.
  m_eState = PSSS_KILLING_BEAM_DEACTIVATED;
  SetTimerAfter(m_fWaitAfterKillingBeam);
  Jump(StateAutoKillingBeam_04, StateAutoKillingBeam_05, FALSE, EBegin());
  return TRUE;
}

BOOL CPyramidSpaceShip::H0x02610007_AutoKillingBeam_06(const CEntityEvent &) {
  Call(StateAutoKillingBeam_07, StateFireBeam, FALSE, EVoid());
  return TRUE;
}

// The second beam was harmless and has closed the plates and started the fly-away path already; this call
// finds the plates closed and starts that path once more, in the same tick, which changes nothing.
BOOL CPyramidSpaceShip::H0x02610009_AutoKillingBeam_08(const CEntityEvent &) {
  // ClosePlates does not read this flag. Clearing it puts any later OpenPlates or FireBeam back on
  // the timed way.
  m_bImmediate = FALSE;
  Call(StateAutoKillingBeam_09, StateClosePlates, FALSE, EVoid());
  return TRUE;
}
