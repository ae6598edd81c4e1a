// A profile file system for tests: the real one, with a record of the steps
// taken and an optional step that fails, so that a test sees what saving
// does when any one step goes wrong.
#pragma once

#include "profile/LocalFileSystem.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::test {

namespace fs = std::filesystem;

enum class Step { Read, Create, Write, Flush, Rename };

inline const char* stepName(Step step) {
    switch (step) {
    case Step::Read:
        return "read";
    case Step::Create:
        return "create";
    case Step::Write:
        return "write";
    case Step::Flush:
        return "flush";
    case Step::Rename:
        return "rename";
    }
    return "?";
}

// The real file system, with a record of the steps taken and an optional
// step that fails. A failing write writes half of the bytes first, as a full
// disk would.
class ScriptedFileSystem final : public ProfileFileSystem {
public:
    explicit ScriptedFileSystem(std::optional<Step> failing = std::nullopt) : m_failing(failing) {}

    std::vector<std::string> steps;

    std::optional<std::string> readExisting(const fs::path& file) override {
        enter(Step::Read);
        return m_real.readExisting(file);
    }
    fs::path createTemporary(const fs::path& target) override {
        enter(Step::Create);
        return m_real.createTemporary(target);
    }
    void write(const fs::path& temporary, std::string_view bytes) override {
        if (m_failing == Step::Write) {
            m_real.write(temporary, bytes.substr(0, bytes.size() / 2));
        }
        enter(Step::Write);
        m_real.write(temporary, bytes);
    }
    void flush(const fs::path& temporary) override {
        enter(Step::Flush);
        m_real.flush(temporary);
    }
    void rename(const fs::path& temporary, const fs::path& target) override {
        enter(Step::Rename);
        m_real.rename(temporary, target);
    }
    void removeTemporary(const fs::path& temporary) noexcept override {
        steps.push_back("remove");
        m_real.removeTemporary(temporary);
    }

private:
    void enter(Step step) {
        steps.push_back(stepName(step));
        if (m_failing == step) {
            throw std::system_error(std::make_error_code(std::errc::io_error));
        }
    }

    std::optional<Step> m_failing;
    LocalFileSystem m_real;
};

} // namespace velmora::test
