#pragma once
// The order to change animations on cue: an animation changer or hub sends it to model holders and lights,
// which play what it names. The changer itself comes with the level logic that cues it; its event is here
// for the holders and lights that take it.
#include "common/EntityFrame.h"

#include <Engine/Models/AnimObject.h>

// The changer's class id (218) carries the event's code.
#define EVENTCODE_EChangeAnim 0x00DA0000

class VARDEX_API EChangeAnim : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EChangeAnim);
  INDEX iModelAnim = 0;
  // A loop flag plays its animation looping; clear, the animation plays once.
  BOOL bModelLoop = FALSE;
  INDEX iTextureAnim = 0;
  BOOL bTextureLoop = FALSE;
  INDEX iLightAnim = 0;
  INDEX iAmbientLightAnim = 0;
  BOOL bLightLoop = FALSE;
  BOOL bAmbientLightLoop = FALSE;
  COLOR colAmbient = 0;
  COLOR colDiffuse = 0;
};
VX_DECLARE_EVENT_HELPERS(EChangeAnim);

// The animation flags a loop flag of the event stands for.
inline ULONG ChangeAnimFlags(BOOL bLoop) {
  return bLoop ? AOF_LOOPING : 0;
}
