/*
 * Answers the engine's numbered questions about forces, fogs, hazes, mirrors and gradients for a
 * world brush whose effects are entity slots filled in by the designer. A force or mirror number
 * is first matched to a built-in row and, past those rows, shifted down into a slot; fog and haze
 * numbers are slot indices, and gradients count from 1. An empty slot and a number out of range
 * get different names, though the parameter queries treat both alike. Main must run for the
 * zoning, background and anchored booleans to reach the entity flags.
 */
#include "level/WorldBase.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/Global.h"
#include "presentation/FogMarker.h"
#include "presentation/HazeMarker.h"
#include "presentation/MirrorMarker.h"

#include <Engine/Entities/EntityEvent.h>

#include <cstddef>

// The slot numbers run without a break inside each group, so gravity slot 3 is 0x640A + 3 =
// 0x640D. Only slot 0 of a group has a shortcut letter. The description has neither a name nor a
// colour here, since Main writes its text itself.
VX_PROPERTIES(CWorldBase){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6401, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x6403, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6402, m_bZoning, "Zoning", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6404, m_bBackground, "Background", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6405, m_bAnchored, "Anchored", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640A, m_apenGravity[0], "Gravity 0", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640B, m_apenGravity[1], "Gravity 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640C, m_apenGravity[2], "Gravity 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640D, m_apenGravity[3], "Gravity 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640E, m_apenGravity[4], "Gravity 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x640F, m_apenGravity[5], "Gravity 5", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6410, m_apenGravity[6], "Gravity 6", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6411, m_apenGravity[7], "Gravity 7", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6412, m_apenGravity[8], "Gravity 8", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6413, m_apenGravity[9], "Gravity 9", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6414, m_apenFog[0], "Fog 0", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6415, m_apenFog[1], "Fog 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6416, m_apenFog[2], "Fog 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6417, m_apenFog[3], "Fog 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6418, m_apenFog[4], "Fog 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6419, m_apenFog[5], "Fog 5", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641A, m_apenFog[6], "Fog 6", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641B, m_apenFog[7], "Fog 7", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641C, m_apenFog[8], "Fog 8", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641D, m_apenFog[9], "Fog 9", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641E, m_apenHaze[0], "Haze 0", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x641F, m_apenHaze[1], "Haze 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6420, m_apenHaze[2], "Haze 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6421, m_apenHaze[3], "Haze 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6422, m_apenHaze[4], "Haze 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6428, m_apenMirror[0], "Mirror 0", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6429, m_apenMirror[1], "Mirror 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x642A, m_apenMirror[2], "Mirror 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x642B, m_apenMirror[3], "Mirror 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x642C, m_apenMirror[4], "Mirror 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6432, m_apenGradient[0], "Gradient 0", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6433, m_apenGradient[1], "Gradient 1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6434, m_apenGradient[2], "Gradient 2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6435, m_apenGradient[3], "Gradient 3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6436, m_apenGradient[4], "Gradient 4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6437, m_apenGradient[5], "Gradient 5", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6438, m_apenGradient[6], "Gradient 6", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6439, m_apenGradient[7], "Gradient 7", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643A, m_apenGradient[8], "Gradient 8", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643B, m_apenGradient[9], "Gradient 9", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643C, m_apenGradient[10], "Gradient 10", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643D, m_apenGradient[11], "Gradient 11", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643E, m_apenGradient[12], "Gradient 12", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x643F, m_apenGradient[13], "Gradient 13", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6440, m_apenGradient[14], "Gradient 14", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6441, m_apenGradient[15], "Gradient 15", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6442, m_apenGradient[16], "Gradient 16", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6443, m_apenGradient[17], "Gradient 17", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6444, m_apenGradient[18], "Gradient 18", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6445, m_apenGradient[19], "Gradient 19", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLAGS, &ClasificationBits_enum, 0x6450, m_cbClassificationBits, "Clasification bits", 'C',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLAGS, &VisibilityBits_enum, 0x6451, m_vbVisibilityBits, "Visibility bits", 'V',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6463, m_fOpacity, "Opacity", 0, VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CWorldBase);
VX_STATE_TABLE(CWorldBase);
VX_CLASS_RECORD(CWorldBase, VX_PROPERTY_COUNT(CWorldBase), 0, CEntity_DLLClass, CLASSNAME_WORLD_BASE,
                "Thumbnails\\WorldBase.tbn", 100, &CWorldBase_ClassInitHook, &CWorldBase_ClassEndHook,
                &VxNoPrecache, &CWorldBase_WorldInitHook, &CWorldBase_WorldAnimationHook);

namespace {

// One built-in force: the name shown for it, and the direction, acceleration and velocity copied
// out by GetStandardForce.
struct CStandardForce {
  const char *sf_strName;
  CForceStrength sf_fsGravity;
};
// The speed the standard gravities accelerate a body to.
constexpr FLOAT STANDARD_VELOCITY = 70.0f;
// The fallback force uses this and the velocity above too, so changing either also changes what an
// unanswered force number gets.
constexpr FLOAT STANDARD_ACCELERATION = 30.0f;
// The position of a row is its force number, and the row count is where the gravity slots begin:
// with ten rows, force 10 is slot 0. Adding or removing a row therefore renumbers every slot
// force, and StandardForceName has to list the same rows. The rows without pull still carry a unit
// direction, with zero acceleration and velocity.
const CStandardForce _asfStandardForces[] = {
    {"Normal D", {FLOAT3D(0.0f, -1.0f, 0.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"Normal U", {FLOAT3D(0.0f, 1.0f, 0.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"Normal N", {FLOAT3D(0.0f, 0.0f, -1.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"Normal S", {FLOAT3D(0.0f, 0.0f, 1.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"Normal E", {FLOAT3D(-1.0f, 0.0f, 0.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"Normal W", {FLOAT3D(1.0f, 0.0f, 0.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY}},
    {"ZeroG", {FLOAT3D(1.0f, 0.0f, 0.0f), 0.0f, 0.0f}},
    {"Unused", {FLOAT3D(1.0f, 0.0f, 0.0f), 0.0f, 0.0f}},
    {"Unused", {FLOAT3D(1.0f, 0.0f, 0.0f), 0.0f, 0.0f}},
    {"Unused", {FLOAT3D(1.0f, 0.0f, 0.0f), 0.0f, 0.0f}},
};
// The row names as strings that outlive every query.
const CTString &StandardForceName(INDEX i) {
  // Built on the first call and kept, because callers get a reference and not a copy. The ten
  // entries are written out by hand and must keep step with the table.
  static const CTString astrNames[] = {_asfStandardForces[0].sf_strName, _asfStandardForces[1].sf_strName,
                                       _asfStandardForces[2].sf_strName, _asfStandardForces[3].sf_strName,
                                       _asfStandardForces[4].sf_strName, _asfStandardForces[5].sf_strName,
                                       _asfStandardForces[6].sf_strName, _asfStandardForces[7].sf_strName,
                                       _asfStandardForces[8].sf_strName, _asfStandardForces[9].sf_strName};
  // There is no range check here; GetForceName tests the number against the row count first.
  return astrNames[i];
}
// What a force number without an answer gets.
const CForceStrength _fsFallback = {FLOAT3D(1.0f, 0.0f, 0.0f), STANDARD_ACCELERATION, STANDARD_VELOCITY};

// A static string, so that the name queries can return a reference even when there is nothing to
// name.
const CTString &EmptyName() {
  static const CTString strEmpty;
  return strEmpty;
}
// Tells an empty slot apart from a number outside the slots, which gets the empty name.
const CTString &MarkerNotSet() {
  static const CTString strNotSet = "Marker not set";
  return strNotSet;
}
// Expects a mirror number from 1 to 8, which MirrorNameWith has already checked. The list must
// hold STANDARD_MIRRORS names.
const CTString &StandardMirrorName(INDEX iMirror) {
  static const CTString astrNames[] = {"std mirror 1", "std mirror 2", "std mirror 3", "std mirror 4",
                                       "std mirror 5", "std mirror 6", "std mirror 7", "std mirror 8"};
  // Mirror numbers start at 1 because 0 means none, so mirror 1 reads entry 0 and mirror 8 reads
  // entry 7.
  return astrNames[iMirror - 1];
}

// The slot's name: its marker's, "Marker not set" when empty, nothing beyond the slots.
template <class Marker, INDEX ctSlots>
const CTString &SlotName(const CEntityPointer (&apenSlots)[ctSlots], INDEX iSlot,
                         const CDLLEntityClass &dec) {
  // Callers may pass the result of a subtraction, so the slot can be negative as well as too
  // large.
  if (iSlot < 0 || iSlot >= ctSlots) return EmptyName();
  // The name is read from the marker class's own field, so the entity has to be cast first; a null
  // result falls through to the "not set" text.
  if (const Marker *penMarker = VxAs<Marker>(apenSlots[iSlot].get(), dec)) return penMarker->m_strName;
  return MarkerNotSet();
}
// Gives null both for an empty slot and for a slot out of range, so callers need a single test for
// either.
template <INDEX ctSlots> CEntity *SlotEntity(const CEntityPointer (&apenSlots)[ctSlots], INDEX iSlot) {
  if (iSlot < 0 || iSlot >= ctSlots) return nullptr;
  return apenSlots[iSlot].get();
}

// Whether the offset lies in one of the slot arrays.
template <INDEX ctSlots>
bool InSlots(const CWorldBase *pen, const CEntityPointer (&apenSlots)[ctSlots], SLONG slOffset) {
  // The property offset counts bytes from the start of the entity, so the array's place is
  // measured from the same point.
  const SLONG slFirst =
      (SLONG)(reinterpret_cast<const char *>(&apenSlots[0]) - reinterpret_cast<const char *>(pen));
  // The end is exclusive: the offset just past the last slot already belongs to whatever follows
  // the array.
  return slOffset >= slFirst && slOffset < slFirst + (SLONG)sizeof(apenSlots);
}

} // namespace

// Defined here and not in the header because the table it counts is local to this file.
const INDEX CWorldBase::ctStandardForces = (INDEX)ARRAYCOUNT(_asfStandardForces);

CWorldBase::CWorldBase() = default;
CWorldBase::~CWorldBase() = default;

// The member initialiser in the header leaves opacity at zero; this is where it becomes 1.0. The
// loops take the pointers by reference, so they clear the slots themselves and not copies.
void CWorldBase::SetDefaultProperties() {
  m_strName = "World Base";
  m_strDescription = "";
  m_bZoning = FALSE;
  m_bBackground = FALSE;
  m_bAnchored = FALSE;
  for (CEntityPointer &pen : m_apenGravity)
    pen = nullptr;
  for (CEntityPointer &pen : m_apenFog)
    pen = nullptr;
  for (CEntityPointer &pen : m_apenHaze)
    pen = nullptr;
  for (CEntityPointer &pen : m_apenMirror)
    pen = nullptr;
  for (CEntityPointer &pen : m_apenGradient)
    pen = nullptr;
  m_cbClassificationBits = 0;
  m_vbVisibilityBits = 0;
  m_fOpacity = 1.0f;
  CEntity::SetDefaultProperties();
}

FLOAT CWorldBase::GetOpacity() {
  return m_fOpacity;
}

SLONG CWorldBase::GetUsedMemory() {
  // The size difference adds just the bytes this class has beyond CEntity, whose own share the
  // base call has counted. The string lengths stand for text held outside the object.
  return CEntity::GetUsedMemory() + (SLONG)(sizeof(CWorldBase) - sizeof(CEntity)) + m_strName.Length() +
         m_strDescription.Length();
}

BOOL CWorldBase::HandleEvent(const CEntityEvent &ee) {
  // Any other event is reported as not handled.
  if (ee.ee_slEvent != EVENTCODE_ETeleport) return FALSE;
  // The flags take effect at once, and the booleans are set with them because Main derives the
  // flags from the booleans and would otherwise clear them again if it ran later.
  SetFlags(GetFlags() | ENF_ZONING | ENF_ANCHORED);
  m_bZoning = TRUE;
  m_bAnchored = TRUE;
  return TRUE;
}

const CTString &CWorldBase::GetName() const {
  return m_strName;
}

const CTString &CWorldBase::GetDescription() const {
  return m_strDescription;
}

BOOL CWorldBase::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  // An empty target is refused for every property, before the offset is looked at.
  if (penTarget == nullptr) return FALSE;
  // The slot arrays don't overlap, so at most one of these tests can match and their order doesn't
  // matter.
  if (InSlots(this, m_apenGradient, slPropertyOffset))
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_GRADIENT_MARKER);
  if (InSlots(this, m_apenGravity, slPropertyOffset)) {
    // Two classes fit here because the force queries reach the slot's entity through CEntity's own
    // methods and never cast it to a marker.
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_GRAVITY_MARKER) ||
           CEntity::IsDerivedFromClass(penTarget, CLASSNAME_GRAVITY_ROUTER);
  }
  if (InSlots(this, m_apenMirror, slPropertyOffset))
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_MIRROR_MARKER);
  if (InSlots(this, m_apenFog, slPropertyOffset))
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_FOG_MARKER);
  if (InSlots(this, m_apenHaze, slPropertyOffset))
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_HAZE_MARKER);
  // Offsets outside the five slot arrays are left to the base class.
  return CEntity::IsTargetValid(slPropertyOffset, penTarget);
}

const CTString &CWorldBase::GetForceName(INDEX iForce) {
  if (iForce >= 0 && iForce < ctStandardForces) return StandardForceName(iForce);
  // With ten rows, force 13 becomes slot 3. A negative force number stays negative and is caught
  // by the next test.
  const INDEX iSlot = iForce - ctStandardForces;
  if (iSlot < 0 || iSlot >= GRAVITY_SLOTS) return EmptyName();
  // The slot's entity is asked for force 0, not for the world's number, which only has meaning in
  // this brush's numbering.
  if (CEntity *pen = m_apenGravity[iSlot].get()) return pen->GetForceName(0);
  return MarkerNotSet();
}

void CWorldBase::GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                          CForceStrength &fsField) {
  // The slots are tried first. Force 3 gives slot -7, hence null, and goes on to the standard rows
  // below; force 12 gives slot 2.
  if (CEntity *pen = SlotEntity(m_apenGravity, iForce - ctStandardForces)) {
    pen->GetForce(0, vPoint, fsGravity, fsField);
    // Leaving here keeps the field the slot's entity wrote, which the lines below would zero.
    return;
  }
  // Negative numbers, empty slots and numbers past the last slot all end in the fallback, so the
  // gravity is always filled in on this path.
  if (GetStandardForce(iForce, vPoint, fsGravity, fsField) < 0) fsGravity = _fsFallback;
  // A standard force has no field. Only the two magnitudes are zeroed; the field's direction stays
  // as the caller had it.
  fsField.fs_fAcceleration = 0.0f;
  fsField.fs_fVelocity = 0.0f;
}

CEntity *CWorldBase::GetForceController(INDEX iForce) {
  // Only a filled slot can have a controller; standard rows, empty slots and unknown numbers give
  // null.
  if (CEntity *pen = SlotEntity(m_apenGravity, iForce - ctStandardForces)) return pen->GetForceController(0);
  return nullptr;
}

INDEX CWorldBase::GetStandardForce(INDEX iForce, const FLOAT3D &, CForceStrength &fsGravity,
                                   CForceStrength &) {
  // Row 0 is a valid answer, so failure has to be -1 and callers must test for a negative result,
  // not for zero.
  if (iForce < 0 || iForce >= ctStandardForces) return -1;
  fsGravity = _asfStandardForces[iForce].sf_fsGravity;
  return iForce;
}

const CTString &CWorldBase::GetFogName(INDEX iFog) {
  // Fog and haze numbers are slot indices from 0, unlike mirrors and gradients.
  return SlotName<CFogMarker>(m_apenFog, iFog, CFogMarker_DLLClass);
}

BOOL CWorldBase::GetFog(INDEX iFog, CFogParameters &fpFog) {
  CFogMarker *penMarker = VX_AS(CFogMarker, SlotEntity(m_apenFog, iFog));
  // Covers an empty slot, a number out of range and a failed cast; the caller's record is left
  // untouched.
  if (penMarker == nullptr) return FALSE;
  penMarker->GetFog(fpFog);
  return TRUE;
}

const CTString &CWorldBase::GetHazeName(INDEX iHaze) {
  return SlotName<CHazeMarker>(m_apenHaze, iHaze, CHazeMarker_DLLClass);
}

BOOL CWorldBase::GetHaze(INDEX iHaze, CHazeParameters &hpHaze, FLOAT3D &vViewDir) {
  CHazeMarker *penMarker = VX_AS(CHazeMarker, SlotEntity(m_apenHaze, iHaze));
  // As with fog, neither the haze record nor the view direction is written when there is no
  // marker.
  if (penMarker == nullptr) return FALSE;
  penMarker->GetHaze(hpHaze, vViewDir);
  return TRUE;
}

const CTString &CWorldBase::GetMirrorName(INDEX iMirror) {
  return MirrorNameWith(m_apenMirror, iMirror);
}

BOOL CWorldBase::GetMirror(INDEX iMirror, CMirrorParameters &mpMirror) {
  return MirrorWith(m_apenMirror, iMirror, mpMirror);
}

const CTString &CWorldBase::MirrorNameWith(const CEntityPointer (&apenSlots)[MIRROR_SLOTS], INDEX iMirror) {
  if (iMirror >= 1 && iMirror <= STANDARD_MIRRORS) return StandardMirrorName(iMirror);
  // Numbers 1 to 8 have been answered above, so this catches 0 and negatives only.
  if (iMirror <= STANDARD_MIRRORS) return EmptyName();
  // Mirror 9 is slot 0 and mirror 13 is slot 4; mirror 14 gives slot 5, which SlotName answers
  // with the empty name.
  return SlotName<CMirrorMarker>(apenSlots, iMirror - STANDARD_MIRRORS - 1, CMirrorMarker_DLLClass);
}

BOOL CWorldBase::MirrorWith(const CEntityPointer (&apenSlots)[MIRROR_SLOTS], INDEX iMirror,
                            CMirrorParameters &mpMirror) {
  if (iMirror >= 1 && iMirror <= STANDARD_MIRRORS) {
    // A plain mirror: the rest of the record is not read.
    mpMirror.mp_ulMirrorType = WRT_MIRROR;
    // A standard mirror needs no marker, so this succeeds even when all the slots are empty.
    return TRUE;
  }
  if (iMirror <= STANDARD_MIRRORS) return FALSE;
  // The same shift as in MirrorNameWith; the two must agree, or a mirror's name would belong to
  // another slot's parameters.
  CMirrorMarker *penMarker = VX_AS(CMirrorMarker, SlotEntity(apenSlots, iMirror - STANDARD_MIRRORS - 1));
  if (penMarker == nullptr) return FALSE;
  penMarker->GetMirror(mpMirror);
  return TRUE;
}

const CTString &CWorldBase::GetGradientName(INDEX iGradient) {
  if (iGradient < 1 || iGradient > GRADIENT_SLOTS) return EmptyName();
  // The name comes through CEntity's GetName, so no cast to a marker class is needed here.
  if (CEntity *pen = m_apenGradient[iGradient - 1].get()) return pen->GetName();
  return MarkerNotSet();
}

BOOL CWorldBase::GetGradient(INDEX iGradient, CGradientParameters &gpGradient) {
  if (iGradient < 1 || iGradient > GRADIENT_SLOTS) return FALSE;
  CEntity *pen = m_apenGradient[iGradient - 1].get();
  // A filled slot can still answer FALSE, since the marker's own result is passed on. The null
  // test must come first.
  return pen != nullptr && pen->GetGradient(0, gpGradient);
}

ULONG CWorldBase::GetVisTweaks() {
  // Both bit sets share one word, so a bit set in either property is set in the answer.
  return m_cbClassificationBits | m_vbVisibilityBits;
}

void CWorldBase::UncacheShadowsForGradientMarker(CEntity *penMarker) {
  for (INDEX iSlot = 0; iSlot < GRADIENT_SLOTS; iSlot++) {
    // There is no early exit, because one marker may fill several slots. Slot 0 is reported as
    // gradient 1, in line with GetGradient.
    if (m_apenGradient[iSlot].get() == penMarker) UncacheShadowsForGradient(iSlot + 1);
  }
}

// Sets or clears the flag by the boolean, keeping the other bits.
static ULONG FlagBy(ULONG ulFlags, ULONG ulFlag, BOOL bSet) {
  return bSet ? (ulFlags | ulFlag) : (ulFlags & ~ulFlag);
}

BOOL CWorldBase::Main(const CEntityEvent &) {
  // The entity is made a brush before its flags are read and changed further down.
  InitAsBrush();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_WORLD_BRUSH);
  // The text is rebuilt from the booleans on each run, so a zoning and anchored brush reads
  // "zoning anchored".
  m_strDescription = m_bZoning ? "zoning" : "non zoning";
  if (m_bBackground) m_strDescription += " background";
  if (m_bAnchored) m_strDescription += " anchored";
  ULONG ulFlags = GetFlags();
  // Each flag is cleared as well as set, so a boolean switched off since the last run takes its
  // flag away.
  ulFlags = FlagBy(ulFlags, ENF_ZONING, m_bZoning);
  ulFlags = FlagBy(ulFlags, ENF_BACKGROUND, m_bBackground);
  ulFlags = FlagBy(ulFlags, ENF_ANCHORED, m_bAnchored);
  SetFlags(ulFlags);
  // Nothing waits for events here: the state ends as soon as the brush is set up.
  Return(StateMain, EVoid());
  return TRUE;
}
