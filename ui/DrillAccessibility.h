#pragma once

// The drill's window as a screen reader reads it. The toolkit presents its controls by class
// (the heading and the legend texts as labels, "задание" as a panel, "повторить" and "выход" as
// push buttons); the drill adds what only it knows: the grid of cells is one panel, named and
// labelled by the heading, and each cell (a label and a shape, to the toolkit two unrelated
// controls) is one push button named by its number, described "верно" or "неверно" once marked,
// focusable and focused as its key stop is in the accessible mode, with the action "click" that
// presses it as the mouse would. The swatches and the owl are decoration and are left out.

#include <memory>

class TAccessibleNode;
class TApplication;
class TForm1;

// The application's node with the window's frame and everything on it below.
std::unique_ptr<TAccessibleNode> DrillAccessibleTree(TApplication& application, TForm1& form);
