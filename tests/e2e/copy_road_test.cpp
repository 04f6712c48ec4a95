// Copies of the drug distribution table of a run, by every road of the Edit menu's Copy, and a
// block of it pasted into the program's own Drug Distribution data sheet.
#include "EventWait.h"
#include "RoadFixture.h"

#include "observedtable.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <functional>

namespace {

// A selection of the table, in the model's rows and columns (the heading row and column are
// the view's headers, outside the model).
struct Selection {
    const char* name;
    std::function<void(GridView*)> select;
    bool wholeTable;
};

// One road to Edit > Copy, given with the distribution table as the Edit target.
struct CopyRoad {
    const char* name;
    std::function<void(frmSPACE*, GridView*)> give;
};

// The cell of the view at model row `row`, column `column`, in its viewport.
QPoint CellCentre(GridView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Clicks `action` of menu `menu` once the menu is open.
void ClickOpenMenuItem(QMenu* menu, QAction* action)
{
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kEventWaitMs));
    // The open menu takes its window's events before the item is picked, as for a user.
    QApplication::processEvents();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QApplication::processEvents();
}

}  // namespace

// A block of Skin Distribution (Data) chosen by the mouse, a whole column or a whole line
// chosen by its header, copies its cells alone, by the menu bar, the Edit menu's access keys,
// Ctrl+C, the toolbar and the pop-up Edit menu of the grid alike, in both orientations; the
// whole table, chosen by Ctrl+A or the corner button, copies as the screen shows it, the layer
// of each line and the heading row included. A block copied pastes into the Drug Distribution
// data sheet of a data case, which takes it, depths and concentrations, without a word.
TEST_F(RoadTest, ABlockOfTheDistributionTableCopiesItsCellsAndPastesIntoTheDrugDistributionSheet)
{
    MessageAnswerer boxes(QMessageBox::Yes);
    RunSimulation();
    ShowResults();
    TurnTo(4);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    auto* grid = Ctl<GridView>(QStringLiteral("msg4S"));
    ASSERT_NE(grid, nullptr);
    QMenu* edit = m_form->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    QAction* copy = m_form->findChild<QAction*>(QStringLiteral("EditCopy"));
    QAction* toolbarCopy = m_form->findChild<QAction*>(QStringLiteral("tlbMenu(7)"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(toolbarCopy, nullptr);

    // The view's cells of model rows top..bottom and columns left..right as rows of texts; with
    // `headings`, the heading row and column too, as the screen shows them.
    const auto shown = [grid](int top, int left, int bottom, int right, bool headings) {
        QList<QStringList> rows;
        const int fixedRows = grid->FixedRows();
        const int fixedCols = grid->FixedCols();
        for (int r = headings ? -fixedRows : top; r <= bottom; ++r) {
            QStringList cells;
            for (int c = headings ? -fixedCols : left; c <= right; ++c)
                cells << grid->TextMatrix(r + fixedRows, c + fixedCols);
            rows << cells;
        }
        return rows;
    };
    const auto clipboardRows = [] {
        QList<QStringList> rows;
        for (const QString& line : QApplication::clipboard()->text().split(u'\n'))
            rows << line.split(u'\t');
        return rows;
    };

    const Selection selections[] = {
        {"a block, by the mouse",
         [](GridView* view) {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(view, 2, 0));
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(view, 6, 2));
         },
         false},
        {"a whole column, by its header",
         [](GridView* view) {
             QHeaderView* header = view->horizontalHeader();
             QTest::mouseClick(
                 header->viewport(), Qt::LeftButton, {},
                 QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
         },
         false},
        {"a whole line, by its header",
         [](GridView* view) {
             QHeaderView* header = view->verticalHeader();
             QTest::mouseClick(
                 header->viewport(), Qt::LeftButton, {},
                 QPoint(header->width() / 2, header->sectionViewportPosition(3) + header->sectionSize(3) / 2));
         },
         false},
        {"the whole table, by Ctrl+A",
         [](GridView* view) {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(view, 1, 1));
             QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
         },
         true},
        {"the whole table, by the corner button",
         [](GridView* view) {
             auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
             ASSERT_NE(corner, nullptr);
             QTest::mouseClick(corner, Qt::LeftButton);
         },
         true},
    };
    const CopyRoad roads[] = {
        {"Edit > Copy on the menu bar",
         [edit, copy](frmSPACE* form, GridView*) {
             QMenuBar* bar = form->menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
             ClickOpenMenuItem(edit, copy);
         }},
        {"Alt+E, C",
         [](frmSPACE*, GridView* view) {
             QTest::keyClick(view, Qt::Key_E, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kEventWaitMs));
             QApplication::processEvents();
             QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
             QApplication::processEvents();
         }},
        {"Ctrl+C", [](frmSPACE*, GridView* view) { QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); }},
        {"Copy on the toolbar",
         [toolbarCopy](frmSPACE* form, GridView*) {
             QWidget* button = form->findChild<QToolBar*>(QStringLiteral("tlbMenu"))->widgetForAction(toolbarCopy);
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"Copy on the grid's pop-up Edit menu",
         [edit, copy](frmSPACE*, GridView* view) {
             // Pressed on a cell of the selection, the right button keeps the selection.
             const QModelIndexList selected = view->selectionModel()->selectedIndexes();
             ASSERT_FALSE(selected.isEmpty());
             const QPoint at = view->visualRect(selected.first()).center();
             QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
             QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
             ClickOpenMenuItem(edit, copy);
         }},
    };

    for (const bool transposed : {false, true}) {
        SCOPED_TRACE(transposed ? "transposed" : "normal");
        if ((Model().DistributionTransposed == 1) != transposed)
            Ctl<QPushButton>(QStringLiteral("cmd4S"))->click();
        QApplication::processEvents();
        const int lastRow = grid->model()->rowCount() - 1;
        const int lastColumn = grid->model()->columnCount() - 1;
        for (const Selection& s : selections) {
            SCOPED_TRACE(s.name);
            for (const CopyRoad& road : roads) {
                SCOPED_TRACE(road.name);
                grid->clearSelection();
                s.select(grid);
                QApplication::processEvents();
                const QItemSelection chosen = grid->selectionModel()->selection();
                ASSERT_EQ(chosen.size(), 1);
                const int top = chosen.first().top();
                const int left = chosen.first().left();
                const int bottom = chosen.first().bottom();
                const int right = chosen.first().right();
                EXPECT_EQ(top == 0 && left == 0 && bottom == lastRow && right == lastColumn, s.wholeTable);
                QApplication::clipboard()->clear();
                road.give(m_form.get(), grid);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(clipboardRows(), shown(top, left, bottom, right, s.wholeTable));
            }
        }
        if (transposed)
            continue;
        // Of the whole table, the first column names the layer of each line: the stratum
        // corneum's last node and the viable skin's first lie at one depth.
        const QList<QStringList> whole = shown(0, 0, lastRow, lastColumn, true);
        EXPECT_EQ(whole[11][0], QStringLiteral("S.C."));
        EXPECT_EQ(whole[12][0], QStringLiteral("V.S."));
    }
    EXPECT_EQ(boxes.Texts(), QStringList());

    // A block of depths and the concentrations at the first two output times, copied and pasted
    // into the Drug Distribution sheet of a new data case.
    Ctl<QPushButton>(QStringLiteral("cmd4S"))->click();
    ASSERT_EQ(Model().DistributionTransposed, 0);
    grid->clearSelection();
    selections[0].select(grid);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QList<QStringList> copied = clipboardRows();
    EXPECT_EQ(copied, shown(2, 0, 6, 2, false));
    grid->grab().save(ShotPath(QStringLiteral("road_distribution_block_copied")));
    Click(QStringLiteral("cmdAdd"));
    OpenDataCase(3);
    ASSERT_EQ(Model().DataType, 4);
    auto* sheet = Ctl<QTableView>(QStringLiteral("msgE(0)"));
    ASSERT_NE(sheet, nullptr);
    sheet->setFocus();
    sheet->setCurrentIndex(sheet->model()->index(0, ObservedTableModel::kXColumn));
    QTest::keyClick(sheet, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList());
    for (int row = 0; row < copied.size(); ++row)
        for (int column = 0; column < copied[row].size(); ++column) {
            const QString taken =
                sheet->model()->index(row, ObservedTableModel::kXColumn + column).data(Qt::DisplayRole).toString();
            EXPECT_FALSE(taken.isEmpty()) << "point " << row + 1 << ", column " << column;
            EXPECT_EQ(ParseLocaleDouble(taken, DecimalSeparator()),
                      ParseLocaleDouble(copied[row][column], DecimalSeparator()))
                << "point " << row + 1 << ", column " << column << ": \"" << taken.toStdString() << '"';
        }
    m_form->grab().save(ShotPath(QStringLiteral("road_distribution_block_pasted")));
}
