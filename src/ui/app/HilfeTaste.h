#pragma once

#include <functional>
#include <string>

class QWidget;

namespace korvane {

// The guide's page for the widget that has the focus: the first pane or window around
// it that the guide knows (HilfeThemen.h), the guide's first page for any other.
std::string HilfeSeiteFuer(const QWidget* focus);

// F1 pressed in another window than `mainWindow` (a dialog, the rankings display, the
// guide itself) runs `help`: the main window's shortcut does not reach those windows. The
// watch lives as long as `mainWindow`.
void LeiteF1Weiter(QWidget* mainWindow, std::function<void()> help);

}  // namespace korvane
