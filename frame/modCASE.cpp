#include "modCASE.h"

#include "casememo.h"
#include "modelfile.h"
#include "modelstate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <filesystem>
#include <future>
#include <system_error>

namespace {

const QString kTitle = QStringLiteral("PERM-SIM");

}  // namespace

HourglassPointer::HourglassPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourglassPointer::~HourglassPointer() { QApplication::restoreOverrideCursor(); }

bool HasSeveralCases() { return Model().CaseCount > 1; }

bool CopyCaseFile(const QString& from, const QString& to, QString& message)
{
    // The working folder lives for one session, so its copies are not synced to the disk (a
    // long run's case file is large, and syncing it took longer than reading it back). The copy
    // is made under a temporary name and renamed over `to`.
    namespace fs = std::filesystem;
    const fs::path source(QFile::encodeName(from).toStdString());
    const fs::path target(QFile::encodeName(to).toStdString());
    const fs::path part(target.string() + ".part");
    std::error_code error;
    const std::uintmax_t size = fs::file_size(source, error);
    if (error) {
        message = QStringLiteral("\"%1\" could not be opened: %2")
                      .arg(QFileInfo(from).fileName(), QString::fromStdString(error.message()));
        return false;
    }
    if (size > std::uintmax_t(kMaxModelFileBytes)) {
        message = QStringLiteral("\"%1\" is too large to be a PERM-SIM file").arg(QFileInfo(from).fileName());
        return false;
    }
    CountCaseFileCopy();
    fs::copy_file(source, part, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(part, target, error);
    if (!error)
        NoteCaseFileCopy(from, to);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        message = QStringLiteral("\"%1\" could not be saved: %2")
                      .arg(QFileInfo(to).fileName(), QString::fromStdString(error.message()));
        return false;
    }
    return true;
}

std::pair<bool, bool> CopyCaseFileWhile(const QString& from, const QString& to, QString& message,
                                        const std::function<bool()>& work)
{
    std::future<bool> copy;
    try {
        copy = std::async(std::launch::async, [from, to, &message] { return CopyCaseFile(from, to, message); });
    } catch (const std::system_error&) {
        // No thread to be had: one after the other.
        const bool copied = CopyCaseFile(from, to, message);
        return {copied, work()};
    }
    const bool done = work();
    return {copy.get(), done};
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
