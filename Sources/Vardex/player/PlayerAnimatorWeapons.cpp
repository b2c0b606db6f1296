// The weapon or item a player carries as others see it: a tree of models hung on the body for the weapon in
// hand, mirrored into the render body, and the muzzle flare shown for one tick when the weapons fire.
#include "common/EntityHelpers.h"
#include "common/Rand15.h"
#include "common/Reminder.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <vector>

using enum CPlayerAnimator::Component;

namespace {

// A model hung at an attachment, with its textures (0 for none) and what hangs on it in turn.
struct AttachmentNode {
  // Counted on the parent's model: on the body for an item, on the item for a part, on the part
  // for a flare.
  INDEX iAttachment;
  ULONG ulModel;
  ULONG ulTexture;
  ULONG ulReflection = 0;
  ULONG ulSpecular = 0;
  // Hung in list order once this node itself is in place; their indices are attachments of this
  // node's model, not of the body.
  std::vector<AttachmentNode> anParts = {};
};

// The body attachment an item goes on, with its tree; the double colt hangs two of them.
struct WeaponTree {
  // An empty list hangs nothing, as in the first row of the table.
  std::vector<AttachmentNode> anItems;
};

constexpr ULONG R1 = TEXTURE_REFLECTION_BW_RIPLES01;
constexpr ULONG R2 = TEXTURE_REFLECTION_BW_RIPLES02;
constexpr ULONG LM = TEXTURE_REFLECTION_LIGHT_METAL01;
constexpr ULONG LB = TEXTURE_REFLECTION_LIGHT_BLUE_METAL01;
constexpr ULONG DM = TEXTURE_REFLECTION_DARK_METAL;
constexpr ULONG GD = TEXTURE_REFLECTION_GOLD01;
constexpr ULONG SW = TEXTURE_SPECULAR_WEAK;
constexpr ULONG SM = TEXTURE_SPECULAR_MEDIUM;

// The attachments of the body and of the items, as the player's and the weapons' models number them.
constexpr INDEX BodyItemAttachment = 13;
constexpr INDEX BodySecondColtAttachment = 12;
// SyncWeapon mirrors just this range, 1 to 13, which takes in the second colt at 12 and the
// carried item at 13. The body's attachment 0 lies outside it, and an item hung beyond 13 would
// not reach the render body.
constexpr INDEX FirstWeaponAttachment = 1;
constexpr INDEX LastWeaponAttachment = 13;

// Copied into the tree of each weapon that flares, at attachment 0 of the part that carries it,
// which is why the flare paths below end in 0.
const AttachmentNode FlareNode{0, MODEL_FLARE, TEXTURE_FLARE};

// The two colts differ only in where they hang on the body. The flare sits under the main part, so
// its path is the given attachment, then 0, then 0.
AttachmentNode Colt(INDEX iAttachment) {
  return {iAttachment,
          MODEL_COLT_ITEM,
          TEXTURE_COLT_MAIN,
          0,
          0,
          {{1, MODEL_COLT_BULLETS, TEXTURE_COLT_BULLETS, LB, SM},
           {2, MODEL_COLT_COCK, TEXTURE_COLT_COCK, LB, SM},
           {0, MODEL_COLT_MAIN, TEXTURE_COLT_MAIN, LB, SM, {FlareNode}}}};
}

// By WeaponType, in the order the parts are added.
const std::vector<WeaponTree> &WeaponTrees() {
  // The row is picked by the weapon's number, so a new weapon needs its row here, its entry in
  // ItemAttachmentOf and, if it flares, its path in FlarePathOf. The table is built on the first
  // call and shared from then on.
  static const std::vector<WeaponTree> _awt = {
      {},
      {{{2, MODEL_KNIFE_ITEM, TEXTURE_KNIFE_ITEM, R2, SW}}},
      {{Colt(1)}},
      {{Colt(BodySecondColtAttachment), Colt(1)}},
      {{{3,
         MODEL_SINGLE_SHOTGUN_ITEM,
         TEXTURE_SINGLE_SHOTGUN_HANDLE,
         0,
         0,
         {{1, MODEL_SINGLE_SHOTGUN_BARRELS, TEXTURE_SINGLE_SHOTGUN_BARRELS, DM, SW, {FlareNode}},
          {0, MODEL_SINGLE_SHOTGUN_HANDLE, TEXTURE_SINGLE_SHOTGUN_HANDLE, DM, SM},
          {2, MODEL_SINGLE_SHOTGUN_SLIDER, TEXTURE_SINGLE_SHOTGUN_BARRELS, DM, SM}}}}},
      {{{4,
         MODEL_DOUBLE_SHOTGUN_ITEM,
         TEXTURE_DOUBLE_SHOTGUN_HANDLE,
         0,
         0,
         {{1, MODEL_DOUBLE_SHOTGUN_BARRELS, TEXTURE_DOUBLE_SHOTGUN_BARRELS, R1, SM, {FlareNode}},
          {0, MODEL_DOUBLE_SHOTGUN_HANDLE, TEXTURE_DOUBLE_SHOTGUN_HANDLE, LM, SM},
          {2, MODEL_DOUBLE_SHOTGUN_SWITCH, TEXTURE_DOUBLE_SHOTGUN_SWITCH, LM, SM}}}}},
      {{{6,
         MODEL_TOMMY_GUN_ITEM,
         TEXTURE_TOMMY_GUN_BODY,
         0,
         0,
         {{0, MODEL_TOMMY_GUN_BODY, TEXTURE_TOMMY_GUN_BODY, LM, SM, {FlareNode}},
          {1, MODEL_TOMMY_GUN_SLIDER, TEXTURE_TOMMY_GUN_BODY, LM, SM}}}}},
      {{{10,
         MODEL_MINI_GUN_ITEM,
         TEXTURE_MINI_GUN_BODY,
         0,
         0,
         {{1, MODEL_MINI_GUN_BARRELS, TEXTURE_MINI_GUN_BARRELS, LM, SM},
          {0, MODEL_MINI_GUN_BODY, TEXTURE_MINI_GUN_BODY, LM, SM, {FlareNode}},
          {2, MODEL_MINI_GUN_ENGINE, TEXTURE_MINI_GUN_BARRELS, LM, SM}}}}},
      {{{11,
         MODEL_ROCKET_LAUNCHER_ITEM,
         TEXTURE_ROCKET_LAUNCHER_BODY,
         0,
         0,
         {{0, MODEL_ROCKET_LAUNCHER_BODY, TEXTURE_ROCKET_LAUNCHER_BODY, LM, SM},
          {1, MODEL_ROCKET_LAUNCHER_ROTATING_PART, TEXTURE_ROCKET_LAUNCHER_ROTATING_PART, LM, SM},
          {2, MODEL_ROCKET_LAUNCHER_ROCKET, TEXTURE_ROCKET_LAUNCHER_ROCKET, LM, SM},
          {3, MODEL_ROCKET_LAUNCHER_ROCKET, TEXTURE_ROCKET_LAUNCHER_ROCKET, LM, SM},
          {4, MODEL_ROCKET_LAUNCHER_ROCKET, TEXTURE_ROCKET_LAUNCHER_ROCKET, LM, SM},
          {5, MODEL_ROCKET_LAUNCHER_ROCKET, TEXTURE_ROCKET_LAUNCHER_ROCKET, LM, SM}}}}},
      {{{8,
         MODEL_GRENADE_LAUNCHER_ITEM,
         TEXTURE_GRENADE_LAUNCHER_BODY,
         0,
         0,
         {{1, MODEL_GRENADE_LAUNCHER_BODY, TEXTURE_GRENADE_LAUNCHER_BODY, LM, SM},
          {2, MODEL_GRENADE_LAUNCHER_MOVING_PIPE, TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE, LM, SM},
          {0, MODEL_GRENADE_LAUNCHER_GRENADE_BACK, TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE, LM, SM}}}}},
      {{{10,
         MODEL_CHAINSAW_FOR_PLAYER,
         TEXTURE_CHAINSAW_BODY,
         0,
         0,
         {{0, MODEL_CHAINSAW_BODY_FOR_PLAYER, TEXTURE_CHAINSAW_BODY, R2, SM},
          {1,
           MODEL_CHAINSAW_BLADE,
           TEXTURE_CHAINSAW_BLADE,
           LM,
           SM,
           {{0, MODEL_CHAINSAW_TEETH, TEXTURE_CHAINSAW_TEETH}}}}}}},
      {{{5,
         MODEL_FLAMER_ITEM,
         TEXTURE_FLAMER_BODY,
         0,
         0,
         {{0, MODEL_FLAMER_BODY, TEXTURE_FLAMER_BODY, R2, SM},
          {1, MODEL_FLAMER_FUEL_RESERVOIR, TEXTURE_FLAMER_FUEL_RESERVOIR, LM, SM},
          {2, MODEL_FLAMER_FLAME, TEXTURE_FLAME}}}}},
      {{{9,
         MODEL_LASER_ITEM,
         TEXTURE_LASER_BODY,
         0,
         0,
         {{0, MODEL_LASER_BODY, TEXTURE_LASER_BODY, LM, SM},
          {1, MODEL_LASER_BARREL, TEXTURE_LASER_BARREL, LM, SM},
          {2, MODEL_LASER_BARREL, TEXTURE_LASER_BARREL, LM, SM},
          {3, MODEL_LASER_BARREL, TEXTURE_LASER_BARREL, LM, SM},
          {4, MODEL_LASER_BARREL, TEXTURE_LASER_BARREL, LM, SM}}}}},
      {{{5,
         MODEL_SNIPER,
         TEXTURE_SNIPER_BODY,
         0,
         0,
         {{0, MODEL_SNIPER_BODY, TEXTURE_SNIPER_BODY, LM, SM, {FlareNode}}}}}},
      {{{7, MODEL_CANNON, TEXTURE_CANNON_BODY, 0, 0, {{0, MODEL_CANNON_BODY, TEXTURE_CANNON_BODY, LM, SM}}}}},
  };
  return _awt;
}

// The path from the body to each weapon's flare; none for the weapons without one.
struct FlarePath {
  // Body attachment, part, flare, and it must follow the tree: the single shotgun's {3, 1, 0} is
  // the item on the body's 3, the barrels at the item's 1 and the flare at the barrels' 0.
  INDEX aiPath[3];
};
const FlarePath *FlarePathOf(INDEX iWeapon) {
  static const FlarePath _fpColt{{1, 0, 0}}, _fpSingleShotgun{{3, 1, 0}}, _fpDoubleShotgun{{4, 1, 0}},
      _fpTommygun{{6, 0, 0}}, _fpMinigun{{10, 0, 0}}, _fpSniper{{5, 0, 0}};
  switch (iWeapon) {
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    // For the double colt this is the colt at attachment 1; the one at 12 has SecondColtFlare and
    // a flare state of its own.
    return &_fpColt;
  case WEAPON_SINGLESHOTGUN:
    return &_fpSingleShotgun;
  case WEAPON_DOUBLESHOTGUN:
    return &_fpDoubleShotgun;
  case WEAPON_TOMMYGUN:
    return &_fpTommygun;
  case WEAPON_MINIGUN:
    return &_fpMinigun;
  case WEAPON_SNIPER:
    return &_fpSniper;
  default:
    return nullptr;
  }
}
const FlarePath SecondColtFlare{{BodySecondColtAttachment, 0, 0}};
// Must match the minigun's row in WeaponTrees: the item on the body's 10, the barrels at the
// item's 1.
constexpr INDEX MinigunBarrelsPath[2] = {10, 1};

// What RemoveWeapon takes off the body for the weapon shown; -1 for nothing.
INDEX ItemAttachmentOf(INDEX iWeapon) {
  // Repeats the body attachments of WeaponTrees row by row. The double colt's entry is 1 alone,
  // because RemoveWeapon takes off the colt at 12 itself.
  static const INDEX _aiItem[] = {2, 2, 1, 1, 3, 4, 6, 10, 11, 8, 10, 5, 9, 5, 7};
  return iWeapon >= 0 && iWeapon < (INDEX)std::size(_aiItem) ? _aiItem[iWeapon] : -1;
}

// A flare state of FlareFired asks for a flare; ControlFlareAttachment answers it once and moves
// the state to FlareShown, from which the flare is later hidden.
constexpr INDEX FlareFired = 2;
constexpr INDEX FlareShown = 1;
constexpr INDEX ReminderWeaponChanged = 3;
constexpr INDEX PullItemAnimation = 46;
constexpr INDEX PickItemAnimation = 55;

// Walks down from a model, one attachment per step, and returns the last one reached. A null
// start, an empty path or a gap at any step gives null, so callers can ask for parts that are not
// hung at the moment.
CAttachmentModelObject *AttachmentAt(CModelObject *pmo, std::initializer_list<INDEX> aiPath) {
  CAttachmentModelObject *pamo = nullptr;
  for (INDEX i : aiPath) {
    if (pmo == nullptr) return nullptr;
    pamo = pmo->GetAttachmentModel(i);
    pmo = pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
  }
  return pamo;
}

CPlayerWeapons *WeaponsOf(const CPlayer *penPlayer) {
  return penPlayer != nullptr ? penPlayer->GetPlayerWeapons() : nullptr;
}

// A missing player or missing weapons count as WEAPON_NONE, so callers need no null check of their
// own.
INDEX CurrentWeapon(const CPlayer *penPlayer) {
  const CPlayerWeapons *penWeapons = WeaponsOf(penPlayer);
  return penWeapons != nullptr ? (INDEX)penWeapons->m_iCurrentWeapon : WEAPON_NONE;
}

} // namespace

// The render model carries its body at attachment 0. The result points into m_moRender, so fetch
// it anew rather than keep it: it is null while there is no player or no body there.
CModelObject *CPlayerAnimator::GetBodyRen() const {
  CPlayer *penPlayer = GetPlayer();
  CAttachmentModelObject *pamo = penPlayer != nullptr ? penPlayer->m_moRender.GetAttachmentModel(0) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// The leading :: in the call below is needed: without it the name would find this member instead
// of the free function.
void CPlayerAnimator::SetComponents(CModelObject *pmo, ULONG ulModel, ULONG ulTexture, ULONG ulReflection,
                                    ULONG ulSpecular, ULONG ulBump) {
  if (pmo == nullptr) return;
  ::SetComponents(this, *pmo, ulModel, ulTexture, ulReflection, ulSpecular, ulBump);
}

void CPlayerAnimator::AddAttachmentModel(CModelObject *pmo, INDEX iAttachment, ULONG ulModel, ULONG ulTexture,
                                         ULONG ulReflection, ULONG ulSpecular, ULONG ulBump) {
  if (pmo == nullptr) return;
  AddAttachmentToModel(this, *pmo, iAttachment, ulModel, ulTexture, ulReflection, ulSpecular, ulBump);
}

// Hangs the model on whatever m_pmoAttachmentTarget points at, so the target must be set first;
// with a null target nothing is added.
void CPlayerAnimator::AddWeaponAttachment(INDEX iAttachment, ULONG ulModel, ULONG ulTexture,
                                          ULONG ulReflection, ULONG ulSpecular, ULONG ulBump) {
  AddAttachmentModel(m_pmoAttachmentTarget, iAttachment, ulModel, ulTexture, ulReflection, ulSpecular,
                     ulBump);
}

// Moves the target one level down, into the model at this attachment. There is no step back up,
// and once a level is missing the target stays null until someone sets it again.
void CPlayerAnimator::SetAttachment(INDEX iAttachment) {
  CAttachmentModelObject *pamo =
      m_pmoAttachmentTarget != nullptr ? m_pmoAttachmentTarget->GetAttachmentModel(iAttachment) : nullptr;
  m_pmoAttachmentTarget = pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// Only adds: what hung before must already be gone through RemoveWeapon, which needs the old
// m_iShownWeapon that is overwritten here.
void CPlayerAnimator::SetWeapon() {
  // Kept apart from the weapons' current one, so that RemoveWeapon later takes off what was really
  // hung even if the player has switched since.
  m_iShownWeapon = CurrentWeapon(GetPlayer());
  const std::vector<WeaponTree> &awt = WeaponTrees();
  if (m_iShownWeapon >= 0 && m_iShownWeapon < (INDEX)awt.size()) {
    // Depth first, each node added to the target its parent left.
    const auto Hang = [this](const auto &Self, CModelObject *pmoOn, const AttachmentNode &an) -> void {
      // Set for each node, because the subtree of the sibling before it has left the target
      // somewhere deeper.
      m_pmoAttachmentTarget = pmoOn;
      AddWeaponAttachment(an.iAttachment, an.ulModel, an.ulTexture, an.ulReflection, an.ulSpecular, 0);
      SetAttachment(an.iAttachment);
      // Held in a local since the recursion below moves the shared target.
      CModelObject *pmoThis = m_pmoAttachmentTarget;
      // If the model could not be hung, its parts have nothing to hang on and the whole subtree is
      // skipped.
      if (pmoThis == nullptr) return;
      for (const AttachmentNode &anPart : an.anParts)
        Self(Self, pmoThis, anPart);
    };
    // A lambda cannot name itself, so it is handed to itself as the first argument.
    for (const AttachmentNode &anItem : awt[m_iShownWeapon].anItems)
      Hang(Hang, GetBody(), anItem);
  }
  // Leaves the target on the body, so that a later AddWeaponAttachment starts from there and not
  // from the last part hung.
  m_pmoAttachmentTarget = GetBody();
  SyncWeapon();
}

// Goes by m_iShownWeapon and leaves it unchanged. The parts live inside the item's model, so
// taking the item off the body takes them along.
void CPlayerAnimator::RemoveWeapon() {
  m_pmoAttachmentTarget = GetBody();
  if (CModelObject *pmoBody = GetBody()) {
    if (m_iShownWeapon == WEAPON_DOUBLECOLT) pmoBody->RemoveAttachmentModel(BodySecondColtAttachment);
    const INDEX iItem = ItemAttachmentOf(m_iShownWeapon);
    if (iItem >= 0) pmoBody->RemoveAttachmentModel(iItem);
  }
  // This sync empties the slot on the render body as well. Weapons share slots (minigun and
  // chainsaw 10, flamer and sniper 5), and a slot still filled when the next one is hung would get
  // only a Synchronize instead of a full Copy.
  SyncWeapon();
}

// One way, from the body to the render body: a slot missing on the body is removed, a new one is
// added and copied, and one present on both sides is synchronized. Without either body nothing
// happens.
void CPlayerAnimator::SyncWeapon() {
  CModelObject *pmoBody = GetBody();
  CModelObject *pmoBodyRen = GetBodyRen();
  if (pmoBody == nullptr || pmoBodyRen == nullptr) return;
  for (INDEX i = FirstWeaponAttachment; i <= LastWeaponAttachment; i++) {
    const CAttachmentModelObject *pamo = pmoBody->GetAttachmentModel(i);
    CAttachmentModelObject *pamoRen = pmoBodyRen->GetAttachmentModel(i);
    if (pamo == nullptr) {
      if (pamoRen != nullptr) pmoBodyRen->RemoveAttachmentModel(i);
      continue;
    }
    if (pamoRen == nullptr) {
      pamoRen = pmoBodyRen->AddAttachmentModel(i);
      if (pamoRen == nullptr) continue;
      pamoRen->amo_plRelative = pamo->amo_plRelative;
      pamoRen->amo_moModelObject.Copy(pamo->amo_moModelObject);
    } else {
      // The placement is carried over separately because it belongs to the attachment, not to the
      // model inside it; the minigun's barrel spin and a flare's roll are placements of this kind
      // deeper down.
      pamoRen->amo_plRelative = pamo->amo_plRelative;
      pamoRen->amo_moModelObject.Synchronize(pamo->amo_moModelObject);
    }
  }
}

// The item has slot 13 to itself, so hanging or removing a weapon does not disturb it. With a null
// model the gold one added first is what shows.
void CPlayerAnimator::SetItem(CModelObject *pmo) {
  m_pmoAttachmentTarget = GetBody();
  // Needed even when a model is given, since it creates the attachment the copy goes into.
  AddWeaponAttachment(BodyItemAttachment, MODEL_AMON_GOLD, TEXTURE_AMON_GOLD, GD, SM, 0);
  if (pmo != nullptr) {
    if (CAttachmentModelObject *pamo = AttachmentAt(GetBody(), {BodyItemAttachment})) {
      pamo->amo_moModelObject.Copy(*pmo);
      // The copy may bring the stretch of its source along; it is set back to full size and placed
      // squarely on the attachment.
      pamo->amo_moModelObject.StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
      pamo->amo_plRelative = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
    }
  }
  SyncWeapon();
}

void CPlayerAnimator::BodyRemoveItem() {
  if (CModelObject *pmoBody = GetBody()) pmoBody->RemoveAttachmentModel(BodyItemAttachment);
  SyncWeapon();
}

// Swaps the models before the animation starts: the old weapon comes off while m_iShownWeapon
// still names it, then the current one goes on.
void CPlayerAnimator::BodyPullAnimation() {
  RemoveWeapon();
  SetWeapon();
  m_bChangingWeapon = FALSE;
  BodyAnimationTemplate(48, 3, 15, 25, 0);
  // Empty hands need no waiting time, so the flag stays down and no reminder is sent.
  if (CurrentWeapon(GetPlayer()) != WEAPON_NONE) {
    m_bChangingWeapon = TRUE;
    // The length is read after the animation has been started, and the order matters if it is to
    // be that of the new animation.
    SpawnReminder(this, m_tmBodyAnimLength, ReminderWeaponChanged);
  }
  SyncWeapon();
}

// The weapon comes off and is not hung again here, which leaves the hands free for the item; it
// returns with the next SetWeapon.
void CPlayerAnimator::BodyPullItemAnimation() {
  RemoveWeapon();
  m_bChangingWeapon = FALSE;
  SetBodyAnimation(PullItemAnimation, 0);
  m_bChangingWeapon = TRUE;
  SpawnReminder(this, m_tmBodyAnimLength, ReminderWeaponChanged);
  SyncWeapon();
}

void CPlayerAnimator::BodyPickItemAnimation() {
  RemoveWeapon();
  m_bChangingWeapon = FALSE;
  SetBodyAnimation(PickItemAnimation, 0);
  m_bChangingWeapon = TRUE;
  SpawnReminder(this, m_tmBodyAnimLength, ReminderWeaponChanged);
  SyncWeapon();
}

// --- the flares ---

void CPlayerAnimator::ShowFlare(INDEX iAttachment1, INDEX iAttachment2, INDEX iAttachment3) {
  CAttachmentModelObject *pamo = AttachmentAt(GetBody(), {iAttachment1, iAttachment2, iAttachment3});
  if (pamo == nullptr) return;
  // A random roll between 0 and 360 degrees keeps successive flares from looking alike.
  pamo->amo_plRelative.pl_OrientationAngle(3) = RandUnit() * 360.0f;
  pamo->amo_moModelObject.StretchModel(FLOAT3D(1.0f, 1.0f, 1.0f));
}

void CPlayerAnimator::HideFlare(INDEX iAttachment1, INDEX iAttachment2, INDEX iAttachment3) {
  CAttachmentModelObject *pamo = AttachmentAt(GetBody(), {iAttachment1, iAttachment2, iAttachment3});
  if (pamo == nullptr) return;
  // Shrunk to nothing rather than removed, so the flare's path stays valid and ShowFlare only has
  // to stretch it back to 1.
  pamo->amo_moModelObject.StretchModel(FLOAT3D(0.0f, 0.0f, 0.0f));
}

void CPlayerAnimator::ControlFlareAttachment() {
  // Under prediction the state is kept on the tail of the chain, so that a shot is answered once
  // and not by each predicted copy again; without a tail the animator uses its own.
  CPlayerAnimator *penTail = dynamic_cast<CPlayerAnimator *>(GetPredictionTail());
  if (penTail == nullptr) penTail = this;
  const INDEX iWeapon = CurrentWeapon(GetPlayer());
  const TIME tmNow = _pTimer->CurrentTick();
  const auto Show = [this](const FlarePath *pfp) {
    if (pfp != nullptr) ShowFlare(pfp->aiPath[0], pfp->aiPath[1], pfp->aiPath[2]);
  };
  const auto Hide = [this](const FlarePath *pfp) {
    if (pfp != nullptr) HideFlare(pfp->aiPath[0], pfp->aiPath[1], pfp->aiPath[2]);
  };
  if (iWeapon == WEAPON_DOUBLECOLT) {
    if (penTail->m_iSecondFlareState == FlareFired) {
      penTail->m_iSecondFlareState = FlareShown;
      Show(&SecondColtFlare);
    } else if (m_iSecondFlareState == FlareShown) {
      Hide(&SecondColtFlare);
    }
  }
  if (penTail->m_iFlareState == FlareFired) {
    penTail->m_iFlareState = FlareShown;
    // The stamp keeps the flare up across all frames drawn until the current tick is more than one
    // quantum later.
    penTail->m_tmFlareShown = tmNow;
    Show(FlarePathOf(iWeapon));
  } else if (m_iFlareState == FlareShown && tmNow > penTail->m_tmFlareShown + CTimer::TickQuantum) {
    // The state stays FlareShown, so this repeats on later calls with the same zero stretch, and
    // also hides the flare of a weapon hung in the meantime.
    Hide(FlarePathOf(iWeapon));
  }
}

// CPlayer::GetModelForRendering calls this before it synchronizes the render model, so flares and
// barrels set on the body here appear in the same frame.
void CPlayerAnimator::OnPreRender() {
  ControlFlareAttachment();
  const CPlayerWeapons *penWeapons = WeaponsOf(GetPlayer());
  if (penWeapons == nullptr || penWeapons->m_iCurrentWeapon != WEAPON_MINIGUN) return;
  if (CAttachmentModelObject *pamo =
          AttachmentAt(GetBody(), {MinigunBarrelsPath[0], MinigunBarrelsPath[1]})) {
    // Turned between the last two ticks' angles, so the spin is smooth at any frame rate: from 90
    // to 120 degrees at a factor of 0.5 it stands at 105.
    pamo->amo_plRelative.pl_OrientationAngle(3) =
        Lerp(penWeapons->m_aMinigunLastRotation, penWeapons->m_aMinigunRotation, _pTimer->GetLerpFactor());
  }
}
