// The print dialog: printer, paper size, print direction, ink mode and, for the text of a
// simulation case, the sections to print; its Print command runs the print job.
#pragma once

#include "GraphDialog.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// @brief "Print: ..." over the program's printer. Every choice goes to the printer at once;
/// closing the dialog puts the printer's orientation and colour mode back. Opened modeless
/// with PrintGraphMode set by the opener: 0 prints the current case's text, 1 the page of the
/// graph window of the kind in CurrentGraph (both taken when the dialog opens). Without an
/// installed printer the list offers a PDF file, and Print asks for its name.
class frmPRINT : public GraphDialog {
    Q_OBJECT
public:
    /// Created and loaded by GraphDialogInstance<frmPRINT>(); ShowForm shows it.
    explicit frmPRINT(QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblP{};
    QComboBox* cboP = nullptr;
    QComboBox* cboP2 = nullptr;
    std::array<QGroupBox*, 2> fraP1{};
    std::array<QRadioButton*, 2> optP1{};
    std::array<QRadioButton*, 2> optP2{};
    std::array<QGroupBox*, 2> fraP{};
    std::array<QCheckBox*, 5> chkP{};
    QLabel* lblP2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    qint16 SavedOrientation = 1;
    qint16 SavedColorMode = 2;

protected:
    void Form_Unload() override;

private:
    void Form_Load();
    // Fills the printer list with the printers installed now and a PDF file, the printer chosen
    // before (at first the program printer's; the first entry when it is gone), and applies it.
    void FillPrinterList();
    void cboP_Click();
    void cboP2_Click();
    void optP1_Click(int index);
    void optP2_Click(int index);
    void chkP_Click();
    void cmdOK_Click();
    // Runs `step`, a handler of the dialog, refused with the reason when memory runs short for
    // it (RunInMessageRoom).
    void RunStep(const std::function<void()>& step);
    // How a job ended: printed, not printed (the reason told), or waiting for its PDF file.
    enum class JobEnd { Printed, NotPrinted, FileWanted };
    // Runs the job, refused with the reason when memory runs short for it; the case keeps what
    // it held before a refused job. Closes the dialog once printed.
    JobEnd RunJob(const QString& pdfPath);
    // The job on the program's printer, or into the PDF file `pdfPath`: FileWanted, with nothing
    // printed, when that is empty.
    JobEnd PrintJob(const QString& pdfPath);

    qint16 m_graphMode = 0;
    qint16 m_graphKind = 0;
    // The printer the job running prints on, once it has begun; empty before, and for a PDF file.
    QString m_printingOn;
};

/// Opens the print dialog with PrintGraphMode `graphMode` (0 the current case's text, 1 the
/// page of the graph window of the kind in CurrentGraph). Refused with the reason when memory
/// runs short for it, as each step of the dialog is.
void OpenPrintDialog(QWidget* opener, qint16 graphMode);
