// The current weapon's view models, its muzzle flares and lights, the weapons' sound set-up, and the firing
// placement: the point from which every weapon fires, placed by the same numbers that place the view model.
#include "weapons/PlayerWeapons.h"

#include "common/EntityHelpers.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Math/Functions.h>
#include <Engine/Sound/SoundObject.h>

#include <span>

namespace {

// One attachment of a view model: position, model, texture, reflection and specular textures.
struct Attachment {
  INDEX iPosition;
  SLONG idModel;
  SLONG idTexture;
  // A 0 in this or the next field stands for no such texture, as in the rows for shells and flame.
  SLONG idReflection;
  SLONG idSpecular;
};

using W = CPlayerWeapons;
constexpr SLONG LightMetal = W::TEXTURE_REFLECTION_LIGHT_METAL01;
constexpr SLONG Medium = W::TEXTURE_SPECULAR_MEDIUM;

constexpr Attachment _aattKnife[] = {
    {0, W::MODEL_KNIFE_ITEM, W::TEXTURE_KNIFE_ITEM, W::TEXTURE_REFLECTION_BW_RIPLES02,
     W::TEXTURE_SPECULAR_WEAK},
};
// The position number, not the row, decides which slot a part fills, so rows may stand in any
// order. Other code finds parts by that number, so renumbering one means following its users.
constexpr Attachment _aattColt[] = {
    {1, W::MODEL_COLT_BULLETS, W::TEXTURE_COLT_BULLETS, W::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, Medium},
    {2, W::MODEL_COLT_COCK, W::TEXTURE_COLT_COCK, W::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, Medium},
    {0, W::MODEL_COLT_MAIN, W::TEXTURE_COLT_MAIN, W::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, Medium},
};
constexpr Attachment _aattSingleShotgun[] = {
    {1, W::MODEL_SINGLE_SHOTGUN_BARRELS, W::TEXTURE_SINGLE_SHOTGUN_BARRELS, W::TEXTURE_REFLECTION_DARK_METAL,
     W::TEXTURE_SPECULAR_WEAK},
    {0, W::MODEL_SINGLE_SHOTGUN_HANDLE, W::TEXTURE_SINGLE_SHOTGUN_HANDLE, W::TEXTURE_REFLECTION_DARK_METAL,
     Medium},
    {2, W::MODEL_SINGLE_SHOTGUN_SLIDER, W::TEXTURE_SINGLE_SHOTGUN_BARRELS, W::TEXTURE_REFLECTION_DARK_METAL,
     Medium},
};
constexpr Attachment _aattDoubleShotgun[] = {
    {1, W::MODEL_DOUBLE_SHOTGUN_BARRELS, W::TEXTURE_DOUBLE_SHOTGUN_BARRELS, W::TEXTURE_REFLECTION_BW_RIPLES01,
     Medium},
    {0, W::MODEL_DOUBLE_SHOTGUN_HANDLE, W::TEXTURE_DOUBLE_SHOTGUN_HANDLE, LightMetal, Medium},
    {2, W::MODEL_DOUBLE_SHOTGUN_SWITCH, W::TEXTURE_DOUBLE_SHOTGUN_SWITCH, LightMetal, Medium},
    {3, W::MODEL_DOUBLE_SHOTGUN_AMMO, W::TEXTURE_DOUBLE_SHOTGUN_AMMO, 0, 0},
};
constexpr Attachment _aattTommyGun[] = {
    {0, W::MODEL_TOMMY_GUN_BODY, W::TEXTURE_TOMMY_GUN_BODY, LightMetal, Medium},
    {1, W::MODEL_TOMMY_GUN_SLIDER, W::TEXTURE_TOMMY_GUN_BODY, 0, Medium},
};
// Position 1 must remain the barrels, because RotateMinigun turns attachment 1, and position 0 the
// body, which carries the muzzle flare.
constexpr Attachment _aattMiniGun[] = {
    {1, W::MODEL_MINI_GUN_BARRELS, W::TEXTURE_MINI_GUN_BARRELS, LightMetal, Medium},
    {0, W::MODEL_MINI_GUN_BODY, W::TEXTURE_MINI_GUN_BODY, LightMetal, Medium},
    {2, W::MODEL_MINI_GUN_ENGINE, W::TEXTURE_MINI_GUN_BARRELS, LightMetal, Medium},
};
constexpr Attachment _aattRocketLauncher[] = {
    {0, W::MODEL_ROCKET_LAUNCHER_BODY, W::TEXTURE_ROCKET_LAUNCHER_BODY, LightMetal, Medium},
    {1, W::MODEL_ROCKET_LAUNCHER_ROTATING_PART, W::TEXTURE_ROCKET_LAUNCHER_ROTATING_PART, LightMetal, Medium},
    {2, W::MODEL_ROCKET_LAUNCHER_ROCKET, W::TEXTURE_ROCKET_LAUNCHER_ROCKET, LightMetal, Medium},
    {3, W::MODEL_ROCKET_LAUNCHER_ROCKET, W::TEXTURE_ROCKET_LAUNCHER_ROCKET, LightMetal, Medium},
    {4, W::MODEL_ROCKET_LAUNCHER_ROCKET, W::TEXTURE_ROCKET_LAUNCHER_ROCKET, LightMetal, Medium},
};
constexpr Attachment _aattGrenadeLauncher[] = {
    {1, W::MODEL_GRENADE_LAUNCHER_BODY, W::TEXTURE_GRENADE_LAUNCHER_BODY, LightMetal, Medium},
    {2, W::MODEL_GRENADE_LAUNCHER_MOVING_PIPE, W::TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE, LightMetal, Medium},
    {0, W::MODEL_GRENADE_LAUNCHER_GRENADE_BACK, W::TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE, LightMetal, Medium},
};
// Position 1 must remain the blade: SetCurrentWeaponModel hangs the teeth on it.
constexpr Attachment _aattChainsaw[] = {
    {0, W::MODEL_CHAINSAW_BODY, W::TEXTURE_CHAINSAW_BODY, LightMetal, Medium},
    {1, W::MODEL_CHAINSAW_BLADE, W::TEXTURE_CHAINSAW_BLADE, LightMetal, Medium},
};
constexpr Attachment _aattFlamer[] = {
    {0, W::MODEL_FLAMER_BODY, W::TEXTURE_FLAMER_BODY, LightMetal, Medium},
    {1, W::MODEL_FLAMER_FUEL_RESERVOIR, W::TEXTURE_FLAMER_FUEL_RESERVOIR, LightMetal, Medium},
    {2, W::MODEL_FLAMER_FLAME, W::TEXTURE_FLAME, 0, 0},
};
constexpr Attachment _aattLaser[] = {
    {0, W::MODEL_LASER_BODY, W::TEXTURE_LASER_BODY, LightMetal, Medium},
    {1, W::MODEL_LASER_BARREL, W::TEXTURE_LASER_BARREL, LightMetal, Medium},
    {2, W::MODEL_LASER_BARREL, W::TEXTURE_LASER_BARREL, LightMetal, Medium},
    {3, W::MODEL_LASER_BARREL, W::TEXTURE_LASER_BARREL, LightMetal, Medium},
    {4, W::MODEL_LASER_BARREL, W::TEXTURE_LASER_BARREL, LightMetal, Medium},
};
constexpr Attachment _aattSniper[] = {
    {0, W::MODEL_SNIPER_BODY, W::TEXTURE_SNIPER_BODY, LightMetal, Medium},
};
constexpr Attachment _aattCannon[] = {
    {0, W::MODEL_CANNON_BODY, W::TEXTURE_CANNON_BODY, LightMetal, Medium},
};

// A weapon's main model: model, texture, attachments, the attachment that carries the muzzle flare (-1 for
// none) and the animation played when it is set up (-1 for none).
struct ViewModel {
  SLONG idModel;
  SLONG idTexture;
  // Only a view of one of the tables above; they are constants that live as long as the program,
  // so nothing is copied or freed.
  std::span<const Attachment> aattAttachments;
  INDEX iFlareAttachment;
  INDEX iAnim;
};
// Indexed directly by the weapon number, so the rows must follow the order of the weapon
// constants. The given size makes a row too many a compile error, but a missing row would silently
// be filled with zeros. The first row is a filler, as SetCurrentWeaponModel returns before the
// lookup when no weapon is held.
const ViewModel _avmViewModels[WEAPON_IRONCANNON + 1] = {
    {0, 0, {}, -1, -1},
    {W::MODEL_KNIFE, W::TEXTURE_HAND, _aattKnife, -1, 3},
    {W::MODEL_COLT, W::TEXTURE_HAND, _aattColt, 0, 4},
    {W::MODEL_COLT, W::TEXTURE_HAND, _aattColt, 0, 4},
    {W::MODEL_SINGLE_SHOTGUN, W::TEXTURE_HAND, _aattSingleShotgun, 1, 1},
    {W::MODEL_DOUBLE_SHOTGUN, W::TEXTURE_HAND, _aattDoubleShotgun, 1, 3},
    {W::MODEL_TOMMY_GUN, W::TEXTURE_HAND, _aattTommyGun, 0, -1},
    {W::MODEL_MINI_GUN, W::TEXTURE_HAND, _aattMiniGun, 0, -1},
    {W::MODEL_ROCKET_LAUNCHER, W::TEXTURE_ROCKET_LAUNCHER_BODY, _aattRocketLauncher, -1, -1},
    {W::MODEL_GRENADE_LAUNCHER, W::TEXTURE_GRENADE_LAUNCHER_BODY, _aattGrenadeLauncher, -1, -1},
    {W::MODEL_CHAINSAW, W::TEXTURE_HAND, _aattChainsaw, -1, -1},
    {W::MODEL_FLAMER, W::TEXTURE_HAND, _aattFlamer, -1, -1},
    {W::MODEL_LASER, W::TEXTURE_HAND, _aattLaser, -1, -1},
    {W::MODEL_SNIPER, W::TEXTURE_SNIPER_BODY, _aattSniper, 0, -1},
    {W::MODEL_CANNON, W::TEXTURE_CANNON_BODY, _aattCannon, -1, -1},
};

void SetUpViewModel(CEntity *pen, CModelObject &mo, const ViewModel &vm) {
  // The model object is reused from weapon to weapon; without this, parts of the previous one
  // would stay attached.
  mo.RemoveAllAttachmentModels();
  SetComponents(pen, mo, vm.idModel, vm.idTexture, 0, 0, 0);
  for (const Attachment &att : vm.aattAttachments) {
    AddAttachmentToModel(pen, mo, att.iPosition, att.idModel, att.idTexture, att.idReflection, att.idSpecular,
                         0);
  }
  // Runs after the loop because the flare hangs on an attached part and not on the main model: for
  // the single shotgun that is attachment 1, the barrels.
  if (vm.iFlareAttachment >= 0) {
    if (CAttachmentModelObject *pamo = mo.GetAttachmentModel(vm.iFlareAttachment)) {
      AddAttachmentToModel(pen, pamo->amo_moModelObject, 0, W::MODEL_FLARE, W::TEXTURE_FLARE, 0, 0, 0);
    }
  }
  // Animation 0 is a valid choice, hence -1 for none and the test against zero.
  if (vm.iAnim >= 0) mo.PlayAnim(vm.iAnim, 0);
}

// The weapon holder's flare states live on the prediction tail.
CPlayerWeapons *PredictionTail(CPlayerWeapons &plw) {
  // The unchecked cast holds because the copies made for prediction are of the same class as the
  // entity they stand for.
  return static_cast<CPlayerWeapons *>(plw.GetPredictionTail());
}

// The height of the eyes the third-person view fires from.
constexpr FLOAT EyesHeightThirdPerson = 1.25118f;

} // namespace

void CPlayerWeapons::SetCurrentWeaponModel() {
  const INDEX iWeapon = m_iCurrentWeapon;
  // This test also guards the table below, which would otherwise be read outside its bounds.
  if (iWeapon <= WEAPON_NONE || iWeapon > WEAPON_IRONCANNON) {
    m_moWeapon.RemoveAllAttachmentModels();
    m_moWeapon.SetData(nullptr);
    return;
  }
  const ViewModel &vm = _avmViewModels[iWeapon];
  if (iWeapon == WEAPON_DOUBLECOLT) {
    // The left gun is the right one mirrored.
    SetUpViewModel(this, m_moWeaponSecond, vm);
    // The negative x stretch stays on m_moWeaponSecond after the weapon is changed; the double
    // shotgun, which shares that object, has to set its own.
    m_moWeaponSecond.StretchModel(FLOAT3D(-1.0f, 1.0f, 1.0f));
  }
  if (iWeapon == WEAPON_CHAINSAW) {
    SetUpViewModel(this, m_moWeapon, vm);
    // The teeth are attached to the blade's own model so that they move with it, which is why the
    // blade must already have been added by SetUpViewModel.
    if (CAttachmentModelObject *pamoBlade = m_moWeapon.GetAttachmentModel(1)) {
      AddAttachmentToModel(this, pamoBlade->amo_moModelObject, 0, MODEL_CHAINSAW_TEETH,
                           TEXTURE_CHAINSAW_TEETH, 0, 0, 0);
    }
    return;
  }
  SetUpViewModel(this, m_moWeapon, vm);
  if (iWeapon == WEAPON_DOUBLESHOTGUN) {
    m_moWeaponSecond.RemoveAllAttachmentModels();
    SetComponents(this, m_moWeaponSecond, MODEL_DOUBLE_SHOTGUN_HAND_WITH_AMMO, TEXTURE_HAND, 0, 0, 0);
    // Clears the mirroring that the double Colts may have left on this shared model; the hand with
    // the shells would otherwise appear reversed.
    m_moWeaponSecond.StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
  }
}

// Steps shared by every firing placement: the weapon's table position in the view frame, moved by the offset
// and scaled with the view model's field of view.
static void WeaponFrameRelative(const CPlayerWeapons &plw, const FLOAT3D &vOffset, CPlacement3D &plPos,
                                BOOL bResetZ, BOOL bSniperFromEye) {
  const INDEX w = WeaponViewIndex(plw.m_iCurrentWeapon);
  FLOAT3D vWeapon(WeaponViewX[w], WeaponViewY[w], WeaponViewZ[w]);
  // Flips only the sideways coordinate of the table position: 0.2 becomes -0.2. The offset is
  // added later and is not flipped, so a caller who wants it mirrored must do so itself. Mirroring
  // also takes precedence over the sniper case.
  if (plw.m_bMirrorFire) {
    vWeapon(1) = -vWeapon(1);
  } else if (bSniperFromEye && plw.m_bSniping) {
    // A zoomed sniper fires from the eye.
    vWeapon = FLOAT3D(0.0f, 0.0f, 0.0f);
  }
  plPos.pl_PositionVector = vWeapon;
  // With a zero rotation this is a plain sum: a weapon at (0.2, -0.3, -0.5) and an offset of (0,
  // 0, -1) give (0.2, -0.3, -1.5). The orientation already in plPos is kept, which
  // CalcWeaponPositionImprecise relies on.
  plPos.RelativeToAbsoluteSmooth(CPlacement3D(vOffset, ANGLE3D(0.0f, 0.0f, 0.0f)));
  // A field of view of 90 degrees gives a factor of 1. At 60 degrees it is sin 30 / sin 45, about
  // 0.71, so an x of 0.2 becomes about 0.14. Weapon position and offset are scaled together, so
  // this must follow the sum.
  plPos.pl_PositionVector *= SinFast(WeaponViewFOV[w] / 2.0f) / SinFast(45.0f);
  // Drops the depth after scaling, so that the shot starts level with the eyes and not ahead of
  // them, while its sideways and vertical place stay.
  if (bResetZ) plPos.pl_PositionVector(3) = 0.0f;
}

// The last step: from the eyes (at the third-person view's fixed height, else raised by the animator's eye
// offset) into the world.
static void FromEyes(CPlayerWeapons &plw, CPlacement3D &plPos, BOOL bThirdPerson) {
  CPlayer *penPlayer = plw.GetPlayer();
  // Without a player the result stays relative to the eyes and is not a place in the world.
  if (penPlayer == nullptr) return;
  CPlacement3D plEyes = penPlayer->en_plViewpoint;
  if (bThirdPerson) {
    // Replaces the height, where the first-person branch adds to it: a viewpoint at 1.9 with an
    // eye offset of -0.1 fires from 1.8 in first person and from 1.25118 here. plEyes is a copy,
    // so the player's own viewpoint is untouched.
    plEyes.pl_PositionVector(2) = EyesHeightThirdPerson;
  } else if (const CPlayerAnimator *penAnimator = plw.GetAnimator()) {
    plEyes.pl_PositionVector(2) += penAnimator->m_fEyesOffset;
  }
  // The order is fixed: first from the eyes to the player, then from the player to the world. Each
  // step turns the position by its own frame, so swapping them would swing the point about the
  // wrong origin.
  plPos.RelativeToAbsoluteSmooth(plEyes);
  plPos.RelativeToAbsoluteSmooth(penPlayer->GetPlacement());
}

// vPos is an offset from the weapon in the view frame, x to the right, y up and negative z ahead:
// (0.2, 0, -0.31) lies to the right and in front. The orientation is cleared first because the
// later steps build on what plPos holds, and a caller's old angles would otherwise turn the shot.
void CPlayerWeapons::CalcWeaponPosition(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ) {
  plPos.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  WeaponFrameRelative(*this, vPos, plPos, bResetZ, TRUE);
  FromEyes(*this, plPos, FALSE);
}

// Takes the same path as CalcWeaponPosition, but from the fixed eye height, and a zoomed sniper
// keeps the weapon's table position.
void CPlayerWeapons::CalcWeaponPosition3rdPersonView(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ) {
  plPos.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  WeaponFrameRelative(*this, vPos, plPos, bResetZ, FALSE);
  FromEyes(*this, plPos, TRUE);
}

// The counterpart for positions between two ticks: the view-frame part is the same, but the
// player's GetLerpedWeaponPosition takes the place of FromEyes. Without a player, plPos is left in
// the view frame.
void CPlayerWeapons::CalcLerpedWeaponPosition(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ) {
  plPos.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  WeaponFrameRelative(*this, vPos, plPos, bResetZ, TRUE);
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  CPlacement3D plLerped;
  penPlayer->GetLerpedWeaponPosition(plPos.pl_PositionVector, plLerped);
  plPos = plLerped;
}

void CPlayerWeapons::CalcWeaponPositionImprecise(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ,
                                                 FLOAT fImprecision) {
  // Pitch is drawn first.
  const FLOAT fPitch = FRnd();
  // Two separate statements fix the order of the draws. As arguments of one call their order would
  // be left open by C++, and the same random sequence could give different shots on different
  // compilers.
  const FLOAT fHeading = FRnd();
  // Each angle strays by at most half of fImprecision to either side: with 4, a draw of 0.75 gives
  // 1 degree and a draw of 0 gives -2. It is set before the two steps below, which carry it into
  // the world.
  plPos.pl_OrientationAngle = ANGLE3D((fHeading - 0.5f) * fImprecision, (fPitch - 0.5f) * fImprecision, 0.0f);
  WeaponFrameRelative(*this, vPos, plPos, bResetZ, TRUE);
  FromEyes(*this, plPos, FALSE);
}

// A pending weapon change counts as a release, so the firing loops end by their usual path even
// while the button is down.
BOOL CPlayerWeapons::HoldingFire() const {
  return m_bFireWeapon && !m_bChangeWeapon;
}

void CPlayerWeapons::SetFlare(INDEX iFlare, INDEX iAction) {
  // Only the head of the prediction chain acts, and it writes to the tail, so a shot simulated by
  // several copies sets the flare in one place.
  if (!IsPredictionHead()) return;
  CPlayerWeapons *penTail = PredictionTail(*this);
  CPlayerAnimator *penAnimator = GetAnimator();
  // Any number other than 1 means the first flare.
  if (iFlare == 1) {
    penTail->m_iSecondFlare = iAction;
    if (penAnimator != nullptr) penAnimator->m_iSecondFlareState = iAction;
  } else {
    penTail->m_iFlare = iAction;
    if (penAnimator != nullptr) penAnimator->m_iFlareState = iAction;
  }
}

// Does nothing without a player or without light data, so the firing code can call it
// unconditionally.
void CPlayerWeapons::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer != nullptr && penPlayer->m_aoLight.HasData()) penPlayer->m_aoLight.PlayAnim(iAnim, ulFlags);
}

void CPlayerWeapons::Setup3DSoundParameters() {
  CPlayer *penPlayer = GetPlayer();
  if (penPlayer == nullptr) return;
  for (CSoundObject *pso : {&penPlayer->m_soWeaponSound1, &penPlayer->m_soWeaponSound2,
                            &penPlayer->m_soWeaponSound3, &penPlayer->m_soWeaponSound4}) {
    // Falloff 50, hot spot 5, volume 1 and normal pitch. This also lifts the zero volume that
    // MiniGunFire_04 leaves on sound 1, which would otherwise keep that channel mute.
    pso->Set3DParameters(50.0f, 5.0f, 1.0f, 1.0f);
  }
  // The action sound starts at volume 0, so it stays unheard until its parameters are set again.
  penPlayer->m_soAction.Set3DParameters(30.0f, 3.0f, 0.0f, 1.0f);
}
