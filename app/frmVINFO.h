// The About window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// @brief "PERM-SIM Version Information": the product picture, the version and OK.
class frmVINFO : public QDialog {
    Q_OBJECT
public:
    explicit frmVINFO(QWidget* parent = nullptr);

    // The one About window, created on first use; ShowForm opens it.
    static frmVINFO* Instance();

    QLabel* imgV;
    QLabel* lblVer;
    QPushButton* cmdOK;

private:
    void cmdOK_Click();
    void Form_Unload();
};
