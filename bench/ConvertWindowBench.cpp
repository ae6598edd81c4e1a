// The main window's Convert ("конвертирай", TForm1::Button1Click) on a 10 MB
// Bulgarian text, against its own floor: writing the same result into the
// output box (TextBox::setText), which any Convert must do. Reading the box,
// the two UTF-16/UTF-8 round trips and the engine are what Convert adds.
//   PeakMemory       pastes the text into the input box and converts it once;
//                    reports the peak resident size against the text's size
//   Button1Click     the whole command
//   OutputSetText    only writing the result into the output box
// After the run the time ratio is printed (target: at most 1.5).
//
// Runs on the offscreen platform; no display is needed.

#include "core/TextConversion.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "platform/Application.h"
#include "platform/Recorder.h"
#include "platform/TextBox.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>

namespace {

constexpr std::size_t kTextSize = 10 << 20; // UTF-8 bytes

// Sentences in lines of a few hundred characters, as pasted documents have.
std::string bulgarianText(std::size_t size) {
    const char* const sentences[] = {
        "България е държава в Югоизточна Европа, на Балканския полуостров.",
        "Жабата скочи в езерото, а щъркелът я гледаше от високия бряг.",
        "Юлия и Джордж ядат ябълки и череши в градината зад къщата.",
        "Щастието е в малките неща: чаша чай, хубава книга и тишина.",
        "Йордан пише писмо до приятеля си в Пловдив, за да го покани.",
        "Цените на хляба и млякото се повишиха през изминалата седмица.",
        "Ученичката отговори ясно на всички въпроси на изпита по история.",
        "Вечерта духаше силен вятър, а по улиците нямаше жива душа.",
    };
    std::mt19937 random(2024);
    std::string text;
    text.reserve(size + 512);
    std::size_t lineLength = 0;
    while (text.size() < size) {
        text += sentences[random() % std::size(sentences)];
        lineLength += 60;
        if (lineLength > 300 + random() % 400) {
            text += '\n';
            lineLength = 0;
        } else {
            text += ' ';
        }
    }
    return text;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const std::string& sampleText() {
    static const std::string text = bulgarianText(kTextSize);
    return text;
}

// Must run first: the peak resident size only ever grows.
void PeakMemory(benchmark::State& state) {
    const double before = double(peakResidentKiB());
    for (auto _ : state) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(sampleText()));
        Form1->Input->selectAllText();
        Form1->Button2Click();
        Form1->Button1Click();
    }
    const double peak = double(peakResidentKiB());
    const double textKiB = double(sampleText().size()) / 1024;
    state.counters["text_MiB"] = textKiB / 1024;
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["peak_x_text"] = peak / textKiB;
    state.counters["growth_x_text"] = (peak - before) / textKiB;
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void Button1Click(benchmark::State& state) {
    Form1->Input->setText(QString::fromStdString(sampleText()));
    for (auto _ : state) {
        Form1->Button1Click();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleText().size()));
}
BENCHMARK(Button1Click)->Unit(benchmark::kMillisecond)->MinTime(3);

void OutputSetText(benchmark::State& state) {
    const QString output = QString::fromStdString(
        velmora::convertText(sampleText(), Form2->table(), Form2->signatureOption()));
    for (auto _ : state) {
        Form1->Output->setText(output);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sampleText().size()));
}
BENCHMARK(OutputSetText)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps each benchmark's mean time for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velmora::platform::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    velmora::ui::createWindows();
    Form1->show();
    QApplication::processEvents();
    velmora::platform::Recorder recorder;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto convert = reporter.seconds.find("Button1Click/min_time:3.000");
    const auto write = reporter.seconds.find("OutputSetText/min_time:3.000");
    if (convert != reporter.seconds.end() && write != reporter.seconds.end()) {
        std::printf("\nButton1Click / OutputSetText: %.2f (target: at most 1.5)\n",
                    convert->second / write->second);
    }
    velmora::ui::destroyWindows();
    benchmark::Shutdown();
    return 0;
}
