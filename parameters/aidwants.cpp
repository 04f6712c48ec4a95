#include "aidwants.h"

#include "numberformat.h"
#include "pagestore.h"

QString CaptionAsName(QString caption)
{
    caption = caption.remove(QLatin1Char('&')).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

bool HoldsNoNumber(QStringView text, QChar decimalSeparator)
{
    if (text.trimmed().isEmpty())
        return false;
    return !BeginsWithNumber(text, decimalSeparator) || !ReadLocaleDouble(text, decimalSeparator);
}

QString CalculatedNeed(const QString& calculate) { return calculate + QStringLiteral(" on the values shown"); }

QString AidWantsText(const std::vector<AidBox>& boxes, const std::vector<AidButton>& buttons, QChar decimalSeparator)
{
    QStringList told;
    for (const AidBox& box : boxes) {
        if (box.InUse && HoldsNoNumber(box.Text, decimalSeparator))
            told.append(box.Caption + QStringLiteral(": ") + UnreadableBoxMessage(box.Text));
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
