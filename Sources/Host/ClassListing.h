#pragma once
#include <Engine/Entities/ClassRegistry.h>

#include <vector>

// The records of the loaded libraries, by class id and then display name.
std::vector<CClassRegistry::Entry> SortedLibraryClasses();

// One line per class: id, display name, base name, counts of properties, components and states, class file.
CTString ClassTable(const std::vector<CClassRegistry::Entry> &aeClasses);

// The class whose display name, class file ("Classes\Reminder.ecl", "Reminder.ecl", "Reminder"), symbol
// ("CReminder_DLLClass") or class name ("CReminder") is the text; none when no class has it.
const CClassRegistry::Entry *FindLibraryClass(const std::vector<CClassRegistry::Entry> &aeClasses,
                                              const CTString &strName);

// The class as the editor shows it: record fields, every property with its default, components and states.
CTString ClassDescription(const CClassRegistry::Entry &eClass);
