#pragma once
#include <Engine/Base/CTString.h>

#include <map>
#include <vector>

// Exit codes of the host: 0 done, 1 the work failed (bad world, unknown class), 2 the command line was wrong.
enum HostExitCode : int {
  HEC_OK = 0,
  HEC_FAILED = 1,
  HEC_USAGE = 2,
};

// An option a command takes. ho_strValue names its value in the help ("S"); none makes it a flag.
struct CHostOption {
  const char *ho_strName;
  const char *ho_strValue;
  const char *ho_strHelp;
};

// A command line the host cannot understand; the host prints it and exits with HEC_USAGE.
struct CUsageError {
  CTString ue_strMessage;
};

// The arguments after the command word, checked against the command's options.
class CHostArguments {
public:
  std::vector<CTString> ha_astrPositional;
  // Option name ("--seconds") to its value; flags map to the empty text.
  std::map<CTString, CTString> ha_mapOptions;

  bool Has(const char *strName) const { return ha_mapOptions.contains(strName); }
  CTString Value(const char *strName, const CTString &strDefault = CTString()) const;
  // The option's value as a number; throws CUsageError naming the option when it is not one, or, for a whole
  // number, when it lies outside iMin..iMax (saying the range).
  FLOAT FloatValue_t(const char *strName, FLOAT fDefault) const;
  INDEX IndexValue_t(const char *strName, INDEX iDefault, INDEX iMin, INDEX iMax) const;
};

// Takes "--name value", "--name=value" and flags in any order among the positional arguments; "--" ends
// the options. Throws CUsageError for an unknown option, a missing value, a value given to a flag or an
// option given twice.
CHostArguments ParseArguments_t(const std::vector<CTString> &astrArgs, const std::vector<CHostOption> &aho);

// The options' help lines, one per option, aligned.
CTString OptionsHelp(const std::vector<CHostOption> &aho);
