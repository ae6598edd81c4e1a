// The user interface: the four windows (Unit1..Unit4 hold TForm1..TForm4)
// and their creation at start-up, which the program and the UI tests share.
#pragma once

#include "generated/Version.h"

#include <QIcon>
#include <functional>

namespace velmora::ui {

inline constexpr const char* ApplicationTitle = kWindowTitle;

// Sets the application title and the look, then creates the windows in their
// order: Form1 (main), Form2 (options), Form3 (about), Form4 (ready text).
// None is shown. mainWindowCreated, when given, runs once Form1 exists and
// before the other three are created: the program shows the main window
// there, so that the desktop maps it while the others are being built.
// Needs the application object.
void createWindows(const std::function<void()>& mainWindowCreated = {});

// The program's window icon: the 256-pixel drawing built into the program
// (resources/velmora.qrc); a null icon in a program built without it.
QIcon windowIcon();

// Gives the application its icon and shows the main window, handed to the
// desktop at once: what start-up does once the main window exists and
// before the other three are created (createWindows' mainWindowCreated).
void showMainWindow();

// Destroys the four windows and clears the globals.
void destroyWindows();

} // namespace velmora::ui
