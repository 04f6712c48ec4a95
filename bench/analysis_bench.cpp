// Speed of the replicate grid at its full 256 points by 256 replicates: a pasted block with
// every mean and error computed, one typed key (its row recomputed), the "Mean and Error"
// command, and reading the grids into the model state.
#include "observeddata.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Each row holds x = row × 0.5, then one value per replicate, 1 + row + 0.001 × k, written with
// five decimals in E form; row 2, replicate 3 gives 3.00300E+00.
QList<QStringList> FullBlock()
{
    QList<QStringList> block;
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        QStringList cells{QString::number(row * 0.5)};
        for (int k = 0; k < ObservedTableModel::kReplicates; ++k)
            cells.append(QString::number(1.0 + row + 0.001 * k, 'E', 5));
        block.append(cells);
    }
    return block;
}

DataSheet& FullSheet()
{
    // Built on first use and never freed, so the one sheet is shared by the benchmarks below and
    // its paste is never timed there.
    static DataSheet* sheet = [] {
        auto* s = new DataSheet;
        s->SetUnits(GetDataGridUnits(1, 0, 1, QString()), u'.', 0);
        s->Replicates().SetTextBlock(0, ObservedTableModel::kXColumn, FullBlock());
        return s;
    }();
    return *sheet;
}

void PasteFullGrid(benchmark::State& state)
{
    const QList<QStringList> block = FullBlock();
    DataSheet sheet;
    sheet.SetUnits(GetDataGridUnits(1, 0, 1, QString()), u'.', 0);
    // The same block is pasted over the same sheet on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.Replicates().SetTextBlock(0, ObservedTableModel::kXColumn, block));
}
BENCHMARK(PasteFullGrid)->Unit(benchmark::kMillisecond);

void TypeOneKey(benchmark::State& state)
{
    ObservedTableModel& grid = FullSheet().Replicates();
    int i = 0;
    for (auto _ : state)
        grid.SetEditText(128, 130, (++i % 2) ? QStringLiteral("2.5") : QStringLiteral("2.50"));
    // Runs after the timed loop, so ending the edit is not counted.
    grid.FinishEdit();
}
BENCHMARK(TypeOneKey)->Unit(benchmark::kMicrosecond);

void MeanAndErrorCommand(benchmark::State& state)
{
    for (auto _ : state)
        FullSheet().ComputeAll();
}
BENCHMARK(MeanAndErrorCommand)->Unit(benchmark::kMillisecond);

void ReadFullGrid(benchmark::State& state)
{
    ModelState model;
    // The grids are read as observed-data type 1, the type passed as the first argument to
    // GetDataGridUnits when the sheet was built.
    model.DataType = 1;
    for (auto _ : state) {
        QString message;
        benchmark::DoNotOptimize(ReadDataSet(model, 0, FullSheet(), message));
    }
}
BENCHMARK(ReadFullGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
