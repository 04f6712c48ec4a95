#include "paths.h"

#include "modelstate.h"

QString AddTrailingBackslash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString StripTxtExtension(const QString& name)
{
    return name.endsWith(QStringLiteral(".txt")) ? name.chopped(4) : name;
}

QString CaseName(int serial) { return QStringLiteral("PMSD%1").arg(serial, 3, 10, QLatin1Char('0')); }

TabFilePaths MakeTabFilePaths(ModelState& state, const QString& caption)
{
    state.TabCaseFileName = caption + QStringLiteral(".txt");
    const QString base = state.TempFolder + u'/' + caption;
    return {base + QStringLiteral(".txt"), base + QStringLiteral("G.txt")};
}
