#include "meanerror.h"

#include <algorithm>
#include <cmath>

std::optional<MeanError> ComputeMeanError(std::span<const double> values, qint16 errorType)
{
    if (values.empty())
        return std::nullopt;
    // The sums run on the values scaled by a power of two near the largest of them, so that
    // neither the sum nor the squared deviations overflow (replicates near 1e300) or
    // underflow (near 1e-300). A power of two scales exactly: wherever the plain sums stay
    // in range, the results are the same to the last bit.
    double largest = 0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    const int exponent = largest > 0 && std::isfinite(largest) ? std::ilogb(largest) : 0;
    const double n = double(values.size());
    double sum = 0;
    for (double v : values)
        sum += std::ldexp(v, -exponent);
    const double scaledMean = sum / n;
    MeanError result;
    result.Mean = std::ldexp(scaledMean, exponent);
    if (values.size() >= 3) {
        // Deviations from the mean, not the textbook one-pass sum of squares: replicates are
        // often equal to many digits, where the one-pass form cancels to noise.
        double squares = 0;
        for (double v : values) {
            const double deviation = std::ldexp(v, -exponent) - scaledMean;
            squares += deviation * deviation;
        }
        double error = std::sqrt(squares / (n - 1));
        if (errorType == 1)
            error /= std::sqrt(n);
        result.Error = std::ldexp(error, exponent);
    }
    return result;
}
