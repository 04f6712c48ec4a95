// The shared in vitro estimation with the real engine, from the calculator dialog and from the
// data page's boxes, against closed-form permeation through one and two layers.
#include "AidFixture.h"

#include "frmESPP1.h"
#include "invitroparameters.h"

#include <QLabel>

#include <cmath>

namespace {

// @brief A membrane of stratum corneum (h, Dsc) and viable skin (H - h, Dvs) with partition
// Ksc/vs at their interface and Cs at the surface, and what an in vitro experiment measures
// on it, intact and stripped. Fluxes in mcg/cm2/h, lags in h.
struct Laminate {
    double h, H, dsc, dvs, k, cs;
    double fluxIntact = 0, lagIntact = 0, fluxStripped = 0, lagStripped = 0;

    void Measure()
    {
        // Resistances in series, in stratum corneum concentrations: r(x) = x / Dsc in the
        // stratum corneum and h / Dsc + (x - h) K / Dvs in the viable skin.
        const double a = h / dsc;
        const double b = k / dvs;
        const double total = a + (H - h) * b;
        fluxIntact = cs / total * 3600;
        // The time lag of a composite membrane is the integral over depth of the steady-state
        // concentration times r(x) / R, divided by the flux (its first moment):
        // L = int C_ss(x) r(x) / R dx / J, with C_ss = Cs (1 - r/R) in the stratum corneum and
        // Cs (1 - r/R) / K in the viable skin; both integrals in closed form.
        const double inCorneum = h * h / (2 * dsc) - h * h * h / (3 * dsc * dsc * total);
        const double inViable =
            ((total * total - a * a) / 2 - (total * total * total - a * a * a) / (3 * total)) / (k * b);
        lagIntact = (inCorneum + inViable) / 3600;
        // Stripped skin: the viable skin alone, at Cs / K, with L = (H - h)^2 / (6 Dvs).
        fluxStripped = cs / k * dvs / (H - h) * 3600;
        lagStripped = (H - h) * (H - h) / (6 * dvs) / 3600;
    }
};

QString Exact(double value) { return QString::number(value, 'g', 17); }

class InVitroParameters : public AidWindowTest {};

TEST_F(InVitroParameters, DataPageBoxesGiveTheParametersOfTheMembrane)
{
    Laminate skin{0.001, 0.011, 1e-9, 1e-6, 2, 1020};
    skin.Measure();
    EXPECT_NEAR(skin.fluxIntact, 3.6, 1e-12);  // 1020 / (1E+06 + 2E+04) per s
    Model().DataType = 1;
    const double inputs[6] = {skin.h, skin.H, skin.fluxIntact, skin.lagIntact, skin.fluxStripped, skin.lagStripped};
    for (int i = 0; i < 6; ++i)
        Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E1"), i))->setText(Exact(inputs[i]));
    ASSERT_TRUE(CalculateInVitroParameters(0));
    const EstimationDataRecord& e = Model().EstimationData;
    // The engine appends six significant digits.
    EXPECT_NEAR(e.Dsc, skin.dsc, skin.dsc * 1e-5);
    EXPECT_NEAR(e.Dvs, skin.dvs, skin.dvs * 1e-5);
    EXPECT_NEAR(e.Kscvs, skin.k, skin.k * 1e-5);
    EXPECT_NEAR(e.Cs, skin.cs, skin.cs * 1e-5);
    EXPECT_EQ(e.ThicknessWhole, skin.H);

    // One layer: h 0.01 cm, J 3.6, lag h^2 / (6 D) = 1E-04 / 6E-08 s = 0.462963 h.
    for (int i = 0; i < 3; ++i) {
        const char* texts[3] = {"0.01", "3.6", "0.462963"};
        Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E0"), i))->setText(QLatin1String(texts[i]));
    }
    ASSERT_TRUE(CalculateInVitroParameters(1));
    EXPECT_NEAR(e.Dsc, 1e-8, 1e-13);
    EXPECT_NEAR(e.Cs, 1000, 1e-2);
    EXPECT_EQ(e.Dvs, 0);
    EXPECT_EQ(e.ThicknessWhole, 0);
}

// Inputs of the data page that are refused, or that the engine cannot estimate from, leave no
// estimate of other inputs beside them: the estimates and their labels are emptied, while the
// case keeps the inputs the boxes show and the predictive model's own.
TEST_F(InVitroParameters, RefusedInputsAndFailuresLeaveNoEstimatesAndTellWhy)
{
    Model().DataType = 1;
    EstimationDataRecord& e = Model().EstimationData;
    e.MolecularWeight = 300;
    e.PartitionOW = 100;
    e.DiffusivityRatio = 1000;
    e.FluxForCs = 10;
    struct Row {
        const char* name;
        std::array<const char*, 6> boxes;
        const char* told;
    };
    const Row rows[] = {
        {"flux across stripped skin 0",
         {"0.001", "0.011", "3.6", "0.06", "0", "0.005"},
         "Steady-State Flux Across Stripped Skin [mcg/cm2/h]: Enter the valid value (> 0)."},
        {"two invalid: the lower box",
         {"0.001", "", "3.6", "0.06", "0", "0.005"},
         "Thickness of Whole Skin [cm]: Enter the valid value (> 0)."},
        {"whole skin not thicker", {"0.011", "0.011", "3.6", "0.06", "183.6", "0.005"}, "greater than the thickness"},
        {"intact flux not below stripped", {"0.001", "0.011", "183.6", "0.06", "183.6", "0.005"}, "must be lower"},
        {"lags the two-layer analysis cannot use",
         {"0.001", "0.011", "3.6", "0.001", "183.6", "1"},
         "No valid parameters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        e.Dsc = 1;
        e.Dvs = 2;
        e.Kscvs = 3;
        e.Cs = 4;
        for (int i = 0; i < 4; ++i)
            Ctl<QLabel>(frmSPACE::ElementName(QStringLiteral("lbl4E1"), i))->setText(QString::number(i + 1));
        for (int i = 0; i < 6; ++i)
            Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E1"), i))->setText(QLatin1String(row.boxes[i]));
        MessageAnswerer answer(QMessageBox::Ok);
        EXPECT_FALSE(CalculateInVitroParameters(0));
        ASSERT_EQ(answer.Texts().size(), 1);
        EXPECT_TRUE(answer.Texts()[0].contains(QLatin1String(row.told))) << answer.Texts()[0].toStdString();
        EXPECT_EQ(e.Dsc, 0);
        EXPECT_EQ(e.Dvs, 0);
        EXPECT_EQ(e.Kscvs, 0);
        EXPECT_EQ(e.Cs, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Ctl<QLabel>(frmSPACE::ElementName(QStringLiteral("lbl4E1"), i))->text(), QString()) << i;
        EXPECT_EQ(e.ThicknessSC, QString::fromLatin1(row.boxes[0]).toDouble());
        EXPECT_EQ(e.FluxStripped, QString::fromLatin1(row.boxes[4]).toDouble());
        // The predictive model's inputs are the user's and stay.
        EXPECT_EQ(e.MolecularWeight, 300);
        EXPECT_EQ(e.PartitionOW, 100);
        EXPECT_EQ(e.DiffusivityRatio, 1000);
        EXPECT_EQ(e.FluxForCs, 10);
    }

    // An engine that cannot be loaded is named.
    EngineLibrary::SetLibraryPath(Model().AppFolder + QStringLiteral("no-engine.so"));
    for (int i = 0; i < 3; ++i)
        Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E0"), i))->setText(QStringLiteral("1"));
    e.Dsc = 1;
    e.Cs = 4;
    MessageAnswerer answer(QMessageBox::Ok);
    EXPECT_FALSE(CalculateInVitroParameters(1));
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts()[0].contains(QStringLiteral("no-engine.so")));
    EXPECT_EQ(e.Dsc, 0);
    EXPECT_EQ(e.Cs, 0);
    EXPECT_EQ(e.LagIntact, 1);
}

TEST_F(InVitroParameters, OtherCasesReadNothing)
{
    Model().EstimationData.Dsc = 1;
    const EstimationDataRecord before = Model().EstimationData;
    // A simulation case without the dialog open, a data case of another type, another model.
    EXPECT_FALSE(CalculateInVitroParameters(0));
    Model().DataType = 3;
    EXPECT_FALSE(CalculateInVitroParameters(1));
    Model().DataType = 1;
    EXPECT_FALSE(CalculateInVitroParameters(7));
    EXPECT_EQ(Model().EstimationData, before);
}

}  // namespace
