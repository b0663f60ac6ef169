/*
 * Collects registered entries in one table and searches it in order. Only pointers to the bytes
 * are stored, so the arrays must outlive their use.
 */
#include "toolkit/forms/Resources.h"

#include <vector>

namespace {
// Function-local, so that registrars in other files may run first.
std::vector<TResourceEntry>& Table() {
    static std::vector<TResourceEntry> table;
    return table;
}
} // namespace

void TResourceRegistrar::Register(std::span<const TResourceEntry> entries) {
    Table().insert(Table().end(), entries.begin(), entries.end());
}

TResourceData FindResource(std::string_view name) {
    // When two entries share a name, the one registered first is found.
    for (const TResourceEntry& entry : Table()) {
        if (name == entry.Name) {
            return {std::as_bytes(std::span(entry.Data, entry.Size)), true};
        }
    }
    return {};
}
