#include "toolkit/controls/Component.h"

#include <algorithm>
#include <cassert>
#include <iterator>

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner != nullptr) {
        FOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner != nullptr) {
        FOwner->RemoveComponent(this);
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    auto found = std::find_if(FComponents.begin(), FComponents.end(),
                              [name](const TComponent* c) { return c->Name() == name; });
    return found == FComponents.end() ? nullptr : *found;
}

void TComponent::DestroyComponents() {
    // Each destructor takes itself out of the list, so always take the last one.
    while (!FComponents.empty()) {
        delete FComponents.back();
    }
}

void TComponent::InsertComponent(TComponent* component) {
    assert(component != this);
    FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Owned components mostly leave last created first, so the search starts at the end, where
    // it finds them at once; from the start, destroying n components would take time n squared.
    auto found = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (found != FComponents.rend()) {
        FComponents.erase(std::next(found).base());
    }
}
