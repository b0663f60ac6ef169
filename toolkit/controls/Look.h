#pragma once

// The two looks a window's push buttons, speed buttons and group boxes are drawn in: the visual
// style of a modern desktop (Themed) or the classic 3-D look (Classic). Each window has its own
// (TWindowRoot::SetLook); a control asks its window (TControl::Look). A window that nobody gave
// a look is classic.

enum class TLook { Themed, Classic };
