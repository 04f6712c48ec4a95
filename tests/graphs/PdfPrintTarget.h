// Printing in tests on a machine whose printers must not matter: while a PdfPrintTarget lives,
// the program sees no printer (its list offers the PDF file alone) and Print writes into the
// file its chooser gives.
#pragma once

#include "printerchoice.h"

#include <QString>
#include <QStringList>

#include <utility>

class PdfPrintTarget {
public:
    explicit PdfPrintTarget(PdfFileChooser choose)
    {
        Printers() = {[] { return QStringList(); }, [](const QString&) { return false; }, {}};
        SetPdfFileChooser(std::move(choose));
    }
    /// Print writes into `path`, whatever name it suggests.
    explicit PdfPrintTarget(const QString& path) : PdfPrintTarget([path](QWidget*, const QString&) { return path; }) {}
    ~PdfPrintTarget()
    {
        SetPdfFileChooser(nullptr);
        UseSystemPrinters();
    }
    PdfPrintTarget(const PdfPrintTarget&) = delete;
    PdfPrintTarget& operator=(const PdfPrintTarget&) = delete;
};
