// Number texts and display factors of the result pages. Results are stored in mcg/cm2
// (amounts), mcg/mL (concentrations) and cm (depths); the pages show them in the unit chosen
// in their unit lists, with the user's decimal separator.
#pragma once

#include "units.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The decimal separator of screen and paper texts: "," when Model().DecimalComma is 1.
QChar ResultDecimalSeparator();

// `value` in the pattern `format` ("0.00000E+00", "0.00000", "0.00") with that separator.
QString FormatResult(double value, QStringView format);
// "0.00000E+00" and "0.00" shortcuts.
QString FormatExponent(double value);
QString FormatFixed2(double value);
// The general text form of a number (at most 15 significant digits, no trailing zeros).
QString FormatGeneral(double value);
