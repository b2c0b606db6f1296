/*
 * Stores a player's identity and model name in fixed-size byte fields and answers name and slot
 * queries for player entities. The GUID is computed from name and team when a character is built,
 * and equality looks at nothing else.
 */
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/PlayerCharacter.h>

#include <algorithm>
#include <cstring>

CTString CPlayerSettings::GetModelName() const {
  // A name that fills the whole field has no terminating zero, so the search is bounded by
  // ModelNameLength.
  const char *pchEnd = std::find(ps_achModelFile, ps_achModelFile + ModelNameLength, '\0');
  return CTString(std::string(ps_achModelFile, pchEnd));
}

void CPlayerSettings::SetModelName(const CTString &strName) {
  // Clearing first removes the tail of a longer old name; a new name over ModelNameLength is cut.
  std::memset(ps_achModelFile, 0, sizeof(ps_achModelFile));
  std::memcpy(ps_achModelFile, strName.c_str(), std::min<size_t>(strName.str_String.size(), ModelNameLength));
}

CPlayerCharacter::CPlayerCharacter() {
  std::memset(pc_aubGUID, 0, sizeof(pc_aubGUID));
  std::memset(pc_aubUnused, 0, sizeof(pc_aubUnused));
  std::memset(pc_aubAppearance, 0, sizeof(pc_aubAppearance));
}

CPlayerCharacter::CPlayerCharacter(const CTString &strName, const CTString &strTeam) : CPlayerCharacter() {
  pc_strName = strName;
  pc_strTeam = strTeam;
  // Four differently salted hashes of "name\nteam" fill the sixteen bytes.
  const CTString strIdentity = strName + "\n" + strTeam;
  // For name "A" and team "B", round 0 hashes "0:A\nB" into bytes 0 to 3 and round 3 hashes
  // "3:A\nB" into bytes 12 to 15.
  for (INDEX i = 0; i < GUIDSize / 4; i++) {
    const ULONG ulHash = (CTString(FormatString("%d:", (int)i)) + strIdentity).GetHash();
    std::memcpy(pc_aubGUID + i * 4, &ulHash, sizeof(ulHash));
  }
}

bool CPlayerCharacter::operator==(const CPlayerCharacter &pc) const {
  // Characters with the same GUID are equal even if their appearance differs.
  return std::memcmp(pc_aubGUID, pc.pc_aubGUID, sizeof(pc_aubGUID)) == 0;
}

CTString CPlayerCharacter::GetNameForPrinting() const {
  return pc_strName + "^r";
}
CTString CPlayerCharacter::GetTeamForPrinting() const {
  return pc_strTeam + "^r";
}

CTString CPlayerEntity::GetPlayerName() const {
  return en_pcCharacter.GetNameForPrinting();
}

INDEX CPlayerEntity::GetMyPlayerIndex() const {
  // A predictor plays in the slot of the player it predicts.
  const CPlayerEntity *penHead = dynamic_cast<const CPlayerEntity *>(GetPredictionHead());
  return penHead != nullptr ? penHead->en_iPlayerSlot : en_iPlayerSlot;
}
