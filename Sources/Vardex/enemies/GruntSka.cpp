/*
 * Puts the shared grunt on a skeletal model, whose animations and dead collision box are found by
 * name at run time instead of by fixed numbers. The constructor looks the names up, and Main loads
 * the type's configuration, applies the shared set-up, stretches the model and enters the enemy
 * main loop. From then on the attacks and death handling of CGruntCommon drive the skeleton
 * through the three small overrides here.
 */
#include "enemies/GruntSka.h"

#include "common/ClassNames.h"

VX_PROPERTIES(CGruntSka){
    VX_PROPERTY(EPT_ENUM, &GruntSkaType_enum, 0x15701, m_gstType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1570A, m_soFire1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1570B, m_soFire2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15714, m_fSpare, "", 0, 0),
    VX_PROPERTY(EPT_MODELINSTANCE, nullptr, 0x1571E, m_miSpare, "", 0, 0),
};
VX_COMPONENTS(CGruntSka){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\Grunt\\Sounds\\Death.wav"),
};
// The same rows as the grunt's, under this class.
#define CGruntSka_STATES(PROCEDURE, WAIT) CGrunt_STATES(PROCEDURE, WAIT)
VX_STATE_TABLE(CGruntSka);
VX_CLASS_RECORD_PLAIN(CGruntSka, VX_PROPERTY_COUNT(CGruntSka), VX_COMPONENT_COUNT(CGruntSka),
                      CEnemyBase_DLLClass, CLASSNAME_GRUNT_SKA, "Thumbnails\\Grunt.tbn", CGruntSka::ClassId);

VX_ENUM_VALUES(GruntSkaType){{GRS_SOLDIER, "Grunt soldier"}, {GRS_COMMANDER, "Grunt commander"}};
VX_DEFINE_ENUM(GruntSkaType);

// Shared by all skeletal grunts, and -1 until the first of them is constructed.
INDEX CGruntSka::idIdleAttack = -1;
INDEX CGruntSka::idRun = -1;
INDEX CGruntSka::idWound = -1;
INDEX CGruntSka::idFire = -1;
INDEX CGruntSka::idDeathForward = -1;
INDEX CGruntSka::idDeathBackward = -1;
INDEX CGruntSka::idDeathBox = -1;

namespace {

// The loops clear what played before. The one-time animations lack that flag and are laid over it,
// so a shot or wound blends with the standing or running loop.
constexpr ULONG LoopAnim = AN_CLEAR | AN_LOOPING | AN_BLEND;
constexpr ULONG OnceAnim = AN_BLEND;
// By GruntAnim.
const INDEX *const _apidAnims[] = {&CGruntSka::idIdleAttack,   &CGruntSka::idRun,
                                   &CGruntSka::idWound,        &CGruntSka::idFire,
                                   &CGruntSka::idDeathForward, &CGruntSka::idDeathBackward};

// The model configuration of each type; a type outside the enumeration has none.
const char *SkaModelOf(GruntSkaType gst) {
  switch (gst) {
  case GRS_SOLDIER:
    return "ModelsSKA\\Enemies\\Grunt\\Grunt.smc";
  case GRS_COMMANDER:
    return "ModelsSKA\\Enemies\\Grunt\\Commander.smc";
  default:
    return nullptr;
  }
}

} // namespace

// Each construction repeats the lookup; the same name gives the same id, so the shared values do
// not change under living grunts.
CGruntSka::CGruntSka() {
  idIdleAttack = ska_GetIDFromStringTable("Grunt_IdleAttack");
  idRun = ska_GetIDFromStringTable("Grunt_Run");
  idWound = ska_GetIDFromStringTable("Grunt_Wound");
  idFire = ska_GetIDFromStringTable("Grunt_Fire");
  idDeathForward = ska_GetIDFromStringTable("Grunt_DeathForward");
  idDeathBackward = ska_GetIDFromStringTable("Grunt_DeathBackward");
  // The name of a collision box, not of an animation; DeadBoxIndex turns it into an index.
  idDeathBox = ska_GetIDFromStringTable("Death");
}
CGruntSka::~CGruntSka() = default;

void CGruntSka::SetDefaultProperties() {
  m_gstType = GRS_SOLDIER;
  VX_OWN_SOUND_OBJECTS(CGruntSka);
  m_fSpare = 0.0f;
  m_miSpare = CModelInstance();
  CEnemyBase::SetDefaultProperties();
}

INDEX CGruntSka::StartGruntAnim(GruntAnim ga) {
  const INDEX iAnimID = *_apidAnims[ga];
  // Without a model instance nothing starts, but the id is still returned.
  if (GetModelInstance() != nullptr) {
    GetModelInstance()->AddAnimation(iAnimID, ga == GA_STAND || ga == GA_RUN ? LoopAnim : OnceAnim, 1.0f, 0,
                                     1.0f);
  }
  return iAnimID;
}

BOOL CGruntSka::PlaysGruntAnim(GruntAnim ga) {
  // Asks whether the animation is among those playing, so it can hold for several at once, unlike
  // the single current animation of the other model kind.
  return GetModelInstance() != nullptr && GetModelInstance()->IsAnimationPlaying(*_apidAnims[ga]);
}

INDEX CGruntSka::DeadBoxIndex() {
  return GetModelInstance() != nullptr ? GetModelInstance()->GetColisionBoxIndex(idDeathBox) : -1;
}

BOOL CGruntSka::Main(const CEntityEvent &) {
  InitAsSkaModel();
  if (const char *strModel = SkaModelOf(m_gstType)) SetSkaModel(CTFileName(strModel));
  SetUpGrunt();
  // The stretch goes through the instance, so it is checked as well as the type.
  if (SkaModelOf(m_gstType) != nullptr && GetModelInstance() != nullptr) {
    const FLOAT fStretch = GetTypeStretch();
    GetModelInstance()->StretchModel(FLOAT3D(fStretch, fStretch, fStretch));
  }
  ModelChangeNotify();
  // Must follow the loading of the model, or there would be no instance to start the animation on.
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
