// Number texts and display factors of the result pages. Results are stored in mcg/cm2
// (amounts), mcg/mL (concentrations) and cm (depths); the pages show them in the unit chosen
// in their unit lists, with the user's decimal separator.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The decimal separator of screen and paper texts: "," when Model().DecimalComma is 1.
QChar ResultDecimalSeparator();

// `value` in the pattern `format` ("0.00000E+00", "0.00000", "0.00") with that separator.
QString FormatResult(double value, QStringView format);
// "0.00000E+00", "0.00000" and "0.00" shortcuts.
QString FormatExponent(double value);
QString FormatFixed5(double value);
QString FormatFixed2(double value);
// The general text form of a number (at most 15 significant digits, no trailing zeros).
QString FormatGeneral(double value);

// Multiplier from mcg/cm2 to area-amount unit `index` (0 mg/cm2, 1 mcg/cm2, 2 ng/cm2) and
// from mcg/mL to blood-concentration unit `index` (0 mg/mL ... 3 pg/mL): 10^(3 index - 3).
double AmountFactor(qint16 index);
double BloodConcFactor(qint16 index);
// Multiplier from mcg/mL to skin-concentration unit `index` (0 g/mL, 1 mg/mL, 2 mcg/mL):
// 10^(3 index - 6).
double SkinConcFactor(qint16 index);
// Multiplier from cm to depth unit `index` (0 cm, 1 mm, 2 mcm): 10^(index^2).
double DepthFactor(qint16 index);
// A length stored in unit `index` (0 cm, 1 mm, 2 mcm) in cm: value x 10^-(index^2).
double LengthInCm(double value, qint16 index);
