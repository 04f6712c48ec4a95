// What a pharmacokinetic data file holds for the imports of the deconvolution and of the
// pharmacokinetics page, read from the file as saved: the values in the unit asked for, or the
// reason the file holds none.
#include "pkimports.h"

#include "casefixtures.h"
#include "modelfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Blood-concentration units: 0 mg/mL, 1 mcg/mL, 2 ng/mL, 3 pg/mL.
enum : qint16 { kMgPerMl = 0, kMcgPerMl = 1, kNgPerMl = 2, kPgPerMl = 3 };

// Blood concentrations fitted after an i.v. bolus injection of 2.5 mg to three compartments:
// A 0.012, B 0.0045 and C 0.00075 mcg/mL, rates 1.5, 0.2 and 0.01 1/h; the file shown in
// `unit`, which leaves the fit in mcg/mL.
ModelState BolusFit(qint16 unit)
{
    ModelState s = DataCase(3, 1);
    s.BloodConcUnit = unit;
    s.PkCompartments = 3;
    s.FitCoef = {0.012, 1.5, 0.0045, 0.2, 0.00075, 0.01, 0, 0, 0};
    s.PkModelParam = {1500, 2500, 40000, 2e-4, 3e-4, 1e-4, 5e-5, 2.5e-6, 0};
    s.PkDose = 2500;  // [mcg]
    s.ResultMaxima.PkFit = 0.02;
    s.FitErrorFlag = 0;
    return s;
}

// A transdermal case saved in ng/mL with the deconvolution's response A 120 ng/mL, alpha
// 0.25 1/h, B 30 ng/mL, beta 0.05 1/h, its i.v. dose 3 mg and the transdermal dose 10 mg.
ModelState TransdermalNg()
{
    ModelState s = DataCase(3, 0);
    s.BloodConcUnit = kNgPerMl;
    s.FitCoef = {120, 0.25, 30, 0.05, 0, 0, 3, 10, 0};
    return s;
}

// The data file at `path`, read whole as the Open dialog reads it.
ModelState ReadFile(const QString& path)
{
    ModelState read;
    const FileResult result = ReadModelFile(DefaultState(), read, path, false);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    return read;
}

// `state` saved as a data file into `folder` and read back whole, as the Open dialog reads it.
ModelState ThroughFile(const ModelState& state, const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pk.pmdt"));
    EXPECT_TRUE(WriteModelFile(state, path, true).ok);
    return ReadFile(path);
}

struct ResponseRow {
    const char* what;
    std::function<ModelState(const QString& folder)> file;
    qint16 unit;                  // of the case importing
    std::array<double, 6> terms;  // hand-worked in that unit
    double dose;                  // [mg]
};

// A, B and C in the unit of the case importing, their digits kept (12 ng/mL, never
// 11.999999999999998); a fit's terms beyond its compartments are 0; the dose in mg from the
// field that holds it for the file's route.
TEST(IntravenousResponseOf, TakesTheResponseInTheUnitOfTheImportingCase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto bolus = [](qint16 fileUnit) {
        return [fileUnit](const QString& f) { return ThroughFile(BolusFit(fileUnit), f); };
    };
    const auto transdermal = [](const QString& f) { return ThroughFile(TransdermalNg(), f); };
    const auto legacy = [](const char* name) { return [name](const QString&) { return ReadFile(DataFile(name)); }; };
    const ResponseRow rows[] = {
        {"bolus fit into mg/mL", bolus(kPgPerMl), kMgPerMl, {1.2e-5, 1.5, 4.5e-6, 0.2, 7.5e-7, 0.01}, 2.5},
        {"bolus fit into mcg/mL", bolus(kPgPerMl), kMcgPerMl, {0.012, 1.5, 0.0045, 0.2, 0.00075, 0.01}, 2.5},
        {"bolus fit into ng/mL", bolus(kMgPerMl), kNgPerMl, {12, 1.5, 4.5, 0.2, 0.75, 0.01}, 2.5},
        {"bolus fit into pg/mL", bolus(kNgPerMl), kPgPerMl, {12000, 1.5, 4500, 0.2, 750, 0.01}, 2.5},
        {"transdermal ng/mL into mg/mL", transdermal, kMgPerMl, {1.2e-4, 0.25, 3e-5, 0.05, 0, 0}, 3},
        {"transdermal ng/mL into mcg/mL", transdermal, kMcgPerMl, {0.12, 0.25, 0.03, 0.05, 0, 0}, 3},
        {"transdermal ng/mL into ng/mL", transdermal, kNgPerMl, {120, 0.25, 30, 0.05, 0, 0}, 3},
        {"transdermal ng/mL into pg/mL", transdermal, kPgPerMl, {120000, 0.25, 30000, 0.05, 0, 0}, 3},
        {"one-compartment bolus fit: B and C are no part of it",
         [](const QString& f) {
             ModelState s = BolusFit(kMcgPerMl);
             s.PkCompartments = 1;
             s.FitCoef = {0.5, 0.1, 9, 9, 9, 9, 0, 0, 0};
             return ThroughFile(s, f);
         },
         kNgPerMl,
         {500, 0.1, 0, 0, 0, 0},
         2.5},
        {"a coefficient of few digits keeps them",
         [](const QString& f) {
             ModelState s = BolusFit(kMcgPerMl);
             s.FitCoef[0] = 4.75e-12;
             return ThroughFile(s, f);
         },
         kNgPerMl,
         {4.75e-9, 1.5, 4.5, 0.2, 0.75, 0.01},
         2.5},
        // 5.0: an i.v. bolus of 1000 mcg fitted to two compartments, 1 and 3 mcg/mL, rates 2 and 4.
        {"5.0 bolus fit", legacy("legacy/v50_data_pkfit.pmdt"), kNgPerMl, {1000, 2, 3000, 4, 0, 0}, 1},
        // 5.1: transdermal data in ng/mL whose deconvolution took 1, 3 and 5 ng/mL, rates 2, 4
        // and 6, and 7 mg i.v.
        {"5.1 transdermal", legacy("legacy/v51_data_pk.pmdt"), kPgPerMl, {1000, 2, 3000, 4, 5000, 6}, 7},
    };
    for (const ResponseRow& r : rows) {
        SCOPED_TRACE(r.what);
        const ModelState file = r.file(folder.path());
        IntravenousResponse response;
        const FileResult held = IntravenousResponseOf(file, QStringLiteral("/data/pk.pmdt"), r.unit, response);
        ASSERT_TRUE(held.ok) << held.message.toStdString();
        for (std::size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(response.Terms[k], r.terms[k]);
        }
        EXPECT_EQ(response.Dose, r.dose);
    }
}

struct RefusalRow {
    const char* what;
    std::function<ModelState(const QString& folder)> file;
    std::string message;
};

// A file that holds no response of an i.v. bolus is refused with the reason, and the response
// asked for is left as it was.
TEST(IntravenousResponseOf, RefusesEveryOtherFileWithTheReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto changed = [](std::function<void(ModelState&)> change, ModelState base) {
        return [change, base](const QString& f) {
            ModelState s = base;
            change(s);
            return ThroughFile(s, f);
        };
    };
    const std::string noResponse = "\"pk.pmdt\" was not imported: its transdermal data hold no intravenous response: ";
    const std::string kNeither = noResponse + "neither the sum A + B + C nor the i.v. dose is above 0.";
    const std::string kNoSum = noResponse + "the sum A + B + C is not above 0.";
    const std::string kNoDose = noResponse + "the i.v. dose is not above 0.";
    const RefusalRow rows[] = {
        {"permeation data", changed([](ModelState&) {}, DataCase(1)),
         "\"pk.pmdt\" was not imported: it holds no pharmacokinetic data."},
        {"transdermal data never deconvolved", changed([](ModelState& s) { s.FitCoef = {}; }, TransdermalNg()),
         kNeither},
        {"transdermal data with A and B but no i.v. dose",
         changed([](ModelState& s) { s.FitCoef[6] = 0; }, TransdermalNg()), kNoDose},
        {"transdermal data with a negative i.v. dose",
         changed([](ModelState& s) { s.FitCoef[6] = -3; }, TransdermalNg()), kNoDose},
        {"transdermal data with A + B + C of 0",
         changed([](ModelState& s) { s.FitCoef = {120, 0.25, -120, 0.05, 0, 0, 3, 10, 0}; }, TransdermalNg()), kNoSum},
        {"transdermal data with an i.v. dose but no response",
         changed([](ModelState& s) { s.FitCoef = {0, 0, 0, 0, 0, 0, 3, 10, 0}; }, TransdermalNg()), kNoSum},
        {"bolus data never fitted", changed([](ModelState& s) { s.ResultMaxima.PkFit = 0; }, BolusFit(kNgPerMl)),
         "\"pk.pmdt\" was not imported: its blood concentrations have not been fitted to a compartment model."},
        {"bolus data whose last fit failed", changed([](ModelState& s) { s.FitErrorFlag = 1; }, BolusFit(kNgPerMl)),
         "\"pk.pmdt\" was not imported: the last curve fit of its blood concentrations failed."},
        {"an infusion fit", changed([](ModelState& s) { s.PkRoute = 2; }, BolusFit(kNgPerMl)),
         "\"pk.pmdt\" was not imported: it holds data of a continuous i.v. infusion, whose fit does not describe the "
         "response to an i.v. bolus injection that the deconvolution takes."},
        {"an oral fit", changed([](ModelState& s) { s.PkRoute = 3; }, BolusFit(kNgPerMl)),
         "\"pk.pmdt\" was not imported: it holds data of oral administration, whose fit does not describe the "
         "response to an i.v. bolus injection that the deconvolution takes."},
        {"5.2 oral fit", [](const QString&) { return ReadFile(DataFile("legacy/v52_data_pkfit.pmdt")); },
         "\"pk.pmdt\" was not imported: it holds data of oral administration, whose fit does not describe the "
         "response to an i.v. bolus injection that the deconvolution takes."},
        {"a coefficient beyond the doubles in pg/mL",
         changed([](ModelState& s) { s.FitCoef[2] = 1e306; }, BolusFit(kNgPerMl)),
         "\"pk.pmdt\" was not imported: its B cannot be given in [pg/mL]."},
    };
    for (const RefusalRow& r : rows) {
        SCOPED_TRACE(r.what);
        IntravenousResponse response;
        response.Terms = {1, 2, 3, 4, 5, 6};
        response.Dose = 7;
        const FileResult held =
            IntravenousResponseOf(r.file(folder.path()), QStringLiteral("/data/pk.pmdt"), kPgPerMl, response);
        EXPECT_FALSE(held.ok);
        EXPECT_EQ(held.message.toStdString(), r.message);
        EXPECT_EQ(response.Terms, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(response.Dose, 7);
    }
}

// The parameters of a fit of any route, in mL and 1/s as the file keeps them; those beyond the
// fitted compartments are no part of the model and are 0.
TEST(CompartmentParametersOf, TakesTheParametersOfAFit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::array<double, 8> three = {1500, 2500, 40000, 2e-4, 3e-4, 1e-4, 5e-5, 2.5e-6};
    struct Row {
        const char* what;
        qint16 route;
        qint16 compartments;
        std::array<double, 8> parameters;
    };
    const Row rows[] = {
        {"bolus, three compartments", 1, 3, three},
        {"infusion, two compartments", 2, 2, {1500, 2500, 0, 2e-4, 3e-4, 1e-4, 0, 0}},
        {"oral, one compartment", 3, 1, {1500, 0, 0, 2e-4, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s = BolusFit(kNgPerMl);
        s.PkRoute = r.route;
        s.PkCompartments = r.compartments;
        std::array<double, 8> parameters{};
        const FileResult held =
            CompartmentParametersOf(ThroughFile(s, folder.path()), QStringLiteral("pk.pmdt"), parameters);
        ASSERT_TRUE(held.ok) << held.message.toStdString();
        EXPECT_EQ(parameters, r.parameters);
    }
    // 5.0: an i.v. bolus fitted to two compartments, its file holding 11 to 18 in the eight
    // places; V3, K13 and K31 are no part of its model.
    std::array<double, 8> parameters{};
    const FileResult held = CompartmentParametersOf(ReadFile(DataFile("legacy/v50_data_pkfit.pmdt")),
                                                    QStringLiteral("pk.pmdt"), parameters);
    ASSERT_TRUE(held.ok) << held.message.toStdString();
    EXPECT_EQ(parameters, (std::array<double, 8>{11, 12, 0, 14, 15, 16, 0, 0}));
}

// A file without a fit is refused with the reason, and the parameters asked for stay.
TEST(CompartmentParametersOf, RefusesAFileWithoutAFitWithTheReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto saved = [](ModelState state) { return [state](const QString& f) { return ThroughFile(state, f); }; };
    const char* kTransdermal = "\"td.pmdt\" was not imported: its transdermal blood concentrations are not fitted to "
                               "a compartment model, so it holds no V1 to K31.";
    const char* kFailed = "\"td.pmdt\" was not imported: the last curve fit of its blood concentrations failed.";
    std::vector<RefusalRow> rows;
    // Transdermal data with a deconvolution's response, saved in each blood-concentration unit.
    const char* kUnits[] = {"transdermal, mg/mL", "transdermal, mcg/mL", "transdermal, ng/mL", "transdermal, pg/mL"};
    for (const qint16 unit : {kMgPerMl, kMcgPerMl, kNgPerMl, kPgPerMl}) {
        ModelState s = TransdermalNg();
        s.BloodConcUnit = unit;
        s.PkModelParam = {1500, 2500, 40000, 2e-4, 3e-4, 1e-4, 5e-5, 2.5e-6, 0};
        rows.push_back({kUnits[unit], saved(s), kTransdermal});
    }
    ModelState never = BolusFit(kNgPerMl);
    never.ResultMaxima.PkFit = 0;
    rows.push_back({"never fitted", saved(never),
                    "\"td.pmdt\" was not imported: its blood concentrations have not been fitted to a compartment "
                    "model."});
    ModelState failed = BolusFit(kNgPerMl);
    failed.PkRoute = 2;
    failed.FitErrorFlag = 1;
    rows.push_back({"an infusion whose last fit failed", saved(failed), kFailed});
    rows.push_back({"5.2 oral data whose last fit failed",
                    [](const QString&) { return ReadFile(DataFile("legacy/v52_data_pkfit.pmdt")); }, kFailed});
    rows.push_back({"skin distribution data", saved(DataCase(4)),
                    "\"td.pmdt\" was not imported: it holds no pharmacokinetic data."});
    for (const RefusalRow& r : rows) {
        SCOPED_TRACE(r.what);
        std::array<double, 8> parameters{1, 2, 3, 4, 5, 6, 7, 8};
        const FileResult held =
            CompartmentParametersOf(r.file(folder.path()), QStringLiteral("/data/td.pmdt"), parameters);
        EXPECT_FALSE(held.ok);
        EXPECT_EQ(held.message.toStdString(), r.message);
        EXPECT_EQ(parameters, (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

}  // namespace
