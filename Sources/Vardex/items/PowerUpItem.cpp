#include "items/PowerUpItem.h"

VX_DEFINE_EVENT(EPowerUp, EVENTCODE_EPowerUp)

VX_ENUM_VALUES(PowerUpItemType){
    {PUIT_INVISIB, "Invisibility"}, {PUIT_INVULNER, "Invulnerability"}, {PUIT_DAMAGE, "GravixDamage"},
    {PUIT_SPEED, "GravixSpeed"},    {PUIT_BOMB, "GravixBomb"},
};
VX_DEFINE_ENUM(PowerUpItemType);
