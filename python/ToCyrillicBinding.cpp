// velmora.ToCyrillic and velmora.to_cyrillic: Latin Bulgarian back into
// Cyrillic.
#include "Bindings.h"
#include "Conversion.h"
#include "FastCall.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <pybind11/stl/filesystem.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace velmora::python {

namespace {

// A velmora::ToCyrillic is for one thread at a time, and choosing each word
// takes long enough that threads sharing one should not wait for each other:
// each conversion borrows a copy from a pool (the copies share the word data).
class ToCyrillicPool {
public:
    // Loads the word data: the installed file when wordData is empty. Runs
    // without the GIL.
    ToCyrillicPool(std::optional<std::filesystem::path> wordData,
                   std::optional<velmora::Table> table)
        : m_wordData(std::move(wordData)), m_table(std::move(table)), m_prototype(make()) {}

    // f(velmora::ToCyrillic&) with a copy no other thread uses meanwhile.
    template <class F> auto withConverter(F&& f) {
        std::unique_ptr<velmora::ToCyrillic> converter = borrow();
        auto result = f(*converter);
        giveBack(std::move(converter));
        return result;
    }

    const std::optional<std::filesystem::path>& wordData() const { return m_wordData; }
    const std::optional<velmora::Table>& table() const { return m_table; }

private:
    velmora::ToCyrillic make() const {
        if (m_table) {
            return velmora::ToCyrillic(
                m_wordData ? *m_wordData : velmora::ToCyrillic::installedWordData(), *m_table);
        }
        return m_wordData ? velmora::ToCyrillic(*m_wordData) : velmora::ToCyrillic();
    }

    std::unique_ptr<velmora::ToCyrillic> borrow() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                std::unique_ptr<velmora::ToCyrillic> converter = std::move(m_free.back());
                m_free.pop_back();
                return converter;
            }
        }
        return std::make_unique<velmora::ToCyrillic>(m_prototype);
    }

    void giveBack(std::unique_ptr<velmora::ToCyrillic> converter) {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(converter));
    }

    std::optional<std::filesystem::path> m_wordData;
    std::optional<velmora::Table> m_table;
    // Only copied from, which any number of threads may do at once.
    const velmora::ToCyrillic m_prototype;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<velmora::ToCyrillic>> m_free;
};

std::unique_ptr<ToCyrillicPool> makePool(const py::object& wordData, const py::object& profile) {
    std::optional<std::filesystem::path> path;
    if (!wordData.is_none()) {
        path = pathFrom(wordData);
        if (!path) {
            throw py::type_error(std::string("word_data must be a path or None, not ") +
                                 Py_TYPE(wordData.ptr())->tp_name);
        }
    }
    std::optional<velmora::Table> table;
    if (!profile.is_none()) {
        table = tableFrom(profile);
    }
    py::gil_scoped_release release;
    return std::make_unique<ToCyrillicPool>(std::move(path), std::move(table));
}

// to_cyrillic's converter: the installed word data and the built-in table,
// loaded on the first call. A load that fails is tried again on the next.
ToCyrillicPool& installedPool() {
    static std::mutex mutex;
    static std::unique_ptr<ToCyrillicPool> pool;
    py::gil_scoped_release release;
    const std::lock_guard lock(mutex);
    if (!pool) {
        pool = std::make_unique<ToCyrillicPool>(std::nullopt, std::nullopt);
    }
    return *pool;
}

// Runs without the GIL. A long text goes in pieces, with a look at Python's
// signals between them; the pieces give the conversion of the whole. A
// converter left in the middle of a text by Ctrl+C is not given back.
void convertLong(velmora::ToCyrillic& converter, std::string_view utf8, std::string& out) {
    if (utf8.size() <= kPieceBytes) {
        out += converter.convert(utf8);
        return;
    }
    for (std::size_t at = 0; at < utf8.size(); at += kPieceBytes) {
        out += converter.feed(utf8.substr(at, kPieceBytes));
        checkSignals();
    }
    out += converter.finish();
}

py::str convertWith(ToCyrillicPool& pool, const py::str& text) {
    return convertOne(text, [&](std::string_view utf8, std::string& out) {
        pool.withConverter([&](velmora::ToCyrillic& converter) {
            convertLong(converter, utf8, out);
            return true;
        });
    });
}

py::object fileName(const std::filesystem::path& path) {
    return py::reinterpret_steal<py::object>(PyUnicode_DecodeFSDefaultAndSize(
        path.native().data(), static_cast<Py_ssize_t>(path.native().size())));
}

} // namespace

void bindToCyrillic(py::module_& module) {
    py::class_<ToCyrillicPool>(module, "ToCyrillic", R"(Latin Bulgarian back into Cyrillic.

The official system, chat spellings such as "6te" and "4ovek", or a mix,
each word chosen with a Bulgarian word list; addresses, numbers, English
words and Cyrillic text stay as they are:

    to_cyrillic = velmora.ToCyrillic()
    to_cyrillic.convert("Zdravei, kak si?")   # "Здравей, как си?"

word_data is the path of the word data file, or None for the installed one
(ToCyrillic.installed_word_data()). With a profile (a velmora.Profile or
the path of a profile file) what its values write is read too. Making one
loads the word data (a few milliseconds): make it once. Any number of
threads may use one at once. Raises velmora.WordDataError (an OSError) when
the word data is missing or damaged.)")
        .def(py::init(&makePool), py::arg("word_data") = py::none(), py::kw_only(),
             py::arg("profile") = py::none())
        .def(
            "convert",
            [](ToCyrillicPool& self, const py::str& text) { return convertWith(self, text); },
            py::arg("text"), "The Cyrillic of a text (any length, line ends included).")
        .def(
            "convert_many",
            [](ToCyrillicPool& self, const py::iterable& texts) {
                return self.withConverter([&](velmora::ToCyrillic& converter) {
                    return convertMany(texts, [&](std::string_view utf8, std::string& out) {
                        convertLong(converter, utf8, out);
                    });
                });
            },
            py::arg("texts"),
            R"(The conversions of many texts, as a list: the same as [convert(t) for t in texts].

texts is any iterable of str; all are converted in one call, with the GIL
released while they convert.)")
        .def_property_readonly(
            "word_data",
            [](const ToCyrillicPool& self) {
                return fileName(self.wordData() ? *self.wordData()
                                                : velmora::ToCyrillic::installedWordData());
            },
            "The path of the word data file.")
        .def_static(
            "installed_word_data",
            []() { return fileName(velmora::ToCyrillic::installedWordData()); },
            "Where the installed word data is looked for.")
        .def(py::pickle(
            [](const ToCyrillicPool& self) {
                return py::make_tuple(self.wordData() ? fileName(*self.wordData()) : py::none(),
                                      self.table() ? py::cast(*self.table()) : py::none());
            },
            [](const py::tuple& state) {
                if (state.size() != 2) {
                    throw py::value_error("not a pickled velmora.ToCyrillic");
                }
                return makePool(state[0], state[1]);
            }));

    refuseObjectsWithoutInit<ToCyrillicPool>();

    module.def(
        "to_cyrillic",
        [](const py::str& text, const py::object& profile) {
            if (profile.is_none()) {
                return convertWith(installedPool(), text);
            }
            const std::unique_ptr<ToCyrillicPool> pool = makePool(py::none(), profile);
            return convertWith(*pool, text);
        },
        py::arg("text"), py::kw_only(), py::arg("profile") = py::none(),
        R"(Latin Bulgarian back into Cyrillic, with the installed word data.

    velmora.to_cyrillic("Zdravei, kak si?")   # "Здравей, как си?"

The word data is loaded on the first call and kept. With a profile it is
loaded for this call alone: a ToCyrillic made once converts many texts
faster. Raises velmora.WordDataError (an OSError) when the word data is
missing or damaged.)");
}

} // namespace velmora::python
