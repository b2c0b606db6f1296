#include <Engine/Entities/EntityEvent.h>

#include <new>

CEntityEvent::~CEntityEvent() = default;

CEntityEvent *CEntityEvent::MakeCopy() {
  return new (std::nothrow) CEntityEvent(*this);
}

#define ENGINE_PLAIN_EVENT_COPY(Name)                                                                        \
  CEntityEvent *Name::MakeCopy() {                                                                           \
    return new (std::nothrow) Name(*this);                                                                   \
  }
ENGINE_PLAIN_EVENT_COPY(EVoid)
ENGINE_PLAIN_EVENT_COPY(EInternal)
ENGINE_PLAIN_EVENT_COPY(EReturn)
ENGINE_PLAIN_EVENT_COPY(EBegin)
ENGINE_PLAIN_EVENT_COPY(ETimer)
ENGINE_PLAIN_EVENT_COPY(ETeleport)
