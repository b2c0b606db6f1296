#include "items/KeyItem.h"

#include <Engine/Base/Translation.h>

VX_DEFINE_EVENT(EKey, EVENTCODE_EKey)

VX_ENUM_VALUES(KeyItemType){
    {KIT_BOOKOFWISDOM, "Book of wisdom"},
    {KIT_CROSSWOODEN, "Wooden cross"},
    {KIT_CROSSSILVER, "Silver cross"},
    {KIT_CROSSGOLD, "Gold cross"},
    {KIT_JAGUARGOLD, "Gold jaguar"},
    {KIT_HAWKWINGS01, "Hawk wings - part 1"},
    {KIT_HAWKWINGS02, "Hawk wings - part 2"},
    {KIT_HOLYGRAIL, "Holy grail"},
    {KIT_TABLET, "Tablet of wisdom"},
    {KIT_WINGEDLION, "Winged lion"},
    {KIT_ELEPHANTGOLD, "Gold elephant"},
    {KIT_STATUEHEAD01, "Gravixly scary ceremonial mask"},
    {KIT_STATUEHEAD02, "Hilariously happy ceremonial mask"},
    {KIT_STATUEHEAD03, "Ix Chel mask"},
    {KIT_KINGSTATUE, "Statue of King Tilmun"},
    {KIT_CRYSTALSKULL, "Crystal Skull"},
};
VX_DEFINE_ENUM(KeyItemType);

CTString GetKeyName(KeyItemType kit) {
  static const char *const astrNames[] = {
      "ETRSBook of wisdom",
      "ETRSWooden cross",
      "ETRSSilver cross",
      "ETRSGold cross",
      "ETRSGold jaguar",
      "ETRSHawk wings - part 1",
      "ETRSHawk wings - part 2",
      "ETRSHoly grail",
      "ETRSTablet of wisdom",
      "ETRSWinged lion",
      "ETRSGold elephant",
      "ETRSGravixly scary ceremonial mask",
      "ETRSHilariously happy ceremonial mask",
      "ETRSIx Chel mask",
      "ETRSStatue of King Tilmun",
      "ETRSCrystal Skull",
  };
  if (kit < 0 || kit >= (INDEX)ARRAYCOUNT(astrNames)) return Translate("ETRSunknown item");
  return Translate(astrNames[kit]);
}
