// Numbers as the graphs show them: the screen patterns with the user's decimal separator.
#pragma once

#include "modelstate.h"
#include "numberformat.h"

#include <QString>
#include <QStringView>

/// `value` formatted by `pattern` with the decimal separator of `state` ("," when its
/// DecimalComma is 1).
inline QString FormatGraphNumber(const ModelState& state, double value, QStringView pattern)
{
    return FormatLocaleDouble(value, pattern, state.DecimalComma == 1 ? QChar(',') : QChar('.'));
}

/// `value` in the general number form, with the decimal separator of `state`.
inline QString GeneralGraphNumber(const ModelState& state, double value)
{
    return FormatGeneralDouble(value, state.DecimalComma == 1 ? QChar(',') : QChar('.'));
}

/// Scale numbers of the Y axes of the previews.
inline constexpr QStringView kPreviewYFormat = u"0.00E+00";
