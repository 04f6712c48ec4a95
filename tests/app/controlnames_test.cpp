// Every control name that the program's sources look up on the main window as a literal is a
// control of the designed window: a name the window lacks would only be found at run time, as
// a lookup that answers null.
#include "FrameFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A name as it stands in a source file.
struct LookedUp {
    QString name;   // a control, or for an array the element (0) of its base
    QString where;  // file:line
};

// A string literal as the whole argument, bare or in one of the string wrappers.
const QString kLiteral = QStringLiteral(
    R"re(\s*(?:(?:QStringLiteral|QString|QLatin1String|QString::fromLatin1)\(\s*"([^"]+)"\s*\)|"([^"]+)"))re");
// The main window's lookups of one control: by a window (form->, main., Form().) or, in the
// frame's own files, by the window itself.
const QString kOneControl =
    QStringLiteral(R"re((->|\.|\b)(Control|MainControl|PageBox|PageList)\s*(?:<[^<>()]*>)?\s*\()re");
// The lookups of a control array, and of an element built from the array's name.
const QString kArray = QStringLiteral(R"re(\b(?:ControlArray|Array)\s*<[^<>()]*>\s*\()re");
const QString kElement = QStringLiteral(
    R"re(\b(?:Control|MainControl)\s*(?:<[^<>()]*>)?\s*\(\s*(?:MainForm::|frmSPACE::)?(?:ElementName|At)\s*\()re");

// The literal of a match whose literal groups begin at `group`.
QString LiteralOf(const QRegularExpressionMatch& match, int group)
{
    return match.captured(group).isEmpty() ? match.captured(group + 1) : match.captured(group);
}

int LineOf(const QString& text, qsizetype offset) { return int(text.left(offset).count(QLatin1Char('\n'))) + 1; }

std::vector<LookedUp> LiteralLookups()
{
    const QRegularExpression one(kOneControl + kLiteral + QStringLiteral(R"re(\s*\))re"));
    const QRegularExpression array(kArray + kLiteral + QStringLiteral(R"re(\s*\))re"));
    const QRegularExpression element(kElement + kLiteral + QStringLiteral(R"re(\s*,)re"));
    std::vector<LookedUp> found;
    const QDir root(QStringLiteral(PERMSIM_SOURCE_DIR));
    for (const char* folder : {"app", "frame", "parameters", "results", "graphs", "analysis"}) {
        QDirIterator files(root.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const QString shortPath = root.relativeFilePath(path);
            // Other windows (the graph window) have a Control of their own; only the frame's
            // own files look up the main window's controls without naming the window.
            const bool frameFile = QFileInfo(path).fileName().startsWith(QLatin1String("frmSPACE"))
                                   && shortPath.startsWith(QLatin1String("app/"));
            for (auto it = one.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(1).isEmpty() && m.captured(2) == QLatin1String("Control") && !frameFile)
                    continue;
                found.push_back({LiteralOf(m, 3), shortPath + ':' + QString::number(LineOf(text, m.capturedStart()))});
            }
            for (const QRegularExpression* arrays : {&array, &element}) {
                for (auto it = arrays->globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    found.push_back({MainForm::ElementName(LiteralOf(m, 1), 0),
                                     shortPath + ':' + QString::number(LineOf(text, m.capturedStart()))});
                }
            }
        }
    }
    return found;
}

TEST(ControlNames, EveryNameTheSourcesLookUpIsAControlOfTheDesignedWindow)
{
    const std::vector<LookedUp> lookups = LiteralLookups();
    QSet<QString> names;
    for (const LookedUp& lookup : lookups)
        names.insert(lookup.name);
    // The scan finds the program's lookups (a pattern that found none would check nothing).
    EXPECT_GT(lookups.size(), 200u);
    EXPECT_GT(names.size(), 120);

    const std::unique_ptr<frmSPACE> form = SetUpMainWindow();
    for (const LookedUp& lookup : lookups)
        EXPECT_TRUE(form->HasControl(lookup.name)) << lookup.name.toStdString() << " at " << lookup.where.toStdString();
}

}  // namespace
