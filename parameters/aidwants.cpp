/*
 * Builds the red line of wants: first each box in use whose text does not parse with the given
 * decimal separator, then the unmet conditions of each button, in the order the caller gives.
 */
#include "aidwants.h"

#include "numberformat.h"

bool HoldsNoNumber(QStringView text, QChar decimalSeparator) { return !ParseLocaleDouble(text, decimalSeparator); }

QString CalculatedNeed(const QString& calculate) { return calculate + QStringLiteral(" on the values shown"); }

QString AidWantsText(const std::vector<AidBox>& boxes, const std::vector<AidButton>& buttons, QChar decimalSeparator)
{
    QStringList told;
    for (const AidBox& box : boxes) {
        if (box.InUse && HoldsNoNumber(box.Text, decimalSeparator))
            told.append(box.Caption + QStringLiteral(": ") + UnreadableBoxMessage(box.Text, decimalSeparator));
    }
    QStringList waits;
    for (const AidButton& button : buttons) {
        if (!button.Needs.isEmpty())
            waits.append(button.Caption + QStringLiteral(" needs: ") + button.Needs.join(QStringLiteral("; ")));
    }
    if (!waits.isEmpty())
        told.append(waits.join(QStringLiteral(". ")));
    return told.join(QLatin1Char(' '));
}
