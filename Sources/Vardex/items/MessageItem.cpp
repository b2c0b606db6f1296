#include "items/MessageItem.h"

VX_DEFINE_EVENT(EMessageItem, EVENTCODE_EMessageItem)
