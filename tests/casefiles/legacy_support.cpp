/*
 * Test helpers for the readers of older file versions. They build a previous case with some fields
 * moved off their defaults, load fixture bytes from the legacy data folder, read a fixture through
 * a temporary copy, save and reread a state in the 610 layout, and compare two cases.
 * ReadLegacyFixture and RoundTrip both copy the data type the reader reports into DataType.
 * ExpectSameCase compares simulation fields when CaseMode is 0 and data-case fields otherwise,
 * then compares the units in both cases.
 */
#include "legacy_support.h"

#include "defaults.h"
#include "modelfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

ModelState PreviousCase()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    // The calculation options are applied after the mesh index changes and before the result
    // arrays are cleared, so both steps see the new index.
    s.CalcOptions.MeshIndex = 1;
    ApplyCalcOptions(s);
    ClearResultArrays(s);
    s.SkinParams.Condition = 1;
    s.BindingParams.Scheme = 1;
    s.BindingParams.FreundlichKsc = 7;
    s.MetaboliteParams.BindingScheme = {1, 1};
    s.MetaboliteParams.FreundlichExpVs = {3, 3};
    s.EffectUnitText = QStringLiteral("mmHg");
    s.PdParams.Kin = 3;
    s.FormulationParams.LoadingRatio = 7;
    s.FormulationParams.DissolutionControlled = 1;
    s.FormulationParams.DissolutionRate = 0.5;
    s.FormulationParams.VehicleVolume = 0.3;
    s.FitSS = 99;
    s.RegWindowCount = 2;
    s.RegSlope = {1, 2, 0};
    s.CaseCount = 2;
    // Index 0 is left empty, so the two names sit at 1 and 2 to match CaseCount.
    s.CaseNames = {QString(), QStringLiteral("PMSD001"), QStringLiteral("PMSD002")};
    return s;
}

QByteArray LegacyFixture(const char* name)
{
    QFile file(QStringLiteral(PERMSIM_LEGACY_TEST_DATA "/") + QString::fromLatin1(name));
    // EXPECT is used instead of ASSERT because gtest's ASSERT needs a void function. A missing
    // fixture fails the test, and readAll then returns empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

FileResult ReadLegacyFixture(const char* name, ModelState& state, qint16& dataType, bool headerOnly)
{
    // The folder and the copy are deleted when this function returns, after the reader has
    // finished with them.
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile copy(path);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(LegacyFixture(name));
    // Closing flushes the bytes before ReadModelFile opens the same path.
    copy.close();
    dataType = 0;
    FileResult read = ReadModelFile(state, path, dataType, headerOnly);
    // On a failed read the state's DataType is left as it was.
    if (read.ok)
        state.DataType = dataType;
    return read;
}

ModelState RoundTrip(ModelState& state)
{
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(state, true, bytes).ok);
    ModelState reread;
    // The reread state is prepared like PreviousCase but keeps the default mesh index, so the file
    // alone decides what changes.
    SetModelDefaults(reread, PrinterPage{});
    ApplyCalcOptions(reread);
    qint16 dataType = 0;
    const FileResult read =
        ReadModelBytes(reread, std::string_view(bytes.constData(), std::size_t(bytes.size())), dataType, false);
    EXPECT_TRUE(read.ok) << read.message.toStdString();
    reread.DataType = dataType;
    return reread;
}

namespace {

// The profile as a 610 file holds it: nodes 0..mesh, the rest 0.
Array2D<double> StoredNodes(const Array2D<double>& profile, int mesh)
{
    Array2D<double> stored = profile;
    // Rows past the mesh are zeroed. With mesh 20 and 23 rows, rows 21 and 22 become 0.
    for (std::size_t i = std::size_t(mesh) + 1; i < stored.Extent0(); ++i)
        for (std::size_t j = 0; j < stored.Extent1(); ++j)
            stored(i, j) = 0.0;
    return stored;
}

}  // namespace

void ExpectSameCase(const ModelState& a, const ModelState& b)
{
    EXPECT_EQ(a.CaseComment, b.CaseComment);
    EXPECT_EQ(a.DataType, b.DataType);
    EXPECT_EQ(a.CaseMode, b.CaseMode);
    EXPECT_EQ(a.DataCategory, b.DataCategory);
    // Mode 0 is a simulation case, and its model fields and results are compared. Any other mode
    // is a data case.
    if (a.CaseMode == 0) {
        EXPECT_TRUE(a.ModelChoice == b.ModelChoice);
        EXPECT_TRUE(a.Schedule.ApplyTime == b.Schedule.ApplyTime);
        EXPECT_TRUE(a.Schedule.RemoveTime == b.Schedule.RemoveTime);
        EXPECT_TRUE(a.Schedule.Size == b.Schedule.Size);
        EXPECT_EQ(a.Schedule.CalcLength, b.Schedule.CalcLength);
        EXPECT_TRUE(a.FormulationParams == b.FormulationParams);
        EXPECT_TRUE(a.SkinParams == b.SkinParams);
        EXPECT_TRUE(a.EstimationData == b.EstimationData);
        EXPECT_TRUE(a.PkParams == b.PkParams);
        EXPECT_TRUE(a.BindingParams == b.BindingParams);
        EXPECT_TRUE(a.MetabolismParams == b.MetabolismParams);
        EXPECT_TRUE(a.MetaboliteParams == b.MetaboliteParams);
        EXPECT_TRUE(a.IontoParams.Time == b.IontoParams.Time);
        EXPECT_TRUE(a.PdParams == b.PdParams);
        EXPECT_EQ(a.EffectUnitText, b.EffectUnitText);
        EXPECT_EQ(a.MeshCount, b.MeshCount);
        EXPECT_EQ(a.OutputInterval, b.OutputInterval);
        EXPECT_EQ(a.LastTimeIndex, b.LastTimeIndex);
        EXPECT_TRUE(a.TimePoints == b.TimePoints);
        EXPECT_TRUE(a.AmountA == b.AmountA);
        EXPECT_TRUE(a.BloodConcA == b.BloodConcA);
        EXPECT_TRUE(a.AmountB == b.AmountB);
        EXPECT_TRUE(a.BloodConcC == b.BloodConcC);
        EXPECT_TRUE(a.CumAucA == b.CumAucA);
        EXPECT_TRUE(a.CumAucB == b.CumAucB);
        EXPECT_TRUE(a.TmaxValues == b.TmaxValues);
        EXPECT_TRUE(a.CmaxValues == b.CmaxValues);
        EXPECT_TRUE(a.AucTotalValues == b.AucTotalValues);
        // Only the saved profile is trimmed, since the reread one holds only what the layout
        // stores.
        EXPECT_TRUE(StoredNodes(a.SkinProfileA, a.MeshCount) == b.SkinProfileA);
        EXPECT_TRUE(StoredNodes(a.ViableProfileC, a.MeshCount) == b.ViableProfileC);
        EXPECT_TRUE(a.ResultMaxima == b.ResultMaxima);
    } else {
        EXPECT_EQ(a.ObservedAsMeans, b.ObservedAsMeans);
        EXPECT_EQ(a.RepColumns, b.RepColumns);
        EXPECT_EQ(a.RepCount, b.RepCount);
        EXPECT_TRUE(a.RepTime == b.RepTime);
        EXPECT_EQ(a.PkRoute, b.PkRoute);
        EXPECT_EQ(a.LastTimeIndex, b.LastTimeIndex);
        EXPECT_TRUE(a.TimePoints == b.TimePoints);
        EXPECT_TRUE(a.DataError == b.DataError);
        // Replicate rows run from 0 to RepCount inclusive, which is RepCount + 1 rows, and the
        // columns run from 0 to RepColumns - 1.
        for (std::size_t i = 0; i <= std::size_t(a.RepCount); ++i)
            for (std::size_t k = 0; k < std::size_t(a.RepColumns); ++k)
                EXPECT_EQ(a.RepValue(i, k), b.RepValue(i, k)) << "replicate " << i << ", " << k;
        // Data files keep the maxima of their own type.
        const ResultMaximaRecord& x = a.ResultMaxima;
        const ResultMaximaRecord& y = b.ResultMaxima;
        const std::pair<double, double> kept[] = {{0, 0},
                                                  {x.PermeationTime, y.PermeationTime},
                                                  {x.AmountA, y.AmountA},
                                                  {x.PkTime, y.PkTime},
                                                  {x.DistributionConc, y.DistributionConc},
                                                  {x.PdTime, y.PdTime}};
        // DataType selects one maxima pair, clamped to 0..5. For example, DataType 2 compares
        // AmountA. Type 0 and any negative type land on the {0, 0} pair, which always compares
        // equal.
        const std::size_t type = std::size_t(std::clamp<int>(a.DataType, 0, 5));
        EXPECT_EQ(kept[type].first, kept[type].second);
    }
    // The display units are compared for both modes.
    EXPECT_EQ(a.AmountUnit, b.AmountUnit);
    EXPECT_EQ(a.BloodConcUnit, b.BloodConcUnit);
    EXPECT_EQ(a.DepthUnit, b.DepthUnit);
    EXPECT_EQ(a.SkinConcUnit, b.SkinConcUnit);
}
