/*
 * Links nodes into a tree: Adopt owns the child and sets its parent, whose children IndexInParent
 * then searches.
 */
#include "toolkit/access/AccessibleNode.h"

#include <cstddef>

int TAccessibleNode::IndexInParent() const {
    if (FParent == nullptr) {
        return -1;
    }
    const auto& siblings = FParent->FChildren;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return int(i);
        }
    }
    return -1;
}

TAccessibleNode& TAccessibleNode::Adopt(std::unique_ptr<TAccessibleNode> child) {
    // Set before the move empties child.
    child->FParent = this;
    FChildren.push_back(std::move(child));
    return *FChildren.back();
}
