/*
 * Finds a property by name along a component class's Base links; one template serves both property
 * lists through a pointer to member.
 */
#include "toolkit/forms/PropertyTable.h"

namespace {

// The first entry of that name, searching the class and then its bases.
template <class P>
const P* FindInChain(const TComponentClass* cls, std::vector<P> TComponentClass::*list,
                     std::string_view name) {
    // A class's own list is searched before its base's, so a name declared again hides the
    // inherited one.
    for (; cls != nullptr; cls = cls->Base) {
        for (const P& property : cls->*list) {
            if (property.Name == name) {
                return &property;
            }
        }
    }
    return nullptr;
}

} // namespace

const TProperty* TComponentClass::FindProperty(std::string_view name) const {
    return FindInChain(this, &TComponentClass::Properties, name);
}

const TDataProperty* TComponentClass::FindDataProperty(std::string_view name) const {
    return FindInChain(this, &TComponentClass::DataProperties, name);
}
