#include <Engine/Entities/EntityEvent.h>

#include <new>
#include <vector>

CEntityEvent::~CEntityEvent() = default;

namespace {

// Blocks handed back by deleted events, one list for each size (events are multiples of a pointer), for the
// next events of that size; larger events go to the heap. Under the address sanitizer every event does, so
// that a use after delivery is still caught.
struct CKeptEventBlocks {
  static constexpr std::size_t Step = sizeof(void *);
  static constexpr std::size_t Sizes = 64;
  static constexpr std::size_t MaxKept = 4096;
  std::vector<void *> keb_aapv[Sizes];
  ~CKeptEventBlocks() {
    for (std::vector<void *> &apv : keb_aapv) {
      for (void *pv : apv)
        ::operator delete(pv);
    }
  }
  static std::vector<void *> *ListFor(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    return nullptr;
#else
    if (size == 0 || size % Step != 0 || size / Step > Sizes) return nullptr;
    static thread_local CKeptEventBlocks _keb;
    return &_keb.keb_aapv[size / Step - 1];
#endif
  }
};

} // namespace

void *CEntityEvent::operator new(std::size_t size) {
  std::vector<void *> *papv = CKeptEventBlocks::ListFor(size);
  if (papv == nullptr || papv->empty()) return ::operator new(size);
  void *pv = papv->back();
  papv->pop_back();
  return pv;
}

void *CEntityEvent::operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void CEntityEvent::operator delete(void *pv, std::size_t size) noexcept {
  if (pv == nullptr) return;
  std::vector<void *> *papv = CKeptEventBlocks::ListFor(size);
  if (papv == nullptr || papv->size() >= CKeptEventBlocks::MaxKept) {
    ::operator delete(pv);
    return;
  }
  try {
    // Room for many at once, so that keeping one seldom allocates.
    if (papv->capacity() == 0) papv->reserve(256);
    papv->push_back(pv);
  } catch (...) {
    ::operator delete(pv);
  }
}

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
