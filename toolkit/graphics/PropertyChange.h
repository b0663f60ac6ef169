#pragma once

// The first half of every property setter of the toolkit: a new value is stored, and the setter
// repaints or refits only when the value really changed.

// Stores value in field; true when it differs from what was there.
template <class T>
bool ChangeProperty(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}
