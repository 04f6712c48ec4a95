/*
 * Builds the About dialog: a fixed-size window whose upper three fifths is a drawn product picture
 * and whose lower band holds the bold, right-aligned version number above an OK button on the
 * right. Instance keeps a single dialog through a QPointer, and each time the dialog finishes, the
 * main window is brought back to the front.
 */
#include "frmVINFO.h"

#include "ControlUtils.h"
#include "ProgramInfo.h"
#include "StartPictures.h"
#include "frmSPACE.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmVINFO::frmVINFO(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVINFO"));
    // Closing deletes the dialog, so the QPointer in Instance then reads null and the next call
    // builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PERM-SIM Version Information"));
    const QSize size(TwipsToPixels(6000), TwipsToPixels(3750));
    setFixedSize(size);

    imgV = new QLabel(this);
    imgV->setObjectName(QStringLiteral("imgV"));
    // The picture spans the full width and three fifths of the height: a 400 by 250 pixel window
    // gets a 400 by 150 picture, leaving 100 pixels for the version and OK.
    const QSize pictureSize(size.width(), size.height() * 3 / 5);
    imgV->setFixedSize(pictureSize);
    imgV->setPixmap(DrawAboutPicture(pictureSize));

    lblVer = new QLabel(this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont versionFont = lblVer->font();
    versionFont.setPointSizeF(versionFont.pointSizeF() * 1.15);
    versionFont.setBold(true);
    lblVer->setFont(versionFont);
    lblVer->setText(FormatVersionNumber(kVersionMajor, kVersionMinor, kVersionRevision));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK answers Enter.
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(TwipsToPixels(1215));
    connect(cmdOK, &QPushButton::clicked, this, &frmVINFO::cmdOK_Click);
    connect(this, &QDialog::finished, this, &frmVINFO::Form_Unload);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(16, 10, 16, 14);
    text->addWidget(lblVer);
    text->addStretch();
    text->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgV);
    layout->addLayout(text);
}

frmVINFO* frmVINFO::Instance()
{
    static QPointer<frmVINFO> instance;
    if (!instance)
        instance = new frmVINFO(MainWindow());
    return instance;
}

void frmVINFO::cmdOK_Click() { close(); }

void frmVINFO::Form_Unload() { BringFormToFront(MainWindow()); }
