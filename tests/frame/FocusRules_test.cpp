#include "FocusRules.h"

#include "ControlUtils.h"
#include "EventWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where the box's cursor stands and what it selects, as one text for a readable failure.
QString SeenIn(const QLineEdit* box)
{
    return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
        .arg(box->text())
        .arg(box->cursorPosition())
        .arg(box->selectedText());
}

void Activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kEventWaitMs));
}

// The user's click into the box between characters `position` - 1 and `position`.
void ClickAt(QLineEdit* box, int position)
{
    for (int x = 0; x < box->width(); ++x) {
        if (box->cursorPositionAt(QPoint(x, box->height() / 2)) == position) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
            return;
        }
    }
    FAIL() << "no point of the box puts the cursor at " << position;
}

// A window with a number box and a box of free text, and another window of the program (an
// aid, a dialog) that can take the focus from it.
struct Windows {
    QWidget main;
    QLineEdit* number = nullptr;
    QLineEdit* free = nullptr;
    QPlainTextEdit* comment = nullptr;  // a box of free text of several lines
    QWidget aid;

    Windows()
    {
        auto* layout = new QVBoxLayout(&main);
        number = new QLineEdit(&main);
        free = new QLineEdit(&main);
        layout->addWidget(number);
        layout->addWidget(free);
        comment = new QPlainTextEdit(&main);
        layout->addWidget(comment);
        InstallSelectAllOnFocus(comment);
        InstallNumericBoxHandlers(number, kRealNumber);
        InstallSelectAllOnFocus(free);
        main.resize(300, 160);
        aid.resize(100, 40);
    }
};

}  // namespace

// A box comes back as it was only when its text, cursor and selection are all as they were when
// it lost the focus; a box the program wrote meanwhile, even with the text it already held,
// comes back selected, so that the key typed next replaces the value instead of being put into
// it (a value 10^n too large). The same holds for a box the program writes while the user is in
// it. The user's own cursor, placed by a click into the middle, is kept when nothing was
// written: the key goes where the user put it.
TEST(SelectAllOnFocus, ABoxComesBackAsItWasOnlyWhenNothingOfItChanged)
{
    Windows w;
    w.main.show();
    Activate(&w.main);

    struct Road {
        const char* name;
        bool freeText;                         // the box of free text, else the number box
        std::function<void(QLineEdit*)> away;  // takes the focus from the box
        std::function<void(QLineEdit*)> back;  // gives it back
    };
    // A command given in the box, as a key or a menu gives it: the box is left with a menu's focus
    // reason and entered again (LeaveBoxBeforeKeyCommands), then its window shows an aid.
    const auto commandOpensAid = [&w](QLineEdit* box) {
        w.main.setFocus(Qt::PopupFocusReason);
        box->setFocus(Qt::PopupFocusReason);
        w.aid.show();
        Activate(&w.aid);
    };
    const auto aidCloses = [&w](QLineEdit*) {
        w.aid.hide();
        Activate(&w.main);
    };
    const auto otherWindow = [&w](QLineEdit*) {
        w.aid.show();
        Activate(&w.aid);
    };
    const auto menuOpens = [&w](QLineEdit*) { w.main.setFocus(Qt::PopupFocusReason); };
    const auto menuCloses = [](QLineEdit* box) { box->setFocus(Qt::PopupFocusReason); };
    const auto stays = [](QLineEdit*) {};
    const Road roads[] = {
        {"the aid of a command given in the number box", false, commandOpensAid, aidCloses},
        {"the aid of a command given in the box of free text", true, commandOpensAid, aidCloses},
        {"another window, the box of free text", true, otherWindow, aidCloses},
        {"a menu over the number box", false, menuOpens, menuCloses},
        {"a menu over the box of free text", true, menuOpens, menuCloses},
        {"the number box keeps the focus", false, stays, stays},
        {"the box of free text keeps the focus", true, stays, stays},
    };
    struct Write {
        const char* name;
        std::function<void(QLineEdit*)> write;  // what the program does to the box meanwhile
        bool written;
    };
    const Write writes[] = {
        {"nothing", [](QLineEdit*) {}, false},
        {"the text it holds", [](QLineEdit* box) { box->setText(box->text()); }, true},
        {"a new text", [](QLineEdit* box) { box->setText(QStringLiteral("15")); }, true},
        {"the cursor only", [](QLineEdit* box) { box->setCursorPosition(0); }, true},
        {"a selection only", [](QLineEdit* box) { box->setSelection(1, 2); }, true},
        {"the text it holds, as a paste",
         [](QLineEdit* box) {
             box->selectAll();
             box->insert(box->text());
             box->setCursorPosition(0);
         },
         true},
    };
    for (const Road& road : roads) {
        for (const Write& write : writes) {
            SCOPED_TRACE(::testing::Message() << road.name << ", the program writes " << write.name);
            QLineEdit* box = road.freeText ? w.free : w.number;
            Activate(&w.main);
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(box, QStringLiteral("2400"));
            ClickAt(box, 2);
            QApplication::processEvents();
            ASSERT_EQ(SeenIn(box), QStringLiteral("\"2400\", cursor 2, selected \"\""));

            road.away(box);
            if (::testing::Test::HasFatalFailure())
                return;
            write.write(box);
            road.back(box);
            if (::testing::Test::HasFatalFailure())
                return;
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), box);
            const QString held = box->text();
            EXPECT_EQ(SeenIn(box).toStdString(),
                      (write.written ? QStringLiteral("\"%1\", cursor %2, selected \"%1\"").arg(held).arg(held.size())
                                     : QStringLiteral("\"2400\", cursor 2, selected \"\""))
                          .toStdString());
            QTest::keyClicks(box, QStringLiteral("2"));
            EXPECT_EQ(box->text().toStdString(), write.written ? "2" : "24200");
            box->clear();
        }
    }
}

// The user's own moves and edits in the box keep the cursor where they leave it: the keys that
// move it, a click, a double click that selects a word, typing, a paste and an undo by key.
TEST(SelectAllOnFocus, TheUsersOwnMovesAndEditsKeepTheirCursor)
{
    Windows w;
    w.main.show();
    Activate(&w.main);
    struct Move {
        const char* name;
        std::function<void(QLineEdit*)> move;
        const char* seen;  // the box then
    };
    const Move moves[] = {
        {"Home", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Home); }, "\"Batch 12\", cursor 0, selected \"\""},
        {"Shift+Left twice",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
         },
         "\"Batch 12\", cursor 6, selected \"12\""},
        {"a click after the B", [](QLineEdit* box) { ClickAt(box, 1); }, "\"Batch 12\", cursor 1, selected \"\""},
        {"a paste by Ctrl+V",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_Home);
             QApplication::clipboard()->setText(QStringLiteral("A"));
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         },
         "\"ABatch 12\", cursor 1, selected \"\""},
        {"typing, then an undo by Ctrl+Z",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_Home);
             QTest::keyClicks(box, QStringLiteral("x"));
             QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
         },
         "\"Batch 12\", cursor 0, selected \"\""},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        w.free->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(w.free, QStringLiteral("Batch 12"));
        QApplication::processEvents();
        m.move(w.free);
        QApplication::processEvents();
        EXPECT_EQ(SeenIn(w.free).toStdString(), m.seen);
        w.free->clear();
    }
}

// A box of free text of several lines (a case's comment) keeps its cursor when its window comes
// back, so the typing goes on where it stopped; one the program wrote while the window was away,
// even with the text it held, comes back selected.
TEST(SelectAllOnFocus, ABoxOfSeveralLinesComesBackAsItWasOnlyWhenNothingOfItChanged)
{
    Windows w;
    w.main.show();
    struct Write {
        const char* name;
        std::function<void(QPlainTextEdit*)> write;
        const char* typed;  // the box after "X" is typed once the window is back
    };
    const Write writes[] = {
        {"nothing", [](QPlainTextEdit*) {}, "BaXtch 12"},
        {"the text it holds", [](QPlainTextEdit* box) { box->setPlainText(box->toPlainText()); }, "X"},
        {"a new text", [](QPlainTextEdit* box) { box->setPlainText(QStringLiteral("Lot 3")); }, "X"},
        {"the cursor only",
         [](QPlainTextEdit* box) {
             QTextCursor cursor = box->textCursor();
             cursor.setPosition(0);
             box->setTextCursor(cursor);
         },
         "X"},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        Activate(&w.main);
        w.comment->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        w.comment->setPlainText(QString());
        QTest::keyClicks(w.comment, QStringLiteral("Batch 12"));
        QTextCursor cursor = w.comment->textCursor();
        cursor.setPosition(2);
        w.comment->setTextCursor(cursor);
        QApplication::processEvents();
        w.aid.show();
        Activate(&w.aid);
        write.write(w.comment);
        w.aid.hide();
        Activate(&w.main);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w.comment);
        QTest::keyClicks(w.comment, QStringLiteral("X"));
        EXPECT_EQ(w.comment->toPlainText().toStdString(), write.typed);
    }
}

namespace {

// A main window with a menu bar over a box of free text, a number box and a box of several
// lines, as the program's windows have them: Tools > Options opens a dialog, by its menu or its
// shortcut, which the user gives up with Escape.
struct MenuWindow {
    QMainWindow main;
    QLineEdit* free = nullptr;
    QLineEdit* number = nullptr;
    QPlainTextEdit* comment = nullptr;
    QMenu* tools = nullptr;
    QWidget aid;  // another window of the program
    int optionsShown = 0;

    MenuWindow()
    {
        auto* central = new QWidget(&main);
        auto* layout = new QVBoxLayout(central);
        free = new QLineEdit(central);
        number = new QLineEdit(central);
        comment = new QPlainTextEdit(central);
        for (QWidget* box : std::initializer_list<QWidget*>{free, number, comment})
            layout->addWidget(box);
        main.setCentralWidget(central);
        InstallSelectAllOnFocus(free);
        InstallNumericBoxHandlers(number, kRealNumber);
        InstallSelectAllOnFocus(comment);
        tools = main.menuBar()->addMenu(QStringLiteral("&Tools"));
        QAction* options = tools->addAction(QStringLiteral("&Options..."));
        options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        QObject::connect(options, &QAction::triggered, &main, [this] {
            QDialog dialog(&main);
            dialog.setObjectName(QStringLiteral("frmOPTN"));
            ++optionsShown;
            dialog.exec();
        });
        main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Save"));
        KeepAltKeysOutOfBoxes(&main);
        LeaveBoxBeforeKeyCommands(&main);
        main.resize(320, 240);
        aid.resize(100, 40);
    }
};

// What the user sees of a box of one line or several.
QString SeenIn(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return SeenIn(line);
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    const QTextCursor cursor = plain->textCursor();
    return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
        .arg(plain->toPlainText())
        .arg(cursor.position())
        .arg(cursor.selectedText());
}

}  // namespace

// A box comes back from the menu bar, a menu and a command's dialog with the cursor and the
// selection the user left in it, whether the menu bar took the keyboard by an access key, by
// Alt alone or by the mouse: Qt itself drops a box's selection when the menu bar takes the
// keyboard from it, which is no write of the program's, so what is typed next replaces the
// selection only, never the whole text (a Cs of 1.00000E+04 with its "04" selected typed over
// to 1.00000E+05, not to 5). A box of free text keeps them too when another window took the
// focus for a while; a number box is selected then.
TEST(SelectAllOnFocus, ABoxComesBackWithTheSelectionTheUserLeftWhereverTheKeyboardWent)
{
    MenuWindow w;
    w.main.show();
    Activate(&w.main);
    // Escape in the dialog of Tools > Options, as the user gives it up.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog != nullptr && dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    escape.start(5);

    // Escape given to whatever has the keyboard: an open menu, else the menu bar.
    const auto escapeOnce = [] {
        QWidget* to = QApplication::activePopupWidget();
        QTest::keyClick(to != nullptr ? to : QApplication::focusWidget(), Qt::Key_Escape);
    };
    const auto toolsOpen = [&w] { return w.tools->isVisible(); };
    struct Road {
        const char* name;
        std::function<void(QWidget*)> away;  // takes the keyboard from the box and gives it back
        bool numberBoxSelected = false;      // a number box comes back selected (its window left)
    };
    const Road roads[] = {
        {"the Tools menu by its access key, given up",
         [&](QWidget* box) {
             QTest::keyClick(box, Qt::Key_T, Qt::AltModifier);
             ASSERT_EVENTUALLY(toolsOpen());
             escapeOnce();
             ASSERT_EVENTUALLY(!toolsOpen());
             escapeOnce();
         }},
        {"the menu bar by Alt alone, given up",
         [&](QWidget* box) {
             QTest::keyPress(box, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(box, Qt::Key_Alt, Qt::NoModifier);
             ASSERT_EVENTUALLY(QApplication::focusWidget() == w.main.menuBar());
             escapeOnce();
         }},
        {"the Tools menu by mouse, given up by a click on its title",
         [&](QWidget*) {
             QMenuBar* bar = w.main.menuBar();
             const QPoint title = bar->actionGeometry(w.tools->menuAction()).center();
             QTest::mouseClick(bar, Qt::LeftButton, {}, title);
             ASSERT_EVENTUALLY(toolsOpen());
             QTest::mouseClick(w.tools, Qt::LeftButton, {}, w.tools->mapFromGlobal(bar->mapToGlobal(title)));
             ASSERT_EVENTUALLY(!toolsOpen());
             // The window system gives the activation back from the menu's window.
             Activate(&w.main);
         }},
        {"the Tools menu by mouse, given up by Escape twice",
         [&](QWidget*) {
             QMenuBar* bar = w.main.menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.tools->menuAction()).center());
             ASSERT_EVENTUALLY(toolsOpen());
             escapeOnce();
             ASSERT_EVENTUALLY(!toolsOpen());
             Activate(&w.main);
             escapeOnce();
         }},
        {"Tools > Options by the menu's keys, its dialog given up",
         [&](QWidget* box) {
             const int shown = w.optionsShown;
             QTest::keyClick(box, Qt::Key_T, Qt::AltModifier);
             ASSERT_EVENTUALLY(toolsOpen());
             QTest::keyClick(w.tools, Qt::Key_O);
             ASSERT_EVENTUALLY(w.optionsShown > shown && QApplication::activeModalWidget() == nullptr);
             Activate(&w.main);
         }},
        {"Tools > Options by its shortcut, its dialog given up",
         [&](QWidget* box) {
             const int shown = w.optionsShown;
             QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
             ASSERT_EVENTUALLY(w.optionsShown > shown && QApplication::activeModalWidget() == nullptr);
             Activate(&w.main);
         }},
        {"another window and back",
         [&](QWidget*) {
             w.aid.show();
             Activate(&w.aid);
             w.aid.hide();
             Activate(&w.main);
         },
         true},
    };
    struct Box {
        QWidget* box;
        const char* text;
        std::vector<QKeyCombination> select;  // the user's keys that select part of the text
        const char* seen;                     // the box then, and when it comes back
        const char* typed;                    // typed on once it is back
        const char* after;                    // its text then
    };
    const Box boxes[] = {
        {w.free,
         "alpha beta gamma",
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
         "\"alpha beta gamma\", cursor 3, selected \"p\"",
         "Z",
         "alZha beta gamma"},
        {w.free,
         "Time [h] since dose",
         {Qt::Key_End, Qt::SHIFT | Qt::CTRL | Qt::Key_Left},
         "\"Time [h] since dose\", cursor 15, selected \"dose\"",
         "start",
         "Time [h] since start"},
        {w.number,
         "1.00000E+04",
         {Qt::Key_End, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left},
         "\"1.00000E+04\", cursor 9, selected \"04\"",
         "05",
         "1.00000E+05"},
        {w.comment,
         "alpha beta gamma",
         {Qt::CTRL | Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
         "\"alpha beta gamma\", cursor 3, selected \"p\"",
         "Z",
         "alZha beta gamma"},
    };
    for (const Road& road : roads) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(::testing::Message()
                         << road.name << ", " << b.box->metaObject()->className() << " " << b.text);
            Activate(&w.main);
            b.box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(b.box, QString::fromLatin1(b.text));
            for (const QKeyCombination key : b.select) {
                QTest::keyClick(b.box, key.key(), key.keyboardModifiers());
                QApplication::processEvents();
            }
            ASSERT_EQ(SeenIn(b.box).toStdString(), b.seen);

            road.away(b.box);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_EVENTUALLY(QApplication::focusWidget() == b.box);
            QApplication::processEvents();
            const bool selectedWhole = road.numberBoxSelected && b.box == w.number;
            const QString text = QString::fromLatin1(b.text);
            EXPECT_EQ(
                SeenIn(b.box).toStdString(),
                selectedWhole
                    ? QStringLiteral("\"%1\", cursor %2, selected \"%1\"").arg(text).arg(text.size()).toStdString()
                    : b.seen);
            for (const QChar key : QString::fromLatin1(b.typed)) {
                QTest::keyClicks(b.box, key);
                QApplication::processEvents();
            }
            const std::string after = selectedWhole ? b.typed : b.after;
            if (auto* line = qobject_cast<QLineEdit*>(b.box)) {
                EXPECT_EQ(line->text().toStdString(), after);
                line->clear();
            } else {
                EXPECT_EQ(w.comment->toPlainText().toStdString(), after);
                w.comment->clear();
            }
        }
    }
}
