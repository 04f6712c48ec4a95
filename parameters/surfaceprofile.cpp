/*
 * The surface-concentration profile table is sized, filled and labelled here. ProfileRowCount
 * turns the longest application into a row count for an interval. LengthenProfile grows a skin
 * record's ratio table to that count, leaving count + 1 ratios with the last one 0. RegridProfile
 * resamples ratios onto another interval, and ProfileVaries and ProfileRowCaption give the flag
 * and the row labels.
 */
#include "surfaceprofile.h"

#include "numberformat.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// `x` rounded to the nearest whole number, halves to the even one.
double RoundHalfEven(double x)
{
    // For example, 2.5 rounds to 2 and 3.5 to 4, because 3 is odd.
    double whole = std::floor(x);
    const double fraction = x - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0))
        whole += 1;
    return whole;
}

}  // namespace

double ProfileInterval(int index) { return kProfileIntervals[std::clamp(index, 0, kProfileIntervalCount - 1)]; }

std::optional<qint16> ProfileRowCount(double longestApplication, int timeUnit, double interval)
{
    if (!(interval > 0))
        return std::nullopt;
    // A negative application counts as 0 and is converted to unit 1, minutes.
    const double minutes = ConvertUnit(UnitKind::Time, timeUnit, 1, std::max(0.0, longestApplication));
    const double rows = RoundHalfEven(minutes / interval);
    // The test is negated so a NaN or infinite row count also gives empty. For example, 90 min at
    // an interval of 60 gives 1.5, which rounds to 2.
    if (!(rows <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    // A zero application still gets one row.
    return qint16(std::max(1.0, rows));
}

void LengthenProfile(SkinParamsRecord& skin, double longestApplication, int timeUnit)
{
    // A negative count is taken as 0, and padding to count + 1 makes index count - 1 readable.
    const int count = std::max<int>(0, skin.SurfaceConcCount);
    skin.SurfaceConcRatio.resize(std::size_t(count) + 1, 0.0);
    const std::optional<qint16> end = ProfileRowCount(longestApplication, timeUnit, skin.SurfaceConcStep);
    if (end && *end > count) {
        const double last = count > 0 ? skin.SurfaceConcRatio[std::size_t(count) - 1] : 1.0;
        // Only the real rows are kept, which drops the closing entry before the new rows and the 0
        // are added. For example, count 2 with {0.5, 0.8, 0} and end 4 gives {0.5, 0.8, 0.8, 0.8,
        // 0}.
        skin.SurfaceConcRatio.assign(skin.SurfaceConcRatio.begin(), skin.SurfaceConcRatio.begin() + count);
        skin.SurfaceConcRatio.resize(std::size_t(*end), last);
        skin.SurfaceConcRatio.push_back(0.0);
        skin.SurfaceConcCount = *end;
    } else {
        skin.SurfaceConcCount = qint16(count);
    }
}

std::vector<double> RegridProfile(const std::vector<double>& ratios, double fromInterval, double interval, int rows)
{
    // A source table without a usable interval is taken row by row.
    const double from = fromInterval > 0 && std::isfinite(fromInterval) ? fromInterval : interval;
    const double last = ratios.empty() ? 1.0 : ratios.back();
    std::vector<double> table;
    table.reserve(std::size_t(std::max(0, rows)));
    for (int k = 0; k < rows; ++k) {
        // Row k starts at k × interval minutes and takes the source row whose span holds that
        // start. For example, going from 30-minute rows to 10-minute rows, row 4 starts at 40 min
        // and takes source row 1.
        const double source = std::floor(double(k) * interval / from);
        table.push_back(source < double(ratios.size()) ? ratios[std::size_t(source)] : last);
    }
    return table;
}

qint16 ProfileVaries(const std::vector<double>& ratios)
{
    return std::any_of(ratios.begin(), ratios.end(), [](double r) { return r != 1; }) ? 1 : 0;
}

QString ProfileRowCaption(int row, double interval, QChar decimalSeparator)
{
    return FormatGeneralDouble((row - 1) * interval, decimalSeparator) + QStringLiteral(" - ")
           + FormatGeneralDouble(row * interval, decimalSeparator);
}
