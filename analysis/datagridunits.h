// Units of the observed-data grids: the captions, number formats and factors that turn the
// internal values of a data set (time h, depth cm, amount mcg/cm2, concentration mcg/mL,
// effect as typed) into the numbers a grid shows, by data category and unit choice.
#pragma once

#include <QString>
#include <QtGlobal>

struct ModelState;

/// @brief How a grid shows one data set: x header and pattern, y caption, display factors.
struct DataGridUnits {
    QString XHeader;
    QString XFormat;
    QString YCaption;
    double XFactor = 1;  // display value = internal value x factor
    double YFactor = 1;
};

/// Units of data category `category` (1 in vitro, 2 pharmacokinetics, 3 skin distribution,
/// 4 pharmacodynamics) with x unit `xUnit` and y unit `yUnit`; `effectUnit` names the effect.
/// A category or unit outside the table gives empty texts and factors of 1.
DataGridUnits GetDataGridUnits(qint16 category, qint16 xUnit, qint16 yUnit, const QString& effectUnit);

/// @brief The x and y unit indices a data type shows its data sets in.
struct DataSetUnitIndices {
    qint16 X = 0;
    qint16 Y = 0;
};

/// Unit indices of the state's DataType: 1 and 2 amounts (AmountUnit), 3 blood
/// concentrations (BloodConcUnit), 4 depth and skin concentration (DepthUnit,
/// SkinConcUnit), 5 effects (no unit).
DataSetUnitIndices DataSetUnits(const ModelState& state);

/// The units the state's data sets are shown in (DataCategory with DataSetUnits).
DataGridUnits DataGridUnitsOf(const ModelState& state);

/// Column headers of the replicate grid (its row headings are the point numbers): the x
/// header, then "1 " + y caption to `replicates` + " " + y caption.
QStringList ReplicateGridHeaders(const DataGridUnits& units, int replicates);

/// Column headers of the mean-and-error grid: the x header, "Mean " + y caption and the error
/// name ("S.D. " or "S.E. " by `errorType`) + y caption.
QStringList MeanErrorGridHeaders(const DataGridUnits& units, qint16 errorType);
