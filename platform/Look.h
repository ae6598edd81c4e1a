// How the windows look: the same pixel layout on every system. The part that
// differs between systems is in LookPosix.cpp and LookWindows.cpp.
#pragma once

#include <QFont>
#include <QString>

namespace velmora::platform {

// The style the controls are drawn in: Windows' own on Windows; elsewhere
// Qt's Fusion, one look for every desktop, so that the fixed pixel layout of
// the windows holds everywhere. Needs the application object.
void setApplicationStyle();

// A window's font ("MS Sans Serif", "Tahoma") at the given pixel height.
// Where the family is missing (as on Linux), a sans font with Cyrillic
// letters and similar metrics stands in for it.
QFont designFont(const QString& family, int pixelHeight);

} // namespace velmora::platform
