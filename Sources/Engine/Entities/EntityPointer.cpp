/*
 * Holds a counted reference to an entity: taking one adds to the entity's count, and letting go or
 * being destroyed releases it.
 */
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/EntityPointer.h>

CEntityPointer::CEntityPointer(CEntity *pen) : ep_pen(pen) {
  if (ep_pen != nullptr) ep_pen->AddReference();
}

CEntityPointer::CEntityPointer(const CEntityPointer &other) : ep_pen(other.ep_pen) {
  if (ep_pen != nullptr) ep_pen->AddReference();
}

CEntityPointer::~CEntityPointer() {
  if (ep_pen != nullptr) ep_pen->RemReference();
}

CEntityPointer &CEntityPointer::operator=(CEntity *pen) {
  // Take the new reference before releasing the old one: assigning an entity to itself must not free it.
  if (pen != nullptr) pen->AddReference();
  CEntity *penOld = ep_pen;
  ep_pen = pen;
  if (penOld != nullptr) penOld->RemReference();
  return *this;
}

CEntityPointer &CEntityPointer::operator=(const CEntityPointer &other) {
  return operator=(other.ep_pen);
}

CEntityPointer &CEntityPointer::operator=(CEntityPointer &&other) noexcept {
  // The reference changes hands without being counted. Without this test, moving a pointer onto
  // itself would clear it and release the entity it should keep.
  if (this != &other) {
    CEntity *penOld = ep_pen;
    ep_pen = other.ep_pen;
    other.ep_pen = nullptr;
    if (penOld != nullptr) penOld->RemReference();
  }
  return *this;
}
