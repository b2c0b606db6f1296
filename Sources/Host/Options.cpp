/*
 * Splits command-line arguments into positional ones and a map of option values, checked against a
 * table of known options. Parsing settles names, missing values and duplicates, but keeps each
 * value as text; a bad number is noticed only when FloatValue_t or IndexValue_t asks for it. The
 * user's mistakes are thrown as CUsageError.
 */
#include "Options.h"

#include <algorithm>
#include <cctype>

CTString CHostArguments::Value(const char *strName, const CTString &strDefault) const {
  auto it = ha_mapOptions.find(strName);
  return it != ha_mapOptions.end() ? it->second : strDefault;
}

// The default comes back as it is, so callers check the range of the result themselves.
FLOAT CHostArguments::FloatValue_t(const char *strName, FLOAT fDefault) const {
  if (!Has(strName)) return fDefault;
  FLOAT f = 0.0f;
  const CTString strValue = Value(strName);
  if (!strValue.ScanFLOAT(f))
    throw CUsageError{FormatString("%s needs a number, not '%s'", strName, strValue.c_str())};
  return f;
}

INDEX CHostArguments::IndexValue_t(const char *strName, INDEX iDefault, INDEX iMin, INDEX iMax) const {
  if (!Has(strName)) return iDefault;
  // The reference to the member keeps the temporary text alive until the function returns.
  const std::string &strValue = Value(strName).str_String;
  // Digits, with a sign: a whole number, which may still lie outside the range.
  const size_t iDigits = !strValue.empty() && (strValue[0] == '-' || strValue[0] == '+') ? 1 : 0;
  // "-5" and "+5" pass; "", "-" and "5.0" do not.
  const bool bWhole =
      strValue.size() > iDigits && std::all_of(strValue.begin() + (ptrdiff_t)iDigits, strValue.end(),
                                               [](char ch) { return std::isdigit((unsigned char)ch); });
  if (!bWhole)
    throw CUsageError{FormatString("%s needs a whole number, not '%s'", strName, strValue.c_str())};
  INDEX i = 0;
  // Digits that the scan cannot take are reported as out of range, since the text is known to be a
  // whole number.
  if (!CTString(strValue).ScanINDEX(i) || i < iMin || i > iMax) {
    throw CUsageError{FormatString("%s %s is out of range: it must lie between %d and %d", strName,
                                   strValue.c_str(), (int)iMin, (int)iMax)};
  }
  return i;
}

CHostArguments ParseArguments_t(const std::vector<CTString> &astrArgs, const std::vector<CHostOption> &aho) {
  CHostArguments ha;
  bool bOptionsEnded = false;
  for (size_t iArg = 0; iArg < astrArgs.size(); iArg++) {
    const std::string &strArg = astrArgs[iArg].str_String;
    // A single dash does not make an option: "-" and "-5" are positional.
    if (bOptionsEnded || strArg.size() < 2 || strArg.compare(0, 2, "--") != 0) {
      ha.ha_astrPositional.push_back(astrArgs[iArg]);
      continue;
    }
    if (strArg == "--") {
      bOptionsEnded = true;
      continue;
    }
    // Only the first '=' splits, so "--png=a=b" has the value "a=b". Without one, the whole
    // argument is the name.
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
      // The next argument is taken whatever it looks like: "--png --quiet" names a file "--quiet".
      strValue = astrArgs[++iArg];
    } else {
      throw CUsageError{FormatString("option '%s' needs a value %s", strName.c_str(), itOption->ho_strValue)};
    }
    if (ha.Has(strName.c_str()))
      throw CUsageError{FormatString("option '%s' is given twice", strName.c_str())};
    ha.ha_mapOptions[strName] = strValue;
  }
  return ha;
}

// The first pass finds the widest head, the second pads to it: beside "--seconds S" with 11
// characters, "--quiet" gets 4 spaces more.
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
