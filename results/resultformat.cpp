/*
 * Turns result numbers into text with the decimal separator read from Model().DecimalComma on
 * every call, so a changed setting applies to the next text formatted.
 */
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
QString FormatFixed2(double value) { return FormatResult(value, kFmtFixed2); }
QString FormatGeneral(double value) { return FormatGeneralDouble(value, ResultDecimalSeparator()); }
