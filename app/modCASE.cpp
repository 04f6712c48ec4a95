/*
 * Helpers shared by the case commands: captions and serial numbers read from case names, a file
 * copy that loads the source within the model-file size limit and saves it atomically, and Yes/No
 * and warning boxes. Qt's override cursor is a stack, so the hourglass object and the boxes push a
 * cursor and pop it again, leaving any outer cursor in place.
 */
#include "modCASE.h"

#include "atomicsave.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString kCasePrefix = QStringLiteral("PMSD");
const QString kTitle = QStringLiteral("PERM-SIM");

}  // namespace

HourglassPointer::HourglassPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourglassPointer::~HourglassPointer() { QApplication::restoreOverrideCursor(); }

QString CaseWindowCaption(const QString& tag)
{
    return QStringLiteral("PERM-SIM(R) Version 6.1 - ") + StripTxtExtension(tag);
}

qint16 CaseSerialOfName(const QString& caption)
{
    if (!caption.startsWith(kCasePrefix))
        return 0;
    bool ok = false;
    // "PMSD12" gives 12, while "PMSD", "PMSD0", "PMSD40000" and "PMSD1x" give 0, because the
    // digits must parse and lie in 1 to 32767.
    const int serial = caption.mid(kCasePrefix.size()).toInt(&ok);
    return ok && serial > 0 && serial <= 32767 ? qint16(serial) : qint16(0);
}

bool HasSeveralCases() { return Model().CaseCount > 1; }

bool CopyCaseFile(const QString& from, const QString& to, QString& message)
{
    QByteArray bytes;
    FileResult result = LoadFileBytes(from, kMaxModelFileBytes, bytes);
    // The save runs only after a successful load, and on success `message` is left as it was.
    if (result.ok)
        result = SaveFileAtomically(to, bytes);
    if (!result.ok)
        message = result.message;
    return result.ok;
}

bool AskCaseQuestion(QWidget* parent, const QString& text)
{
    // The question is answered with the normal pointer even under the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto answer =
        QMessageBox::information(parent, kTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Yes;
}

void ShowCaseMessage(QWidget* parent, const QString& text)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox::warning(parent, kTitle, text);
    QApplication::restoreOverrideCursor();
}
