#include "PdfFileForm.h"

#include "ControlUtils.h"
#include "modCASE.h"
#include "printerchoice.h"

#include "memoryreserve.h"

PdfFileForm::PdfFileForm(QWidget* parent, const QString& fileName, std::function<void(const QString& path)> chosen)
    : SaveFileForm(QStringLiteral("PdfFileForm"), parent), m_chosen(std::move(chosen))
{
    LoadLists(QStringLiteral("Print to PDF File"), QStringLiteral(".pdf"), fileName,
              QStringLiteral("Nothing can be printed into"), QStringLiteral("Nothing can be printed into"));
}

void PdfFileForm::cmdSave_Click()
{
    QString path;
    RunStep([this, &path] {
        const std::optional<SaveTarget> target = ChosenTarget();
        if (!target)
            return;
        // Closed before the job, which tells its messages over the print dialog.
        close();
        path = target->Path;
    });
    // The job takes a room of its own, once this step has given its room back.
    if (!path.isEmpty())
        m_chosen(path);
}

void PdfFileForm::Form_Unload() { BringFormToFront(parentWidget()); }

void PdfFileForm::RunStep(const std::function<void()>& step)
{
    RunInMessageRoom(this, kMessageRoomBytes, step, [] { return QString::fromLatin1(kNoMemoryToPrint); });
}
