// The main window loaded in the test program's own folder (engine library beside it), with
// the steps a user takes on the way through it: typing into boxes, choosing in lists, turning
// pages, pasting into a data grid, saving and opening case files through the file dialogs.
#pragma once

#include "CaseFixture.h"
#include "ResultWindowFixture.h"

#include "ControlUtils.h"
#include "FileLists.h"
#include "FrameWidgets.h"
#include "frmFOPEN.h"
#include "frmFSAVE.h"

#include "modelstate.h"
#include "numberformat.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class RoadTest : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }

    void Click(const QString& button)
    {
        auto* control = Ctl<QAbstractButton>(button);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isEnabled()) << button.toStdString();
        control->click();
        QApplication::processEvents();
    }

    // From step 0 of the current case to the data pages of data type option `type` (optM1 index),
    // with sub-choice `sub` of layers or route, -1 for none.
    void OpenDataCase(int type, int sub = -1)
    {
        Click(QStringLiteral("optMode(1)"));
        Click(frmSPACE::ElementName(QStringLiteral("optM1"), type));
        if (sub >= 0)
            Click(frmSPACE::ElementName(type == 0 ? QStringLiteral("optM10") : QStringLiteral("optM12"), sub));
        Click(QStringLiteral("cmdNext"));
        ASSERT_EQ(Step(), 2);
    }

    // Types `text` over the contents of box `name`, key by key through its key filter.
    void Type(const QString& name, const QString& text)
    {
        auto* box = Ctl<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled()) << name.toStdString();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        EXPECT_EQ(box->text(), text) << name.toStdString();
    }

    // Chooses entry `index` of list `name`.
    void Choose(const QString& name, int index)
    {
        auto* list = Ctl<QComboBox>(name);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isEnabled()) << name.toStdString();
        ASSERT_LT(index, list->count()) << name.toStdString();
        list->setCurrentIndex(index);
        QApplication::processEvents();
    }

    // Turns tab control `name` to page `page`.
    void Turn(const QString& name, int page)
    {
        auto* tabs = Ctl<TabControl>(name);
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(tabs->isTabEnabled(page)) << name.toStdString() << " " << page;
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // Pastes `text` into data grid `name` from (row, column) on through Edit > Paste.
    void Paste(const QString& name, int row, int column, const QString& text)
    {
        auto* grid = Ctl<QTableView>(name);
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->clearSelection();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QApplication::clipboard()->setText(text);
        Windows().ActiveGrid = grid;
        m_form->EditPaste_Click();
        QApplication::processEvents();
    }

    QTabBar* Tabs() { return Ctl<QTabBar>(QStringLiteral("tbsD")); }

    qint16 Step() const { return Model().CaseStep[std::size_t(Model().CurrentCase)]; }

    // The number a grid cell shows, read back with the program's own reader.
    double Cell(const QString& grid, int row, int col)
    {
        const QString text = Ctl<GridView>(grid)->TextMatrix(row, col);
        const std::optional<double> value = ParseLocaleDouble(text, DecimalSeparator());
        EXPECT_TRUE(value.has_value()) << grid.toStdString() << "(" << row << ", " << col << ") \""
                                       << text.toStdString() << '"';
        return value.value_or(0);
    }

    // Every cell text of grid `name`, row by row.
    QStringList GridTexts(const QString& name)
    {
        QStringList texts;
        auto* grid = Ctl<GridView>(name);
        for (int row = 0; row < grid->Rows(); ++row)
            for (int col = 0; col < grid->Cols(); ++col)
                texts.append(grid->TextMatrix(row, col));
        return texts;
    }

    // Save As of the current case into the test's files folder under `name`.
    void SaveAs(const QString& name)
    {
        m_form->SaveAsCommand();
        frmFSAVE* dialog = FileSaveForm();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(m_files.path()));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(name);
        dialog->cmdSave_Click();
        EXPECT_FALSE(dialog->isVisible());
    }

    // Picks `fileName` in the files folder of the open Open dialog and opens it.
    void OpenInDialog(const QString& fileName)
    {
        frmFOPEN* dialog = FileOpenForm();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(m_files.path()));
        ASSERT_TRUE(dialog->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(fileName));
        dialog->cmdOpen_Click();
        QApplication::processEvents();
    }

    QString FilePath(const QString& name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
};
