// The predictive model against hand-worked values and the steady state of the skin layers.
#include "predictive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PredictiveModel, PowerLawsMatchHandWorkedValues)
{
    // 1 to any power is 1, so MW 1 and Ko/w 1 give the coefficients themselves, exactly.
    EXPECT_EQ(PredictDsc(1.0), 0.00209);
    EXPECT_EQ(PredictKscvs(1.0), 0.46);
    // ln 300 = 5.7037825; x -3.16 = -18.0239527; e^ = 1.4869517E-08; x 0.00209 = 3.10773E-11.
    EXPECT_NEAR(PredictDsc(300.0), 3.10773e-11, 3.10773e-11 * 2e-6);
    // ln 100 = 4.6051702; x 0.48 = 2.2104817; e^ = 9.1201084; x 0.46 = 4.19525.
    EXPECT_NEAR(PredictKscvs(100.0), 4.19525, 4.19525 * 2e-6);
    EXPECT_DOUBLE_EQ(PredictDvs(1000.0, 3.10773e-11), 3.10773e-08);
}

TEST(PredictiveModel, SurfaceConcentrationGivesTheFluxThroughTheLayers)
{
    // One layer: at steady state J = D Cs / h; 1E-08 x 1000 / 0.01 = 1E-03 mcg/cm2/s = 3.6 /h.
    EXPECT_NEAR(PredictCsOneLayer(0.01, 3.6, 1e-8), 1000.0, 1e-9);
    // Two layers, hand-worked: h/Dsc = 1E+06 s/cm, (H - h) K / Dvs = 0.01 x 2 / 1E-06 = 2E+04,
    // their sum x 3.6/3600 = 1020.
    EXPECT_NEAR(PredictCsTwoLayer(0.001, 0.011, 3.6, 1e-9, 1e-6, 2.0), 1020.0, 1e-9);

    // Any two-layer Cs carries one flux through both layers: the stratum corneum from Cs down
    // to K x Cvs at the interface, the viable skin from Cvs down to 0.
    struct Row {
        double h, H, J, dsc, dvs, k;
    };
    const Row rows[] = {{0.002, 0.04, 10, 3.10773e-11, 3.10773e-8, 4.19525},
                        {0.0015, 0.02, 0.5, 2e-10, 5e-7, 0.3},
                        {0.001, 0.1, 100, 1e-9, 1e-9, 50}};
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        const double cs = PredictCsTwoLayer(r.h, r.H, r.J, r.dsc, r.dvs, r.k);
        const double flux = r.J / 3600;
        const double cvs = flux * (r.H - r.h) / r.dvs;  // viable skin at the interface
        EXPECT_NEAR(r.dsc * (cs - r.k * cvs) / r.h, flux, flux * 1e-12);
    }
    // The Part's examples: h 0.002, H 0.04, J 10 with the estimates for MW 300, Ko/w 100, rD 1000.
    const double dsc = PredictDsc(300);
    EXPECT_NEAR(PredictCsTwoLayer(0.002, 0.04, 10, dsc, PredictDvs(1000, dsc), PredictKscvs(100)), 1.930e5, 50);
    EXPECT_NEAR(PredictCsOneLayer(0.002, 10, dsc), 1.788e5, 50);
}

TEST(PredictiveModel, OnlyFinitePositiveResultsAreEstimates)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(UsableEstimate(2.5), 2.5);
    for (double refused : {0.0, -1.0, inf, std::nan("")})
        EXPECT_FALSE(UsableEstimate(refused).has_value()) << refused;
    // A molecular weight far below 1 overflows; a whole skin thinner than its stratum
    // corneum gives a negative Cs.
    EXPECT_FALSE(UsableEstimate(PredictDsc(1e-120)).has_value());
    EXPECT_FALSE(UsableEstimate(PredictCsTwoLayer(0.01, 0.001, 1, 1e-9, 1e-8, 100)).has_value());
}

}  // namespace
