#pragma once
#include <Engine/Base/Types.h>

#include <cstddef>
#include <new>

// Event codes are class id << 16 | n. The engine's own events carry class id 5.
#define EVENTCODE_EVoid 0x00050000
#define EVENTCODE_EInternal 0x00050001
#define EVENTCODE_EReturn 0x00050002
#define EVENTCODE_EBegin 0x00050003
#define EVENTCODE_ETimer 0x00050004
#define EVENTCODE_ETouch 0x00050005
#define EVENTCODE_EPass 0x00050006
#define EVENTCODE_EBlock 0x00050007
#define EVENTCODE_EWouldFall 0x00050008
#define EVENTCODE_EDamage 0x0005000d
#define EVENTCODE_EDeath 0x0005000e
#define EVENTCODE_EBreath 0x0005000f
// Level changes, for the entities flagged ENF_NOTIFYLEVELCHANGE: the world is about to change, and the entity
// has arrived in the new one.
#define EVENTCODE_EPreLevelChange 0x0005000a
#define EVENTCODE_EPostLevelChange 0x0005000b
// Sent around a player that has just been placed, so that what stood there knows.
#define EVENTCODE_ETeleport 0x0005000c

// Base of every event. The code comes first; derived events add their fields after it.
class ENGINE_API CEntityEvent {
public:
  SLONG ee_slEvent;

  explicit CEntityEvent(SLONG slEvent) : ee_slEvent(slEvent) {}
  CEntityEvent(const CEntityEvent &) = default;
  CEntityEvent &operator=(const CEntityEvent &) = default;
  virtual ~CEntityEvent();
  // A heap copy the engine keeps (queued events); none when allocation fails.
  virtual CEntityEvent *MakeCopy();

  // Events are made and deleted many times a tick (every queued copy): their storage comes from blocks kept
  // by size instead of the heap. Deleting through the virtual destructor hands back the block's true size.
  static void *operator new(std::size_t size);
  static void *operator new(std::size_t size, const std::nothrow_t &) noexcept;
  static void *operator new(std::size_t, void *pv) noexcept { return pv; }
  static void operator delete(void *pv, std::size_t size) noexcept;
};

// The engine's plain events: a code and nothing else.
#define ENGINE_PLAIN_EVENT(Name)                                                                             \
  class ENGINE_API Name : public CEntityEvent {                                                              \
  public:                                                                                                    \
    Name() : CEntityEvent(EVENTCODE_##Name) {}                                                               \
    CEntityEvent *MakeCopy() override;                                                                       \
  }

ENGINE_PLAIN_EVENT(EVoid);
ENGINE_PLAIN_EVENT(EInternal);
ENGINE_PLAIN_EVENT(EReturn);
ENGINE_PLAIN_EVENT(EBegin);
ENGINE_PLAIN_EVENT(ETimer);
ENGINE_PLAIN_EVENT(ETeleport);
