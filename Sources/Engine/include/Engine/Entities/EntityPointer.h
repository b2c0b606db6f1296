#pragma once
#include <Engine/Base/Types.h>

class CEntity;

// A counted reference to an entity. A destroyed entity stays a valid object while any pointer holds it.
class ENGINE_API CEntityPointer {
public:
  CEntity *ep_pen = nullptr;

  CEntityPointer() = default;
  CEntityPointer(CEntity *pen);
  CEntityPointer(const CEntityPointer &other);
  CEntityPointer(CEntityPointer &&other) noexcept : ep_pen(other.ep_pen) { other.ep_pen = nullptr; }
  ~CEntityPointer();
  CEntityPointer &operator=(CEntity *pen);
  CEntityPointer &operator=(const CEntityPointer &other);
  CEntityPointer &operator=(CEntityPointer &&other) noexcept;

  CEntity *operator->() const { return ep_pen; }
  CEntity &operator*() const { return *ep_pen; }
  operator CEntity *() const { return ep_pen; }
  CEntity *get() const { return ep_pen; }
  // Comparisons go through the conversion to CEntity *.
};
