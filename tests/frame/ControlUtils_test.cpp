#include "ControlUtils.h"
#include "FocusRules.h"

#include "EventWait.h"

#include "modelstate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Puts the program-wide country and separator back after each test.
class ControlUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_country = Model().UiCountry;
        m_comma = Model().DecimalComma;
    }
    void TearDown() override
    {
        Model().UiCountry = m_country;
        Model().DecimalComma = m_comma;
    }

private:
    QString m_country;
    qint16 m_comma = 0;
};

TEST(TwipsToPixels, FifteenTwipsPerPixel)
{
    struct Row {
        double twips;
        int pixels;
    };
    const Row rows[] = {{12000, 800}, {8400, 560}, {7200, 480}, {4500, 300}, {7680, 512},
                        {15, 1},      {7, 0},      {8, 1},      {0, 0},      {-30, -2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.twips);
        EXPECT_EQ(TwipsToPixels(row.twips), row.pixels);
    }
}

// A shown window whose number box has the focus, as the user types into it, and a box after it
// that Tab goes to. The warnings are answered OK and their texts kept.
class NumberBoxWindow {
public:
    // How the number box got its rules: its number handlers alone, or the rule of a box of free
    // text given to it before or after them.
    enum class Rules { NumberHandlers, FreeTextRuleBefore, FreeTextRuleAfter };

    NumberBoxWindow(int mode, int maxDigits = 0, Rules rules = Rules::NumberHandlers)
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        next = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        if (rules == Rules::FreeTextRuleBefore)
            InstallSelectAllOnFocus(box);
        InstallNumericBoxHandlers(box, mode, maxDigits);
        if (rules == Rules::FreeTextRuleAfter)
            InstallSelectAllOnFocus(box);
        QObject::connect(&m_answer, &QTimer::timeout, [this] {
            if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                message != nullptr && message->isVisible()) {
                EXPECT_EQ(message->objectName(), QStringLiteral("msgInvalidValue"));
                warnings.append(message->text());
                message->button(QMessageBox::Ok)->click();
            }
        });
        m_answer.start(5);
    }

    // Shows the window and enters the box as Tab enters it.
    void Enter()
    {
        window.show();
        Activate();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The window active again, as the window system makes it once a warning has closed.
    void Activate()
    {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
    }

    // Types `keys` into the box one key per turn of the event loop, as the user does; a warning
    // a key brings is answered, and the window is active again before the next key.
    void TypeKeyByKey(const QString& keys)
    {
        for (const QChar key : keys) {
            QTest::keyClicks(box, QString(key));
            QApplication::processEvents();
            if (QApplication::activeWindow() != &window)
                Activate();
            ASSERT_EVENTUALLY(box->hasFocus());
            QApplication::processEvents();
        }
    }

    QWidget window;
    QLineEdit* box = nullptr;
    QLineEdit* next = nullptr;
    QStringList warnings;

private:
    QTimer m_answer;
};

// Where the box's cursor stands and what it selects, as one text for a readable failure.
QString SeenIn(const QLineEdit* box)
{
    return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
        .arg(box->text())
        .arg(box->cursorPosition())
        .arg(box->selectedText());
}

}  // namespace

// A key the box cannot hold is refused in the invalid-value warning, never dropped without a
// word; the other decimal mark types the user's separator. The keys are typed one by one into
// the shown box that has the focus, as the user types them, whether or not the box was given
// the rule of a box of free text as well, before or after its number handlers: the separator the
// key filter types is the user's own key, and the box goes on after it (1,5 never becomes 5).
// The keys after a refused one go on where the typing stood.
TEST_F(ControlUtilsTest, NumericBoxTakesTypedKeysThroughTheFilter)
{
    struct Row {
        qint16 comma;
        int mode;
        int maxDigits;
        const char* typed;
        const char* shown;
        int warnings;
    };
    const Row rows[] = {
        {0, kRealNumber, 0, "1,5", "1.5", 0},
        {1, kRealNumber, 0, "1.5", "1,5", 0},
        {1, kRealNumber, 0, "1,5e-3", "1,5e-3", 0},
        {1, kRealNumber, 0, "0.125", "0,125", 0},
        {0, kRealNumber, 0, "1e-5-", "1e-5", 1},  // one sign, after the exponent letter only
        {0, kRealNumber, 0, "2.5.", "2.5", 1},    // one separator
        {1, kRealNumber, 0, "2,5,", "2,5", 1},
        {1, kRealNumber, 0, "2,5.7", "2,57", 1},
        {0, kRealNumber, 0, "-", "", 1},  // no value below 0
        {0, kWholeNumber, 0, "24.", "24", 1},
        {1, kWholeNumber, 0, "47,", "47", 1},
        {1, kWholeNumber, 4, "12345", "1234", 1},
    };
    using Rules = NumberBoxWindow::Rules;
    for (const Rules rules : {Rules::NumberHandlers, Rules::FreeTextRuleBefore, Rules::FreeTextRuleAfter}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.typed << ", rules " << int(rules));
            Model().DecimalComma = row.comma;
            NumberBoxWindow w(row.mode, row.maxDigits, rules);
            w.Enter();
            w.TypeKeyByKey(QString::fromLatin1(row.typed));
            if (HasFatalFailure())
                return;
            EXPECT_EQ(w.box->text().toStdString(), row.shown);
            EXPECT_EQ(w.warnings.size(), row.warnings) << w.warnings.join(" | ").toStdString();
        }
    }
}

// A key refused while a number is typed (a letter, a second decimal mark, a sign where none
// may stand) changes nothing in the box: once the warning is answered, the box shows what was
// typed, with the cursor and the selection where the user left them, and the keys typed on go
// there; the edit goes on and is ended once, when the box is left.
TEST_F(ControlUtilsTest, ARefusedKeyLeavesWhatWasTypedAndTheCursorWhereItStood)
{
    struct Row {
        const char* name;
        qint16 comma;
        int mode;
        const char* typed;
        std::vector<QKeyCombination> moves;  // the user's keys after the typing
        char refused;
        const char* seen;  // the box after the warning
        const char* more;  // typed on
        const char* shown;
    };
    const Row rows[] = {
        {"a letter at the end", 0, kRealNumber, "12", {}, 'a', "\"12\", cursor 2, selected \"\"", "5", "125"},
        {"a second point before the number",
         0,
         kRealNumber,
         "2.5",
         {Qt::Key_Home},
         '.',
         "\"2.5\", cursor 0, selected \"\"",
         "1",
         "12.5"},
        {"a point for a second comma",
         1,
         kRealNumber,
         "2,5",
         {Qt::Key_Left},
         '.',
         "\"2,5\", cursor 2, selected \"\"",
         "7",
         "2,75"},
        {"a letter over a selected digit",
         0,
         kRealNumber,
         "125",
         {Qt::SHIFT | Qt::Key_Left},
         'x',
         "\"125\", cursor 2, selected \"5\"",
         "6",
         "126"},
        {"a letter over digits selected leftwards",
         0,
         kRealNumber,
         "1250",
         {Qt::Key_Left, Qt::Key_Left, Qt::SHIFT | Qt::Key_Left},
         'x',
         "\"1250\", cursor 1, selected \"2\"",
         "3",
         "1350"},
        {"a sign after the exponent's digit",
         0,
         kRealNumber,
         "1e5",
         {},
         '-',
         "\"1e5\", cursor 3, selected \"\"",
         "0",
         "1e50"},
        {"a point in a whole number", 0, kWholeNumber, "24", {}, '.', "\"24\", cursor 2, selected \"\"", "7", "247"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Model().DecimalComma = r.comma;
        NumberBoxWindow w(r.mode);
        QStringList ended;
        InstallEditDoneHandler(w.box, [&] { ended.append(w.box->text()); });
        w.Enter();
        w.TypeKeyByKey(QString::fromLatin1(r.typed));
        for (const QKeyCombination key : r.moves) {
            QTest::keyClick(w.box, key.key(), key.keyboardModifiers());
            QApplication::processEvents();
        }
        w.TypeKeyByKey(QString(QChar::fromLatin1(r.refused)));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(w.warnings.size(), 1);
        EXPECT_EQ(SeenIn(w.box).toStdString(), r.seen);
        w.TypeKeyByKey(QString::fromLatin1(r.more));
        EXPECT_EQ(w.box->text().toStdString(), r.shown);
        QTest::keyClick(w.box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(ended.join(u'|').toStdString(), r.shown);
    }
}

TEST_F(ControlUtilsTest, SelectedTextDoesNotBlockTheKeyThatReplacesIt)
{
    Model().DecimalComma = 0;
    QLineEdit box;
    InstallNumericBoxHandlers(&box, kRealNumber);
    box.setText(QStringLiteral("0.5"));
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral(".25"));
    EXPECT_EQ(box.text(), QStringLiteral(".25"));
}

TEST_F(ControlUtilsTest, EnterMovesToTheNextControlAndFocusSelectsAll)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    InstallNumericBoxHandlers(first, kRealNumber);
    InstallNumericBoxHandlers(second, kRealNumber);
    second->setText(QStringLiteral("12.5"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("3"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(first->text(), QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), second);
    ASSERT_EVENTUALLY(second->selectedText() == QStringLiteral("12.5"));
}

// Alt and a letter or digit is an access key: with its control disabled (or none having it)
// the key must not reach a box as the bare character. Without Alt the same keys still type.
// A third-level character is no access key: "@" of AltGr+Q on a German layout types, whether
// the set-up reports it without a modifier, with Alt or with Ctrl+Alt, and a number box
// refuses it in the warning as it refuses it typed without Alt.
TEST_F(ControlUtilsTest, AnAccessKeyNeverTypesIntoABoxAndAThirdLevelCharacterDoes)
{
    Model().DecimalComma = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* next = new QPushButton(QStringLiteral("&Next >"), &window);
    next->setEnabled(false);
    auto* number = new QLineEdit(QStringLiteral("24"), &window);
    InstallNumericBoxHandlers(number, kRealNumber);
    auto* name = new QLineEdit(QStringLiteral("case"), &window);
    auto* comment = new QPlainTextEdit(QStringLiteral("note"), &window);
    auto* unit = new QComboBox(&window);
    unit->addItems({QStringLiteral("mg"), QStringLiteral("ng")});
    auto* count = new QSpinBox(&window);
    count->setValue(3);
    for (QWidget* control : std::initializer_list<QWidget*>{next, number, name, comment, unit, count})
        layout->addWidget(control);
    KeepAltKeysOutOfBoxes(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
    QStringList warnings;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&warnings] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warnings.append(message->objectName());
            message->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(5);

    const auto valueOf = [&](QWidget* box) {
        if (box == number || box == name)
            return static_cast<QLineEdit*>(box)->text();
        if (box == comment)
            return comment->toPlainText();
        return box == unit ? unit->currentText() : count->text();
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    struct Row {
        QWidget* box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;   // what the key types (UTF-8); null: the key's own character
        const char* value;  // the box's value after the key
        int warnings;       // invalid-value warnings so far
    };
    const Row rows[] = {
        {number, Qt::Key_N, Qt::AltModifier, nullptr, "24", 0},
        {number, Qt::Key_5, Qt::AltModifier, nullptr, "24", 0},
        {number, Qt::Key_5, Qt::NoModifier, nullptr, "245", 0},
        {number, Qt::Key_At, Qt::AltModifier, "@", "245", 1},
        {number, Qt::Key_Q, ctrlAlt, "@", "245", 2},
        {number, Qt::Key_6, ctrlAlt, nullptr, "2456", 2},
        {name, Qt::Key_N, Qt::AltModifier, nullptr, "case", 2},
        {name, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, nullptr, "case", 2},
        {name, Qt::Key_N, Qt::NoModifier, nullptr, "casen", 2},
        {name, Qt::Key_At, Qt::AltModifier, "@", "casen@", 2},
        {name, Qt::Key_Q, Qt::AltModifier, "@", "casen@@", 2},
        {name, Qt::Key_Q, ctrlAlt, "@", "casen@@@", 2},
        {name, Qt::Key_L, Qt::AltModifier, "\u0142", "casen@@@\u0142", 2},  // AltGr+L of a Polish layout
        {name, Qt::Key_A, ctrlAlt, "\u0105", "casen@@@\u0142\u0105", 2},
        // AltGr as the X server reports it: no modifier, the key of the character typed.
        {name, Qt::Key_At, Qt::NoModifier, "@", "casen@@@\u0142\u0105@", 2},
        {name, Qt::Key_BraceLeft, Qt::NoModifier, "{", "casen@@@\u0142\u0105@{", 2},
        {name, Qt::Key_BraceRight, Qt::NoModifier, "}", "casen@@@\u0142\u0105@{}", 2},
        {comment, Qt::Key_N, Qt::AltModifier, nullptr, "note", 2},
        {comment, Qt::Key_S, Qt::NoModifier, nullptr, "notes", 2},
        {comment, Qt::Key_At, Qt::AltModifier, "@", "notes@", 2},
        {comment, Qt::Key_Q, ctrlAlt, "@", "notes@@", 2},
        {unit, Qt::Key_N, Qt::AltModifier, nullptr, "mg", 2},
        {unit, Qt::Key_N, Qt::NoModifier, nullptr, "ng", 2},
        {count, Qt::Key_7, Qt::AltModifier, nullptr, "3", 2},
        {count, Qt::Key_7, Qt::NoModifier, nullptr, "37", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.box->metaObject()->className() << " "
                                          << QKeySequence(r.modifiers | r.key).toString().toStdString() << " "
                                          << (r.text != nullptr ? r.text : ""));
        r.box->setFocus();
        // The user takes the cursor to the end of the text.
        if (qobject_cast<QLineEdit*>(r.box) != nullptr || r.box == count)
            QTest::keyClick(r.box, Qt::Key_End);
        else if (r.box == comment)
            comment->moveCursor(QTextCursor::End);
        if (r.text == nullptr)
            QTest::keyClick(r.box, r.key, r.modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, r.box, r.key, QString::fromUtf8(r.text), r.modifiers);
        EXPECT_EQ(valueOf(r.box).toStdString(), r.value);
        EXPECT_EQ(warnings.size(), r.warnings) << warnings.join(" | ").toStdString();
    }
    EXPECT_EQ(warnings, QStringList(2, QStringLiteral("msgInvalidValue")));
}

// A command given by its access key, its shortcut, the menu or a toolbar button leaves the focus
// in the box typed into; it first has the box do what leaving it does, as the click on a
// button that takes the focus does, and hands it back as it was: a box that selects its text
// when the user enters it keeps its cursor after the keys typed, so that the next key goes on
// from there. A box that refuses what it holds when it is left shows a message; then the command
// does not run, and the user is back in the box. Enter ends the edit without a command.
// A box whose text the program sets meanwhile, the command (a value it worked out) or the box's
// leaving (the value shown in the form the box keeps it in), is selected instead: the next key
// replaces the value written rather than being put after it. A paste of the user's own is no
// text the program set: the typing goes on after it.
TEST_F(ControlUtilsTest, ACommandByKeyOrToolbarFirstLeavesTheBoxTypedInto)
{
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* box = new QLineEdit(central);
    InstallSelectAllOnFocus(box);
    auto* go = new QPushButton(QStringLiteral("&Go"), central);
    layout->addWidget(box);
    layout->addWidget(go);
    window.setCentralWidget(central);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* save = file->addAction(QStringLiteral("&Save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QToolBar* tools = window.addToolBar(QStringLiteral("tools"));
    tools->setFocusPolicy(Qt::NoFocus);
    QAction* print = tools->addAction(QStringLiteral("Print"));
    auto* printButton = qobject_cast<QToolButton*>(tools->widgetForAction(print));
    ASSERT_NE(printButton, nullptr);
    ASSERT_EQ(printButton->focusPolicy(), Qt::NoFocus);

    // What happened, in order: the box's comparison with the text it compared, the commands.
    QStringList happened;
    // The value the commands write into the box (a value worked out from it), or none.
    QString written;
    InstallEditDoneHandler(box, [&] {
        happened.append(QStringLiteral("compared ") + box->text());
        // A number the box cannot take is refused with a message, once for each text.
        if (box->text() == QStringLiteral("13") && !happened.contains(QStringLiteral("refused 13"))) {
            happened.append(QStringLiteral("refused 13"));
            QMessageBox::warning(&window, QStringLiteral("PERM-SIM"), QStringLiteral("13 is refused"));
        }
        // 12 is shown as the box keeps it once it is taken.
        if (box->text() == QStringLiteral("12"))
            box->setText(QStringLiteral("1.20000E+01"));
    });
    const auto given = [&](const char* command) {
        happened.append(QString::fromLatin1(command) + u' ' + box->text());
        if (!written.isEmpty())
            box->setText(written);
    };
    QObject::connect(go, &QPushButton::clicked, [&] { given("go"); });
    QObject::connect(save, &QAction::triggered, [&] { given("save"); });
    QObject::connect(print, &QAction::triggered, [&] { given("print"); });
    LeaveBoxBeforeKeyCommands(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.append(message->text());
            message->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(5);

    enum class Road { AccessKey, Shortcut, MenuKeys, ToolbarClick, ButtonClick, Enter, Paste };
    struct Row {
        const char* road;
        Road way;
        const char* typed;
        QStringList happened;
        bool focusStays;
        const char* writes = "";  // what the command writes into the box
        const char* shown = "";   // the box's text after it, when neither that nor what was typed
    };
    const Row rows[] = {
        {"access key", Road::AccessKey, "5", {"compared 5", "go 5"}, true},
        {"shortcut", Road::Shortcut, "6", {"compared 6", "save 6"}, true},
        {"menu by keys", Road::MenuKeys, "7", {"compared 7", "save 7"}, true},
        {"toolbar", Road::ToolbarClick, "8", {"compared 8", "print 8"}, true},
        {"button click", Road::ButtonClick, "9", {"compared 9", "go 9"}, false},
        {"Enter", Road::Enter, "4", {"compared 4"}, true},
        {"access key, refused", Road::AccessKey, "13", {"compared 13", "refused 13"}, true},
        {"shortcut, refused", Road::Shortcut, "13", {"compared 13", "refused 13"}, true},
        {"toolbar, refused", Road::ToolbarClick, "13", {"compared 13", "refused 13"}, true},
        {"access key, writing the box", Road::AccessKey, "5", {"compared 5", "go 5"}, true, "2.5E+03"},
        {"shortcut, writing the box", Road::Shortcut, "6", {"compared 6", "save 6"}, true, "3.6E+03"},
        {"menu by keys, writing the box", Road::MenuKeys, "7", {"compared 7", "save 7"}, true, "4.9E+03"},
        {"toolbar, writing the box", Road::ToolbarClick, "8", {"compared 8", "print 8"}, true, "6.4E+03"},
        {"access key, the box rewritten as it is left",
         Road::AccessKey,
         "12",
         {"compared 12", "go 1.20000E+01"},
         true,
         "",
         "1.20000E+01"},
        {"Enter, the box rewritten", Road::Enter, "12", {"compared 12"}, true, "", "1.20000E+01"},
        {"a paste by its shortcut", Road::Paste, "1", {}, true, "", "17"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        // The box entered has selected its text before the user's first key.
        QApplication::processEvents();
        box->selectAll();
        happened.clear();
        told.clear();
        written = QString::fromLatin1(r.writes);
        QTest::keyClicks(box, QString::fromLatin1(r.typed));
        ASSERT_EQ(happened, QStringList());
        switch (r.way) {
        case Road::AccessKey:
            QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
            break;
        case Road::Shortcut:
            QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
            break;
        case Road::MenuKeys:
            QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
            ASSERT_EVENTUALLY(file->isVisible());
            QTest::keyClick(file, Qt::Key_S);
            break;
        case Road::ToolbarClick:
            QTest::mouseClick(printButton, Qt::LeftButton);
            break;
        case Road::ButtonClick:
            QTest::mouseClick(go, Qt::LeftButton);
            break;
        case Road::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Road::Paste:
            QGuiApplication::clipboard()->setText(QStringLiteral("7"));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        // The click of an access key comes a moment after the key; every row ends with its
        // last event, which the list is waited for.
        if (!r.happened.isEmpty()) {
            const QString last = r.happened.last();
            ASSERT_EVENTUALLY(happened.contains(last)) << happened.join(" | ").toStdString();
        }
        QApplication::processEvents();
        EXPECT_EQ(happened.join(" | ").toStdString(), r.happened.join(" | ").toStdString());
        EXPECT_FALSE(go->isDown());
        EXPECT_EQ(told, r.typed == QStringLiteral("13") ? QStringList{QStringLiteral("13 is refused")} : QStringList());
        EXPECT_EQ(window.focusWidget() == box, r.focusStays);
        const std::string shown = *r.shown != '\0' ? r.shown : *r.writes != '\0' ? r.writes : r.typed;
        EXPECT_EQ(box->text().toStdString(), shown);
        if (r.focusStays && told.isEmpty()) {
            // The text the program set is selected; the user's own goes on from the cursor.
            const bool set = shown != r.typed && r.way != Road::Paste;
            EXPECT_EQ(box->selectedText().toStdString(), set ? shown : std::string());
            EXPECT_EQ(box->cursorPosition(), box->text().size());
            QTest::keyClicks(box, QStringLiteral("0"));
            EXPECT_EQ(box->text().toStdString(), (set ? std::string() : shown) + "0");
        }
    }
}

TEST_F(ControlUtilsTest, TextBoxFontAndInputMethodFollowTheCountry)
{
    struct Row {
        const char* country;
        const char* family;
        int points;
        bool inputMethod;
    };
    const Row rows[] = {{"JAPAN", "MS UI Gothic", 10, false}, {"GERMANY", "Tahoma", 9, true}, {"", "Tahoma", 9, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.country);
        Model().UiCountry = QString::fromLatin1(row.country);
        QLineEdit box;
        ApplyTextBoxFont(&box);
        EXPECT_EQ(box.font().family(), QString::fromLatin1(row.family));
        EXPECT_EQ(box.font().pointSize(), row.points);
        EXPECT_EQ(box.maxLength(), 256);
        EXPECT_EQ(box.testAttribute(Qt::WA_InputMethodEnabled), row.inputMethod);
        // Enabling a box again must not switch the input method back on.
        SetTextBoxEnabled(&box, false);
        SetTextBoxEnabled(&box, true);
        EXPECT_EQ(box.testAttribute(Qt::WA_InputMethodEnabled), row.inputMethod);
    }
}

TEST_F(ControlUtilsTest, EnabledAndDisabledBoxesLookAndActAccordingly)
{
    QLineEdit box;
    SetTextBoxEnabled(&box, false);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.palette().color(QPalette::Base), box.palette().color(QPalette::Button));
    SetTextBoxEnabled(&box, true);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(ControlUtilsTest, ResetEmptiesAndAligns)
{
    Model().UiCountry = QStringLiteral("JAPAN");
    QLineEdit box(QStringLiteral("12"));
    ResetTextBox(&box, Qt::AlignRight);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));

    QLabel label(QStringLiteral("5"));
    ResetLabel(&label, Qt::AlignHCenter);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_EQ(label.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(ControlUtilsTest, InvalidValueWarningDisablesTheFormAndReturnsTheFocus)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit(&form);
    auto* box = new QLineEdit(&form);
    layout->addWidget(other);
    layout->addWidget(box);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kEventWaitMs));
    other->setFocus();

    QString shownText, shownTitle;
    bool formEnabledMeanwhile = true;
    QTimer::singleShot(0, [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(message, nullptr);
        shownText = message->text();
        shownTitle = message->windowTitle();
        formEnabledMeanwhile = form.isEnabled();
        message->accept();
    });
    WarnInvalidValue(&form, QStringLiteral("Thickness is invalid."), box);
    EXPECT_EQ(shownText, QStringLiteral("Thickness is invalid. Enter the valid value (> 0)."));
    EXPECT_EQ(shownTitle, QStringLiteral("PERM-SIM"));
    EXPECT_FALSE(formEnabledMeanwhile);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.focusWidget(), box);
}

// The readers take the whole text as a number: a box whose text is not one, or one not yet
// finished, gives no value at all, never 0 or the number it begins with; a label (which only the
// program writes) reads as 0 then. White space at either end, line ends included, is no part of
// the number.
TEST_F(ControlUtilsTest, ReadersTakeTheWholeNumberWithTheProgramSeparator)
{
    struct Row {
        qint16 comma;
        const char* text;
        std::optional<double> value;
        qint16 whole;
    };
    const std::nullopt_t none = std::nullopt;
    const Row rows[] = {
        {0, "", 0.0, 0},
        {0, "  12.5", 12.5, 12},
        {0, "1.5e3", 1500.0, 1500},
        {0, "1.5E-2", 0.015, 0},
        {0, "1.5\n", 1.5, 1},  // a cell copied from a spreadsheet
        {1, "2,5\r\n", 2.5, 2},
        {0, "1 2.5", none, 0},
        {0, "2.5 mg", none, 0},
        {0, "1e", none, 0},  // on the way to "1e4": never 1
        {0, "1.5E+", none, 0},
        {1, "2,5e-", none, 0},
        {0, "-", none, 0},
        {1, ",", none, 0},
        {0, "abc", none, 0},
        {0, "2.9", 2.9, 2},
        {0, "-2.5", -2.5, -3},     // rounded down, not towards zero
        {0, "40000", 40000.0, 0},  // does not fit 16 bits
        {0, "-32768.5", -32768.5, 0},
        {0, "32767.9", 32767.9, 32767},
        {0, "1e999", none, 0},  // not finite
        {1, "1,5", 1.5, 1},
        {1, "2,5E+2", 250.0, 250},
        {1, "1.5", none, 0},  // the other mark is refused, never read as 1
        {0, "1,5", none, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("\"%1\" comma %2").arg(row.text).arg(row.comma).toStdString());
        Model().DecimalComma = row.comma;
        const QLineEdit box(QString::fromLatin1(row.text));
        const QLabel label(QString::fromLatin1(row.text));
        EXPECT_EQ(ReadTextBoxDouble(&box), row.value);
        EXPECT_EQ(ReadTextBoxInteger(&box), row.whole);
        EXPECT_DOUBLE_EQ(ReadLabelDouble(&label), row.value.value_or(0.0));
        EXPECT_EQ(ReadLabelInteger(&label), row.whole);
    }
}

// What the key filter lets through, typed key by key into the shown box with the focus, the
// readers take whole, either decimal mark standing for the user's separator, whichever rules
// the box was given besides its number handlers.
TEST_F(ControlUtilsTest, WhatTheKeyFilterLetsThroughTheReaderReadsWhole)
{
    struct Row {
        qint16 comma;
        const char* typed;
        double value;
    };
    const Row rows[] = {
        {0, "1.5e-3", 0.0015}, {1, "1,5e-3", 0.0015}, {1, "1.5", 1.5},  // either mark is the user's separator
        {0, "2,75", 2.75},     {1, "0,125", 0.125},   {0, "6e+2", 600}, {1, "0.5E+1", 5},
    };
    using Rules = NumberBoxWindow::Rules;
    for (const Rules rules : {Rules::NumberHandlers, Rules::FreeTextRuleBefore, Rules::FreeTextRuleAfter}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.typed << ", rules " << int(rules));
            Model().DecimalComma = row.comma;
            NumberBoxWindow w(kRealNumber, 0, rules);
            w.Enter();
            w.TypeKeyByKey(QString::fromLatin1(row.typed));
            if (HasFatalFailure())
                return;
            EXPECT_EQ(ReadTextBoxDouble(w.box), row.value);
            EXPECT_EQ(DecimalSeparator(), row.comma ? QChar(',') : QChar('.'));
            EXPECT_EQ(w.warnings, QStringList());
        }
    }
}

// A numeric box the user leaves holding no number ("1e" on the way to "1e4", a lone "-" or ",")
// refuses it: by Tab, a click on another box, or a command by its access key, the warning names
// the box by the label that is its buddy (or by the caption it was given), the focus goes back
// into the box, which keeps what was typed, selected so that the next key replaces it, and ends
// no edit, and the command does not run.
// Another window coming to the front refuses nothing but ends no edit either, of a whole number
// too. A whole number, one too large for a double included, leaves, and so does one pasted with
// the line end a spreadsheet copies with a cell. A text pasted with a line end is quoted without
// it, on the message's line; one that is a number with the other decimal mark is told the
// decimal sign.
TEST_F(ControlUtilsTest, ANumericBoxLeftHoldingNoNumberRefusesItNamingTheBox)
{
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* caption = new QLabel(QStringLiteral("&Dose [mg]:"), central);
    auto* dose = new QLineEdit(central);
    caption->setBuddy(dose);
    auto* time = new QLineEdit(central);
    auto* go = new QPushButton(QStringLiteral("&Go"), central);
    for (QWidget* control : {static_cast<QWidget*>(caption), static_cast<QWidget*>(dose), static_cast<QWidget*>(time),
                             static_cast<QWidget*>(go)})
        layout->addWidget(control);
    window.setCentralWidget(central);
    InstallNumericBoxHandlers(dose, kRealNumber);
    InstallNumericBoxHandlers(time, kRealNumber, 0, [] { return QStringLiteral("Infusion Time [h]"); });
    QStringList happened;
    InstallEditDoneHandler(dose, [&] { happened.append(QStringLiteral("dose done ") + dose->text()); });
    QObject::connect(go, &QPushButton::clicked, [&] { happened.append(QStringLiteral("go")); });
    LeaveBoxBeforeKeyCommands(&window);
    window.show();
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.append(message->objectName() + QStringLiteral(": ") + message->text());
            message->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(5);

    enum class Road { Tab, ClickOnTime, AccessKey, OtherWindow };
    struct Row {
        const char* road;
        qint16 comma;
        QLineEdit* box;
        Road way;
        const char* typed;
        const char* named;  // null: the box is left
        bool pasted = false;
        // What the message says of the text; null: the text quoted, and that it is no number.
        const char* says = nullptr;
    };
    const Row rows[] = {
        {"Tab", 0, dose, Road::Tab, "1e", "Dose [mg]"},
        {"Tab, exponent sign", 0, dose, Road::Tab, "1.5E+", "Dose [mg]"},
        {"Tab, a lone point, comma", 1, dose, Road::Tab, ",", "Dose [mg]"},
        {"Tab, the caption given", 0, time, Road::Tab, "2e-", "Infusion Time [h]"},
        {"click on another box", 0, dose, Road::ClickOnTime, "1e", "Dose [mg]"},
        {"access key", 1, dose, Road::AccessKey, "2,5e", "Dose [mg]"},
        {"another window", 0, dose, Road::OtherWindow, "1e", nullptr},
        {"another window, a whole number", 0, dose, Road::OtherWindow, "15", nullptr},
        {"Tab, a whole number", 0, dose, Road::Tab, "1e4", nullptr},
        {"Tab, pasted with a line end", 0, dose, Road::Tab, "1.5\n", nullptr, true},
        {"Tab, pasted with CR LF, comma", 1, dose, Road::Tab, "2,5\r\n", nullptr, true},
        {"Tab, no number pasted with a line end", 0, dose, Road::Tab, "4x\n", "Dose [mg]", true,
         "\"4x\" is not a number this box can hold."},
        {"Tab, no number pasted with CR LF, comma", 1, dose, Road::Tab, "4x\r\n", "Dose [mg]", true,
         "\"4x\" is not a number this box can hold."},
        {"Tab, a point pasted, comma", 1, dose, Road::Tab, "0.5", "Dose [mg]", true,
         "\"0.5\" is not a number this box can hold. The decimal sign is \",\"."},
        {"Tab, a comma pasted, point", 0, dose, Road::Tab, "0,5", "Dose [mg]", true,
         "\"0,5\" is not a number this box can hold. The decimal sign is \".\"."},
        {"Tab, a number too large", 0, dose, Road::Tab, "1e999", nullptr},
    };
    QWidget other;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        Model().DecimalComma = r.comma;
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
        r.box->clear();
        r.box->setFocus();
        const QString typed = QString::fromLatin1(r.typed);
        if (r.pasted) {
            // Pasted, as a cell copied from a spreadsheet or a text from another program.
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(r.box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(r.box, typed);
        }
        ASSERT_EQ(r.box->text(), typed);
        happened.clear();
        told.clear();
        switch (r.way) {
        case Road::Tab:
            QTest::keyClick(r.box, Qt::Key_Tab);
            break;
        case Road::ClickOnTime:
            QTest::mouseClick(time, Qt::LeftButton);
            break;
        case Road::AccessKey:
            QTest::keyClick(r.box, Qt::Key_G, Qt::AltModifier);
            break;
        case Road::OtherWindow:
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kEventWaitMs));
            break;
        }
        QApplication::processEvents();
        other.hide();
        if (r.named == nullptr) {
            EXPECT_EQ(told, QStringList());
            if (r.pasted) {
                EXPECT_EQ(ReadTextBoxDouble(r.box), QString(typed).replace(u',', u'.').toDouble());
            }
            if (r.way == Road::Tab) {
                EXPECT_NE(window.focusWidget(), r.box);
                EXPECT_EQ(happened, QStringList{QStringLiteral("dose done ") + QString::fromLatin1(r.typed)});
            } else {
                EXPECT_EQ(happened, QStringList());
            }
            continue;
        }
        const QString says = r.says != nullptr ? QString::fromLatin1(r.says)
                                               : QStringLiteral("\"%1\" is not a number this box can hold.").arg(typed);
        EXPECT_EQ(told, QStringList{QStringLiteral("msgInvalidValue: %1: %2 Enter the valid value (> 0).")
                                        .arg(QString::fromLatin1(r.named), says)});
        EXPECT_EQ(window.focusWidget(), r.box);
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.typed));
        EXPECT_EQ(happened, QStringList());
        // The box comes back from the message selected, once its window is active again as the
        // window manager makes it: what is typed next replaces the text refused instead of being
        // put after it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
        ASSERT_EVENTUALLY(r.box->selectedText() == r.box->text());
        QTest::keyClicks(r.box, QStringLiteral("7"));
        EXPECT_EQ(r.box->text(), QStringLiteral("7"));
    }
}

TEST(ShowForm, ShowsModelessAndRestoresThePointer)
{
    QWidget opener;
    QWidget form;
    ShowForm(&opener, &form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ShowForm(&opener, &form);  // an open form is only brought forward
    EXPECT_TRUE(form.isVisible());
    ShowForm(&opener, nullptr);
    BringFormToFront(&form);
    BringFormToFront(nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
