#include "Options.h"

#include <algorithm>

CTString CHostArguments::Value(const char *strName, const CTString &strDefault) const {
  auto it = ha_mapOptions.find(strName);
  return it != ha_mapOptions.end() ? it->second : strDefault;
}

FLOAT CHostArguments::FloatValue_t(const char *strName, FLOAT fDefault) const {
  if (!Has(strName)) return fDefault;
  FLOAT f = 0.0f;
  const CTString strValue = Value(strName);
  if (!strValue.ScanFLOAT(f))
    throw CUsageError{FormatString("%s needs a number, not '%s'", strName, strValue.c_str())};
  return f;
}

INDEX CHostArguments::IndexValue_t(const char *strName, INDEX iDefault) const {
  if (!Has(strName)) return iDefault;
  INDEX i = 0;
  const CTString strValue = Value(strName);
  if (!strValue.ScanINDEX(i)) {
    throw CUsageError{FormatString("%s needs a whole number, not '%s'", strName, strValue.c_str())};
  }
  return i;
}

CHostArguments ParseArguments_t(const std::vector<CTString> &astrArgs, const std::vector<CHostOption> &aho) {
  CHostArguments ha;
  bool bOptionsEnded = false;
  for (size_t iArg = 0; iArg < astrArgs.size(); iArg++) {
    const std::string &strArg = astrArgs[iArg].str_String;
    if (bOptionsEnded || strArg.size() < 2 || strArg.compare(0, 2, "--") != 0) {
      ha.ha_astrPositional.push_back(astrArgs[iArg]);
      continue;
    }
    if (strArg == "--") {
      bOptionsEnded = true;
      continue;
    }
    const size_t iEquals = strArg.find('=');
    const CTString strName(strArg.substr(0, iEquals));
    auto itOption =
        std::find_if(aho.begin(), aho.end(), [&](const CHostOption &ho) { return strName == ho.ho_strName; });
    if (itOption == aho.end()) throw CUsageError{FormatString("unknown option '%s'", strName.c_str())};
    CTString strValue;
    if (itOption->ho_strValue == nullptr) {
      if (iEquals != std::string::npos)
        throw CUsageError{FormatString("option '%s' takes no value", strName.c_str())};
    } else if (iEquals != std::string::npos) {
      strValue = CTString(strArg.substr(iEquals + 1));
    } else if (iArg + 1 < astrArgs.size()) {
      strValue = astrArgs[++iArg];
    } else {
      throw CUsageError{FormatString("option '%s' needs a value %s", strName.c_str(), itOption->ho_strValue)};
    }
    ha.ha_mapOptions[strName] = strValue;
  }
  return ha;
}

CTString OptionsHelp(const std::vector<CHostOption> &aho) {
  std::vector<CTString> astrHeads;
  size_t ctWidth = 0;
  for (const CHostOption &ho : aho) {
    CTString strHead = ho.ho_strName;
    if (ho.ho_strValue != nullptr) strHead += CTString(" ") + ho.ho_strValue;
    ctWidth = std::max(ctWidth, (size_t)strHead.Length());
    astrHeads.push_back(strHead);
  }
  CTString strHelp;
  for (size_t i = 0; i < aho.size(); i++) {
    strHelp.AppendF("  %-*s  %s\n", (int)ctWidth, astrHeads[i].c_str(), aho[i].ho_strHelp);
  }
  return strHelp;
}
