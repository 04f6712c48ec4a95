/*
 * Tests the calculation-options dialog frmOPTN against a ModelState whose settings file sits in a
 * temporary folder. Each test opens the dialog through the fixture and drives its lists, radio
 * groups and buttons. It then checks the state's stored indices, the run settings derived from
 * them, and the Calculation keys written to the settings file. Loading replaces list indices that
 * fall outside their lists and stores the replacements back at once, while only OK writes the
 * file. Teardown closes any dialog still open and waits until it is gone, so no dialog carries
 * over into the next test.
 */
#include "frmOPTN.h"

#include "EventWait.h"

#include "inifile.h"
#include "modelstate.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Calculation key names in the order the write tests list their expected values; this order
// differs from the field order of CalcOptionsRecord, whose first two fields are interval and mesh.
const char* const kKeys[] = {"Mesh", "Interval", "Error", "Weight1", "Weight2", "Weight3", "Fick"};

// A state whose settings file lies in a fresh folder.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Pointing the state at a file in the empty temporary folder lets the tests tell a written
        // file apart from no write at all.
        m_state.SettingsFilePath = m_folder.filePath(QStringLiteral("permsim.ini"));
    }

    // Opens the dialog on the state; the dialog deletes itself when closed.
    frmOPTN* Open()
    {
        auto* dialog = new frmOPTN(m_state);
        // Kept in a QPointer so that TearDown and the tests can see when the self-deleting dialog
        // is gone.
        m_dialog = dialog;
        dialog->show();
        return dialog;
    }

    void TearDown() override
    {
        // Tests that already closed the dialog leave the pointer null, so only a dialog that is
        // still open gets closed here.
        if (m_dialog)
            m_dialog->close();
        ASSERT_EVENTUALLY(m_dialog.isNull());
    }

    IniFile Settings()
    {
        IniFile file;
        QString message;
        // Loads from disk on each call, so a value reflects what OK actually wrote; an unreadable
        // file fails the check but an IniFile is still returned.
        EXPECT_EQ(file.Load(m_state.SettingsFilePath, message), IniFile::Loaded::Read) << message.toStdString();
        return file;
    }

    QTemporaryDir m_folder;
    ModelState m_state;
    QPointer<frmOPTN> m_dialog;
};

// Returns the index of the first checked button in a two-button group, or -1 when neither is
// checked; the tests use -1 to detect a stored value outside the group.
int CheckedOption(const std::array<QRadioButton*, 2>& group)
{
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST_F(OptionsDialog, ListsHoldTheirEntriesAndControlsTheirNames)
{
    frmOPTN* dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PERM-SIM Calculation Options"));
    // Entries carry leading spaces, so they are compared by exact text.
    const QStringList entries[5] = {
        {" 60", " 30", " 15", " 10", "  5", "  1"},
        {" 10", " 20", " 40", " 50"},
        {"1", "1/C", "1/C^2"},
        {"1", "1/C", "1/C^2"},
        {"1", "1/C", "1/C^2"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cboOpt(%1)").arg(i));
        ASSERT_EQ(list, dialog->cboOpt[i]);
        EXPECT_FALSE(list->isEditable());
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->itemText(row);
        EXPECT_EQ(shown, entries[i]);
    }
    const QStringList tabs = {"&Simulation", "&Data Sheet", "&Analysis"};
    ASSERT_EQ(dialog->sstO->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->sstO->tabText(i), tabs[i]);
    EXPECT_EQ(dialog->findChild<QRadioButton*>(QStringLiteral("optOpt(1)"))->text(),
              QStringLiteral("Standard Error (S.E.)"));
    EXPECT_EQ(dialog->findChild<QRadioButton*>(QStringLiteral("optOpt2(0)"))->text(), QStringLiteral("N = ∞"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(dialog->isModal());
}

TEST_F(OptionsDialog, LoadShowsTheStoredChoices)
{
    // The five lists show interval, mesh, release, PK and distribution, and the two radio groups
    // show error and Fick, so the expected list indices below skip the error field.
    m_state.CalcOptions = {3, 2, 1, 1, 0, 2, 1};  // interval, mesh, error, release, PK, distribution, Fick
    frmOPTN* dialog = Open();
    EXPECT_EQ(dialog->sstO->currentIndex(), 0);
    const int expected[5] = {3, 2, 1, 0, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->cboOpt[i]->currentIndex(), expected[i]) << i;
    EXPECT_EQ(CheckedOption(dialog->optOpt), 1);
    EXPECT_EQ(CheckedOption(dialog->optOpt2), 1);
}

TEST_F(OptionsDialog, IndicesOutsideTheListsAreReplacedAndStoredBack)
{
    struct Row {
        CalcOptionsRecord stored;
        int list;                 // the list that shows the replacement
        int shown;                // the entry it selects
        CalcOptionsRecord after;  // the state right after the load
    };
    // Each list has its own fixed fallback rather than a clamp: interval, mesh and Weight1 fall
    // back to 0, while Weight3 and PK fall back to 2, so PK -3 becomes 2.
    const Row rows[] = {
        {{-1, 0, 0, 0, 2, 0, 0}, 0, 0, {0, 0, 0, 0, 2, 0, 0}},  // interval -1: " 60"
        {{6, 0, 0, 0, 2, 0, 0}, 0, 0, {0, 0, 0, 0, 2, 0, 0}},
        {{0, 4, 0, 0, 2, 0, 0}, 1, 0, {0, 0, 0, 0, 2, 0, 0}},
        {{0, 0, 0, 7, 2, 0, 0}, 2, 2, {0, 0, 0, 2, 2, 0, 0}},  // Weight3 7: "1/C^2", not "1"
        {{0, 0, 0, 0, -3, 0, 0}, 3, 2, {0, 0, 0, 0, 2, 0, 0}},
        {{0, 0, 0, 0, 2, 7, 0}, 4, 0, {0, 0, 0, 0, 2, 0, 0}},  // Weight1 7: "1"
    };
    for (const Row& row : rows) {
        // The pointer difference gives the row's position for the failure trace.
        SCOPED_TRACE(&row - rows);
        m_state.CalcOptions = row.stored;
        frmOPTN* dialog = Open();
        EXPECT_EQ(dialog->cboOpt[row.list]->currentIndex(), row.shown);
        // The replacement is already in the state at this point, before any OK.
        EXPECT_TRUE(m_state.CalcOptions == row.after);
        dialog->close();
        // Each row opens a fresh dialog, so the previous one must be fully deleted first.
        ASSERT_EVENTUALLY(m_dialog.isNull());
    }
}

TEST_F(OptionsDialog, ErrorTypeOrSeriesOutsideTheirOptionsChecksNoneAndKeepsTheValue)
{
    m_state.CalcOptions.ErrorType = 5;
    m_state.CalcOptions.FickTerms = -1;
    frmOPTN* dialog = Open();
    EXPECT_EQ(CheckedOption(dialog->optOpt), -1);
    EXPECT_EQ(CheckedOption(dialog->optOpt2), -1);
    dialog->cmdOK->click();
    // The kept values are written as they were; the run settings then use choice 0.
    EXPECT_EQ(Settings().Value(u"Calculation", u"Error"), QStringLiteral("5"));
    EXPECT_EQ(Settings().Value(u"Calculation", u"Fick"), QStringLiteral("-1"));
    EXPECT_EQ(m_state.CaseErrorType, 0);
    EXPECT_EQ(m_state.CaseFickTerms, 0);
}

TEST_F(OptionsDialog, OkStoresWritesTheSevenKeysAndDerivesTheRunSettings)
{
    {
        QFile file(m_state.SettingsFilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A section unrelated to the options is written first to check that saving keeps the rest
        // of the file.
        file.write("[File]\r\nPath=/home/user/cases\r\n");
    }
    m_state.CalcOptions = {0, 0, 0, 0, 2, 0, 0};
    frmOPTN* dialog = Open();
    dialog->cboOpt[0]->setCurrentIndex(4);  // 5 min
    dialog->cboOpt[1]->setCurrentIndex(3);  // 50
    dialog->optOpt[1]->setChecked(true);
    dialog->cboOpt[2]->setCurrentIndex(1);
    dialog->cboOpt[3]->setCurrentIndex(0);
    dialog->cboOpt[4]->setCurrentIndex(2);
    dialog->optOpt2[1]->setChecked(true);
    dialog->cmdOK->click();

    EXPECT_TRUE(m_state.CalcOptions == (CalcOptionsRecord{4, 3, 1, 1, 0, 2, 1}));
    // Entry 4 is " 5" minutes, stored as 300 seconds; entry 3 of the mesh list is " 50".
    EXPECT_EQ(m_state.OutputInterval, 300.0);
    EXPECT_EQ(m_state.MeshCount, 50);
    EXPECT_EQ(m_state.CaseWeightRelease, 1);
    EXPECT_EQ(m_state.CaseFickTerms, 1);
    EXPECT_EQ(m_state.CaseErrorType, 1);

    const IniFile settings = Settings();
    // These follow kKeys: Mesh 3 and Interval 4 swap the record's first two fields, and Weight1,
    // Weight2 and Weight3 take distribution 2, PK 0 and release 1.
    const char* const values[] = {"3", "4", "1", "2", "0", "1", "1"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(settings.Value(u"Calculation", QString::fromLatin1(kKeys[i])), QString::fromLatin1(values[i]))
            << kKeys[i];
    EXPECT_EQ(settings.Value(u"File", u"Path"), QStringLiteral("/home/user/cases"));
    // OK also closes the dialog, which then deletes itself.
    ASSERT_EVENTUALLY(m_dialog.isNull());
}

TEST_F(OptionsDialog, OkWithNothingChangedStillWritesEveryKey)
{
    frmOPTN* dialog = Open();
    dialog->cmdOK->click();
    const IniFile settings = Settings();
    // With the fixture's default state every stored index is 0, and every key is still written
    // even though no control changed.
    const char* const values[] = {"0", "0", "0", "0", "0", "0", "0"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(settings.Value(u"Calculation", QString::fromLatin1(kKeys[i])), QString::fromLatin1(values[i]))
            << kKeys[i];
}

TEST_F(OptionsDialog, CancelAndTheCloseBoxWriteNothing)
{
    const std::pair<const char*, std::function<void(frmOPTN*)>> ways[] = {
        {"Cancel", [](frmOPTN* d) { d->cmdCancel->click(); }},
        {"close box", [](frmOPTN* d) { d->close(); }},
        {"Escape", [](frmOPTN* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeDialog] : ways) {
        SCOPED_TRACE(name);
        // Weight3 7 is out of range, so the load itself changes the state; the snapshot taken
        // after Open is what must survive the close.
        m_state.CalcOptions = {1, 1, 0, 7, 2, 0, 0};
        m_state.OutputInterval = 1800;
        frmOPTN* dialog = Open();
        const CalcOptionsRecord afterLoad = m_state.CalcOptions;  // Weight3 7 became 2
        dialog->cboOpt[0]->setCurrentIndex(5);
        dialog->optOpt[1]->setChecked(true);
        dialog->optOpt2[1]->setChecked(true);
        closeDialog(dialog);
        ASSERT_EVENTUALLY(m_dialog.isNull());
        EXPECT_TRUE(m_state.CalcOptions == afterLoad);
        EXPECT_EQ(m_state.OutputInterval, 1800.0);
        // The replacement made by the load is not written either, so the file never comes into
        // being without OK.
        EXPECT_FALSE(QFile::exists(m_state.SettingsFilePath));
    }
}

TEST_F(OptionsDialog, FailedSaveIsReportedAndTheOptionsStillApply)
{
    // The subfolder does not exist, so writing the settings file fails.
    m_state.SettingsFilePath = m_folder.filePath(QStringLiteral("missing/permsim.ini"));
    frmOPTN* dialog = Open();
    dialog->cboOpt[0]->setCurrentIndex(5);
    QString shown;
    // The report is a modal box opened inside the OK click; a zero timer runs in that box's event
    // loop, records its text and accepts it so that click() can return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    dialog->cmdOK->click();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The options apply until PERM-SIM ends but could not be saved.")));
    EXPECT_EQ(m_state.CalcOptions.IntervalIndex, 5);
    // Entry 5 is " 1" minute, that is 60 seconds, and it is applied even though the save failed.
    EXPECT_EQ(m_state.OutputInterval, 60.0);
}

TEST(OptionsDialogInstance, OneDialogAtATime)
{
    // Instance returns the same dialog while one exists; once that dialog is closed and deleted,
    // the next call creates a new one.
    frmOPTN* first = frmOPTN::Instance();
    EXPECT_EQ(frmOPTN::Instance(), first);
    QPointer<frmOPTN> watch(first);
    first->show();
    first->cmdCancel->click();
    ASSERT_EVENTUALLY(watch.isNull());
    frmOPTN* second = frmOPTN::Instance();
    ASSERT_NE(second, nullptr);
    // The second dialog is never shown or closed, so it is deleted directly.
    delete second;
}
