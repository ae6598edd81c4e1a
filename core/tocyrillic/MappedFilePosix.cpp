// The POSIX side of MappedFile.
#include "core/tocyrillic/MappedFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The maps that the handler of SIGBUS knows. A fault inside one of them is
// a page that its file no longer has: the file was cut short under the map
// (written over in place, as "cp new old" does). The handler puts zeros in
// the place of the whole map, so that the read that faulted and every later
// one read zeros (a file of zeros keeps every lookup inside it, as any file
// does that passes the checks), and marks the map as cut; the caller asks
// MappedFile::intact() after its lookups. Faults elsewhere go on to the
// handler there was before. Fixed slots of atomics: the handler may run on any
// thread at any time, and takes no lock.
struct Guard {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int kGuards = 256;
Guard guards[kGuards];
struct sigaction previousBusAction;

void onBusError(int number, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard& guard : guards) {
        const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < end) {
            // mmap is a plain system call, safe in a handler on the systems
            // we build for, though POSIX does not list it.
            if (::mmap(reinterpret_cast<void*>(begin), end - begin, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                guard.cut.store(true, std::memory_order_release);
                return;
            }
            break;
        }
    }
    if ((previousBusAction.sa_flags & SA_SIGINFO) != 0) {
        previousBusAction.sa_sigaction(number, info, context);
    } else if (previousBusAction.sa_handler == SIG_IGN) {
        // Ignored as before, when it was sent; a fault cannot be ignored.
        if (info->si_code <= 0) {
            return;
        }
        ::signal(number, SIG_DFL);
    } else if (previousBusAction.sa_handler == SIG_DFL) {
        // What would have happened without us: the fault, or the signal
        // that was sent, ends the process once this handler returns.
        ::signal(number, SIG_DFL);
        ::raise(number);
    } else {
        previousBusAction.sa_handler(number);
    }
}

// The map's slot, or -1 when every slot is taken (then the error is set).
int guard(const void* address, std::size_t size, std::error_code& error) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
    for (int slot = 0; slot < kGuards; ++slot) {
        bool used = false;
        if (guards[slot].used.compare_exchange_strong(used, true)) {
            guards[slot].cut.store(false);
            guards[slot].end.store(reinterpret_cast<std::uintptr_t>(address) + size,
                                   std::memory_order_release);
            guards[slot].begin.store(reinterpret_cast<std::uintptr_t>(address),
                                     std::memory_order_release);
            return slot;
        }
    }
    error = std::make_error_code(std::errc::too_many_files_open);
    return -1;
}

} // namespace

std::unique_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path,
                                                   std::uint64_t maxSize, std::error_code& error) {
    // Not blocking: opening a pipe that nobody writes would wait forever.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat status {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0) {
        error.assign(errno, std::generic_category());
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                             : std::errc::invalid_argument);
        return nullptr;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > maxSize) {
        error = std::make_error_code(std::errc::file_too_large);
        return nullptr;
    }
    if (size == 0) {
        // No map can be empty.
        return std::unique_ptr<const MappedFile>(new MappedFile(std::string_view(), -1));
    }
    int flags = MAP_SHARED;
#ifdef MAP_POPULATE
    // Every page is read at once anyway (its checksum): one call sets them
    // all up rather than a fault for each.
    flags |= MAP_POPULATE;
#endif
    void* address = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, flags, file.fd, 0);
    if (address == MAP_FAILED) {
        error.assign(errno, std::generic_category());
        return nullptr;
    }
    const int slot = guard(address, static_cast<std::size_t>(size), error);
    if (slot < 0) {
        ::munmap(address, static_cast<std::size_t>(size));
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<const MappedFile>(
        new MappedFile(std::string_view(static_cast<const char*>(address), size), slot));
}

bool MappedFile::intact() const {
    return m_guard < 0 || !guards[m_guard].cut.load(std::memory_order_acquire);
}

MappedFile::~MappedFile() {
    if (m_guard >= 0) {
        guards[m_guard].begin.store(0, std::memory_order_release);
        guards[m_guard].end.store(0, std::memory_order_release);
        guards[m_guard].used.store(false, std::memory_order_release);
    }
    if (!m_bytes.empty()) {
        ::munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
    }
}

} // namespace velmora
