// The simulation section and the results block in the engine's own number form.
#include "simulationsection.h"

#include "casefixtures.h"
#include "modelfile.h"
#include "units.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Items as the engine appends them (six significant digits, three-digit
// exponents), with the values they stand for.
struct EngineItem {
    const char* text;
    double value;
};
constexpr EngineItem kEngineItems[] = {
    {"1.23457e-005", 1.23457e-5},
    {"1.23457e+006", 1234570.0},
    {"48", 48.0},
    {"0.5", 0.5},
    {"0", 0.0},
    {"-2.5e-010", -2.5e-10},
    {"1e-005", 1e-5},
    {"100", 100.0},
    {"3.33333", 3.33333},
    {"1E+002", 100.0},
    {".25", 0.25},
};
constexpr std::size_t kItemCount = std::size(kEngineItems);

// The seven depth profiles of `read`, in the order of a node's line of the block.
std::array<const Array2D<double>*, 7> Profiles(const ModelState& read)
{
    return {&read.FormulationProfileA, &read.SkinProfileA, &read.ViableProfileA, &read.SkinProfileB,
            &read.ViableProfileB,      &read.SkinProfileC, &read.ViableProfileC};
}

// Every item of the results block read into `read`, in file order.
std::vector<double> BlockItems(const ModelState& read, int hours, int mesh)
{
    std::vector<double> items;
    for (std::size_t j = 0; j <= std::size_t(hours); ++j) {
        for (const std::vector<double>* v :
             {&read.TimePoints, &read.AmountA, &read.BloodConcA, &read.AmountB, &read.BloodConcB, &read.AmountC,
              &read.BloodConcC, &read.EffectSiteConc, &read.EffectValues})
            items.push_back(v->at(j));
        for (std::size_t k = 0; k <= std::size_t(mesh); ++k)
            for (const Array2D<double>* p : Profiles(read))
                items.push_back((*p)(k, j));
    }
    const ResultMaximaRecord& r = read.ResultMaxima;
    for (double v : {r.Time, r.AmountA, r.BloodConcA, r.AmountB, r.BloodConcB, r.AmountC, r.BloodConcC,
                     r.FormulationConcA, r.SkinConcA, r.ViableConcA, r.SkinConcB, r.ViableConcB, r.SkinConcC,
                     r.ViableConcC, r.EffectSiteConc, r.Effect})
        items.push_back(v);
    for (std::size_t d = 0; d < 3; ++d)
        for (double v : {read.TmaxValues[d], read.CmaxValues[d], read.AucTotalValues[d]})
            items.push_back(v);
    for (std::size_t j = 0; j <= std::size_t(hours); ++j)
        for (const std::vector<double>* v : {&read.CumAucA, &read.CumAucB, &read.CumAucC})
            items.push_back(v->at(j));
    return items;
}

}  // namespace

TEST(SimulationSection, ReadsResultsBlockInTheEngineForm)
{
    const int hours = 2;
    const int mesh = 10;
    ModelState run = SimulationCase(hours, mesh);
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(run, false, bytes).ok);

    // The engine appends R1..R7 with "\n" line ends after the program's CR LF lines.
    std::size_t next = 0;
    auto line = [&](int items) {
        for (int i = 0; i < items; ++i) {
            bytes += kEngineItems[(next + i) % kItemCount].text;
            bytes += i + 1 < items ? "," : "\n";
        }
        next += std::size_t(items);
    };
    for (int j = 0; j <= hours; ++j) {
        line(9);
        for (int k = 0; k <= mesh; ++k)
            line(7);
    }
    line(7);
    line(7);
    line(2);
    for (int d = 0; d < 3; ++d)
        line(3);
    for (int j = 0; j <= hours; ++j)
        line(3);

    ModelState read = DefaultState();
    qint16 type = 0;
    const FileResult result = ReadModelBytes(read, View(bytes), type, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    // Walk the block in file order and compare every item.
    const std::vector<double> items = BlockItems(read, hours, mesh);
    for (std::size_t at = 0; at < items.size(); ++at)
        EXPECT_EQ(items[at], kEngineItems[at % kItemCount].value) << "item " << at;
    EXPECT_EQ(items.size(), next);
    // The two nodes beyond the mesh are not in the file and stay 0.
    EXPECT_EQ(read.SkinProfileA.Extent0(), std::size_t(mesh) + 3);
    EXPECT_EQ(read.SkinProfileA(std::size_t(mesh) + 2, 1), 0.0);
}

TEST(SimulationSection, KeepsTheProfilesMeshWhenTheOptionChangedAfterTheRun)
{
    // A run on mesh 20, then the mesh option set to 50: the block must still read
    // back whole, with the profiles of the run.
    ModelState s = SimulationCase(3, 20);
    s.MeshCount = 50;
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    EXPECT_EQ(read.MeshCount, 20);
    EXPECT_EQ(read.SkinProfileA, SimulationCase(3, 20).SkinProfileA);
}

// A case read with its results notes the inputs they were computed from. Stored again after
// an input of the run changed, it keeps no results, as a case not yet run, in the state and in
// the file; after a change that no result depends on (the comment, the estimation data the
// pages keep, the Cs step choice, the drug C flag, the effect unit's name, the display units)
// it keeps them, as it does after a value shown in another unit (the same input, however the
// conversion rounds its last bits). Results whose inputs are not known are left as they are.
// A store without results, as for a run's input, leaves the state's results alone.
TEST(SimulationSection, AStoredCaseKeepsNoResultsOfOtherRunInputs)
{
    struct Row {
        const char* what;
        std::function<void(ModelState&)> edit;
        bool kept;
    };
    const Row rows[] = {
        {"nothing", [](ModelState&) {}, true},
        {"the comment", [](ModelState& s) { s.CaseComment = QStringLiteral("another"); }, true},
        {"the estimation data",
         [](ModelState& s) {
             s.ParameterSource = 1;
             s.EstimationData.FluxIntact *= 2;
         },
         true},
        {"the Cs step choice", [](ModelState& s) { s.SkinParams.SurfaceConcStepIndex = 4; }, true},
        {"the drug C flag", [](ModelState& s) { s.MetabolismParams.HasDrugC = 0; }, true},
        {"the effect unit's name", [](ModelState& s) { s.EffectUnitText = QStringLiteral("%"); }, true},
        {"the display units", [](ModelState& s) { s.AmountUnit = 0; }, true},
        {"the skin thickness in mcm",
         [](ModelState& s) {
             SkinParamsRecord& sk = s.SkinParams;
             sk.Thickness1 = ConvertUnit(UnitKind::Length, sk.Thickness1Unit, 2, sk.Thickness1);
             sk.Thickness1Unit = 2;
         },
         true},
        {"the schedule in hours",
         [](ModelState& s) {
             ScheduleRecord& sc = s.Schedule;
             for (std::vector<double>* times : {&sc.ApplyTime, &sc.RemoveTime})
                 for (double& time : *times)
                     time = ConvertUnit(UnitKind::Time, sc.TimeUnit, 0, time);
             sc.TimeUnit = 0;
         },
         true},
        {"the calculation length", [](ModelState& s) { s.Schedule.CalcLength += 1; }, false},
        {"a removal time", [](ModelState& s) { s.Schedule.RemoveTime[2] = 30; }, false},
        {"Dsc", [](ModelState& s) { s.SkinParams.Dsc *= 2; }, false},
        {"a length unit", [](ModelState& s) { s.SkinParams.Thickness1Unit = 2; }, false},
        {"the skin condition", [](ModelState& s) { s.SkinParams.Condition = 1; }, false},
        {"a model option", [](ModelState& s) { s.ModelChoice.Iontophoresis = 0; }, false},
        {"a Langmuir capacity", [](ModelState& s) { s.BindingParams.LangmuirPsc = 4; }, false},
        {"the Emax of the effect", [](ModelState& s) { s.PdParams.Emax *= 2; }, false},
    };
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(SimulationCase(3, 10), true, bytes).ok);
    ModelState run = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(run, View(bytes), type, false).ok);
    ASSERT_EQ(run.LastTimeIndex, 3);
    EXPECT_EQ(run.ResultInputs, RunInputValues(run));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s = run;
        r.edit(s);
        NormaliseCaseForFile(s, true);
        EXPECT_EQ(s.LastTimeIndex, r.kept ? 3 : 0);
        EXPECT_EQ(s.AmountA, r.kept ? run.AmountA : std::vector<double>{0.0});
        ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
        ModelState read = DefaultState();
        ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
        EXPECT_EQ(read.LastTimeIndex, s.LastTimeIndex);
        EXPECT_EQ(read.SkinProfileA, s.SkinProfileA);
        EXPECT_EQ(read.ResultInputs.empty(), !r.kept);

        // Without the results, as the input of a run: the state keeps them for the run.
        ModelState input = run;
        r.edit(input);
        NormaliseCaseForFile(input, false);
        EXPECT_EQ(input.LastTimeIndex, 3);
        // Results whose inputs are not known stay.
        ModelState unknown = run;
        unknown.ResultInputs.clear();
        r.edit(unknown);
        NormaliseCaseForFile(unknown, true);
        EXPECT_EQ(unknown.LastTimeIndex, 3);
    }
}

// A value whose thirteenth significant digit is a 5 lies on a tie of twelve digits, and the
// few bits a unit conversion moves it by can carry it to either side. Such a value shown in
// another unit is still the input of the results: they stay, in the state and in the file. A
// change of 1e-9 of it, or by half, is another input, and drops them. Each row converts the
// whole group of values its unit governs.
TEST(SimulationSection, AValueOnARoundingTieKeepsItsResultsInAnotherUnit)
{
    struct Unit {
        std::vector<double*> values;  // the first takes the tie
        qint16* unit;
    };
    struct Row {
        const char* what;
        UnitKind kind;
        std::function<Unit(ModelState&)> group;
        qint16 from, to;
        double tie;
    };
    const Row rows[] = {
        {"a skin thickness, cm in mm", UnitKind::Length,
         [](ModelState& s) {
             return Unit{{&s.SkinParams.Thickness1}, &s.SkinParams.Thickness1Unit};
         },
         0, 1, 0.004940279748095},
        {"a dermal depth, cm in mcm", UnitKind::Length,
         [](ModelState& s) {
             return Unit{{&s.SkinParams.DermalDepth}, &s.SkinParams.DermalDepthUnit};
         },
         0, 2, 0.03758070802785},
        {"Cs, mcg/mL in mg/mL", UnitKind::Concentration,
         [](ModelState& s) {
             return Unit{{&s.SkinParams.SurfaceConc}, &s.SkinParams.SurfaceConcUnit};
         },
         2, 1, 7.932659036775},
        {"V1, mL in L", UnitKind::Volume,
         [](ModelState& s) {
             PkParamsRecord& pk = s.PkParams;
             return Unit{{&pk.V1, &pk.V2, &pk.V3}, &pk.VolumeUnit};
         },
         1, 0, 32225.08042105},
        {"k10, 1/s in 1/h", UnitKind::RateConstant,
         [](ModelState& s) {
             PkParamsRecord& pk = s.PkParams;
             return Unit{{&pk.K10, &pk.K12, &pk.K21, &pk.K13, &pk.K31}, &pk.RateUnit};
         },
         2, 0, 8.046128472975e-5},
        {"an iontophoresis time, h in min", UnitKind::Time,
         [](ModelState& s) {
             return Unit{{&s.IontoParams.Time[1]}, &s.IontoParams.TimeUnit[1]};
         },
         0, 1, 0.7440437348995},
    };
    const auto convert = [](const Row& r, ModelState& s, qint16 to) {
        const Unit u = r.group(s);
        for (double* value : u.values)
            *value = ConvertUnit(r.kind, *u.unit, to, *value);
        *u.unit = to;
    };
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(SimulationCase(3, 10), true, bytes).ok);
    ModelState read = DefaultState();
    qint16 type = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
    ASSERT_EQ(read.LastTimeIndex, 3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The results of a run of the tie in unit `from`.
        ModelState run = read;
        convert(r, run, r.from);
        *r.group(run).values.front() = r.tie;
        run.ResultInputs = RunInputValues(run);

        ModelState shown = run;
        convert(r, shown, r.to);
        EXPECT_NE(*r.group(shown).values.front() * UnitFactor(r.kind, r.to), r.tie);  // not the same bits
        EXPECT_TRUE(HoldsResultsOfItsInputs(shown));
        NormaliseCaseForFile(shown, true);
        EXPECT_EQ(shown.LastTimeIndex, 3);
        EXPECT_EQ(shown.AmountA, run.AmountA);
        ASSERT_TRUE(BuildModelFile(shown, true, bytes).ok);
        ModelState back = DefaultState();
        ASSERT_TRUE(ReadModelBytes(back, View(bytes), type, false).ok);
        EXPECT_EQ(back.LastTimeIndex, 3);

        for (const double factor : {1 + 1e-9, 1 - 1e-9, 1.5}) {
            SCOPED_TRACE(factor);
            ModelState changed = shown;
            changed.ResultInputs = run.ResultInputs;
            *r.group(changed).values.front() *= factor;
            EXPECT_FALSE(HoldsResultsOfItsInputs(changed));
            NormaliseCaseForFile(changed, true);
            EXPECT_EQ(changed.LastTimeIndex, 0);
        }
    }
}

TEST(SimulationSection, SizesScheduleAndRatiosFromTheirCounts)
{
    struct Row {
        qint16 doses;
        qint16 ratioCount;
    };
    for (const Row row : {Row{1, 0}, Row{3, 48}, Row{7, 2}}) {
        SCOPED_TRACE(row.doses);
        ModelState s = SimulationCase(1, 10);
        s.Schedule.DoseCount = row.doses;
        s.SkinParams.SurfaceConcCount = row.ratioCount;
        QByteArray bytes;
        ASSERT_TRUE(BuildModelFile(s, true, bytes).ok);
        // A case stored in its file has the arrays re-dimensioned to what the file holds,
        // keeping values, and writes the same bytes.
        NormaliseCaseForFile(s, true);
        QByteArray stored;
        ASSERT_TRUE(BuildModelFile(s, true, stored).ok);
        EXPECT_EQ(stored, bytes);
        EXPECT_EQ(s.Schedule.ApplyTime.size(), std::size_t(row.doses));
        EXPECT_EQ(s.SkinParams.SurfaceConcRatio.size(), std::size_t(row.ratioCount) + 1);
        ModelState read = DefaultState();
        qint16 type = 0;
        ASSERT_TRUE(ReadModelBytes(read, View(bytes), type, false).ok);
        EXPECT_EQ(read.Schedule.ApplyTime, s.Schedule.ApplyTime);
        EXPECT_EQ(read.Schedule.Size, s.Schedule.Size);
        EXPECT_EQ(read.SkinParams.SurfaceConcRatio, s.SkinParams.SurfaceConcRatio);
    }
}

namespace {

// How the engine-form block of EngineBlock is written around its items.
struct BlockForm {
    const char* lineEnd = "\n";
    const char* between = "";    // written before every item but the first of a line
    const char* blankLine = "";  // written after the R2 lines of each output time
};

// A file of the simulation case without results, followed by the engine-form block of
// `hours` output times on `mesh` divisions: item i of the block is kEngineItems[i % count],
// except that item `broken` (when not negative) is the text "x".
QByteArray EngineBlock(int hours, int mesh, const BlockForm& form, long long broken = -1)
{
    ModelState run = SimulationCase(hours, mesh);
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(run, false, bytes).ok);
    long long next = 0;
    auto line = [&](int items) {
        for (int i = 0; i < items; ++i, ++next) {
            if (i > 0)
                bytes += form.between;
            bytes += next == broken ? "x" : kEngineItems[std::size_t(next) % kItemCount].text;
            bytes += i + 1 < items ? "," : form.lineEnd;
        }
    };
    for (int j = 0; j <= hours; ++j) {
        line(9);
        for (int k = 0; k <= mesh; ++k)
            line(7);
        bytes += form.blankLine;
    }
    for (int items : {7, 7, 2, 3, 3, 3})
        line(items);
    for (int j = 0; j <= hours; ++j)
        line(3);
    return bytes;
}

// Every item of the block read into `read`, in file order, against kEngineItems.
void ExpectEngineBlock(const ModelState& read, int hours, int mesh)
{
    const std::vector<double> items = BlockItems(read, hours, mesh);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] != kEngineItems[i % kItemCount].value && ++wrong <= 3)
            ADD_FAILURE() << "item " << i << " reads " << items[i];
    EXPECT_EQ(wrong, 0u);
    // The two nodes beyond the mesh are not in the file and are 0.
    for (const Array2D<double>* p : Profiles(read))
        for (std::size_t j = 0; j <= std::size_t(hours); ++j)
            ASSERT_TRUE((*p)(std::size_t(mesh) + 1, j) == 0.0 && (*p)(std::size_t(mesh) + 2, j) == 0.0) << j;
}

}  // namespace

TEST(SimulationSection, ReadsEveryNumberOfShortAndLongBlocksInAnyItemForm)
{
    // A long block (over a megabyte, 1.5 MB here) is read by several threads; the items not standing in
    // the writers' form (blanks, blank lines, LF or CR LF) read the same.
    struct Row {
        const char* name;
        int hours;
        int mesh;
        BlockForm form;
    };
    const Row rows[] = {
        {"short, LF", 2, 10, {}},
        {"long, LF", 600, 50, {}},
        {"long, CR LF", 600, 50, {"\r\n"}},
        {"long, a blank before items", 600, 50, {"\r\n", " "}},
        {"long, a blank line after each output time", 600, 50, {"\r\n", "", "\r\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = EngineBlock(row.hours, row.mesh, row.form);
        ModelState read = DefaultState();
        qint16 type = 0;
        const FileResult result = ReadModelBytes(read, View(bytes), type, false);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(read.LastTimeIndex, row.hours);
        EXPECT_EQ(read.MeshCount, row.mesh);
        ExpectEngineBlock(read, row.hours, row.mesh);
    }
}

TEST(SimulationSection, AFaultAnywhereInALongBlockIsReportedAtItsLine)
{
    const int hours = 600;
    const int mesh = 50;
    const long long perTime = 9 + 7LL * (mesh + 1);
    const long long bulk = (hours + 1) * perTime;
    struct Row {
        const char* name;
        long long item;
    };
    const Row rows[] = {
        {"first R1 item", 0},
        {"an R2 item in the middle", bulk / 2 + 20},
        {"last R2 item", bulk - 1},
        {"a maximum after the block", bulk + 3},
        {"the last cumulative AUC", bulk + 25 + 3LL * (hours + 1) - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = EngineBlock(hours, mesh, {"\r\n"}, row.item);
        // The line of the fault, counted in the bytes themselves.
        const qsizetype at = bytes.indexOf(",x,") >= 0    ? bytes.indexOf(",x,") + 1
                             : bytes.indexOf(",x\r") >= 0 ? bytes.indexOf(",x\r") + 1
                                                          : bytes.indexOf("\nx,") + 1;
        ASSERT_GT(at, 0);
        const int line = int(bytes.left(at).count('\n')) + 1;
        ModelState read = SimulationCase(1, 10);
        const ModelState before = read;
        qint16 type = 0;
        const FileResult result = ReadModelBytes(read, View(bytes), type, false);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("line %1: \"x\"").arg(line)))
            << result.message.toStdString() << " (line " << line << ")";
        EXPECT_TRUE(read == before);
    }
}

namespace {

// Where the results block of a file stands: S44 on line `S44`, the R1 line of output time j on
// line First + j (M + 2) (lines counted from 1).
struct BlockPlace {
    int S44 = 0;
    int First = 0;
    int Hours = 0;
    int Mesh = 0;
    int Lines = 0;  // lines of the whole file, every one ended by a line end
};

BlockPlace PlaceOf(const QByteArray& bytes, int hours, int mesh)
{
    const QByteArray s44 = QByteArray::number(mesh) + ",3600," + QByteArray::number(hours) + "\r\n";
    const qsizetype at = bytes.indexOf("\n" + s44);
    EXPECT_GT(at, 0);
    const int line = int(bytes.left(at + 1).count('\n')) + 1;
    return {line, line + 2, hours, mesh, int(bytes.count('\n'))};
}

// The offset of line `number` of `bytes` (from 1).
qsizetype LineStart(const QByteArray& bytes, int number)
{
    qsizetype start = 0;
    for (int i = 1; i < number; ++i)
        start = bytes.indexOf('\n', start) + 1;
    return start;
}

// Line `number` of `bytes` (from 1), without its line end.
QByteArray LineAt(const QByteArray& bytes, int number)
{
    const qsizetype start = LineStart(bytes, number);
    qsizetype end = bytes.indexOf('\n', start);
    if (end > start && bytes[end - 1] == '\r')
        --end;
    return bytes.mid(start, end - start);
}

// The S44 line of the block's file announcing `last` as the last output time.
QByteArray RunGrid(const BlockPlace& b, int last)
{
    return QByteArray::number(b.Mesh) + ",3600," + QByteArray::number(last);
}

// `bytes` with line `number` (from 1) made `text`, its line end kept.
QByteArray WithLine(QByteArray bytes, int number, const QByteArray& text)
{
    const qsizetype start = LineStart(bytes, number);
    return bytes.replace(start, LineAt(bytes, number).size(), text);
}

}  // namespace

TEST(SimulationSection, EveryResultsLineHoldsItsItemsAndNothingFollowsTheBlock)
{
    // The files: a program-made case whose block one thread reads, a long one that several
    // threads read (its block over a megabyte), and the engine's form with a blank before each
    // item, which is read item by item.
    struct Base {
        const char* name;
        int hours;
        int mesh;
        bool program;
    };
    const Base bases[] = {
        {"program-made, one thread", 2, 10, true},
        {"program-made, several threads", 600, 50, true},
        {"engine form with blanks, item by item", 6, 10, false},
    };
    // An edit of a file, and the line of the refusal with its words (line 0: the file reads).
    struct Row {
        const char* name;
        QByteArray (*edit)(const QByteArray& bytes, const BlockPlace& b);
        int (*faultLine)(const BlockPlace& b);
        const char* words;
    };
    const Row rows[] = {
        {"output-time count equal", [](const QByteArray& f, const BlockPlace&) { return f; },
         [](const BlockPlace&) { return 0; }, ""},
        {"output-time count one lower",
         [](const QByteArray& f, const BlockPlace& b) { return WithLine(f, b.S44, RunGrid(b, b.Hours - 1)); },
         [](const BlockPlace& b) { return b.First + b.Hours * (b.Mesh + 2); },
         "a row of result maxima holds 9 values instead of 7"},
        {"output-time count one higher",
         [](const QByteArray& f, const BlockPlace& b) { return WithLine(f, b.S44, RunGrid(b, b.Hours + 1)); },
         [](const BlockPlace& b) { return b.First + (b.Hours + 1) * (b.Mesh + 2); },
         "a time row of the results holds 7 values instead of 9"},
        {"an extra value on a time row",
         [](const QByteArray& f, const BlockPlace& b) {
             const int line = b.First + b.Mesh + 2;
             return WithLine(f, line, LineAt(f, line) + ",1");
         },
         [](const BlockPlace& b) { return b.First + b.Mesh + 2; },
         "a time row of the results holds 10 values instead of 9"},
        {"a value missing from a depth row",
         [](const QByteArray& f, const BlockPlace& b) {
             const QByteArray line = LineAt(f, b.First + 1);
             return WithLine(f, b.First + 1, line.left(line.lastIndexOf(',')));
         },
         [](const BlockPlace& b) { return b.First + 1; }, "a depth row of the results holds 6 values instead of 7"},
        {"an extra value on the last cumulative AUC row",
         [](const QByteArray& f, const BlockPlace& b) { return WithLine(f, b.Lines, LineAt(f, b.Lines) + ",0"); },
         [](const BlockPlace& b) { return b.Lines; }, "a row of cumulative AUC holds 4 values instead of 3"},
        {"a time row of 200,000 values",
         [](const QByteArray& f, const BlockPlace& b) {
             QByteArray line = "1";
             for (int i = 1; i < 200000; ++i)
                 line += ",1";
             return WithLine(f, b.First + b.Mesh + 2, line);
         },
         [](const BlockPlace& b) { return b.First + b.Mesh + 2; },
         "a time row of the results holds 200000 values instead of 9"},
        {"text after the block", [](const QByteArray& f, const BlockPlace&) { return f + "end of results\r\n"; },
         [](const BlockPlace& b) { return b.Lines + 1; }, "the file goes on after the results block"},
        {"4 KB of NUL bytes after the block",
         [](const QByteArray& f, const BlockPlace&) { return f + QByteArray(4096, '\0'); },
         [](const BlockPlace& b) { return b.Lines + 1; }, "the file goes on after the results block"},
        {"blank lines after the block", [](const QByteArray& f, const BlockPlace&) { return f + "\r\n \r\n\t\r\n"; },
         [](const BlockPlace&) { return 0; }, ""},
    };
    for (const Base& base : bases) {
        SCOPED_TRACE(base.name);
        const ModelState run = SimulationCase(base.hours, base.mesh);
        QByteArray file;
        if (base.program)
            ASSERT_TRUE(BuildModelFile(run, true, file).ok);
        else
            file = EngineBlock(base.hours, base.mesh, {"\r\n", " "});
        const BlockPlace place = PlaceOf(file, base.hours, base.mesh);
        ASSERT_EQ(LineAt(file, place.S44 + 2).count(','), 8);  // the first time row
        if (base.hours > 100) {
            ASSERT_GT(file.size() - LineStart(file, place.First), 1 << 20);
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const QByteArray bytes = row.edit(file, place);
            ModelState read = SimulationCase(1, 10);
            const ModelState before = read;
            qint16 type = 0;
            const FileResult result = ReadModelBytes(read, View(bytes), type, false);
            const int line = row.faultLine(place);
            if (line == 0) {
                ASSERT_TRUE(result.ok) << result.message.toStdString();
                EXPECT_EQ(read.LastTimeIndex, base.hours);
                if (base.program) {
                    EXPECT_EQ(read.TimePoints, run.TimePoints);
                    EXPECT_EQ(read.SkinProfileA, run.SkinProfileA);
                    EXPECT_EQ(read.TmaxValues, run.TmaxValues);
                    EXPECT_EQ(read.CmaxValues, run.CmaxValues);
                    EXPECT_EQ(read.ResultMaxima.Time, run.ResultMaxima.Time);
                    EXPECT_EQ(read.CumAucC, run.CumAucC);
                } else {
                    ExpectEngineBlock(read, base.hours, base.mesh);
                }
                continue;
            }
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.message.toStdString(),
                      QStringLiteral("line %1: %2").arg(line).arg(row.words).toStdString());
            EXPECT_TRUE(read == before);
        }
    }

    // Files of the earlier versions still read.
    const QDir legacy(DataFile("legacy"));
    const QStringList fixtures = legacy.entryList(QDir::Files);
    ASSERT_GE(fixtures.size(), 20);
    for (const QString& name : fixtures) {
        SCOPED_TRACE(name.toStdString());
        ModelState read = DefaultState();
        qint16 type = 0;
        const FileResult result = ReadModelFile(read, legacy.filePath(name), type, false);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
    }
    QByteArray v600;
    ASSERT_TRUE(BuildModelFile(SimulationCase(3, 10), true, v600).ok);
    v600.replace(0, 3, "PERM-SIM(R) 6.0");
    ModelState read = DefaultState();
    qint16 type = 0;
    EXPECT_TRUE(ReadModelBytes(read, View(v600), type, false).ok);
    EXPECT_EQ(read.LastTimeIndex, 3);
}
