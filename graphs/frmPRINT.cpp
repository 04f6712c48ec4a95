#include "frmPRINT.h"

#include "ControlUtils.h"
#include "FrameHooks.h"
#include "MainForm.h"
#include "captions.h"
#include "graphpageview.h"
#include "memoryreserve.h"
#include "modCASE.h"
#include "modSTART.h"
#include "modelstate.h"
#include "paths.h"
#include "printerchoice.h"
#include "printjob.h"
#include "printpage.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace {

// The paper list: paper codes in list order.
constexpr qint16 kPaperCodes[] = {1, 5, 8, 9, 11, 12, 13};

// Designed outer size, twips.
constexpr int kWidthTwips = 7560;
constexpr int kHeightTwips = 4920;

const QString kNoMemory = QString::fromLatin1(kNoMemoryToPrint);

// What a print job writes into the case beside its printout: the print copies of its tables
// and the size of the page. A job refused for want of memory puts them back, so that the case is
// as it was. Copies of the tables share their elements: keeping them takes no memory.
class PrintCopies {
public:
    explicit PrintCopies(const ModelState& s)
        : m_resultText(s.ResultTextTable), m_strippedText(s.StrippedTextTable),
          m_distributionText(s.DistributionTextTable), m_distributionLastLine(s.DistributionLastLine),
          m_pageWidth(s.PrintPageWidth), m_pageHeight(s.PrintPageHeight)
    {
    }
    void PutBack(ModelState& s) const noexcept
    {
        s.ResultTextTable = m_resultText;
        s.StrippedTextTable = m_strippedText;
        s.DistributionTextTable = m_distributionText;
        s.DistributionLastLine = m_distributionLastLine;
        s.PrintPageWidth = m_pageWidth;
        s.PrintPageHeight = m_pageHeight;
    }

private:
    Array2D<QString> m_resultText;
    Array2D<QString> m_strippedText;
    Array2D<QString> m_distributionText;
    qint16 m_distributionLastLine;
    float m_pageWidth;
    float m_pageHeight;
};

// Ends a job that memory ran short for at its end (EndUnendedPrintJob) before a step of Print,
// which is refused for want of memory while that job cannot be ended.
void EndUnendedJobForStep()
{
    if (!EndUnendedPrintJob())
        throw std::bad_alloc();
}

// Makes the folder of `path` the last folder. A folder not remembered only means that the next
// dialog starts elsewhere, so a shortage of memory here is not told.
void RememberFolderOf(const QString& path) noexcept
{
    try {
        QString message;
        SaveLastFolderSetting(Model(), QFileInfo(path).absolutePath(), message);
    } catch (const std::bad_alloc&) {
    }
}

// The name stored with the selected case tab of the main window.
QString SelectedTabName()
{
    const QTabBar* tabs = MainControl<QTabBar>(QStringLiteral("tbsD"));
    if (tabs == nullptr || tabs->currentIndex() < 0)
        return CaseName(Model().CurrentCase);
    return tabs->tabData(tabs->currentIndex()).toString();
}

}  // namespace

frmPRINT::frmPRINT(QWidget* parent) : GraphDialog(QStringLiteral("frmPRINT"), parent)
{

    lblP[0] = NamedControl(new QLabel(QStringLiteral("Printer:")), IndexedName("lblP", 0));
    lblP[1] = NamedControl(new QLabel(QStringLiteral("Size:")), IndexedName("lblP", 1));
    cboP = NamedControl(new QComboBox, QStringLiteral("cboP"));
    cboP2 = NamedControl(new QComboBox, QStringLiteral("cboP2"));
    lblP[0]->setBuddy(cboP);
    lblP[1]->setBuddy(cboP2);

    fraP1[0] = NamedControl(new QGroupBox(QStringLiteral("Print Direction")), IndexedName("fraP1", 0));
    fraP1[1] = NamedControl(new QGroupBox(QStringLiteral("Ink Mode")), IndexedName("fraP1", 1));
    const QString directions[2] = {QStringLiteral("Portrait Mode"), QStringLiteral("Landscape Mode")};
    const QString inks[2] = {QStringLiteral("Color"), QStringLiteral("Monochrome")};
    auto* directionBox = new QVBoxLayout(fraP1[0]);
    auto* inkBox = new QVBoxLayout(fraP1[1]);
    for (int i = 0; i < 2; ++i) {
        optP1[i] = NamedControl(new QRadioButton(directions[i]), IndexedName("optP1", i));
        optP2[i] = NamedControl(new QRadioButton(inks[i]), IndexedName("optP2", i));
        directionBox->addWidget(optP1[i]);
        inkBox->addWidget(optP2[i]);
    }
    MakeOptionGroupOneTabStop({optP1[0], optP1[1]});
    MakeOptionGroupOneTabStop({optP2[0], optP2[1]});

    const QString sections[5] = {QStringLiteral("Input Parameters"),
                                 QStringLiteral("Calculated Data: Permeation Amount"),
                                 QStringLiteral("Calculated Data: Blood Concentration"),
                                 QStringLiteral("Calculated Data: Drug Distribution in Skin"),
                                 QStringLiteral("Calculated Data: Pharmacodynamics")};
    fraP[0] = NamedControl(new QGroupBox(QStringLiteral("Print Data")), IndexedName("fraP", 0));
    fraP[1] = NamedControl(new QGroupBox(QStringLiteral("Print Data")), IndexedName("fraP", 1));
    auto* sectionBox = new QVBoxLayout(fraP[0]);
    for (int i = 0; i < 5; ++i) {
        chkP[i] = NamedControl(new QCheckBox(sections[i]), IndexedName("chkP", i));
        sectionBox->addWidget(chkP[i]);
    }
    lblP2 = NamedControl(new QLabel, QStringLiteral("lblP2"));
    lblP2->setWordWrap(true);
    lblP2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette darkBlue = lblP2->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    lblP2->setPalette(darkBlue);
    auto* whatBox = new QVBoxLayout(fraP[1]);
    whatBox->addWidget(lblP2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblP[0], 0, 0);
    grid->addWidget(cboP, 0, 1, 1, 2);
    grid->addWidget(lblP[1], 1, 0);
    grid->addWidget(cboP2, 1, 1, 1, 2);
    grid->addWidget(fraP1[0], 2, 0, 1, 2);
    grid->addWidget(fraP1[1], 2, 2);
    // The two "Print Data" frames share one place; exactly one is shown.
    grid->addWidget(fraP[0], 3, 0, 1, 3);
    grid->addWidget(fraP[1], 3, 0, 1, 3);
    grid->addLayout(MakeCommandButtons(QStringLiteral("&Print"), true, cmdOK, cmdCancel), 0, 3, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    connect(cboP, &QComboBox::activated, this, [this](int) { RunStep([this] { cboP_Click(); }); });
    connect(cboP2, &QComboBox::activated, this, [this](int) { RunStep([this] { cboP2_Click(); }); });
    for (int i = 0; i < 2; ++i) {
        connect(optP1[i], &QRadioButton::clicked, this, [this, i] { RunStep([this, i] { optP1_Click(i); }); });
        connect(optP2[i], &QRadioButton::clicked, this, [this, i] { RunStep([this, i] { optP2_Click(i); }); });
    }
    for (QCheckBox* box : chkP)
        connect(box, &QCheckBox::clicked, this, [this] { RunStep([this] { chkP_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Form_Load();
}

void frmPRINT::Form_Load()
{
    const ModelState& m = Model();
    QPrinter& printer = ProgramPrinter();
    m_graphMode = m.PrintGraphMode;
    m_graphKind = m.CurrentGraph;

    QString what;
    if (m_graphMode != 0)
        what = QStringLiteral("Graph");
    else if (m.DataCategory != 0)
        what = QStringLiteral("Experimental Data");
    else
        what = QStringLiteral("Parameters/Calculated Data");
    setWindowTitle(QStringLiteral("Print: ") + what);

    FixDesignedSize(kWidthTwips, kHeightTwips);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().topLeft());

    SavedOrientation = OrientationOf(printer);
    SavedColorMode = ColorModeOf(printer);

    FillPrinterList();

    cboP2->clear();
    for (qint16 code : kPaperCodes)
        cboP2->addItem(PaperSizeName[code], QVariant(int(code)));
    const int paper = cboP2->findData(QVariant(int(PaperCodeOf(printer))));
    cboP2->setCurrentIndex(paper);
    if (paper >= 0)
        cboP2_Click();

    optP1[OrientationOf(printer) - 1]->setChecked(true);
    // A printer without colour keeps the monochrome mode its selection gave it.
    if (optP2[0]->isEnabled())
        optP2[2 - ColorModeOf(printer)]->setChecked(true);

    if (m_graphMode != 0) {
        lblP2->setText(m.GraphTitle[std::size_t(std::clamp<int>(m_graphKind, 0, kGraphKindCount - 1))].Text[0]);
    } else if (m.DataCategory != 0) {
        lblP2->setText(QStringLiteral("Experimental Data: ") + DataTypeName[m.DataType]);
    } else {
        const PrintSections available = AvailableSections(m);
        for (int i = 0; i < kPrintSectionCount; ++i) {
            chkP[i]->setEnabled(available[std::size_t(i)]);
            chkP[i]->setChecked(available[std::size_t(i)]);
        }
        chkP_Click();
    }
    const bool sections = m_graphMode == 0 && m.DataCategory == 0;
    fraP[0]->setVisible(sections);
    fraP[1]->setVisible(!sections);
}

void frmPRINT::FillPrinterList()
{
    // The printer chosen in the list stays chosen; a list not yet filled takes the program's.
    const QString chosen = cboP->count() > 0 ? cboP->currentText() : EntryOfPrinter(ProgramPrinter());
    cboP->clear();
    cboP->addItems(PrinterEntries());
    const int current = cboP->findText(chosen);
    cboP->setCurrentIndex(current >= 0 ? current : 0);
    cboP_Click();
}

void frmPRINT::cboP_Click()
{
    const bool color = SelectPrinterEntry(ProgramPrinter(), cboP->currentText());
    optP2[0]->setEnabled(color);
    if (!color) {
        optP2[1]->setChecked(true);
        optP2_Click(1);
    }
}

void frmPRINT::cboP2_Click()
{
    // A paper the printer refuses leaves its former paper.
    SetPaperCode(ProgramPrinter(), qint16(cboP2->currentData().toInt()));
}

void frmPRINT::optP1_Click(int index) { SetOrientation(ProgramPrinter(), qint16(index + 1)); }

void frmPRINT::optP2_Click(int index) { SetColorMode(ProgramPrinter(), qint16(2 - index)); }

void frmPRINT::chkP_Click()
{
    bool any = false;
    for (const QCheckBox* box : chkP)
        any = any || box->isChecked();
    cmdOK->setEnabled(any);
}

void frmPRINT::RunStep(const std::function<void()>& step)
{
    RunInMessageRoom(
        this, kMessageRoomBytes,
        [&step] {
            EndUnendedJobForStep();
            step();
        },
        [] { return kNoMemory; });
}

void frmPRINT::cmdOK_Click()
{
    if (RunJob(QString()) != JobEnd::FileWanted)
        return;
    // Asked in a step of its own, after the job's room is given back: the PDF file dialog returns
    // at once and its Save runs the job again with the file. A test's chooser answers here.
    std::optional<QString> answered;
    RunStep([this, &answered] {
        // The case's file ("PMSD001.txt" until it is saved or opened, then that file's path)
        // without its folder and extension.
        answered = ChoosePdfFile(this, QFileInfo(SelectedTabName()).completeBaseName(),
                                 [self = QPointer<frmPRINT>(this)](const QString& path) {
                                     if (self != nullptr)
                                         self->RunJob(path);
                                 });
    });
    if (answered && !answered->isEmpty())
        RunJob(*answered);
}

frmPRINT::JobEnd frmPRINT::RunJob(const QString& pdfPath)
{
    JobEnd end = JobEnd::NotPrinted;
    m_printingOn.clear();
    const PrintCopies kept(Model());
    const bool ran = RunInMessageRoom(
        this, kMessageRoomBytes, [this, &pdfPath, &end] { end = PrintJob(pdfPath); },
        [this] {
            // What a printer was given before memory ran short is printed when the job ends; a
            // PDF file is not written.
            return m_printingOn.isEmpty()
                       ? kNoMemory
                       : QStringLiteral("%1 The printout may be incomplete:\n%2").arg(kNoMemory, m_printingOn);
        });
    if (!ran) {
        kept.PutBack(Model());
        return JobEnd::NotPrinted;
    }
    if (end == JobEnd::Printed) {
        // The folder of a PDF file is the next Open's, Save's and Print's once the file is written
        // there, never before.
        if (!pdfPath.isEmpty())
            RememberFolderOf(pdfPath);
        close();
    }
    return end;
}

frmPRINT::JobEnd frmPRINT::PrintJob(const QString& pdfPath)
{
    EndUnendedJobForStep();
    // A printer whose print server has gone since the list was made takes a job and prints
    // nothing, without a word: it is looked for again before anything of the case is touched.
    const QString entry = cboP->currentText();
    if (!IsPdfEntry(entry) && !IsInstalledPrinter(entry)) {
        ShowCaseMessage(this, QStringLiteral("The printer \"%1\" is no longer among the printers of this computer "
                                             "(its print server may have gone), so nothing was printed. Choose another "
                                             "printer, or print again once it is back.")
                                  .arg(entry));
        return JobEnd::NotPrinted;
    }
    // A queue set to reject jobs takes one and prints nothing, without a word, as well.
    if (!IsPdfEntry(entry) && !PrinterAcceptsJobs(entry)) {
        ShowCaseMessage(this, QStringLiteral("The print queue of the printer \"%1\" does not take jobs now (it may "
                                             "have been set to reject them), so nothing was printed. Choose another "
                                             "printer, or print again once its queue takes jobs.")
                                  .arg(entry));
        // The printers may have changed with it: the list shows them as they are now.
        FillPrinterList();
        return JobEnd::NotPrinted;
    }
    ModelState& m = Model();
    TextPrintRequest request;
    GraphPageView* view = nullptr;
    if (m_graphMode != 0) {
        view = GraphPageOf(m_graphKind);
        if (view == nullptr) {
            ShowCaseMessage(this,
                            QStringLiteral("The graph window has been closed. Open the graph again to print it."));
            return JobEnd::NotPrinted;
        }
    } else {
        // A data case prints what its pages show now, edits typed since they were filled
        // included; a grid that cannot be read is told and nothing is printed.
        if (m.DataType >= 1 && m.DataType <= 5) {
            QString unreadable;
            if (!RunHook(Hooks().WriteObservedPrintCopies, unreadable,
                         QStringLiteral("There are no data pages to print from."))) {
                ShowCaseMessage(this, unreadable);
                return JobEnd::NotPrinted;
            }
        }
        for (int i = 0; i < kPrintSectionCount; ++i)
            request.Sections[std::size_t(i)] = chkP[i]->isChecked() && fraP[0]->isVisible();
        if (!CaseHasTextToPrint(m, request.Sections)) {
            ShowCaseMessage(this, QStringLiteral("There is nothing to print."));
            return JobEnd::NotPrinted;
        }
        request.CaseTabName = SelectedTabName();
        request.Printed = QDateTime::currentDateTime();
        if (const MainForm* form = MainWindow())
            request.DistributionDrug = form->DistributionDrug;
    }

    // Each job prints on a printer of its own: a print engine that failed to write once writes
    // nothing ever after. A PDF is made in memory and written into its file only once whole.
    std::unique_ptr<QPrinter> printer = JobPrinter(ProgramPrinter());
    std::optional<PdfInMemory> pdf;
    QString where = entry;
    if (IsPdfEntry(entry)) {
        if (pdfPath.isEmpty())
            return JobEnd::FileWanted;
        where = QDir::toNativeSeparators(pdfPath);
        pdf.emplace();
        if (pdf->Path().isEmpty()) {
            ShowCaseMessage(this, QStringLiteral("Printing cannot start on:\n%1\n(%2)")
                                      .arg(where, QString::fromLocal8Bit(std::strerror(errno))));
            return JobEnd::NotPrinted;
        }
        PrepareFileOutput(*printer, pdf->Path());
    }

    HourglassPointer busy;
    // Beginning and ending a job take memory too. When memory runs short while the job begins or
    // draws, the job is ended here rather than by the painter's destructor while the shortage
    // unwinds, where a second shortage would end the program; a painter that cannot end is kept
    // with its printer, to be ended before the next job.
    auto painter = std::make_unique<QPainter>();
    double printedScale = 1;
    bool begun = false;
    bool ended = false;
    try {
        begun = painter->begin(printer.get());
        if (begun) {
            // What a printer was given is printed even when memory runs short for the rest; a PDF
            // reaches its file only whole.
            if (!pdf)
                m_printingOn = where;
            if (view != nullptr) {
                const QRectF area = view->ShownArea();
                printedScale = PrintGraphPage(*painter, *printer, area, [view, area](Canvas& page) {
                                   view->ComposePage(page, area.topLeft());
                               }).Scale;
            } else {
                PainterPrintSurface page(*painter, *printer);
                PrintCaseText(page, m, request);
            }
            ended = painter->end();
        }
    } catch (const std::bad_alloc&) {
        if (!begun && painter->isActive()) {
            // A shortage inside begin() leaves Qt's print engine half begun: its end and its
            // destructor would work on what it never made. The engine is stopped unended, so that
            // nothing of the job is printed and the painter's end lets only its own state go, and
            // the printer, which owns the engine, is let go, never deleted.
            painter->paintEngine()->setActive(false);
            (void)printer.release();
            try {
                painter->end();
            } catch (const std::bad_alloc&) {
                (void)painter.release();
            }
            throw;
        }
        try {
            painter->end();
        } catch (const std::bad_alloc&) {
            KeepUnendedPrintJob(painter.release(), printer.release());
        }
        throw;
    }
    if (!begun) {
        ShowCaseMessage(this, QStringLiteral("Printing cannot start on:\n%1").arg(where));
        return JobEnd::NotPrinted;
    }
    if (!ended || printer->printerState() == QPrinter::Error) {
        ShowCaseMessage(this, QStringLiteral("Printing failed; the printout may be incomplete:\n%1").arg(where));
        return JobEnd::NotPrinted;
    }
    if (pdf) {
        // The job is judged by the PDF it made and by the file written, not by the engine, which
        // tells of no write that failed.
        if (!pdf->IsWhole()) {
            ShowCaseMessage(this, QStringLiteral("Printing failed: the PDF could not be made whole, so nothing was "
                                                 "written into the file\n%1\nA file of that name is left as it was.")
                                      .arg(where));
            return JobEnd::NotPrinted;
        }
        QString why;
        if (!pdf->SaveAs(pdfPath, &why)) {
            ShowCaseMessage(this, QStringLiteral("The PDF file could not be written (%1), so nothing was printed "
                                                 "into it:\n%2\nA file of that name is left as it was.")
                                      .arg(why, where));
            return JobEnd::NotPrinted;
        }
    }
    if (printedScale < 1) {
        ShowCaseMessage(this, QStringLiteral("The graph is larger than the paper and was printed at %1 % of its "
                                             "size:\n%2")
                                  .arg(int(std::floor(printedScale * 100)))
                                  .arg(where));
    }
    return JobEnd::Printed;
}

void frmPRINT::Form_Unload()
{
    // A job that memory was too short to end is ended now, when memory allows.
    EndUnendedPrintJob();
    QPrinter& printer = ProgramPrinter();
    SetOrientation(printer, SavedOrientation);
    SetColorMode(printer, SavedColorMode);
    QWidget* opener = MainWindow();
    if (m_graphMode != 0) {
        if (auto* window =
                qobject_cast<QWidget*>(Windows().GraphWindow[std::size_t(std::clamp<int>(m_graphKind, 0, 4))].data()))
            opener = window;
    }
    BringFormToFront(opener);
}

void OpenPrintDialog(QWidget* opener, qint16 graphMode)
{
    ModelState& m = Model();
    const qint16 modeBefore = m.PrintGraphMode;
    const bool wasOpen = OpenGraphDialog<frmPRINT>() != nullptr;
    QPointer<frmPRINT> dialog;
    const bool shown = RunInMessageRoom(
        opener, kMessageRoomBytes,
        [&] {
            EndUnendedJobForStep();
            m.PrintGraphMode = graphMode;
            dialog = GraphDialogInstance<frmPRINT>();
            ShowForm(opener, dialog);
        },
        [] { return kNoMemory; });
    if (shown)
        return;
    m.PrintGraphMode = modeBefore;
    // A dialog made now that memory ran short for while it was shown goes again; its unload
    // puts the printer's direction and ink back.
    if (!wasOpen && dialog != nullptr)
        dialog->close();
}
