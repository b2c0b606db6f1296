/*
 * Carries what text and picture holders share: names, stored lines, fades and a real-time clock.
 * The state rules in the header drive it: ReadContent fills the lines before a start is awaited,
 * the fade or the clock then tells what to show at a given moment, and DropContent frees the lines
 * when the holder ends.
 */
#include "presentation/ScreenHolder.h"

#include "common/ScreenTexts.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Network/Network.h>

#include <algorithm>
#include <cmath>

void CScreenHolder::SetScreenDefaults(const char *strName) {
  m_strName = strName;
  m_strDescription = "";
  m_fnmMessage = CTFileName();
}

const CTString &CScreenHolder::GetName() const {
  return m_strName;
}

const CTString &CScreenHolder::GetDescription() const {
  m_strDescription = m_fnmMessage.FileName();
  return m_strDescription;
}

BOOL CScreenHolder::IsTargetable() const {
  return TRUE;
}

BOOL CScreenHolder::IsImportant() const {
  return TRUE;
}

CScreenTextHolder::CScreenTextHolder(const char *strLinesChunkID) : m_strLinesChunkID(strLinesChunkID) {}

void CScreenTextHolder::Write_t(CTStream *pstr) {
  CRationalEntity::Write_t(pstr);
  pstr->WriteID_t(m_strLinesChunkID);
  WriteTextLines_t(*pstr, m_astrLines);
}

// Must take its parts in the order Write_t puts them; ExpectID_t throws when the chunk id differs.
void CScreenTextHolder::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  pstr->ExpectID_t(m_strLinesChunkID);
  ReadTextLines_t(*pstr, m_astrLines);
}

void CScreenTextHolder::Copy(CEntity &enOther, ULONG ulFlags) {
  CRationalEntity::Copy(enOther, ulFlags);
  m_astrLines = static_cast<CScreenTextHolder &>(enOther).m_astrLines;
}

BOOL CScreenTextHolder::ReadContent() {
  m_astrLines.clear();
  if (m_fnmMessage.IsEmpty()) return FALSE;
  try {
    m_astrLines = LoadTextLines_t(m_fnmMessage);
  } catch (const CTString &strError) {
    CPrintF("%s\n", strError.c_str());
    return FALSE;
  }
  m_bDataError = FALSE;
  return TRUE;
}

// clear alone would keep the vector's capacity, so shrink_to_fit asks for the memory back.
void CScreenTextHolder::DropContent() {
  m_astrLines.clear();
  m_astrLines.shrink_to_fit();
}

// A port 720 pixels high gives scale 2 and lines of 40; one 10 high gives 0.55, floored to 0 and
// raised to 1.
INDEX CScreenTextHolder::SetUpLines(CDrawPort *pdp) {
  const FLOAT s = pdp->GetHeight() / 360.0f;
  pdp->SetFont(_pfdDisplayFont);
  pdp->SetTextScaling(s);
  pdp->SetTextAspect(1.0f);
  return std::max<PIX>(1, (PIX)std::floor(s * 20.0f));
}

void CScreenFade::SetFadeDefaults() {
  m_tmFadeInStart = NotYet;
  m_tmFadeOutStart = NotYet;
  m_tmFadeInLen = 0.5f;
  m_tmFadeOutLen = 0.5f;
  m_tmAutoFadeOut = NoAutoFadeOut;
}

// With the fade-in at 10, the fade-out at 20 and a length of 0.5, it shows from 10 through 20.5.
BOOL CScreenFade::FadeShows(TIME tmNow) const {
  return !(tmNow < m_tmFadeInStart || tmNow > m_tmFadeOutStart + m_tmFadeOutLen);
}

UBYTE CScreenFade::FadeAlpha(TIME tmNow) const {
  return ScreenFadeAlpha(tmNow, m_tmFadeInStart, m_tmFadeOutStart, m_tmFadeInLen, m_tmFadeOutLen);
}

// The old value is kept first, for ClockAtFrame to blend from. At a real-time factor of 0.5 a tick
// adds twice its quantum.
void CScreenClock::TickClock() {
  m_fTimeOld = m_fTime;
  m_fTime += _pTimer->TickQuantum / _pNetwork->GetRealTimeFactor();
}

FLOAT CScreenClock::ClockAtFrame() const {
  return m_fTimeOld + (m_fTime - m_fTimeOld) * _pTimer->GetLerpFactor();
}

void TriggerScreenEnd(CEntity &enHolder, CEntityPointer &penTarget) {
  if (penTarget == nullptr) return;
  SendToTarget(penTarget.get(), EET_TRIGGER, FixupCausedToPlayer(&enHolder, nullptr, FALSE));
}
