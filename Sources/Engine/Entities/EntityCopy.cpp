#include <Engine/Entities/Entity.h>

// The engine's entities hold nothing outside their tables that a copy needs.
void CEntity::Copy(CEntity &, ULONG) {}
