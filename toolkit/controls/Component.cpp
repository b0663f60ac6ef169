#include "toolkit/controls/Component.h"

#include <algorithm>
#include <cassert>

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
    auto found = std::find(FComponents.begin(), FComponents.end(), component);
    if (found != FComponents.end()) {
        FComponents.erase(found);
    }
}
