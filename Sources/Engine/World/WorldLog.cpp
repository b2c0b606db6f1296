// The run's log: world-file lines that ask the engine to print what happens in the world.
//   log sounds                 every sound played, with its owner
//   log events "<class>"       every queued event delivered to an entity of the class (or a derived one)
//   log players                each player's place and collision box every second and on every change, and
//                              its animations (legs and upper body) and what hangs on its body when they
//                              change
//   log damage                 every damage dealt: amount, type, victim, inflictor and the victim's health
//   after
//   log throws "<class>"       every launch of an entity of the class (or a derived one) as a free
//                              projectile: its speed and launcher
//   log changes "<class>" id N each change of property N of an entity of the class (or a derived one), at
//                              the end of the tick it changed in
//   log lives "<class>"        each entity of the class (or a derived one) starting, where it stands, and
//                              ending
//   log shading "<class>"      the shading an entity of the class gives its model (light and ambient colour,
//                              light direction), on each whole second: first seen, and whenever it changed
#include <Engine/Base/Console.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// The event's class name as the code names it ("EFireWeapon").
CTString EventName(const CEntityEvent &ee) {
  // The engine's level-change events carry no fields: they are plain events, told apart by their codes.
  if (typeid(ee) == typeid(CEntityEvent)) {
    if (ee.ee_slEvent == EVENTCODE_EPreLevelChange) return "EPreLevelChange";
    if (ee.ee_slEvent == EVENTCODE_EPostLevelChange) return "EPostLevelChange";
  }
  int iStatus = 0;
  std::unique_ptr<char, void (*)(void *)> pchName(
      abi::__cxa_demangle(typeid(ee).name(), nullptr, nullptr, &iStatus), std::free);
  CTString strName =
      iStatus == 0 && pchName != nullptr ? CTString(pchName.get()) : CTString(typeid(ee).name());
  const size_t iColons = strName.str_String.rfind("::");
  if (iColons != std::string::npos) strName.str_String.erase(0, iColons + 2);
  return strName;
}

// A property id as written ("0x1591B" or decimal); 0 for anything that is not a whole id.
ULONG PropertyId(const CTString &strNumber) {
  const char *pchStart = strNumber.c_str();
  char *pchEnd = nullptr;
  errno = 0;
  const unsigned long long ullId = std::strtoull(pchStart, &pchEnd, 0);
  if (pchEnd == pchStart || *pchEnd != 0 || errno != 0 || *pchStart == '-' || ullId > 0xFFFFFFFFULL) return 0;
  return (ULONG)ullId;
}

void ReadLogSection_t(CWorld &wo, const CWorldFileBlock &wfb) {
  const CWorldFileLine &wfl = wfb.wfb_wflHeader;
  const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
  auto IsWord = [&](size_t i, const char *str) {
    return atok[i].wft_eKind == CWorldFileToken::WFT_WORD && atok[i].wft_strText == str;
  };
  if (atok.size() == 2 && IsWord(1, "sounds")) {
    wo.wo_bLogSounds = true;
  } else if (atok.size() == 2 && IsWord(1, "players")) {
    wo.wo_bLogPlayers = true;
  } else if (atok.size() == 2 && IsWord(1, "damage")) {
    wo.wo_bLogDamage = true;
  } else if (atok.size() == 3 && (IsWord(1, "events") || IsWord(1, "throws") || IsWord(1, "lives")) &&
             atok[2].wft_eKind == CWorldFileToken::WFT_STRING && !atok[2].wft_strText.IsEmpty()) {
    (IsWord(1, "events")   ? wo.wo_astrLogEventClasses
     : IsWord(1, "throws") ? wo.wo_astrLogThrowClasses
                           : wo.wo_astrLogLifeClasses)
        .push_back(atok[2].wft_strText);
  } else if (atok.size() == 5 && IsWord(1, "changes") && atok[2].wft_eKind == CWorldFileToken::WFT_STRING &&
             !atok[2].wft_strText.IsEmpty() && IsWord(3, "id") &&
             atok[4].wft_eKind == CWorldFileToken::WFT_NUMBER && PropertyId(atok[4].wft_strText) != 0) {
    CWorld::CLoggedProperty lp;
    lp.lp_strClass = atok[2].wft_strText;
    lp.lp_ulId = PropertyId(atok[4].wft_strText);
    wo.wo_alpLoggedProperties.push_back(lp);
  } else if (atok.size() == 3 && IsWord(1, "shading") && atok[2].wft_eKind == CWorldFileToken::WFT_STRING &&
             !atok[2].wft_strText.IsEmpty()) {
    CWorld::CLoggedProperty lp;
    lp.lp_strClass = atok[2].wft_strText;
    lp.lp_ulId = CWorld::CLoggedProperty::ShadingLogId;
    wo.wo_alpLoggedProperties.push_back(lp);
  } else {
    WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine,
                     "expected: log sounds, log players, log damage, log events \"<class>\" or log throws "
                     "\"<class>\", log changes \"<class>\" id <property id>, log lives \"<class>\" or log "
                     "shading \"<class>\"");
  }
}

struct CLogSection {
  CLogSection() { RegisterWorldFileSection("log", &ReadLogSection_t, false); }
} _lsLogSection;

} // namespace

void CWorld::LogEvent(const CEntity &enTarget, const CEntityEvent &ee) const {
  const CDLLEntityClass *pdec = enTarget.GetClass();
  if (pdec == nullptr) return;
  for (const CTString &strClass : wo_astrLogEventClasses) {
    if (!pdec->IsDerivedFrom(strClass.c_str())) continue;
    CPrintF("Event %s to %s %u\n", EventName(ee).c_str(), pdec->dec_strName, (unsigned)enTarget.en_ulID);
    return;
  }
}

void CWorld::LogThrow(const CEntity &enThrown, const CEntity *penLauncher, FLOAT fSpeed) const {
  const CDLLEntityClass *pdec = enThrown.GetClass();
  if (pdec == nullptr) return;
  for (const CTString &strClass : wo_astrLogThrowClasses) {
    if (!pdec->IsDerivedFrom(strClass.c_str())) continue;
    const CDLLEntityClass *pdecLauncher = penLauncher != nullptr ? penLauncher->GetClass() : nullptr;
    CTString strBy("nobody");
    if (penLauncher != nullptr)
      strBy.PrintF("%s %u", pdecLauncher != nullptr ? pdecLauncher->dec_strName : "Entity",
                   (unsigned)penLauncher->en_ulID);
    CPrintF("%s %u thrown at %.2f m/s by %s\n", pdec->dec_strName, (unsigned)enThrown.en_ulID, (double)fSpeed,
            strBy.c_str());
    return;
  }
}

void CWorld::LogLife(const CEntity &en, bool bStarts) const {
  const CDLLEntityClass *pdec = en.GetClass();
  if (pdec == nullptr) return;
  for (const CTString &strClass : wo_astrLogLifeClasses) {
    if (!pdec->IsDerivedFrom(strClass.c_str())) continue;
    if (bStarts) {
      const FLOAT3D &v = en.GetPlacement().pl_PositionVector;
      CPrintF("%s %u starts at (%.2f, %.2f, %.2f)\n", pdec->dec_strName, (unsigned)en.en_ulID, (double)v(1),
              (double)v(2), (double)v(3));
    } else {
      CPrintF("%s %u ends\n", pdec->dec_strName, (unsigned)en.en_ulID);
    }
    return;
  }
}

void CWorld::LogDamage(const CEntity &enVictim, const CEntity *penInflictor, DamageType dmtType,
                       FLOAT fAmount) const {
  auto Named = [](const CEntity *pen) {
    CTString str;
    if (pen == nullptr) return CTString("nobody");
    const CDLLEntityClass *pdec = pen->GetClass();
    str.PrintF("%s %u", pdec != nullptr ? pdec->dec_strName : "Entity", (unsigned)pen->en_ulID);
    return str;
  };
  CTString strHealth;
  if (const auto *plen = dynamic_cast<const CLiveEntity *>(&enVictim))
    strHealth.PrintF(", health %.1f", plen->en_fHealth);
  CPrintF("Damage %.1f %s to %s from %s%s\n", fAmount, DamageTypeName(dmtType), Named(&enVictim).c_str(),
          Named(penInflictor).c_str(), strHealth.c_str());
}

namespace {
// What the renderer would shade the entity's model with: it starts from the brushes' light and no colours.
CTString ShadingText(CEntity &en) {
  FLOAT3D vLightDirection = _vBrushLightDirection;
  COLOR colLight = 0, colAmbient = 0;
  en.AdjustShadingParameters(vLightDirection, colLight, colAmbient);
  CTString str;
  str.PrintF("light 0x%08X, ambient 0x%08X, direction (%.2f, %.2f, %.2f)", (unsigned)colLight,
             (unsigned)colAmbient, (double)vLightDirection(1), (double)vLightDirection(2),
             (double)vLightDirection(3));
  return str;
}
} // namespace

// A property seen for the first time shows its value without a line: only changes are printed. A shading
// shows from the first whole second it is seen, and then each whole second it has changed.
void CWorld::LogProperties() {
  const bool bWholeSecond = wo_iTick % (INDEX)std::lround(1.0f / CTimer::TickQuantum) == 0;
  for (CLoggedProperty &lp : wo_alpLoggedProperties) {
    const bool bShading = lp.lp_ulId == CLoggedProperty::ShadingLogId;
    if (bShading && !bWholeSecond) continue;
    for (CEntity *pen : wo_apenEntities) {
      const CDLLEntityClass *pdec = pen != nullptr ? pen->GetClass() : nullptr;
      if (pdec == nullptr || pen->IsDestroyed() || !pdec->IsDerivedFrom(lp.lp_strClass.c_str())) continue;
      CTString strValue;
      if (bShading) {
        strValue = ShadingText(*pen);
      } else {
        const CEntityProperty *pep = pdec->PropertyForId(lp.lp_ulId);
        if (pep == nullptr) continue;
        strValue = PropertyIO::ValueText(pen, *pep);
      }
      auto it = lp.lp_mapLast.find(pen->en_ulID);
      const bool bFirst = it == lp.lp_mapLast.end();
      if (!bFirst && it->second == strValue) continue;
      if (bFirst) {
        lp.lp_mapLast.emplace(pen->en_ulID, strValue);
      } else {
        it->second = strValue;
      }
      if (bShading) {
        CPrintF("%s %u shading: %s\n", pdec->dec_strName, (unsigned)pen->en_ulID, strValue.c_str());
      } else if (!bFirst) {
        CPrintF("%s %u property 0x%X = %s\n", pdec->dec_strName, (unsigned)pen->en_ulID, (unsigned)lp.lp_ulId,
                strValue.c_str());
      }
    }
  }
}

void CWorld::LogPlayers() {
  if (wo_alpsLoggedPlayers.size() < wo_apenPlayers.size()) wo_alpsLoggedPlayers.resize(wo_apenPlayers.size());
  const bool bWholeSecond = wo_iTick % (INDEX)std::lround(1.0f / CTimer::TickQuantum) == 0;
  for (size_t iSlot = 0; iSlot < wo_apenPlayers.size(); iSlot++) {
    const CPlayerEntity *pen = wo_apenPlayers[iSlot];
    if (pen == nullptr || pen->IsDestroyed()) continue;
    CLoggedPlayerState lps;
    lps.lps_iBox = pen->en_iCollisionBox;
    lps.lps_bOnGround = pen->IsOnGround();
    lps.lps_bInFluid = pen->en_fImmersionFactor > 0.0f;
    if (const CModelObject *pmo = pen->GetModelObject()) {
      lps.lps_iLegsAnim = pmo->GetAnim();
      if (const CAttachmentModelObject *pamoBody = pmo->GetAttachmentModel(0)) {
        lps.lps_iBodyAnim = pamoBody->amo_moModelObject.GetAnim();
        for (const auto &pamo : pamoBody->amo_moModelObject.mo_aamoAttachments) {
          CTString strOne;
          strOne.PrintF(" %d %s", (int)pamo->amo_iAttachedPosition,
                        pamo->amo_moModelObject.GetName().FileName().c_str());
          lps.lps_strOnBody += strOne;
        }
      }
    }
    CLoggedPlayerState &lpsLast = wo_alpsLoggedPlayers[iSlot];
    if (lps.lps_iLegsAnim != lpsLast.lps_iLegsAnim || lps.lps_iBodyAnim != lpsLast.lps_iBodyAnim) {
      CPrintF("Player '%s' animation: legs %d, body %d\n", pen->en_pcCharacter.pc_strName.c_str(),
              (int)lps.lps_iLegsAnim, (int)lps.lps_iBodyAnim);
    }
    if (lps.lps_strOnBody != lpsLast.lps_strOnBody) {
      CPrintF("Player '%s' carries on the body:%s\n", pen->en_pcCharacter.pc_strName.c_str(),
              lps.lps_strOnBody.IsEmpty() ? " nothing" : lps.lps_strOnBody.c_str());
    }
    const bool bChanged = lps.lps_iBox != lpsLast.lps_iBox || lps.lps_bOnGround != lpsLast.lps_bOnGround ||
                          lps.lps_bInFluid != lpsLast.lps_bInFluid;
    lpsLast = lps;
    if (!bChanged && !bWholeSecond) continue;
    const FLOAT3D &v = pen->GetPlacement().pl_PositionVector;
    CTString strFluid;
    if (lps.lps_bInFluid) strFluid.PrintF(", immersed %.2f", pen->en_fImmersionFactor);
    CPrintF("Player '%s' at (%.2f, %.2f, %.2f) box %d %s%s\n", pen->en_pcCharacter.pc_strName.c_str(), v(1),
            v(2), v(3), (int)lps.lps_iBox, lps.lps_bOnGround ? "on ground" : "in the air", strFluid.c_str());
  }
}
