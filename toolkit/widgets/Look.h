#pragma once

// The push button, the speed button and the group box are drawn in their window's look
// (TControl::Look); toolkit/controls/Look.h names the two looks and how a window gets one.

#include "toolkit/controls/Look.h"
