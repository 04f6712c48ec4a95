/*
 * Builds the Open dialog's file pattern, the check of whether a chosen file suits the dialog's
 * purpose, the preview text of a file and the text of an imported number. The preview of a
 * readable file and of an unreadable one both begin with the same two lines: the file name, then
 * the created and last-modified times.
 */
#include "modFILE.h"

#include "captions.h"
#include "modelstate.h"
#include "numberformat.h"

#include <QStringList>

namespace {

// Files before this format name their pharmacokinetic category instead of the data type.
constexpr qint16 kFirstCurrentFormat = 600;
constexpr qint16 kCategoryPharmacokinetics = 2;
constexpr qint16 kCategoryPharmacodynamics = 4;

QString DateText(const QDateTime& time)
{
    // An invalid time, as when the file system gives none, shows as "-".
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd, hh:mm:ss")) : QStringLiteral("-");
}

QStringList HeadLines(const QString& fileName, const QDateTime& created, const QDateTime& modified)
{
    return {QStringLiteral("File Name: ") + fileName, QStringLiteral("Created: ") + DateText(created)
                                                          + QStringLiteral(" / Last Modified: ") + DateText(modified)};
}

}  // namespace

QString OpenFilePattern(qint16 purpose)
{
    // Every purpose other than kOpenModelFile lists data files.
    return purpose == kOpenModelFile ? QStringLiteral("*.pmsd") : QStringLiteral("*.pmdt");
}

bool OpenPurposeAccepts(qint16 purpose, qint16 dataType, qint16 versionCode)
{
    // Purposes other than the three imports accept every data type and version. The imports also
    // accept only the data type and version codes listed, so an older or newer file is refused
    // before it is read.
    switch (purpose) {
    case kImportInVitroData:
        return dataType == 1 && versionCode > 499;
    case kImportPkParameters:
    case kImportDeconvolution:
        return dataType == 3
               && (versionCode == 500 || versionCode == 510 || versionCode == 520 || versionCode == 600
                   || versionCode == 610);
    default:
        return true;
    }
}

QString FilePreviewText(const QString& fileName, const QDateTime& created, const QDateTime& modified,
                        const ModelState& header, qint16 dataType)
{
    QStringList lines = HeadLines(fileName, created, modified);
    lines.append(QStringLiteral("File Version: ") + header.FileVersionText);
    int typeRow = dataType;
    // In older files the type row comes from the category instead: category 2 shows row 6,
    // category 4 shows row 7, and any other category keeps the row of `dataType`.
    if (header.FileVersionCode < kFirstCurrentFormat) {
        if (header.DataCategory == kCategoryPharmacokinetics)
            typeRow = 6;
        else if (header.DataCategory == kCategoryPharmacodynamics)
            typeRow = 7;
    }
    lines.append(QStringLiteral("Data Type: ") + DataTypeName[typeRow]);
    if (dataType == 0) {
        const ModelChoiceRecord& choice = header.ModelChoice;
        lines.append(QStringLiteral("Model: ") + ModelTypeName[choice.ModelType]);
        // Each option name is indexed by its flag times its place. With Binding 1 and the rest 0
        // this gives OptionName[1] followed by OptionName[0] three times.
        if (choice.Binding == 1 || choice.Metabolism == 1 || choice.Iontophoresis == 1 || choice.Pharmacodynamics == 1)
            lines.append(QStringLiteral("Option: ") + OptionName[choice.Binding] + OptionName[choice.Metabolism * 2]
                         + OptionName[choice.Iontophoresis * 3] + OptionName[choice.Pharmacodynamics * 4]);
    }
    lines.append(QStringLiteral("Comment: ") + header.CaseComment);
    return lines.join(QStringLiteral("\r\n"));
}

QString UnreadableFilePreviewText(const QString& fileName, const QDateTime& created, const QDateTime& modified,
                                  const QString& why)
{
    QStringList lines = HeadLines(fileName, created, modified);
    lines.append(why);
    return lines.join(QStringLiteral("\r\n"));
}

QString ImportNumberText(double value, QChar decimalSeparator)
{
    const QString text = FormatGeneralDouble(value, decimalSeparator);
    // A non-negative value gets a leading space in the place a negative value's minus sign takes.
    return value >= 0 ? QLatin1Char(' ') + text : text;
}
