#include "GraphButtons.h"

#include "frmGRAPH.h"
#include "graphstate.h"
#include "seriesprep.h"

#include "ControlUtils.h"
#include "FrameHooks.h"
#include "MainForm.h"
#include "modCASE.h"

#include "memoryreserve.h"
#include "modelstate.h"

#include <QPushButton>

#include <memory>
#include <new>

namespace {

constexpr int kGraphButtonCount = 6;

}  // namespace

int GraphKindOfButton(int index, int dataType, int current)
{
    if (index >= 0 && index <= 3)
        return index;
    if (index != 4 && index != 5)
        return current;
    switch (dataType) {
    case 1:
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 4;
    case 5:
        return 3;
    default:
        return current;
    }
}

void ConnectGraphButtons(MainForm& form)
{
    for (int i = 0; i < kGraphButtonCount; ++i)
        if (auto* button = form.Control<QPushButton>(MainForm::ElementName(QStringLiteral("cmdG"), i)))
            QObject::connect(button, &QPushButton::clicked, &form, [i] { cmdG_Click(i); });
}

void cmdG_Click(int index)
{
    const HourglassPointer busy;
    ModelState& m = Model();
    MainForm* form = MainWindow();
    // A graph that left out a case for want of memory would pass for a graph of all the cases.
    if (const FileResult collected = CollectCaseMaxima(m, GraphRun()); !collected.ok) {
        ShowCaseMessage(form, QStringLiteral("A case could not be read, so no graph is drawn.\n") + collected.message);
        return;
    }
    PrepareGraphSeries(m, GraphRun(), 1);
    PrepareGraphSeries(m, GraphRun(), 2);
    // The graphs read every case from its files: the case shown is saved first, so the graph
    // shows what its pages show.
    QString message;
    if (!RunHook(Hooks().SaveCurrentCase, message, QStringLiteral("There is no main window to save it."))) {
        // An empty message: the pages told the user which value they could not read.
        if (!message.isEmpty())
            ShowCaseMessage(form, QStringLiteral("The case could not be saved, so no graph is drawn.\n") + message);
        return;
    }
    const int kind = GraphKindOfButton(index, m.DataType, m.CurrentGraph);
    QPointer<QObject>& slot = Windows().GraphWindow[std::size_t(kind)];
    if (slot.isNull()) {
        // A window that memory runs short for while it is drawn is not shown, and leaves the
        // page layouts that loading it changes as they were.
        const auto layoutPass = m.GraphLayoutPass;
        const auto layout = m.GraphLayout;
        QString refusal;
        try {
            auto window = std::make_unique<frmGRAPH>(kind);
            if (window->CasesUnread().ok)
                slot = window.release();
            else
                refusal =
                    QStringLiteral("A case could not be read, so no graph is drawn.\n") + window->CasesUnread().message;
        } catch (const std::bad_alloc&) {
            RenewMemoryReserve();
            refusal = QStringLiteral("There is not enough memory to draw the graph.");
        }
        if (!refusal.isEmpty()) {
            m.GraphLayoutPass = layoutPass;
            m.GraphLayout = layout;
            ShowCaseMessage(form, refusal);
            return;
        }
    }
    m.CurrentGraph = qint16(kind);
    ShowForm(form, qobject_cast<QWidget*>(slot.data()));
}
