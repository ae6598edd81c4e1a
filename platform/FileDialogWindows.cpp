// The file dialogs on Windows: the system's own dialog, which every Windows
// program shows, called directly. Qt's QFileDialog shows the same dialog, but
// it reads the user's Qt settings in the registry whenever one is made (which
// creates HKEY_CURRENT_USER\Software\QtProject even to read) and writes its
// history there whenever one is destroyed; Velmora keeps nothing between
// runs except the profiles the user saves.
#include "platform/SystemFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWidget>
#include <stdexcept>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shobjidl.h>
#include <windows.h>

namespace velmora::platform {

namespace {

// One COM interface, released with this object.
template <typename Interface> class ComPointer {
public:
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (m_pointer != nullptr) {
            m_pointer->Release();
        }
    }

    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    // For the call that fills an empty one.
    Interface** put() { return &m_pointer; }
    void** putVoid() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

void check(HRESULT result) {
    if (FAILED(result)) {
        throw std::runtime_error(
            QStringLiteral("Прозорецът за избор на файл не може да бъде показан (грешка 0x%1)")
                .arg(static_cast<unsigned long>(result), 8, 16, QLatin1Char('0'))
                .toStdString());
    }
}

// A file's or folder's full path in Qt's form (forward slashes), as
// QFileDialog gives it; empty when the item has none.
QString pathOf(IShellItem* item) {
    wchar_t* name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
        return {};
    }
    const QString path = QDir::cleanPath(QString::fromWCharArray(name));
    CoTaskMemFree(name);
    return path;
}

} // namespace

FileDialogAnswer showSystemFileDialog(QWidget* parent, const FileDialogOptions& options,
                                      FileDialogKind kind) {
    // The dialog needs COM in this thread, apartment-threaded, as Qt's
    // Windows platform has it already.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto endCom = qScopeGuard([com] {
        if (SUCCEEDED(com)) {
            CoUninitialize();
        }
    });
    ComPointer<IFileDialog> dialog;
    check(
        CoCreateInstance(kind == FileDialogKind::Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog,
                         nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.putVoid()));
    // Neither dialog insists on an existing file or asks before replacing
    // one (the caller decides); saving refuses read-only files, as Qt's does;
    // and the process's current folder, where the profiles folder is looked
    // for, stays as it is.
    FILEOPENDIALOGOPTIONS flags = FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (kind == FileDialogKind::Save) {
        flags |= FOS_NOREADONLYRETURN;
    }
    check(dialog->SetOptions(flags));
    const std::wstring title = options.title.toStdWString();
    check(dialog->SetTitle(title.c_str()));
    // Named as Qt's dialog names the file type.
    const std::wstring typeName =
        (options.filterName + QStringLiteral(" (") + options.filterPattern + u')').toStdWString();
    const std::wstring typePattern = options.filterPattern.toStdWString();
    const COMDLG_FILTERSPEC type{typeName.c_str(), typePattern.c_str()};
    check(dialog->SetFileTypes(1, &type));
    if (!options.defaultSuffix.isEmpty()) {
        const std::wstring suffix = options.defaultSuffix.toStdWString();
        check(dialog->SetDefaultExtension(suffix.c_str()));
    }

    // A proposed name with a folder starts in that folder, as Qt's does.
    QString folder = options.initialFolder;
    QString name = options.proposedName;
    if (!name.isEmpty() && QDir::isAbsolutePath(name)) {
        const QFileInfo proposed(name);
        if (proposed.absoluteDir().exists()) {
            folder = proposed.absolutePath();
        }
        name = proposed.fileName();
    }
    if (!folder.isEmpty()) {
        // A folder the system cannot find leaves the dialog where Windows
        // starts it.
        const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
        ComPointer<IShellItem> item;
        if (SUCCEEDED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                                  item.putVoid()))) {
            check(dialog->SetFolder(item.get()));
        }
    }
    if (!name.isEmpty()) {
        const std::wstring text = name.toStdWString();
        check(dialog->SetFileName(text.c_str()));
    }

    // Modal over the window that asks. A window has a system handle only on
    // Windows' own Qt platform (not on the offscreen one of the tests).
    HWND owner = nullptr;
    if (parent != nullptr && QGuiApplication::platformName() == QLatin1String("windows")) {
        owner = reinterpret_cast<HWND>(parent->window()->winId());
    }
    const HRESULT shown = dialog->Show(owner);
    FileDialogAnswer answer;
    if (shown != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        check(shown);
        ComPointer<IShellItem> chosen;
        check(dialog->GetResult(chosen.put()));
        answer.chosen = pathOf(chosen.get());
        // A name typed without a suffix gets the default one, as in Qt's
        // dialog: Windows' open dialog may give the name as typed.
        const QFileInfo file(answer.chosen);
        if (!options.defaultSuffix.isEmpty() && !file.fileName().contains(u'.') && !file.isDir()) {
            answer.chosen += u'.' + options.defaultSuffix;
        }
    }
    ComPointer<IShellItem> last;
    if (SUCCEEDED(dialog->GetFolder(last.put())) && last.get() != nullptr) {
        answer.folder = pathOf(last.get());
    }
    return answer;
}

} // namespace velmora::platform
