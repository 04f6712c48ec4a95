#include "modCASE.h"

#include "casememo.h"
#include "modelfile.h"
#include "modelstate.h"
#include "tempfolder.h"
#include "textfile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <filesystem>
#include <future>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kTitle = QStringLiteral("PERM-SIM");

}  // namespace

HourglassPointer::HourglassPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourglassPointer::~HourglassPointer() { QApplication::restoreOverrideCursor(); }

bool HasSeveralCases() { return Model().CaseCount > 1; }

namespace {

namespace fs = std::filesystem;

// The path through which the file `path` is reached (TempFolderFilePath). Empty, with `message`
// saying that the file could not be `done` ("saved", "opened"), when the temporary folder was
// replaced.
QString WorkingFilePath(const QString& path, const char* done, QString& message)
{
    QString why;
    const QString through = TempFolderFilePath(path, &why);
    if (through.isEmpty())
        message =
            QStringLiteral("\"%1\" could not be %2: %3").arg(QFileInfo(path).fileName(), QLatin1String(done), why);
    return through;
}

// Makes `to` under a temporary name, filled by `make`, that is then renamed over `to`, so `to` is
// either the old file or a whole new one. The working folder lives for one session, so these
// files are not synced to the disk (a long run's case file is large, and syncing it took longer
// than reading it back). False, with the reason in `message`, when `make` or the rename failed.
bool MakeWorkingFile(const QString& to, QString& message, const std::function<std::error_code(const fs::path&)>& make)
{
    const QString through = WorkingFilePath(to, "saved", message);
    if (through.isEmpty())
        return false;
    const fs::path target(QFile::encodeName(through).toStdString());
    const fs::path part(target.string() + ".part");
    std::error_code error = make(part);
    if (!error)
        fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        message = QStringLiteral("\"%1\" could not be saved: %2")
                      .arg(QFileInfo(to).fileName(), WriteFailureReason(error.value()));
        return false;
    }
    return true;
}

}  // namespace

bool CopyCaseFile(const QString& from, const QString& to, QString& message)
{
    const QString reading = WorkingFilePath(from, "opened", message);
    if (reading.isEmpty())
        return false;
    const fs::path source(QFile::encodeName(reading).toStdString());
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
    const bool copied = MakeWorkingFile(to, message, [&](const fs::path& part) {
        std::error_code copyError;
        fs::copy_file(source, part, fs::copy_options::overwrite_existing, copyError);
        return copyError;
    });
    if (copied)
        NoteCaseFileCopy(from, to);
    return copied;
}

bool WriteCaseFileCopy(FileBytes bytes, const QString& from, const QString& to, QString& message)
{
    CountCaseFileCopy();
    const bool written = MakeWorkingFile(to, message, [&](const fs::path& part) {
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            return std::error_code(errno, std::generic_category());
        int failed = WriteAllBytes(fd, bytes.View().data(), bytes.View().size());
        if (::close(fd) != 0 && failed == 0)
            failed = errno;
        return std::error_code(failed, std::generic_category());
    });
    // What this program noted of `from` holds for the copy only while `from` is unchanged since.
    if (written)
        NoteCaseFileCopy(from, to);
    return written;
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
