#pragma once
// An entity's own list of collision boxes. The list tells the world's grid of every change as it is made, so
// that range queries can decide the entity by the box it was last filed with instead of reading it again.
#include <Engine/Base/Types.h>
#include <Engine/Math/AABBox.h>

#include <initializer_list>
#include <vector>

class CEntity;

class ENGINE_API CCollisionBoxList {
public:
  explicit CCollisionBoxList(CEntity *penOwner) : cbl_penOwner(penOwner) {}
  CCollisionBoxList(const CCollisionBoxList &) = delete;
  // Takes the boxes only; the owner stays.
  CCollisionBoxList &operator=(const CCollisionBoxList &cblOther) { return Assign(cblOther.cbl_abox); }
  CCollisionBoxList &operator=(const std::vector<FLOATaabbox3D> &abox) { return Assign(abox); }
  CCollisionBoxList &operator=(std::initializer_list<FLOATaabbox3D> abox) {
    cbl_abox.assign(abox);
    Changed();
    return *this;
  }

  bool empty() const { return cbl_abox.empty(); }
  size_t size() const { return cbl_abox.size(); }
  // Read only: a box is changed by assigning the list, so that the change cannot go unseen.
  const FLOATaabbox3D &operator[](size_t i) const { return cbl_abox[i]; }
  std::vector<FLOATaabbox3D>::const_iterator begin() const { return cbl_abox.begin(); }
  std::vector<FLOATaabbox3D>::const_iterator end() const { return cbl_abox.end(); }
  const std::vector<FLOATaabbox3D> &Boxes() const { return cbl_abox; }

  void clear() {
    cbl_abox.clear();
    Changed();
  }
  void push_back(const FLOATaabbox3D &box) {
    cbl_abox.push_back(box);
    Changed();
  }

private:
  CEntity *cbl_penOwner;
  std::vector<FLOATaabbox3D> cbl_abox;

  CCollisionBoxList &Assign(const std::vector<FLOATaabbox3D> &abox) {
    if (&abox != &cbl_abox) cbl_abox = abox;
    Changed();
    return *this;
  }
  // Files the owner again where it is in a world (Entities/Entity.cpp).
  void Changed();
};
