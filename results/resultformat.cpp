#include "resultformat.h"

#include "modelstate.h"
#include "numberformat.h"

#include <cmath>

QChar ResultDecimalSeparator() { return Model().DecimalComma == 1 ? QChar(',') : QChar('.'); }

QString FormatResult(double value, QStringView format)
{
    return FormatLocaleDouble(value, format, ResultDecimalSeparator());
}

QString FormatExponent(double value) { return FormatResult(value, kFmtExponent); }
QString FormatFixed5(double value) { return FormatResult(value, kFmtFixed5); }
QString FormatFixed2(double value) { return FormatResult(value, kFmtFixed2); }
QString FormatGeneral(double value) { return FormatGeneralDouble(value, ResultDecimalSeparator()); }

namespace {
double PowerOfTen(int exponent) { return std::pow(10.0, exponent); }
}  // namespace

double AmountFactor(qint16 index) { return PowerOfTen(3 * index - 3); }
double BloodConcFactor(qint16 index) { return PowerOfTen(3 * index - 3); }
double SkinConcFactor(qint16 index) { return PowerOfTen(3 * index - 6); }
double DepthFactor(qint16 index) { return PowerOfTen(index * index); }
double LengthInCm(double value, qint16 index) { return value / PowerOfTen(index * index); }
