#include "modCASE.h"

#include "ThreadRefusal.h"
#include "casememo.h"
#include "memoryreserve.h"
#include "modelfile.h"
#include "modelstate.h"
#include "tempfolder.h"
#include "textfile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kTitle = QStringLiteral("PERM-SIM");

}  // namespace

HourglassPointer::HourglassPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourglassPointer::~HourglassPointer() { QApplication::restoreOverrideCursor(); }

bool HasSeveralCases() { return Model().CaseCount > 1; }

namespace {

QString NotSaved(const QString& path, const QString& why)
{
    return QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), why);
}

// The path through which the working file `path` is written (TempFolderFilePath). Empty, with
// `message` saying that the file could not be saved, when the temporary folder was replaced.
QString WorkingFilePath(const QString& path, QString& message)
{
    QString why;
    const QString through = TempFolderFilePath(path, &why);
    if (through.isEmpty())
        message = NotSaved(path, why);
    return through;
}

// Keeps the file `name` under the new name `kept` as well: 0, or the errno of the failure
// (ENOENT: no file lies at `name`). A second link where the file system has them, else a copy.
int KeepFile(const QByteArray& name, const QByteArray& kept)
{
    if (::link(name.constData(), kept.constData()) == 0)
        return 0;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
        return errno;
    const int from = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (from < 0)
        return errno;
    const int to = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int failed = to < 0 ? errno : CopyRestOfFile(from, to);
    if (to >= 0 && ::close(to) != 0 && failed == 0)
        failed = errno;
    ::close(from);
    if (failed != 0 && to >= 0)
        ::unlink(kept.constData());
    return failed;
}

// Puts the file kept as `kept` back at `name` in place of the file there, or, for an empty `kept`
// (nothing was replaced), removes the file there: 0, or the errno of the failure. A rename, so that
// one file or the other lies at `name` at every moment: where it fails, the file kept stays.
int PutBack(const QByteArray& kept, const QByteArray& name)
{
    if (kept.isEmpty())
        return ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
    return std::rename(kept.constData(), name.constData()) == 0 ? 0 : errno;
}

}  // namespace

WorkingFiles::~WorkingFiles()
{
    for (const Made& made : m_made)
        ::unlink(QFile::encodeName(made.Part).constData());
}

bool WorkingFiles::MakeFile(Made made, QString& message, const std::function<int(int fd)>& write)
{
    const QString to = made.Target;
    made.Through = WorkingFilePath(to, message);
    if (made.Through.isEmpty())
        return false;
    made.Part = made.Through + QLatin1String(kWorkingPartSuffix);
    // Noted first, so that the file is removed whatever happens while it is made.
    m_made.push_back(std::move(made));
    const QByteArray part = QFile::encodeName(m_made.back().Part);
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int failed = fd < 0 ? errno : write(fd);
    if (fd >= 0 && ::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed == 0)
        return true;
    ::unlink(part.constData());
    m_made.pop_back();
    m_error = failed;
    message = NotSaved(to, WriteFailureReason(failed));
    return false;
}

namespace {

// Opens the case file `from` for a copy into `to`, read on from its byte `skip`. False, with the
// reason in `message`, when it cannot be.
bool OpenCopySource(QFile& source, const QString& from, qint64 skip, const QString& to, QString& message)
{
    // Read through the folder held, as every working file is.
    if (FileResult opened = OpenRegularFile(source, from, kMaxModelFileBytes); !opened.ok) {
        message = opened.message;
        return false;
    }
    if (skip != 0 && ::lseek(source.handle(), off_t(skip), SEEK_SET) != off_t(skip)) {
        message = NotSaved(to, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    CountCaseFileCopy();
    return true;
}

}  // namespace

bool WorkingFiles::Copy(const QString& from, const QString& to, QString& message)
{
    QFile source;
    if (!OpenCopySource(source, from, 0, to, message))
        return false;
    return MakeFile({QString(), to, QString(), from}, message,
                    [&](int fd) { return CopyRestOfFile(source.handle(), fd); });
}

bool WorkingFiles::CopyWithHead(std::string_view head, const QString& from, qint64 skip, const QString& to,
                                QString& message)
{
    QFile source;
    if (!OpenCopySource(source, from, skip, to, message))
        return false;
    return MakeFile({QString(), to, QString(), QString()}, message, [&](int fd) {
        const int failed = WriteAllBytes(fd, head.data(), head.size());
        return failed != 0 ? failed : CopyRestOfFile(source.handle(), fd);
    });
}

bool WorkingFiles::Write(std::string_view bytes, const QString& from, const QString& to, QString& message)
{
    CountCaseFileCopy();
    return MakeFile({QString(), to, QString(), from}, message,
                    [&](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

bool WorkingFiles::Write(std::string_view bytes, const ModelState& state, const QString& to, QString& message)
{
    CountCaseFileWrite();
    return MakeFile({QString(), to, QString(), QString(), &state}, message,
                    [&](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

bool WorkingFiles::WriteSettings(std::string_view bytes, const QString& to, QString& message)
{
    return MakeFile({QString(), to, QString(), QString(), nullptr}, message,
                    [&](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

bool WorkingFiles::PutInPlace(QString& message)
{
    // The file each one replaces is kept under a second name first. When one cannot be put in
    // place, those put in place before it are put back by renaming the files kept over them; a
    // file kept that cannot be put back stays, and is named, so that every working file has its
    // new content or its old one at every moment. Memory running short cannot stop the files half
    // put in place: every name is encoded before the first file is kept, and nothing is allocated
    // until the last is put back.
    struct Step {
        QByteArray Part;
        QByteArray Through;
        QByteArray Kept;
        bool Had = false;      // a file was replaced, and kept
        int PutBackError = 0;  // the errno of a put-back that failed
    };
    std::vector<Step> steps;
    steps.reserve(m_made.size());
    for (const Made& made : m_made)
        steps.push_back({QFile::encodeName(made.Part), QFile::encodeName(made.Through),
                         QFile::encodeName(made.Through + QLatin1String(kWorkingKeptSuffix))});
    std::size_t failedAt = steps.size();
    int failed = 0;
    bool renaming = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        ::unlink(step.Kept.constData());
        const int kept = KeepFile(step.Through, step.Kept);
        step.Had = kept == 0;
        if (kept != 0 && kept != ENOENT) {
            failed = kept;
            failedAt = i;
            break;
        }
    }
    const QByteArray nothingKept;
    for (std::size_t i = 0; failed == 0 && i < steps.size(); ++i) {
        if (std::rename(steps[i].Part.constData(), steps[i].Through.constData()) == 0)
            continue;
        failed = errno;
        failedAt = i;
        renaming = true;
        for (std::size_t j = i; j-- > 0;)
            steps[j].PutBackError = PutBack(steps[j].Had ? steps[j].Kept : nothingKept, steps[j].Through);
    }
    for (const Step& step : steps)
        if (step.Had && step.PutBackError == 0)
            ::unlink(step.Kept.constData());
    if (failed == 0) {
        for (const Made& made : m_made) {
            // What this program noted of the file copied holds for the copy only while that file
            // is unchanged since.
            if (made.Holds != nullptr)
                NoteCaseFile(made.Target, *made.Holds, false);
            else if (!made.CopyOf.isEmpty())
                NoteCaseFileCopy(made.CopyOf, made.Target);
            else
                ForgetCaseFile(made.Target);
        }
        m_made.clear();
        return true;
    }
    for (std::size_t j = 0; j < failedAt; ++j)
        if (steps[j].PutBackError != 0)
            ForgetCaseFile(m_made[j].Target);
    m_error = failed;
    message = NotSaved(m_made[failedAt].Target,
                       renaming ? QString::fromLocal8Bit(std::strerror(failed)) : WriteFailureReason(failed));
    for (std::size_t j = failedAt; j-- > 0;) {
        if (steps[j].PutBackError == 0)
            continue;
        const QString name = QFileInfo(m_made[j].Target).fileName();
        message += QStringLiteral("\n\"%1\" could not be put back as it was: %2")
                       .arg(name, QString::fromLocal8Bit(std::strerror(steps[j].PutBackError)));
        if (steps[j].Had)
            message += QStringLiteral("; what it held is kept in \"%1\", which needs nothing done: PERM-SIM removes it "
                                      "at Exit")
                           .arg(name + QLatin1String(kWorkingKeptSuffix));
    }
    return false;
}

bool CopyCaseFile(const QString& from, const QString& to, QString& message)
{
    WorkingFiles files;
    return files.Copy(from, to, message) && files.PutInPlace(message);
}

std::pair<bool, bool> CopyCaseFileWhile(WorkingFiles& files, const QString& from, const QString& to, QString& message,
                                        const std::function<bool()>& work)
{
    std::future<bool> copy;
    try {
        const RefusalHandledHere goesOnWithout;
        copy = std::async(std::launch::async, [&files, from, to, &message] { return files.Copy(from, to, message); });
    } catch (const std::system_error&) {
        // No thread to be had: one after the other.
        const bool copied = files.Copy(from, to, message);
        return {copied, work()};
    }
    const bool done = work();
    return {copy.get(), done};
}

namespace {

// The widest a line of a message box's text grows before it wraps, in pixels, as Qt's message box
// lays out its text: half the width of its screen, at most 500.
int MessageLineWidth(const QWidget& box)
{
    const QScreen* screen = box.screen();
    return std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 500, 500);
}

// The width, in `metrics`, of the widest piece of `text` that has no chance to break the line in
// it, such as a long file name or path.
int WidestUnbrokenPiece(const QString& text, const QFontMetrics& metrics)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        const qsizetype end = breaks.position();
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

// Shows the text of `box` in a view that breaks a piece wider than a line of the box anywhere, when
// the text holds one: the box's label breaks lines only between words, so that a long name would
// run out of the box and the screen. Every character stays as it is, so a name copied from the box
// is the name. A text taller than half the screen scrolls.
void BreakPiecesWiderThanALine(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int width = MessageLineWidth(box);
    if (label == nullptr || grid == nullptr || WidestUnbrokenPiece(box.text(), label->fontMetrics()) <= width)
        return;
    auto* view = new QTextEdit(&box);
    view->setObjectName(QStringLiteral("txtMessage"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(label->textInteractionFlags());
    view->setFocusPolicy(label->focusPolicy());
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setFont(label->font());
    // On the box's own background, in the label's colour.
    QPalette colours = label->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
    view->setPalette(colours);
    view->viewport()->setAutoFillBackground(false);
    view->document()->setDocumentMargin(0);
    view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view->setLineWrapColumnOrWidth(width);
    view->setPlainText(box.text());
    const int height = int(std::ceil(view->document()->size().height()));
    const QScreen* screen = box.screen();
    const int tallest = screen != nullptr ? screen->availableGeometry().height() / 2 : height;
    const bool scrolls = height > tallest;
    view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    view->setFixedSize(width + (scrolls ? view->verticalScrollBar()->sizeHint().width() : 0),
                       std::min(height, tallest));
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    label->hide();
    grid->addWidget(view, row, column, rows, columns);
}

}  // namespace

bool AskCaseQuestion(QWidget* parent, const QString& text)
{
    // The question is answered with the normal pointer even under the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    BreakPiecesWiderThanALine(box);
    box.exec();
    QApplication::restoreOverrideCursor();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

namespace {

struct HeldMessage {
    QPointer<QWidget> Parent;
    bool HadParent = false;
    QString Text;
};

struct MessageHold {
    int Holders = 0;
    std::vector<HeldMessage> Messages;
};

MessageHold& Hold()
{
    static MessageHold hold;
    return hold;
}

// A message may tell that memory ran short: it is built and shown in the room held back for it.
void TellCaseMessage(QWidget* parent, const QString& text)
{
    const MessageRoom room;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, parent);
    BreakPiecesWiderThanALine(box);
    box.exec();
    QApplication::restoreOverrideCursor();
}

// Tells the messages held, each over its window. The window is painted first: the pages shown
// while the messages were held may still wait for their paint, which a modal box would keep
// back behind it.
void TellHeldMessages(std::vector<HeldMessage> messages)
{
    for (const HeldMessage& message : messages) {
        // A window closed meanwhile takes its messages with it.
        if (message.HadParent && message.Parent.isNull())
            continue;
        QWidget* window = message.Parent ? message.Parent->window() : nullptr;
        // The painting too may need the room.
        const MessageRoom room;
        if (window != nullptr && window->isVisible())
            window->repaint();
        TellCaseMessage(message.Parent, message.Text);
    }
}

}  // namespace

void ShowCaseMessage(QWidget* parent, const QString& text)
{
    if (text.isEmpty())
        return;
    if (Hold().Holders > 0) {
        Hold().Messages.push_back({parent, parent != nullptr, text});
        return;
    }
    TellCaseMessage(parent, text);
}

void ShowCommandNotDone(QWidget* parent, const QString& notDone, const QString& stays, const QString& command,
                        const QString& reason)
{
    if (reason.isEmpty())
        return;
    ShowCaseMessage(parent, QStringLiteral("%1 %2 Choose %3 again once what is named below is mended.\n%4")
                                .arg(notDone, stays, command, reason));
}

bool RunInMessageRoom(QWidget* parent, std::size_t bytes, const std::function<void()>& command,
                      const std::function<QString()>& refusal)
{
    {
        const MessageRoom room(bytes);
        if (room.Holds()) {
            try {
                command();
                return true;
            } catch (const std::bad_alloc&) {
                // What the command took is given back by now; the room is taken again below.
            }
        }
    }
    RenewMemoryReserve();
    // The text is built by Qt from the C library's memory as the message is: a shortage while it
    // is built would leave the command by an exception that nothing catches.
    const MessageRoom room;
    ShowCaseMessage(parent, refusal());
    return false;
}

HeldCaseMessages::HeldCaseMessages() { ++Hold().Holders; }

HeldCaseMessages::~HeldCaseMessages()
{
    if (--Hold().Holders > 0 || Hold().Messages.empty())
        return;
    // From the event loop, once the change of the window is done and its layout posted.
    QTimer::singleShot(
        0, qApp, [messages = std::exchange(Hold().Messages, {})]() mutable { TellHeldMessages(std::move(messages)); });
}
