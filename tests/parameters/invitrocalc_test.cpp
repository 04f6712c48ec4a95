// The checks before the in vitro estimation and its round trip through the exchange file,
// with stand-in engines that append what a real engine may append.
#include "invitrocalc.h"

#include "exchangefiles.h"
#include "modelstate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each row gives the model, the six boxes, the refusal expected and the box it names, with -1 for
// accepted inputs. With boxes 1 and 4 both at 0, box 1 is named. A NaN counts as not positive.
// Whole skin as thin as the stratum corneum names box 1, and intact flux equal to stripped names
// box 2. Model 2, which is neither skin model, is refused at box 0.
TEST(InVitroInputs, TheFirstBoxNotAbovePositiveIsNamed)
{
    const double nan = std::nan("");
    struct Row {
        qint16 model;
        InVitroInputs inputs;
        InVitroRefusal refusal;
        int box;
    };
    const Row rows[] = {
        {kTwoLayerSkin, {0.001, 0.011, 3.6, 0.06, 183.6, 0.0046}, InVitroRefusal::None, -1},
        {kTwoLayerSkin, {0.001, 0.011, 3.6, 0.06, 0, 0.0046}, InVitroRefusal::NotPositive, 4},
        {kTwoLayerSkin, {0.001, 0, 3.6, 0.06, 0, 0.0046}, InVitroRefusal::NotPositive, 1},  // the lower index
        {kTwoLayerSkin, {0.001, 0.011, 3.6, nan, 183.6, 0.0046}, InVitroRefusal::NotPositive, 3},
        {kTwoLayerSkin, {0.001, 0.001, 3.6, 0.06, 183.6, 0.0046}, InVitroRefusal::WholeNotThicker, 1},
        {kTwoLayerSkin, {0.001, 0.011, 183.6, 0.06, 183.6, 0.0046}, InVitroRefusal::IntactFluxNotBelow, 2},
        {kOneLayerSkin, {0.01, 3.6, 0.462963, 0, 0, 0}, InVitroRefusal::None, -1},
        {kOneLayerSkin, {0.01, -3.6, 0.462963, 0, 0, 0}, InVitroRefusal::NotPositive, 1},
        {2, {1, 1, 1, 1, 1, 1}, InVitroRefusal::NotPositive, 0},
    };
    for (const Row& r : rows) {
        // The row's index in the table, so a failure shows which row it came from.
        SCOPED_TRACE(&r - rows);
        const InVitroCheck check = CheckInVitroInputs(r.model, r.inputs);
        EXPECT_EQ(check.refusal, r.refusal);
        EXPECT_EQ(check.box, r.box);
    }
    EXPECT_FALSE(InVitroRefusalText(InVitroRefusal::WholeNotThicker).isEmpty());
    EXPECT_FALSE(InVitroRefusalText(InVitroRefusal::IntactFluxNotBelow).isEmpty());
}

TEST(InVitroInputs, OneLayerClearsTheTwoLayerFieldsAndKeepsThePredictiveInputs)
{
    EstimationDataRecord e;
    e.ThicknessWhole = 0.04;
    e.FluxStripped = 9;
    e.LagStripped = 1;
    e.MolecularWeight = 300;
    e.DiffusivityRatio = 1000;
    e.PartitionOW = 100;
    e.FluxForCs = 10;
    e.Dsc = 7;
    // In the one-layer case only the first three inputs are stored. The 99s are dropped and the
    // two-layer fields are set to 0.
    SetInVitroInputs(e, kOneLayerSkin, {0.01, 3.6, 0.5, 99, 99, 99});
    EXPECT_EQ(e.ThicknessSC, 0.01);
    EXPECT_EQ(e.FluxIntact, 3.6);
    EXPECT_EQ(e.LagIntact, 0.5);
    EXPECT_EQ(e.ThicknessWhole, 0);
    EXPECT_EQ(e.FluxStripped, 0);
    EXPECT_EQ(e.LagStripped, 0);
    EXPECT_EQ(e.MolecularWeight, 300);
    EXPECT_EQ(e.DiffusivityRatio, 1000);
    EXPECT_EQ(e.PartitionOW, 100);
    EXPECT_EQ(e.FluxForCs, 10);
    EXPECT_EQ(e.Dsc, 7);
    // Reading back gives the same order the inputs were set in: thickness at 0, flux at 1, lag at
    // 2.
    const InVitroInputs back = InVitroInputsOf(e, kOneLayerSkin);
    EXPECT_EQ(back[0], 0.01);
    EXPECT_EQ(back[2], 0.5);
}

// A state whose temporary folder is a fresh folder, with previous estimates to keep.
class InVitroEstimation : public ::testing::Test {
protected:
    // The estimates 1 to 4 are the previous ones that every failing case must keep. The inputs are
    // a one-layer membrane whose lag of 0.462963 h matches h 0.01 cm and a flux of 3.6.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_state.TempFolder = m_folder.path();
        m_state.EstimationData.Dsc = 1;
        m_state.EstimationData.Dvs = 2;
        m_state.EstimationData.Kscvs = 3;
        m_state.EstimationData.Cs = 4;
        SetInVitroInputs(m_state.EstimationData, kOneLayerSkin, {0.01, 3.6, 0.462963, 0, 0, 0});
    }

    // A stand-in engine that appends `line` (nothing when empty) to the exchange file.
    std::function<bool(QString&)> Appending(const QByteArray& line)
    {
        // If the exchange file cannot be opened for appending, this returns false as a failing
        // engine would. An empty line opens the file and appends nothing.
        return [this, line](QString&) {
            QFile file(ExchangeFilePath(m_state, kInVitroExchangeFile));
            if (!file.open(QIODevice::Append))
                return false;
            file.write(line);
            return true;
        };
    }

    void ExpectPreviousEstimates()
    {
        EXPECT_EQ(m_state.EstimationData.Dsc, 1);
        EXPECT_EQ(m_state.EstimationData.Dvs, 2);
        EXPECT_EQ(m_state.EstimationData.Kscvs, 3);
        EXPECT_EQ(m_state.EstimationData.Cs, 4);
    }

    QTemporaryDir m_folder;
    ModelState m_state;
};

TEST_F(InVitroEstimation, TheEnginesEstimatesReplaceThePreviousOnes)
{
    QString message;
    // The appended line's first, second and fourth fields become Dsc, Dvs and Cs.
    ASSERT_TRUE(EstimateInVitroParameters(m_state, kOneLayerSkin, Appending("1e-08,0,0,1000\n"), message))
        << message.toStdString();
    EXPECT_EQ(m_state.EstimationData.Dsc, 1e-8);
    EXPECT_EQ(m_state.EstimationData.Dvs, 0);
    EXPECT_EQ(m_state.EstimationData.Cs, 1000);
    // The estimation replaces only the estimates; the input lag is left as it was set.
    EXPECT_EQ(m_state.EstimationData.LagIntact, 0.462963);
}

TEST_F(InVitroEstimation, MissingOrUnusableResultsKeepThePreviousEstimates)
{
    struct Row {
        const char* name;
        std::function<bool(QString&)> engine;
    };
    // The engine's output can fail in several ways: no line, an unfinished line, all zeros, a
    // negative Cs, or a call that fails with its own reason. Each must be refused.
    const Row rows[] = {
        {"nothing appended", Appending({})},
        {"half a line", Appending("1e-08,0")},
        {"the zeros of inputs it cannot analyse", Appending("0,0,0,0\n")},
        {"a negative estimate", Appending("1e-08,0,0,-5\n")},
        {"the engine cannot be called",
         [](QString& why) {
             why = QStringLiteral("libpmsd600.so cannot be loaded");
             return false;
         }},
    };
    // The rows share m_state without resetting it. Each row's check of the previous estimates
    // therefore also confirms that no earlier row changed them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString message;
        EXPECT_FALSE(EstimateInVitroParameters(m_state, kOneLayerSkin, row.engine, message));
        EXPECT_FALSE(message.isEmpty());
        ExpectPreviousEstimates();
    }
}

TEST_F(InVitroEstimation, AnUnwritableExchangeFileStopsBeforeTheEngine)
{
    // This subfolder does not exist, so the exchange file cannot be written.
    m_state.TempFolder = m_folder.filePath(QStringLiteral("missing"));
    bool called = false;
    QString message;
    EXPECT_FALSE(EstimateInVitroParameters(
        m_state, kOneLayerSkin, [&called](QString&) { return called = true; }, message));
    EXPECT_FALSE(called);
    EXPECT_FALSE(message.isEmpty());
    ExpectPreviousEstimates();
}

// One layer needs only Dsc and Cs; two layers also need Dvs and Kscvs. An infinite Kscvs refuses
// both models.
TEST(InVitroEstimates, UsableOnlyWhenTheyDescribeSkin)
{
    EstimationDataRecord e;
    e.Dsc = 1e-9;
    e.Cs = 1000;
    EXPECT_TRUE(InVitroEstimatesUsable(kOneLayerSkin, e));
    EXPECT_FALSE(InVitroEstimatesUsable(kTwoLayerSkin, e));
    e.Dvs = 1e-6;
    e.Kscvs = 2;
    EXPECT_TRUE(InVitroEstimatesUsable(kTwoLayerSkin, e));
    e.Kscvs = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(InVitroEstimatesUsable(kTwoLayerSkin, e));
    EXPECT_FALSE(InVitroEstimatesUsable(kOneLayerSkin, e));
}

}  // namespace
