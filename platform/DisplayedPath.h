// A path as a window shows it to the user: in the system's own form
// (backslashes on Windows) throughout, however it was put together: Qt gives
// forward slashes, and std::filesystem joins with backslashes on Windows.
#pragma once

#include <QString>
#include <filesystem>

namespace velmora::platform {

QString displayedPath(const QString& path);
QString displayedPath(const std::filesystem::path& path);

} // namespace velmora::platform
