// The file dialogs as the program shows them on Windows, cancelled here as a
// user would cancel them: the user's registry stays as it was.
#include "platform/FileDialog.h"
#include "tests/platform/QStringPrinter.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <cwchar>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <stdexcept>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::platform {
namespace {

// This process's HKEY_CURRENT_USER while it lives: a new, empty key of the
// user's registry, removed afterwards with whatever was written into it.
// So a key that was made once stays visible as made, whatever earlier runs
// left in the user's own registry.
class UserRegistryStandIn {
public:
    UserRegistryStandIn()
        : m_name(L"Software\\Velmora test " + std::to_wstring(GetCurrentProcessId())) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &m_key, nullptr) == ERROR_SUCCESS) {
            m_inPlace = RegOverridePredefKey(HKEY_CURRENT_USER, m_key) == ERROR_SUCCESS;
        }
    }
    UserRegistryStandIn(const UserRegistryStandIn&) = delete;
    UserRegistryStandIn& operator=(const UserRegistryStandIn&) = delete;
    ~UserRegistryStandIn() {
        if (m_inPlace) {
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        }
        if (m_key != nullptr) {
            RegCloseKey(m_key);
            RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
        }
    }

    bool inPlace() const { return m_inPlace; }
    bool has(const wchar_t* path) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(m_key, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }

private:
    std::wstring m_name;
    HKEY m_key = nullptr;
    bool m_inPlace = false;
};

BOOL CALLBACK findSystemDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, className, 16) > 0 &&
        std::wcscmp(className, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Cancels this thread's file dialog once it is up, whichever it is: a
// dialog window of the system's, or a Qt dialog.
void CALLBACK cancelFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        KillTimer(nullptr, timer);
        dialog->reject();
        return;
    }
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findSystemDialog, reinterpret_cast<LPARAM>(&found));
    if (found != nullptr) {
        KillTimer(nullptr, timer);
        PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
    }
}

// Qt's file dialog reads its settings from the registry whenever one is made
// (HKEY_CURRENT_USER\Software\QtProject\OrganizationDefaults, created even to
// read) and writes them whenever one is destroyed; Velmora keeps nothing
// between runs but the profiles.
TEST(FileDialogs, LeaveTheUsersRegistryAsItWas) {
    const UserRegistryStandIn registry;
    ASSERT_TRUE(registry.inPlace());
    const test::TempFolder files;
    FileDialogOptions options;
    options.title = QStringLiteral("Профил");
    options.filterName = QStringLiteral("Ini File");
    options.filterPattern = QStringLiteral("*.ini");
    options.defaultSuffix = QStringLiteral("ini");
    options.initialFolder = QString::fromStdWString(files.path().wstring());
    options.proposedName = QStringLiteral("pers_pro");
    const std::function<QString(QWidget*, const FileDialogOptions&)> dialogs[] = {getOpenFileName,
                                                                                  getSaveFileName};
    for (const auto& dialog : dialogs) {
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, cancelFileDialog);
        ASSERT_NE(timer, 0U);
        try {
            EXPECT_EQ(dialog(nullptr, options), QString());
        } catch (const std::runtime_error& error) {
            // Wine with no display (CI) has no desktop to show the system's
            // dialog on; whatever was made before that still counts below.
            KillTimer(nullptr, timer);
            std::cerr << "The dialog was not shown: " << error.what() << '\n';
        }
    }
    EXPECT_FALSE(registry.has(L"Software\\QtProject"));
}

} // namespace
} // namespace velmora::platform
