#pragma once
// Test support: a world run straight and the same world saved at some ticks, loaded and run on, compared tick
// by tick by sync checksum, and by the saved bytes at the end. A difference is reported with the lines of the
// sync dump that differ. Worlds run with the host's sections (Support/HostSections.h).
#include "Support/HostSections.h"
#include "Support/TestLibrary.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/CRC.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SaveContinue {

using namespace HostSections;

inline ULONG Checksum(CWorld &wo) {
  ULONG ulCRC;
  CRC_Start(ulCRC);
  wo.ChecksumForSync(ulCRC, 1);
  return ulCRC;
}

inline std::string Dump(CWorld &wo) {
  CTMemoryStream strm("dump");
  wo.DumpSync_t(strm, 1);
  const std::vector<UBYTE> aub = strm.GetBytes();
  return std::string(aub.begin(), aub.end());
}

inline std::vector<UBYTE> Save(CWorld &wo) {
  CTMemoryStream strm("continue test");
  wo.Save_t(strm);
  return strm.GetBytes();
}

inline void Load(CWorld &wo, const std::vector<UBYTE> &aub) {
  CTMemoryStream strm("continue test");
  strm.SetBytes(aub);
  wo.Load_t(strm);
}

std::vector<std::string> Lines(const std::string &str);

// What a tick printed, without the stock's warnings of stand-ins: the stock tells one when it loads the file,
// which depends on what the process loaded before, not on the world.
inline std::string Printed(const std::string &str) {
  std::string strKept;
  for (const std::string &strLine : Lines(str)) {
    if (strLine.rfind("WARNING: Cannot load ", 0) != 0) strKept += strLine + "\n";
  }
  return strKept;
}

inline std::vector<std::string> Lines(const std::string &str) {
  std::vector<std::string> astr;
  size_t i = 0;
  while (i < str.size()) {
    size_t j = str.find('\n', i);
    if (j == std::string::npos) j = str.size();
    astr.push_back(str.substr(i, j - i));
    i = j + 1;
  }
  return astr;
}

// The lines that differ, each under the entity it belongs to.
inline std::string DumpDiff(const std::string &str0, const std::string &str1) {
  const std::vector<std::string> astr0 = Lines(str0), astr1 = Lines(str1);
  std::string strDiff, strEntity;
  INDEX ct = 0;
  for (size_t i = 0; i < std::min(astr0.size(), astr1.size()) && ct < 12; i++) {
    if (astr0[i].rfind("id:", 0) == 0) strEntity = astr0[i];
    if (astr0[i] == astr1[i]) continue;
    strDiff += strEntity + "\n  straight:  " + astr0[i] + "\n  continued: " + astr1[i] + "\n";
    ct++;
  }
  if (astr0.size() != astr1.size()) strDiff += "line counts differ\n";
  return strDiff;
}

inline size_t FirstDifference(const std::vector<UBYTE> &aub0, const std::vector<UBYTE> &aub1) {
  size_t i = 0;
  while (i < aub0.size() && i < aub1.size() && aub0[i] == aub1[i])
    i++;
  return i;
}

struct CRun {
  // The session the world file set up: a saved world is loaded into the same session.
  std::vector<UBYTE> r_aubSession;
  std::vector<ULONG> r_aulChecksums;
  // What each tick printed.
  std::vector<std::string> r_astrConsole;
  std::vector<std::string> r_astrDumps;
  std::vector<std::pair<INDEX, std::vector<UBYTE>>> r_aSaves;
  std::vector<UBYTE> r_aubEnd;
};

// Makes the world, ticks it, and saves it after each tick named in aiSaveAt.
template <class Make> CRun RunStraight(const Make &pMake, INDEX ctTicks, const std::vector<INDEX> &aiSaveAt) {
  CRun r;
  _pNetwork->ResetSession();
  CWorld wo;
  pMake(wo);
  const UBYTE *pubSession = static_cast<const UBYTE *>(_pNetwork->GetSessionProperties());
  r.r_aubSession.assign(pubSession, pubSession + CNetworkLibrary::SessionPropertiesSize);
  for (INDEX iTick = 1; iTick <= ctTicks; iTick++) {
    const size_t ctPrinted = _pConsole->con_strLog.str_String.size();
    wo.Tick();
    r.r_astrConsole.push_back(Printed(_pConsole->con_strLog.str_String.substr(ctPrinted)));
    r.r_aulChecksums.push_back(Checksum(wo));
    r.r_astrDumps.push_back(Dump(wo));
    if (std::find(aiSaveAt.begin(), aiSaveAt.end(), iTick) != aiSaveAt.end())
      r.r_aSaves.emplace_back(iTick, Save(wo));
  }
  r.r_aubEnd = Save(wo);
  wo.Clear();
  return r;
}

// Runs the world straight, then once more saving at every tick named; each save, loaded, must save again to
// the same bytes and run on to the end with the straight run's checksums and final state.
template <class Make>
void ExpectContinuesAsStraight(const Make &pMake, INDEX ctTicks, const std::vector<INDEX> &aiSaveAt) {
  const CRun rStraight = RunStraight(pMake, ctTicks, {});
  const CRun rSaving = RunStraight(pMake, ctTicks, aiSaveAt);
  // Saving changes nothing.
  ASSERT_EQ(rSaving.r_aulChecksums, rStraight.r_aulChecksums);
  for (const auto &[iAt, aub] : rSaving.r_aSaves) {
    SCOPED_TRACE("saved after tick " + std::to_string(iAt));
    _pNetwork->ResetSession();
    std::copy(rSaving.r_aubSession.begin(), rSaving.r_aubSession.end(),
              static_cast<UBYTE *>(_pNetwork->GetSessionProperties()));
    CWorld wo;
    Load(wo, aub);
    const std::vector<UBYTE> aubAgain = Save(wo);
    EXPECT_TRUE(aubAgain == aub) << "saved again, it differs from byte " << FirstDifference(aubAgain, aub)
                                 << " of " << aub.size();
    bool bSame = true;
    for (INDEX iTick = iAt + 1; iTick <= ctTicks && bSame; iTick++) {
      const size_t ctPrinted = _pConsole->con_strLog.str_String.size();
      wo.Tick();
      // The console tells the same, the log of the world file's requests too.
      EXPECT_EQ(Printed(_pConsole->con_strLog.str_String.substr(ctPrinted)),
                rStraight.r_astrConsole[(size_t)iTick - 1])
          << "tick " << iTick;
      if (Checksum(wo) == rStraight.r_aulChecksums[(size_t)iTick - 1]) continue;
      bSame = false;
      ADD_FAILURE() << "tick " << iTick << " differs:\n"
                    << DumpDiff(rStraight.r_astrDumps[(size_t)iTick - 1], Dump(wo));
    }
    if (bSame) {
      const std::vector<UBYTE> aubEnd = Save(wo);
      EXPECT_TRUE(aubEnd == rStraight.r_aubEnd)
          << "the end differs from byte " << FirstDifference(aubEnd, rStraight.r_aubEnd);
    }
    wo.Clear();
  }
}

} // namespace SaveContinue
