// Hostile but possible inputs through the windows that meet them first (offscreen):
//  - a click on a file in the Open dialog: the preview of a plain case, of cases with a comment
//    line of 1 MB and of 300 MB (sparse), of 4,096 x 1,000 observed values, of 32,767 doses, and
//    of a link to /dev/zero; each iteration reads the header and lays out and paints the preview;
//  - a refused paste into the replicate grid: 100,000 rows of 300 cells (60 million
//    characters), and one cell of a million characters; each iteration splits the text, refuses
//    it and shows the message box, which a timer closes at once.
// The counter peak_MB is the largest rise of the resident size over one iteration.
#include "ControlUtils.h"
#include "FileLists.h"
#include "GridClipboard.h"
#include "HostileCases.h"
#include "PeakMemory.h"
#include "defaults.h"
#include "frmFOPEN.h"
#include "gui_bench_main.h"
#include "modSTART.h"
#include "modelfile.h"
#include "modelstate.h"
#include "observedtable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const char* const kFiles[] = {"plain.pmsd",       "comment 1 MB.pmsd", "comment 300 MB.pmsd",
                              "4096 x 1000.pmdt", "32767 doses.pmsd",  "dev zero.pmsd"};

QByteArray FileOf(ModelState s)
{
    QByteArray bytes;
    BuildModelFile(s, true, bytes);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The program folder and the files the Open dialog is shown.
struct Folder {
    Folder()
    {
        Model() = ModelState{};
        Model().AppFolder = program.path() + QLatin1Char('/');
        InitializeApplication(Model());
        ModelState plain = Model();
        plain.CaseComment = QStringLiteral("plain");
        const QByteArray simulation = FileOf(plain);
        Write(Path("plain.pmsd"), simulation);
        Write(Path("comment 1 MB.pmsd"), hostile::WithComment(simulation, QByteArray(1 << 20, 'c')));
        hostile::WriteSparseComment(Path("comment 300 MB.pmsd"), simulation, 300LL << 20);
        ModelState data = Model();
        data.CaseMode = 1;
        data.DataType = 1;
        data.DataCategory = 1;
        hostile::FillReplicates(data, 4096, 1000);
        Write(Path("4096 x 1000.pmdt"), FileOf(data));
        ModelState doses = plain;
        hostile::FillLongestSchedule(doses);
        Write(Path("32767 doses.pmsd"), FileOf(doses));
        QFile::link(QStringLiteral("/dev/zero"), Path("dev zero.pmsd"));
    }
    QString Path(const char* name) const { return files.filePath(QLatin1String(name)); }

    QTemporaryDir program;
    QTemporaryDir files;
};

Folder& Files()
{
    static Folder* folder = [] {
        auto* made = new Folder;
        ReleaseAtBenchEnd([made] { delete made; });
        return made;
    }();
    return *folder;
}

void BM_OpenDialogPreview(benchmark::State& state)
{
    const char* name = kFiles[state.range(0)];
    state.SetLabel(name);
    Folder& folder = Files();
    Model().OpenDialogPurpose = QString::fromLatin1(name).endsWith(QLatin1String(".pmdt")) ? 1 : 0;
    auto dialog = std::make_unique<frmFOPEN>(nullptr);
    dialog->show();
    dialog->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(folder.files.path());
    auto* list = dialog->findChild<FileList*>(QStringLiteral("filF"));
    long long peak = 0;
    for (auto _ : state) {
        const peakmemory::PeakRise rise;
        list->ClickFile(QLatin1String(name));
        benchmark::DoNotOptimize(dialog->grab());
        peak = std::max(peak, rise.Bytes());
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    dialog->close();
}
BENCHMARK(BM_OpenDialogPreview)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_RefusedPaste(benchmark::State& state)
{
    const bool wide = state.range(0) == 0;
    state.SetLabel(wide ? "100,000 x 300 cells" : "one cell of 1 M characters");
    const QString text = wide ? (QStringLiteral("1\t").repeated(299) + QStringLiteral("1\n")).repeated(100000)
                              : QStringLiteral("1\t") + QString(1 << 20, u'x');
    DataSheet sheet;
    sheet.SetUnits(GetDataGridUnits(1, 0, 1, QString()), u'.', 0);
    QTableView view;
    view.setModel(&sheet.Replicates());
    view.show();
    view.setCurrentIndex(sheet.Replicates().index(0, 0));
    QApplication::clipboard()->setText(text);
    // Closes the refusal as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(0);
    long long peak = 0;
    for (auto _ : state) {
        const peakmemory::PeakRise rise;
        PasteIntoGrid(&view);
        peak = std::max(peak, rise.Bytes());
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
}
BENCHMARK(BM_RefusedPaste)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
