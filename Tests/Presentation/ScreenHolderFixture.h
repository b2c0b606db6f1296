#pragma once
// A tiny world for the holders of texts and pictures over the view: the controller and the viewer that names
// it, text files written for the test, and draw ports whose text and picture calls the tests read.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/BackgroundViewer.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <string>
#include <vector>

class ScreenHolderTest : public LibraryTest {
protected:
  CWorld wo;
  CWorldSettingsController *penWsc = nullptr;

  void SetUp() override {
    LibraryTest::SetUp();
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  void TearDown() override {
    wo.Clear();
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  void AddController() {
    auto *penViewer = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penWsc->Initialize();
    penViewer->m_penWorldSettingsController = penWsc;
    penViewer->Initialize();
    wo.SetBackgroundViewer(penViewer);
  }
  // A file of the test's own, in the data folder's temporary place.
  static CTFileName WriteText(const std::string &strName, const std::string &strText) {
    const CTFileName fnm(("Temp\\ScreenHolders\\" + strName).c_str());
    SaveStringVar(fnm, CTString(strText));
    return fnm;
  }
  template <class Holder> Holder *NewHolder(const char *strClassFile, const CTFileName &fnm) {
    Holder *pen = static_cast<Holder *>(wo.CreateEntity_t(CPlacement3D(), CTFileName(strClassFile)));
    pen->m_fnmMessage = fnm;
    pen->Initialize();
    return pen;
  }
  void Ticks(INDEX ct) {
    for (INDEX i = 0; i < ct; i++)
      wo.Tick();
  }
  // Ticks until the game time reaches tm (to the nearest tick).
  void RunTo(TIME tm) {
    while (wo.CurrentTime() < tm - CTimer::TickQuantum / 2)
      wo.Tick();
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  struct Text {
    std::string strText;
    // The point the text was put at, before its alignment.
    FLOAT fI, fJ;
    INDEX iAlign;
    UBYTE ubAlpha;
    FLOAT fScaling;
    std::string strFont;
  };
  static std::vector<Text> Texts(const CRaster &ra) {
    std::vector<Text> atx;
    for (const CDrawCall &dc : ra.ra_adcCalls) {
      if (dc.dc_eKind != DCK_TEXT) continue;
      atx.push_back({dc.dc_strText.c_str(), dc.dc_afI[0], dc.dc_afJ[0], dc.dc_iFlags, UBYTE(dc.dc_col & 0xFF),
                     dc.dc_fTextScaling, dc.dc_fnmFont.c_str()});
    }
    return atx;
  }
};
