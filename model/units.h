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
