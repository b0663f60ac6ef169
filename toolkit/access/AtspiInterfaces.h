#pragma once

// The protocol's interfaces on the server's objects: Accessible, Component, Action and
// Application under the accessible prefix, and the Cache.

#include "toolkit/access/AtspiServer.h"

#include <vector>

struct sd_bus_slot;

// Registers every interface on the server's bus; the slots undo it when unreferenced.
std::vector<sd_bus_slot*> AddAtspiInterfaces(TAtspiServer& server);
