// The PDF file dialog: where Print writes when it prints into a PDF file.
#pragma once

#include "SaveFileForm.h"

#include <functional>

/// @brief "Print to PDF File": asks for the file, modal to the whole program, and returns at
/// once; its Save closes it and hands the file to `chosen`, Cancel hands nothing. Its handlers
/// are refused with the reason when memory runs short for them, as every step of Print is.
class PdfFileForm : public SaveFileForm {
    Q_OBJECT
public:
    /// `fileName`: the name offered, without ".pdf".
    PdfFileForm(QWidget* parent, const QString& fileName, std::function<void(const QString& path)> chosen);

    void cmdSave_Click() override;

protected:
    void Form_Unload() override;
    void RunStep(const std::function<void()>& step) override;

private:
    std::function<void(const QString& path)> m_chosen;
};
