#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace velmora::test {

namespace {

// One argument of a command line, quoted so that the C runtime's parser
// reads it back as it is.
std::wstring quoted(const std::filesystem::path& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument.native()) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as such only before a quote: there they are
        // doubled, and the quote itself escaped.
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    result += L'"';
    return result;
}

} // namespace

// Windows has no signals: sigpipeIgnored changes nothing.
Finished runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const ProcessFiles& files, Output output, bool /*sigpipeIgnored*/) {
    Finished finished;
    if (output == Output::DevFull) {
        ADD_FAILURE() << "Windows has no full device";
        return finished;
    }

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto openFile = [&](const std::filesystem::path& path, bool forWriting) {
        return CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    HANDLE in = openFile(files.in, false);
    HANDLE err = openFile(files.err, true);
    HANDLE out = INVALID_HANDLE_VALUE;
    if (output == Output::ClosedPipe) {
        // No reader ever exists: the read end is closed before the start.
        HANDLE readEnd = nullptr;
        EXPECT_TRUE(CreatePipe(&readEnd, &out, &inherited, 0));
        CloseHandle(readEnd);
    } else {
        out = openFile(files.out, true);
    }

    std::wstring commandLine = quoted(program);
    for (const auto& arg : args) {
        commandLine += L' ';
        commandLine += quoted(std::filesystem::path(std::u8string(arg.begin(), arg.end())));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    for (HANDLE handle : {in, out, err}) {
        CloseHandle(handle);
    }
    EXPECT_TRUE(started) << "cannot start " << program.string();
    if (!started) {
        return finished;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    finished.exitCode = static_cast<int>(exitCode);
    finished.out = output == Output::File ? readBytes(files.out) : "";
    // Standard error is a text stream on Windows: its lines end in CR LF.
    finished.err = readBytes(files.err);
    for (std::size_t at; (at = finished.err.find("\r\n")) != std::string::npos;) {
        finished.err.erase(at, 1);
    }
    return finished;
}

} // namespace velmora::test
