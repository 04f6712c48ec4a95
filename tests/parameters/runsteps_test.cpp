// The file and number steps of a simulation run, without a window: the count of output times,
// the working model file of a run and the read-back of an appended block, and what the engine
// makes of the run input.
#include "runsteps.h"

#include "pagesetup.h"
#include "pagestore.h"
#include "pagevalidate.h"
#include "refusedvalues.h"

#include "defaults.h"
#include "modelfile.h"

#include "simulation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(OutputStepCount, IsTheWholeNumberOfIntervalsWhileItFitsSixteenBits)
{
    struct Row {
        double hours;
        double intervalSeconds;
        std::optional<qint16> steps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {48, 3600, 48},       {48, 60, 2880},    {47.99, 3600, 47}, {0.4, 3600, 0}, {546, 60, 32760}, {547, 60, {}},
        {32767, 3600, 32767}, {32768, 3600, {}}, {-1, 3600, {}},    {nan, 60, {}},  {48, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hours << " h every " << r.intervalSeconds << " s");
        EXPECT_EQ(OutputStepCount(r.hours, r.intervalSeconds), r.steps);
    }
}

TEST(OutputStepCount, TheMessageNamesTheCountAndTheLimit)
{
    const QString text = OutputStepCountMessage(547, 60, QLatin1Char('.'));
    EXPECT_TRUE(text.contains(QStringLiteral("547 h"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("every 1 min"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("32820 output intervals"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("at most 32767"))) << text.toStdString();
    EXPECT_TRUE(OutputStepCountMessage(1092.5, 120, QLatin1Char(',')).contains(QStringLiteral("1092,5 h")));
}

TEST(TimeStepText, FixedFromAHundredthOfASecondScientificBelow)
{
    struct Row {
        double seconds;
        QChar separator;
        const char* text;
    };
    const Row rows[] = {
        {0.005, '.', "5.00E-03"}, {0.01, '.', "0.01"},  {12.5, '.', "12.50"},     {0.00999, '.', "9.99E-03"},
        {6, '.', "6.00"},         {12.5, ',', "12,50"}, {0.005, ',', "5,00E-03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(TimeStepText(r.seconds, r.separator), QString::fromLatin1(r.text));
    }
}

// A case with results of 3 output times on a mesh of 20 every 1800 s, whose calculation
// options ask for hourly output on a mesh of 10.
class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetModelDefaults(m_state, PrinterPage{});
        m_state.TempModelFile = m_folder.filePath(QStringLiteral("pmsdtemp.txt"));
        m_state.CalcOptions.IntervalIndex = 0;
        m_state.CalcOptions.MeshIndex = 0;
        m_state.OutputInterval = 1800;
        m_state.MeshCount = 20;
        FillResults(m_state, 3, 1.0);
    }

    // Results of `last` + 1 output times on the state's mesh: time j, amount scale x j.
    static void FillResults(ModelState& state, qint16 last, double scale)
    {
        ClearResultArrays(state);
        state.LastTimeIndex = last;
        const std::size_t times = std::size_t(last) + 1;
        state.TimePoints.resize(times);
        state.AmountA.resize(times);
        for (std::size_t j = 0; j < times; ++j) {
            state.TimePoints[j] = double(j);
            state.AmountA[j] = scale * double(j);
        }
    }

    RunSettings Settings()
    {
        QString message;
        const std::optional<RunSettings> settings = RunSettingsOf(m_state, message);
        EXPECT_TRUE(settings.has_value()) << message.toStdString();
        return settings.value_or(RunSettings{});
    }

    // The working file as the engine leaves it: the run's input followed by `keepBytes` of the
    // block of a finished run with amounts scaled by 5 (all of it when negative).
    void AppendBlock(const RunSettings& settings, qint64 keepBytes = -1)
    {
        ModelState finished = m_state;
        finished.OutputInterval = settings.OutputInterval;
        finished.MeshCount = settings.MeshCount;
        FillResults(finished, settings.LastTimeIndex, 5.0);
        const QString whole = m_folder.filePath(QStringLiteral("finished.txt"));
        ASSERT_TRUE(WriteModelFile(finished, whole, true).ok);
        QFile file(whole);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        if (keepBytes >= 0)
            bytes.truncate(int(keepBytes));
        QFile work(m_state.TempModelFile);
        ASSERT_TRUE(work.open(QIODevice::WriteOnly | QIODevice::Truncate));
        work.write(bytes);
    }

    QTemporaryDir m_folder;
    ModelState m_state;
};

TEST_F(RunFilesTest, TheRunInputCarriesTheOptionsWhileTheCaseKeepsItsResults)
{
    const RunSettings settings = Settings();
    EXPECT_EQ(settings.OutputInterval, 3600);
    EXPECT_EQ(settings.MeshCount, 10);
    EXPECT_EQ(settings.LastTimeIndex, 48);

    const std::vector<double> amounts = m_state.AmountA;
    RunInput input;
    ASSERT_TRUE(WriteRunInput(m_state, settings, input).ok);
    EXPECT_EQ(input.Bytes, QFile(m_state.TempModelFile).size());
    EXPECT_EQ(m_state.OutputInterval, 1800);
    EXPECT_EQ(m_state.MeshCount, 20);
    EXPECT_EQ(m_state.LastTimeIndex, 3);
    EXPECT_EQ(m_state.AmountA, amounts);

    // The file ends with S44 (mesh, output interval, N) and S45: no results block.
    QFile file(m_state.TempModelFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], QByteArray("10,3600,48\r"));
    EXPECT_TRUE(lines.back().isEmpty());
}

TEST_F(RunFilesTest, TooManyOutputTimesGiveNoSettings)
{
    m_state.Schedule.CalcLength = 547;
    m_state.CalcOptions.IntervalIndex = 5;  // every minute
    QString message;
    EXPECT_FALSE(RunSettingsOf(m_state, message).has_value());
    EXPECT_TRUE(message.contains(QStringLiteral("32820"))) << message.toStdString();
    m_state.Schedule.CalcLength = 546;
    const std::optional<RunSettings> settings = RunSettingsOf(m_state, message);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->LastTimeIndex, 32760);
    EXPECT_EQ(settings->OutputInterval, 60);
}

// The run input of a case as its pages store it is the case's own file. An in vitro case that
// keeps the clearance it had in vivo is run with the sink clearance, and the case's own file up
// to its results is handed back, holding that clearance, for the working file to take back.
TEST_F(RunFilesTest, TheRunReadsOnlyWhatThePagesShowAndTheCaseKeepsTheRest)
{
    PageRecords stored = PageRecordsOf(m_state);
    ASSERT_TRUE(StorePageValues(ShowPageValues(stored, QLatin1Char('.')), stored).Ok);
    CommitPageRecords(stored, m_state);
    RunInput input;
    ASSERT_TRUE(WriteRunInput(m_state, Settings(), input).ok);
    EXPECT_TRUE(input.CaseHead.isEmpty());

    m_state.SkinParams.Condition = 1;
    m_state.SkinParams.Clearance = 1;
    m_state.SkinParams.SubcutDepth = 0.05;
    m_state.SkinParams.AbsorptionRate = 0.01;
    const SkinParamsRecord skin = m_state.SkinParams;
    ASSERT_TRUE(WriteRunInput(m_state, Settings(), input).ok);
    EXPECT_TRUE(m_state.SkinParams == skin);
    ModelState run;
    qint16 dataType = -1;
    ASSERT_TRUE(ReadModelFile(run, m_state.TempModelFile, dataType, true).ok);
    EXPECT_EQ(run.SkinParams.Condition, 1);
    EXPECT_EQ(run.SkinParams.Clearance, 0);
    EXPECT_EQ(run.SkinParams.SubcutDepth, 0);
    EXPECT_EQ(run.SkinParams.AbsorptionRate, 0);
    ModelState kept;
    ASSERT_TRUE(ReadModelBytes(kept, std::string_view(input.CaseHead.constData(), std::size_t(input.CaseHead.size())),
                               dataType, true)
                    .ok);
    EXPECT_TRUE(kept.SkinParams == skin);
    // The head ends as the run input does, with the run's grid line (S44) and S45.
    const QList<QByteArray> lines = input.CaseHead.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], QByteArray("10,3600,48\r"));
}

TEST_F(RunFilesTest, OnlyAWholeAppendedBlockIsRead)
{
    const RunSettings settings = Settings();
    m_state.SkinProfileA.Resize(23, 4);
    m_state.SkinProfileA(22, 3) = 7.5;
    RunInput input;
    ASSERT_TRUE(WriteRunInput(m_state, settings, input).ok);
    const qint64 inputBytes = input.Bytes;
    EXPECT_FALSE(EngineAppended(m_state.TempModelFile, inputBytes));
    EXPECT_FALSE(EngineAppended(m_folder.filePath(QStringLiteral("none.txt")), -1));

    // A write that broke off in the middle of the block: nothing of the case changes.
    AppendBlock(settings);
    const qint64 whole = QFile(m_state.TempModelFile).size();
    AppendBlock(settings, (inputBytes + whole) / 2);
    EXPECT_TRUE(EngineAppended(m_state.TempModelFile, inputBytes));
    const ModelState before = m_state;
    const FileResult broken = ReadRunResults(m_state);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.message.contains(QStringLiteral("could not be read"))) << broken.message.toStdString();
    EXPECT_EQ(m_state.LastTimeIndex, 3);
    EXPECT_EQ(m_state.AmountA, before.AmountA);
    EXPECT_EQ(m_state.SkinProfileA, before.SkinProfileA);
    EXPECT_EQ(m_state.OutputInterval, 1800);

    AppendBlock(settings);
    const FileResult read = ReadRunResults(m_state);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_EQ(m_state.LastTimeIndex, 48);
    EXPECT_EQ(m_state.OutputInterval, 3600);
    EXPECT_EQ(m_state.MeshCount, 10);
    ASSERT_EQ(m_state.AmountA.size(), 49u);
    EXPECT_EQ(m_state.AmountA[48], 5.0 * 48);
    EXPECT_EQ(m_state.TimePoints[48], 48.0);
    EXPECT_EQ(m_state.SkinProfileA.Extent0(), 13u);
    EXPECT_EQ(m_state.SkinProfileA.Extent1(), 49u);
}

// --- Values the pages do not show for the model chosen ---

// A model choice: formulation, skin model, condition, and the options with their sub-choices.
struct Choice {
    qint16 formulation, layers, condition;
    int variant;  // 0: every option off; 1 to 8: options on, each variant with its own sub-choices
};

constexpr int kVariants = 9;

std::string ChoiceName(const Choice& c)
{
    return "formulation " + std::to_string(c.formulation) + (c.layers == 0 ? ", 2 layers" : ", 1 layer")
           + (c.condition == 0 ? ", in vivo" : ", in vitro") + ", variant " + std::to_string(c.variant);
}

// The case of `choice` with every value it uses valid and at work (metabolism forms its drugs,
// binding binds, the effect follows), stored from its pages as the program stores them.
PageRecords CaseOf(const Choice& choice)
{
    struct Options {
        int binding, metabolism, iontophoresis, pharmacodynamics;
        qint16 clearance, dissolution, scheme, kinetics;
        bool drugC;
        qint16 distribution, inhibition, metaboliteScheme, model, equation, effectiveDrug;
    };
    const Options variants[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 1, 2, 0},  // no option, sink
        {1, 1, 1, 1, 1, 1, 0, 0, true, 0, 0, 0, 0, 0, 0},   // Langmuir, Michaelis-Menten to C, linear effect
        {1, 1, 1, 1, 0, 0, 1, 1, true, 1, 3, 1, 1, 2, 2},   // Freundlich, first order to C, convex, both inhibitions
        {1, 1, 0, 1, 1, 1, 0, 1, false, 0, 1, 0, 2, 1, 1},  // first order to B only, competitive, indirect II
        {0, 1, 1, 1, 0, 0, 0, 0, false, 1, 2, 0, 2, 3, 0},  // Michaelis-Menten to B only, uncompetitive, IV
        {1, 1, 0, 1, 1, 0, 1, 0, true, 0, 0, 1, 1, 1, 1},   // Freundlich metabolites, effect compartment, log
        {1, 1, 0, 0, 0, 1, 0, 0, true, 0, 0, 0, 1, 2, 0},   // uniform enzyme with the sink, no effect
        {0, 1, 1, 1, 1, 0, 0, 1, true, 1, 0, 0, 0, 2, 1},   // convex enzyme with migration, direct Emax of B
        {1, 0, 1, 1, 1, 1, 1, 0, false, 0, 0, 0, 2, 0, 0},  // binding without metabolism, migration, indirect I
    };
    static_assert(std::size(variants) == kVariants);
    const Options& o = variants[choice.variant];
    PageRecords r = DefaultPageRecords();
    ModelChoiceRecord& mc = r.ModelChoice;
    mc.Formulation = choice.formulation;
    mc.SkinLayers = choice.layers;
    mc.ModelType = qint16(2 * choice.formulation + choice.layers);
    mc.Binding = qint16(o.binding);
    mc.Metabolism = qint16(o.metabolism);
    mc.Iontophoresis = qint16(o.iontophoresis);
    mc.Pharmacodynamics = qint16(o.pharmacodynamics);
    r.Schedule.CalcLength = 3;
    r.Schedule.RemoveTime = {2};
    r.FormulationParams.DissolutionControlled = o.dissolution;
    r.FormulationParams.DissolutionRate = 1e-4;
    r.SkinParams.Condition = choice.condition;
    r.SkinParams.Clearance = o.clearance;
    if (choice.layers == 1) {
        // The uptake and the peak of enzyme activity inside the one-layer skin.
        r.SkinParams.DermalDepth = r.SkinParams.Thickness1 / 2;
        r.MetabolismParams.MaxActivityDepth = r.SkinParams.Thickness1 / 4;
    }
    BindingParamsRecord& b = r.BindingParams;
    b = {o.scheme, 2, 1e-3, 1, 1e-3, 1, 0.8, 0.5, 0.9};
    MetabolismParamsRecord& me = r.MetabolismParams;
    me.Kinetics = o.kinetics;
    me.VmaxAB = 1e-3;
    me.KmAB = 100;
    me.RateAB = 1e-5;
    me.KmBC = o.drugC ? 100 : 0;
    me.VmaxBC = o.drugC ? 1e-3 : 0;
    me.RateBC = o.drugC ? 1e-5 : 0;
    me.EnzymeDecay = 1e-6;
    me.EnzymeDistribution = o.distribution;
    me.Inhibition = o.inhibition;
    me.InhibitorConc = 10;
    me.InhibitionConst = 20;
    MetaboliteParamsRecord& mp = r.MetaboliteParams;
    mp.BindingScheme = {o.metaboliteScheme, o.metaboliteScheme};
    mp.LangmuirPsc = mp.LangmuirPvs = {1, 1};
    mp.LangmuirQsc = mp.LangmuirQvs = {1e-3, 1e-3};
    mp.FreundlichKsc = mp.FreundlichKvs = {0.5, 0.5};
    mp.FreundlichExpSc = mp.FreundlichExpVs = {0.9, 0.9};
    r.IontoParams.PecletSc = r.IontoParams.PecletVs = 0.5;
    PdParamsRecord& pd = r.PdParams;
    pd = {o.effectiveDrug, o.model, o.equation, 10, 2, 1e-3, 50, 1.5, 1e-4, 1e-4, 1e-3, 1e-4, 1e-3};
    r.EffectUnitText = QStringLiteral("%");
    PageValues shown = ShowPageValues(r, QLatin1Char('.'));
    EXPECT_TRUE(StorePageValues(shown, r).Ok);
    return r;
}

// An odd number for the hidden field that is `k`-th in the field map.
struct OddNumber {
    const char* name;
    double (*value)(int k);
};

// A number of its own for each field; one beyond any depth of the skin (and beyond any range
// once a unit's factor above 1 multiplies it); and one above the skin surface.
const OddNumber kOddNumbers[] = {
    {"OwnForEachField", [](int k) { return 3.7e-3 * k; }},
    {"BeyondAnyDepth", [](int) { return 1e308; }},
    {"AboveTheSurface", [](int k) { return -0.37 * k; }},
};

// `base` with an odd value in every field that the pages do not show for its model (and in its
// unit), and in the surface-concentration profile, which only constant delivery edits; the
// names of those fields in `hidden`.
PageRecords OddHiddenValues(const PageRecords& base, const OddNumber& oddNumber, std::vector<QString>& hidden)
{
    PageRecords odd = base;
    PageRecords held = base;
    const auto shown = [&](const PageField& field) { return FieldInUse(field, base); };
    int k = 0;
    for (const PageField& field : PageFields()) {
        ++k;
        if (shown(field) || (!field.Number && !field.Index && !field.Text))
            continue;
        if (field.Number)
            field.Number(odd) = oddNumber.value(k);
        else if (field.Index)
            field.Index(odd) = field.Index(held) == 0 ? 1 : 0;
        else
            field.Text(odd) = QStringLiteral("odd");
        if (field.UnitIndex)
            field.UnitIndex(odd) = field.UnitIndex(held) == 0 ? 1 : 0;
        hidden.push_back(field.Name);
    }
    // A field that a control in view shares with one out of view keeps its value.
    for (const PageField& field : PageFields()) {
        if (!shown(field))
            continue;
        if (field.Number)
            field.Number(odd) = field.Number(held);
        else if (field.Index)
            field.Index(odd) = field.Index(held);
        else if (field.Text)
            field.Text(odd) = field.Text(held);
        if (field.UnitIndex)
            field.UnitIndex(odd) = field.UnitIndex(held);
    }
    if (base.ModelChoice.Formulation != 0) {
        SkinParamsRecord& s = odd.SkinParams;
        s.SurfaceConcVaries = 1;
        s.SurfaceConcStepIndex = 1;
        s.SurfaceConcStep = 10;
        s.SurfaceConcCount = 3;
        s.SurfaceConcRatio = {0.5, 2, 0.25, 1};
        hidden.push_back(QStringLiteral("the surface-concentration profile"));
    }
    return odd;
}

// A case run by the engine from a folder of its own: the run input the program writes, or the
// case as it stands written by hand, and the block the engine appends.
class HiddenValuesTest : public ::testing::Test {
protected:
    struct Run {
        QByteArray input;
        QByteArray block;
        pmsd::RunOutcome outcome = pmsd::RunOutcome::Failed;
        std::string failure;
    };

    Run RunOf(const PageRecords& records, bool byHand)
    {
        ModelState state;
        SetModelDefaults(state, PrinterPage{});
        state.TempModelFile = m_folder.filePath(QStringLiteral("pmsdtemp.txt"));
        state.ModelChoice = records.ModelChoice;
        CommitPageRecords(records, state);
        QString message;
        const std::optional<RunSettings> settings = RunSettingsOf(state, message);
        EXPECT_TRUE(settings.has_value()) << message.toStdString();
        Run run;
        if (!settings)
            return run;
        qint64 bytes = 0;
        if (byHand) {
            ApplyCalcOptions(state);
            state.OutputInterval = settings->OutputInterval;
            state.MeshCount = settings->MeshCount;
            state.LastTimeIndex = settings->LastTimeIndex;
            EXPECT_TRUE(StoreModelFile(state, state.TempModelFile, false).ok);
            bytes = QFile(state.TempModelFile).size();
        } else {
            RunInput input;
            EXPECT_TRUE(WriteRunInput(state, *settings, input).ok);
            bytes = input.Bytes;
        }
        pmsd::RunStatistics stats;
        run.outcome = pmsd::runSimulation(m_folder.path().toStdString(), nullptr, nullptr, &stats);
        run.failure = stats.failure;
        QFile file(state.TempModelFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        run.input = all.left(bytes);
        run.block = all.mid(bytes);
        return run;
    }

    QTemporaryDir m_folder;
};

// Where `a` and `b` part: the first line that differs in each, numbered from 1; empty when they
// are the same.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return {};
    const QList<QByteArray> x = a.split('\n');
    const QList<QByteArray> y = b.split('\n');
    qsizetype line = 0;
    while (line < x.size() && line < y.size() && x[line] == y[line])
        ++line;
    return "line " + std::to_string(line + 1) + ": \"" + x.value(line).trimmed().toStdString() + "\" against \""
           + y.value(line).trimmed().toStdString() + "\"";
}

// The boxes the pages of `records` refuse, each with the box it is held against; empty when
// they accept all. With `negativeRead`, a box whose negative number its page refuses also while
// a switch of the page disables the box is left out: the dissolution rate, the inhibition
// boxes, the binding of the metabolites and the pharmacodynamic boxes.
std::string PagesFaultsOf(const PageRecords& records, bool negativeRead)
{
    const auto readWhileDisabled = [](const QString& box) {
        return box == QLatin1String("txt1P(9)") || box == QLatin1String("txt6P(8)") || box == QLatin1String("txt6P(9)")
               || box.startsWith(QLatin1String("txt7P3(")) || box.startsWith(QLatin1String("txt9P("));
    };
    std::string told;
    for (const BoxFault& fault : PagesFaults(ShowPageValues(records, QLatin1Char('.')), records)) {
        if (negativeRead && fault.Rule == BoxRule::NonNegative && readWhileDisabled(fault.Box))
            continue;
        told += fault.Box.toStdString() + (fault.Other.isEmpty() ? "" : " against " + fault.Other.toStdString()) + "\n";
    }
    return told;
}

// What the Open of `records` tells, stored with the results of a run, of a value the pages refuse.
std::string OpenMessageOf(const PageRecords& records)
{
    ModelState state;
    SetModelDefaults(state, PrinterPage{});
    ClearResultArrays(state);
    state.ModelChoice = records.ModelChoice;
    CommitPageRecords(records, state);
    state.LastTimeIndex = 2;
    state.TimePoints = {0, 1, 2};
    state.AmountA = {0, 0.25, 1.5};
    const PageNames names{[](const QString& box) { return box; }, [](int page) { return QString::number(page); }};
    return RefusedValuesMessage(state, QStringLiteral("case.pmsd"), names, QLatin1Char('.')).toStdString();
}

std::vector<Choice> EveryChoice()
{
    std::vector<Choice> choices;
    for (qint16 formulation = 0; formulation < 4; ++formulation)
        for (qint16 layers = 0; layers < 2; ++layers)
            for (qint16 condition = 0; condition < 2; ++condition)
                for (int variant = 0; variant < kVariants; ++variant)
                    choices.push_back({formulation, layers, condition, variant});
    return choices;
}

// For each model choice, every value that the pages do not show for it (as the field map
// tells) is set to an odd value: the run input the program writes is that of the case without
// them, and the engine gives the same results from it and from the case written as it stands.
// In vitro the pages show no clearance, no pharmacokinetics of drug A or of the metabolites and
// no pharmacodynamics.
class HiddenValuesRunTest : public HiddenValuesTest, public ::testing::WithParamInterface<OddNumber> {};

TEST_P(HiddenValuesRunTest, NoValueThePagesHideEntersARun)
{
    for (const Choice& choice : EveryChoice()) {
        SCOPED_TRACE(ChoiceName(choice));
        const PageRecords base = CaseOf(choice);
        std::vector<QString> hidden;
        const PageRecords odd = OddHiddenValues(base, GetParam(), hidden);
        if (choice.condition == 1) {
            for (const char* name : {"opt2P", "txt2P2(0)", "txt2P2(1)", "txt4P(0)", "txt9P(1)"})
                EXPECT_NE(std::find(hidden.begin(), hidden.end(), QString::fromLatin1(name)), hidden.end()) << name;
        }
        // A negative number in a box a switch of its page disables still stops the page; no
        // other value the pages hide does, and the Open tells of the values the pages refuse.
        EXPECT_EQ(PagesFaultsOf(odd, GetParam().value(1) < 0), "") << "the pages refuse a value they hide";
        EXPECT_EQ(OpenMessageOf(odd).empty(), PagesFaultsOf(odd, false).empty()) << "the Open of the case with results";
        const Run expected = RunOf(base, false);
        ASSERT_EQ(expected.outcome, pmsd::RunOutcome::Finished) << expected.failure;
        ASSERT_FALSE(expected.block.isEmpty());
        const Run written = RunOf(odd, false);
        EXPECT_EQ(FirstDifference(written.input, expected.input), "") << "the run input";
        EXPECT_EQ(FirstDifference(written.block, expected.block), "") << "the results of the run input";
        const Run byHand = RunOf(odd, true);
        EXPECT_EQ(byHand.outcome, pmsd::RunOutcome::Finished) << byHand.failure;
        EXPECT_EQ(FirstDifference(byHand.block, expected.block), "") << "the results of the case as it stands";
    }
}

void PrintTo(const OddNumber& odd, std::ostream* out) { *out << odd.name; }

INSTANTIATE_TEST_SUITE_P(OddValues, HiddenValuesRunTest, ::testing::ValuesIn(kOddNumbers),
                         [](const ::testing::TestParamInfo<OddNumber>& odd) { return std::string(odd.param.name); });

// Which depths of the skin the pages show, by the clearance, the skin model and the enzyme
// distribution, and that the choices above meet each of these cases with every formulation: the one-layer skin has no
// subcutaneous distance and takes the blood up at a depth of its own, with subcutaneous
// migration in vivo only; the peak of enzyme activity counts with the convex distribution only.
TEST(HiddenValuesChoices, MeetEachDepthInUseAndOutOfView)
{
    struct Row {
        const char* what;
        qint16 layers, condition, clearance;
        int enzyme;  // -1 no metabolism, else the enzyme distribution
        std::vector<std::pair<const char*, bool>> inUse;
    };
    const Row rows[] = {
        {"one layer, migration", 1, 0, 1, -1, {{"txt2P(3)", true}, {"txt2P2(1)", false}, {"txt2P2(0)", true}}},
        {"one layer, sink", 1, 0, 0, -1, {{"txt2P(3)", false}, {"txt2P2(1)", false}, {"txt2P2(0)", false}}},
        {"one layer, in vitro", 1, 1, -1, -1, {{"txt2P(3)", false}, {"txt2P2(1)", false}, {"opt2P", false}}},
        {"one layer, migration, convex", 1, 0, 1, 1, {{"txt2P(3)", true}, {"txt6P(7)", true}}},
        {"one layer, migration, uniform", 1, 0, 1, 0, {{"txt2P(3)", true}, {"txt6P(7)", false}}},
        {"one layer, sink, convex", 1, 0, 0, 1, {{"txt2P(3)", false}, {"txt6P(7)", true}}},
        {"one layer, sink, uniform", 1, 0, 0, 0, {{"txt2P(3)", false}, {"txt6P(7)", false}}},
        {"one layer, in vitro, convex", 1, 1, -1, 1, {{"txt6P(7)", true}}},
        {"two layers, migration", 0, 0, 1, -1, {{"txt2P2(1)", true}, {"txt2P(1)", true}, {"txt2P(3)", false}}},
        {"two layers, sink", 0, 0, 0, -1, {{"txt2P2(1)", false}, {"txt2P(1)", true}, {"txt2P(3)", false}}},
        {"two layers, in vitro", 0, 1, -1, -1, {{"txt2P2(1)", false}, {"txt2P(3)", false}}},
        {"two layers, convex", 0, 0, -1, 1, {{"txt6P(7)", true}}},
        {"two layers, uniform", 0, 0, -1, 0, {{"txt6P(7)", false}}},
    };
    const std::vector<Choice> choices = EveryChoice();
    std::vector<PageRecords> cases;
    for (const Choice& choice : choices)
        cases.push_back(CaseOf(choice));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::set<qint16> formulations;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const PageRecords& r = cases[i];
            const bool metabolism = r.ModelChoice.Metabolism == 1;
            if (r.ModelChoice.SkinLayers != row.layers || r.SkinParams.Condition != row.condition
                || (row.clearance >= 0 && r.SkinParams.Clearance != row.clearance)
                || (row.enzyme >= 0 && (!metabolism || r.MetabolismParams.EnzymeDistribution != row.enzyme)))
                continue;
            formulations.insert(r.ModelChoice.Formulation);
            SCOPED_TRACE(ChoiceName(choices[i]));
            for (const auto& [name, used] : row.inUse) {
                const PageField* field = FindPageField(QString::fromLatin1(name));
                ASSERT_NE(field, nullptr) << name;
                EXPECT_EQ(FieldInUse(*field, r), used) << name;
            }
        }
        EXPECT_EQ(formulations.size(), 4u) << "formulations among the choices of this case";
    }
}

// The other way round: every value the pages show for the model reaches the run input.
TEST_F(HiddenValuesTest, EveryValueThePagesShowEntersTheRunInput)
{
    for (const Choice& choice : EveryChoice()) {
        SCOPED_TRACE(ChoiceName(choice));
        const PageRecords base = CaseOf(choice);
        PageRecords held = base;
        const PageRecords run = RunInputRecords(base);
        for (const PageField& field : PageFields()) {
            if (!FieldInUse(field, base) || (!field.Number && !field.Index && !field.Text))
                continue;
            SCOPED_TRACE(field.Name.toStdString());
            PageRecords changed = base;
            if (field.Number)
                field.Number(changed) = field.Number(held) + 1;
            else if (field.Index)
                field.Index(changed) = field.Index(held) == 0 ? 1 : 0;
            else
                field.Text(changed) = QStringLiteral("changed");
            EXPECT_FALSE(RunInputRecords(changed) == run);
        }
    }
}

}  // namespace
