/*
 * Maps a data category and its unit choices to the captions, number patterns and display factors
 * of the data grids, and builds the column headers of the replicate and mean-and-error grids from
 * them. DataGridUnitsOf takes the unit indices for the state's data type from DataSetUnits and
 * passes them, with the category, to GetDataGridUnits.
 */
#include "datagridunits.h"

#include "captions.h"
#include "modelstate.h"
#include "numberformat.h"
#include "units.h"

#include <QStringList>

#include <cmath>

DataGridUnits GetDataGridUnits(qint16 category, qint16 xUnit, qint16 yUnit, const QString& effectUnit)
{
    DataGridUnits units;
    const QString time = QStringLiteral("Time [h]");
    // The key packs category and x unit into one number: category 3 with x unit 1 gives 31. Only
    // skin distribution (30 to 32) takes a nonzero x unit, and any key that matches no case keeps
    // the default units (empty texts, factors 1).
    switch (10 * category + xUnit) {
    case 10:
        // A y unit outside the name list breaks out with the default units instead of indexing
        // past the list; each amount and concentration case has the same guard.
        if (yUnit < 0 || yUnit >= AreaAmountUnitName.Count())
            break;
        units = {time, kFmtFixed2.toString(), AreaAmountUnitName[yUnit], 1, AmountFactor(yUnit)};
        break;
    case 20:
        if (yUnit < 0 || yUnit >= BloodConcUnitName.Count())
            break;
        units = {time, kFmtFixed2.toString(), BloodConcUnitName[yUnit], 1, BloodConcFactor(yUnit)};
        break;
    case 30:
    case 31:
    case 32:
        if (yUnit < 0 || yUnit >= ConcUnitName.Count())
            break;
        // X unit 2 shows depths with two decimals and the other depth units with five.
        units = {QStringLiteral("x ") + LengthUnitName[xUnit], (xUnit == 2 ? kFmtFixed2 : kFmtFixed5).toString(),
                 ConcUnitName[yUnit], DepthFactor(xUnit), SkinConcFactor(yUnit)};
        break;
    case 40:
        // Effects have no conversion: the caption is the typed unit in brackets and both factors
        // stay 1.
        units = {time, kFmtFixed2.toString(), QLatin1Char('[') + effectUnit + QLatin1Char(']'), 1, 1};
        break;
    default:
        break;
    }
    return units;
}

DataSetUnitIndices DataSetUnits(const ModelState& state)
{
    switch (state.DataType) {
    case 1:
    case 2:
        // Every type except 4 has its x in hours, so its x index is 0, the only x unit
        // GetDataGridUnits accepts outside skin distribution.
        return {0, state.AmountUnit};
    case 3:
        return {0, state.BloodConcUnit};
    case 4:
        return {state.DepthUnit, state.SkinConcUnit};
    default:
        return {0, 0};
    }
}

DataGridUnits DataGridUnitsOf(const ModelState& state)
{
    const DataSetUnitIndices units = DataSetUnits(state);
    return GetDataGridUnits(state.DataCategory, units.X, units.Y, state.EffectUnitText);
}

QStringList ReplicateGridHeaders(const DataGridUnits& units, int replicates)
{
    QStringList headers{units.XHeader};
    // For 3 replicates this gives the x header, then "1 " + caption, "2 " + caption and "3 " +
    // caption.
    for (int i = 1; i <= replicates; ++i)
        headers.append(QString::number(i) + QLatin1Char(' ') + units.YCaption);
    return headers;
}

QStringList MeanErrorGridHeaders(const DataGridUnits& units, qint16 errorType)
{
    return {units.XHeader, QStringLiteral("Mean ") + units.YCaption, ErrorTypeName[errorType] + units.YCaption};
}
