#pragma once
// The units of the parameter pages: each kind has a base unit, and a unit index i of the
// kind's list turns a value into the base unit by one power of 10 or 60.

#include <QtGlobal>

/// @brief The kinds of unit a parameter box can carry; the numbers are those the pages and
/// the unit conversion pass around.
enum class UnitKind : qint16 {
    None = -1,          // a fixed unit named by the box's label
    Length = 0,         // 0 cm, 1 mm, 2 mcm; base cm
    Concentration = 1,  // 0 g/mL, 1 mg/mL, 2 mcg/mL; base mcg/mL
    Volume = 2,         // 0 L, 1 mL; base mL
    RateConstant = 3,   // 0 1/h, 1 1/min, 2 1/s; base 1/s
    Mass = 4,           // 0 mg, 1 mcg, 2 ng, 3 pg; base mcg
    Time = 5,           // 0 h, 1 min; base h
};

/// Multiplier from unit `index` of `kind` to the kind's base unit: length 10^-(i*i) cm,
/// concentration 10^(6-3i) mcg/mL, volume 10^(3-3i) mL, rate constant 60^(i-2) 1/s, mass
/// 10^(3-3i) mcg, time 60^-i h. UnitKind::None gives 1.
double UnitFactor(UnitKind kind, int index);

/// `value` given in unit `from` of `kind`, expressed in unit `to`. The two units differ by one
/// whole power of 10 or 60, by which the value is multiplied or divided exactly, so 2.5 mcm is
/// 0.00025 cm to the last bit and a value converted there and back is the value again to 15
/// significant digits. Not finite when the result leaves the range of a double.
double ConvertUnit(UnitKind kind, int from, int to, double value);

/// The index of the base unit of `kind`, whose factor is 1: length 0 (cm), concentration 2
/// (mcg/mL), volume 1 (mL), rate constant 2 (1/s), mass 1 (mcg), time 0 (h). None gives 0.
int BaseUnitIndex(UnitKind kind);

/// True when `a` and `b` differ by at most `relative` times the larger of their magnitudes, as
/// one quantity given in two units does: its conversion moves it by a few units in the last
/// place, some 1e-16 of it. 0 matches only 0 (and -0).
bool SameQuantity(double a, double b, double relative);

/// The bound for a value typed in one unit and kept in another: a conversion there and back
/// leaves far less than this.
inline constexpr double kConversionTolerance = 1e-9;

// The display units of results, data and graphs.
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
