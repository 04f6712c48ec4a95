#include "meanerror.h"

#include <cmath>

std::optional<MeanError> ComputeMeanError(std::span<const double> values, qint16 errorType)
{
    if (values.empty())
        return std::nullopt;
    const double n = double(values.size());
    double sum = 0;
    for (double v : values)
        sum += v;
    MeanError result;
    result.Mean = sum / n;
    if (values.size() >= 3) {
        // Deviations from the mean, not the textbook one-pass sum of squares: replicates are
        // often equal to many digits, where the one-pass form cancels to noise.
        double squares = 0;
        for (double v : values)
            squares += (v - result.Mean) * (v - result.Mean);
        result.Error = std::sqrt(squares / (n - 1));
        if (errorType == 1)
            result.Error /= std::sqrt(n);
    }
    return result;
}
