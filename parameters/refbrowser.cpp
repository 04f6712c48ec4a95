/*
 * Builds and drives the shared reference-data browser window. The constructor lays out a list and
 * one read-only box for each BrowserDesign entry, placed in displayOrder, and Form_Load clears the
 * boxes, fills the list from the subclass's ReadEntries and selects row 0. Each change of
 * selection runs List_Click, which fills the boxes from EntryTexts and then looks up the reference
 * and note by EntryReference. Input hands the row to InputEntry and closes only when that
 * succeeds; unloading may restore the main window's step buttons.
 */
#include "refbrowser.h"

#include "ControlUtils.h"
#include "FrameCommands.h"
#include "FrameHooks.h"
#include "MainForm.h"
#include "aidlayout.h"
#include "modCASE.h"
#include "modelstate.h"
#include "refdata.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

RefBrowser::RefBrowser(const BrowserDesign& design, QWidget* parent)
    : AidWindow(QLatin1String(design.name), parent), m_design(design)
{
    setProperty("referenceBrowser", true);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    m_list = new QListWidget;
    m_list->setObjectName(QLatin1String(design.listName));
    m_list->setMinimumWidth(TwipsToPixels(2700));
    // The lambda drops the row argument; List_Click reads the current row itself, which is -1 once
    // the list is cleared.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { List_Click(); });

    auto* grid = new QGridLayout;
    const QString base = QLatin1String(design.boxBase);
    QList<QLabel*> labels;
    for (int i = 0; i < int(design.boxes.size()); ++i) {
        const BrowserBox& entry = design.boxes[std::size_t(i)];
        const QString name = MainForm::ElementName(base, i);
        QWidget* box = nullptr;
        if (entry.multiLine) {
            auto* area = new QPlainTextEdit;
            area->setReadOnly(true);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Three lines tall plus a margin, with the scroll bar always shown for longer texts.
            area->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 10);
            box = area;
        } else {
            auto* line = new QLineEdit;
            line->setReadOnly(true);
            line->setMinimumWidth(TwipsToPixels(1500));
            box = line;
        }
        box->setObjectName(name);
        m_boxes.append(box);
        auto* label = new QLabel(QLatin1String(entry.caption));
        // The label's name swaps the base's first three letters for "lbl", so "txtP" with index i
        // becomes the name built from "lblP" and i.
        label->setObjectName(MainForm::ElementName(QStringLiteral("lbl") + base.mid(3), i));
        label->setAlignment(Qt::AlignLeft | (entry.multiLine ? Qt::AlignTop : Qt::AlignVCenter));
        labels.append(label);
    }
    // labels and m_boxes are in box-index order; displayOrder chooses only the row order, and each
    // of its entries must be a valid box index.
    for (int i : design.displayOrder)
        AddRow(grid, labels[i], m_boxes[i]);
    grid->setColumnStretch(1, 1);

    auto* frame = new QGroupBox(QLatin1String(design.frameCaption));
    frame->setObjectName(QStringLiteral("fraData"));
    auto* inside = new QHBoxLayout(frame);
    inside->addWidget(m_list);
    inside->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // A view-only browser leaves cmdOK null and makes Close its default button.
    if (design.hasInput) {
        const CloseButtons closers = NewCloseButtons(QStringLiteral("&Input"));
        cmdOK = closers.ok;
        cmdCancel = closers.cancel;
        connect(cmdOK, &QPushButton::clicked, this, &RefBrowser::cmdOK_Click);
        buttons->addWidget(cmdOK);
    } else {
        cmdCancel = NewButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
        cmdCancel->setDefault(true);
        cmdCancel->setMinimumWidth(TwipsToPixels(1215));
    }
    // Cancel or Close is connected in both branches.
    connect(cmdCancel, &QPushButton::clicked, this, &RefBrowser::cmdCancel_Click);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
}

void RefBrowser::Form_Load()
{
    // The hourglass lasts until the method returns, so it covers the file read.
    const HourglassPointer busy;
    setWindowTitle(QLatin1String(m_design.caption));
    // The main wizard buttons stay off while the browser is open; Form_Unload may put them back.
    EnableMainButtons(false);
    for (int i = 0; i < m_boxes.size(); ++i) {
        const bool right = m_design.boxes[std::size_t(i)].rightAligned;
        if (auto* line = qobject_cast<QLineEdit*>(m_boxes[i]))
            ResetTextBox(line, right ? Qt::AlignRight : Qt::AlignLeft);
        else if (auto* area = qobject_cast<QPlainTextEdit*>(m_boxes[i]))
            area->clear();
    }
    m_list->clear();
    QStringList texts;
    QString message;
    // On a failed read the reason is shown, yet any texts returned are still listed.
    if (!ReadEntries(texts, message))
        ShowAidMessage(MainWindow(), message);
    m_list->addItems(texts);
    // Selecting row 0 fires currentRowChanged, so the first entry is shown through List_Click.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    PlaceBesideMainWindow(m_design.widthTwips, m_design.heightTwips);
}

QString RefBrowser::BoxText(int index) const
{
    const QWidget* box = Box(index);
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(box))
        return area->toPlainText();
    return {};
}

void RefBrowser::SetBoxText(int index, const QString& text)
{
    QWidget* box = Box(index);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        // The cursor goes back to 0 so a long text shows its beginning.
        line->setCursorPosition(0);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(box)) {
        area->setPlainText(text);
    }
}

void RefBrowser::List_Click()
{
    const int position = m_list->currentRow();
    // The looked-up texts are emptied first, so an entry without a reference never shows
    // the reference of the entry shown before.
    SetBoxText(m_design.referenceBox, QString());
    SetBoxText(m_design.noteBox, QString());
    // With no valid row selected, as right after clear(), every box is emptied.
    if (position < 0 || position >= m_list->count()) {
        for (int i = 0; i < m_boxes.size(); ++i)
            SetBoxText(i, QString());
        return;
    }
    const QStringList texts = EntryTexts(position);
    for (int i = 0; i < m_boxes.size() && i < texts.size(); ++i) {
        // The reference and note boxes are skipped even when the entry's texts reach them, because
        // the lookup fills those two.
        if (i != m_design.referenceBox && i != m_design.noteBox)
            SetBoxText(i, texts[i]);
    }
    ShowReference(EntryReference(position));
}

// The folder is the model state's AppFolder.
QString SamplesFilePath(const char* baseName) { return ReferenceDataPath(Model().AppFolder, baseName); }

void RefBrowser::ShowReference(qint16 number)
{
    const ReferenceLookup lookup = LookUpReference(SamplesFilePath(kReferenceFile), number);
    if (!lookup.ok && !m_referenceFileTold) {
        // Told once per window; every later selection finds the same file.
        m_referenceFileTold = true;
        ShowAidMessage(this, QStringLiteral("The references cannot be shown: %1").arg(lookup.message));
    }
    // A number that the lookup does not find leaves both boxes empty, as List_Click left them.
    if (lookup.found) {
        SetBoxText(m_design.referenceBox, lookup.found->Reference);
        SetBoxText(m_design.noteBox, lookup.found->Note);
    }
}

void RefBrowser::cmdOK_Click()
{
    const int position = m_list->currentRow();
    // Input with no row selected does nothing.
    if (position < 0 || position >= m_list->count())
        return;
    // After a refused entry the window stays open.
    if (InputEntry(position))
        close();
}

void RefBrowser::cmdCancel_Click() { close(); }

void RefBrowser::Form_Unload()
{
    // The buttons come back only when ReferenceBrowserOpen reports no browser open and the restore
    // hook is set.
    if (!ReferenceBrowserOpen() && Hooks().RestoreParameterStepButtons)
        Hooks().RestoreParameterStepButtons();
    AidWindow::Form_Unload();
}
