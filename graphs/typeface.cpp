/*
 * Matches the typeface names of graph records to installed families and builds the font a graph
 * record describes; ItemFont takes its family from InstalledTypeface, which caches each name's
 * answer in a static hash.
 */
#include "typeface.h"

#include "modelstate.h"

#include <QFontDatabase>
#include <QHash>

QString InstalledTypeface(const QString& family)
{
    // The font database is asked once per name: previews measure texts many times a drawing.
    static QHash<QString, QString> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    // An empty name or one the database lacks maps to the fallback, and that answer is cached too.
    const QString installed =
        !family.isEmpty() && QFontDatabase::hasFamily(family) ? family : QString::fromLatin1(kFallbackTypeface);
    known.insert(family, installed);
    return installed;
}

QFont ItemFont(const GraphItem& item)
{
    QFont font(InstalledTypeface(item.FontName));
    // A size of zero or below becomes 1 point.
    font.setPointSizeF(item.FontSize > 0 ? item.FontSize : 1);
    font.setWeight(item.FontBold == -1 ? QFont::Bold : QFont::Normal);
    font.setItalic(item.FontItalic == -1);
    font.setStrikeOut(item.FontStrikethru == -1);
    font.setUnderline(item.FontUnderline == -1);
    return font;
}
