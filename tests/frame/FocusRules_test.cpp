#include "FocusRules.h"

#include "ControlUtils.h"
#include "EventWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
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
        {"another window, the number box", false, otherWindow, aidCloses},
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

// How the user answers a message or dialog.
enum class By { Escape, Cancel, Ok };

// Answers the message or dialog `open` by `by`.
void Answer(QWidget* open, By by)
{
    if (by == By::Escape) {
        QTest::keyClick(open, Qt::Key_Escape);
    } else if (auto* message = qobject_cast<QMessageBox*>(open)) {
        message->button(by == By::Ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    } else if (auto* buttons = open->findChild<QDialogButtonBox*>()) {
        buttons->button(by == By::Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    }
}

// A main window with a menu bar over a box of free text, a number box and a box of several
// lines, as the program's windows have them: Tools > Options opens a dialog, by its menu or its
// shortcut, which the user gives up with Escape or Cancel, and Help > About shows a message. A
// graph window, another window of the program, has a dialog of its own.
struct MenuWindow {
    QMainWindow main;
    QLineEdit* free = nullptr;
    QLineEdit* number = nullptr;
    QPlainTextEdit* comment = nullptr;
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
    QAction* about = nullptr;
    QWidget aid;  // another window of the program
    QMainWindow graph;
    QPushButton* format = nullptr;  // the graph window's button that opens its dialog
    int optionsShown = 0;
    // What answers the message or dialog open: Escape, Cancel or OK, as the row says.
    std::function<void(QWidget*)> answer = [](QWidget* open) { Answer(open, By::Escape); };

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
            ++optionsShown;
            ShowDialog(&main, QStringLiteral("frmOPTN"));
        });
        main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Save"));
        help = main.menuBar()->addMenu(QStringLiteral("&Help"));
        about = help->addAction(QStringLiteral("&About PERM-SIM"));
        QObject::connect(about, &QAction::triggered, &main, [this] {
            QMessageBox::information(&main, QStringLiteral("PERM-SIM"), QStringLiteral("PERM-SIM 6"));
        });
        KeepAltKeysOutOfBoxes(&main);
        LeaveBoxBeforeKeyCommands(&main);
        main.resize(320, 240);
        aid.resize(100, 40);
        graph.setObjectName(QStringLiteral("frmGRAPH"));
        format = new QPushButton(QStringLiteral("Format..."), &graph);
        graph.setCentralWidget(format);
        QObject::connect(format, &QPushButton::clicked, &graph,
                         [this] { ShowDialog(&graph, QStringLiteral("frmGSTTL")); });
        graph.resize(200, 120);
        QObject::connect(&m_answering, &QTimer::timeout, [this] {
            if (QWidget* open = QApplication::activeModalWidget(); open != nullptr && open->isVisible())
                answer(open);
        });
        m_answering.start(5);
    }

    // A modal dialog named `name` over `parent`, with a Cancel button, as a command's dialog.
    static void ShowDialog(QWidget* parent, const QString& name)
    {
        QDialog dialog(parent);
        dialog.setObjectName(name);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        (new QVBoxLayout(&dialog))->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        dialog.exec();
    }

private:
    QTimer m_answering;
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
// to 1.00000E+05, not to 5), and so when another window took the focus for a while.
TEST(SelectAllOnFocus, ABoxComesBackWithTheSelectionTheUserLeftWhereverTheKeyboardWent)
{
    MenuWindow w;
    w.main.show();
    Activate(&w.main);
    // Escape given to whatever has the keyboard: an open menu, else the menu bar.
    const auto escapeOnce = [] {
        QWidget* to = QApplication::activePopupWidget();
        QTest::keyClick(to != nullptr ? to : QApplication::focusWidget(), Qt::Key_Escape);
    };
    const auto toolsOpen = [&w] { return w.tools->isVisible(); };
    struct Road {
        const char* name;
        std::function<void(QWidget*)> away;  // takes the keyboard from the box and gives it back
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
         }},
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
            EXPECT_EQ(SeenIn(b.box).toStdString(), b.seen);
            for (const QChar key : QString::fromLatin1(b.typed)) {
                QTest::keyClicks(b.box, key);
                QApplication::processEvents();
            }
            if (auto* line = qobject_cast<QLineEdit*>(b.box)) {
                EXPECT_EQ(line->text().toStdString(), b.after);
                line->clear();
            } else {
                EXPECT_EQ(w.comment->toPlainText().toStdString(), b.after);
                w.comment->clear();
            }
        }
    }
}

namespace {

// The window `window` taken to as the user's click takes it, through the window system.
void TakeTo(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_EVENTUALLY(QApplication::activeWindow() == window
                      && QGuiApplication::focusWindow() == window->windowHandle());
}

// The user's keys `keys` typed into `box` one per turn of the event loop.
void Press(QWidget* box, std::initializer_list<QKeyCombination> keys)
{
    for (const QKeyCombination key : keys) {
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
}

}  // namespace

// A box whose focus comes back with its window comes back with the cursor and the selection the
// user left in it, a number box as a box of free text, wherever the focus went: another
// program's window or another window of the program (a graph window) taken to and left, a
// message of the program's own (the end of a run, Help > About by the mouse) answered OK, a
// command's dialog closed by Escape or by Cancel, the graph window's dialog. What is typed next
// goes in at the cursor or replaces the selection only, a selection made leftward included. A box
// the program wrote while its window was away, even with the text it held, comes back selected
// whole: what is typed next replaces the value written.
TEST(SelectAllOnFocus, ABoxComesBackWithItsWindowAsTheUserLeftItUnlessTheProgramWroteIt)
{
    MenuWindow w;
    w.main.show();
    Activate(&w.main);
    int messages = 0;  // the program's own messages answered

    // Takes the focus away with the main window, does `meanwhile` while it is away and brings it
    // back.
    using AwayAndBack = std::function<void(const std::function<void()>& meanwhile)>;
    // The modal window that opens answered by `which`, `meanwhile` done first.
    const auto answeredBy = [&w](By by, const std::function<void()>& meanwhile) {
        w.answer = [by, meanwhile](QWidget* open) {
            meanwhile();
            Answer(open, by);
        };
    };
    const auto options = [&](By by) -> AwayAndBack {
        return [&, by](const std::function<void()>& meanwhile) {
            const int shown = w.optionsShown;
            answeredBy(by, meanwhile);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
            ASSERT_EVENTUALLY(w.optionsShown > shown && QApplication::activeModalWidget() == nullptr);
            Activate(&w.main);
        };
    };
    struct Road {
        const char* name;
        AwayAndBack awayAndBack;
    };
    const Road roads[] = {
        {"another program's window and back",
         [&](const std::function<void()>& meanwhile) {
             QApplication::setActiveWindow(nullptr);
             ASSERT_EVENTUALLY(QApplication::activeWindow() == nullptr);
             meanwhile();
             Activate(&w.main);
         }},
        {"another window of the program and back",
         [&](const std::function<void()>& meanwhile) {
             w.aid.show();
             Activate(&w.aid);
             meanwhile();
             w.aid.hide();
             Activate(&w.main);
         }},
        {"the graph window taken to and left",
         [&](const std::function<void()>& meanwhile) {
             TakeTo(&w.graph);
             meanwhile();
             TakeTo(&w.main);
         }},
        {"a message the program shows by itself, answered OK",
         [&](const std::function<void()>& meanwhile) {
             const int answered = messages;
             answeredBy(By::Ok, meanwhile);
             QTimer::singleShot(0, &w.main, [&] {
                 QMessageBox::information(&w.main, QStringLiteral("PERM-SIM"), QStringLiteral("The run has ended."));
                 ++messages;
             });
             ASSERT_EVENTUALLY(messages > answered);
             Activate(&w.main);
         }},
        {"Help > About by the mouse, its message answered OK",
         [&](const std::function<void()>& meanwhile) {
             answeredBy(By::Ok, meanwhile);
             QMenuBar* bar = w.main.menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.help->menuAction()).center());
             ASSERT_EVENTUALLY(w.help->isVisible());
             QTest::mouseClick(w.help, Qt::LeftButton, {}, w.help->actionGeometry(w.about).center());
             ASSERT_EVENTUALLY(!w.help->isVisible() && QApplication::activeModalWidget() == nullptr);
             Activate(&w.main);
         }},
        {"Tools > Options by its shortcut, closed by Escape", options(By::Escape)},
        {"Tools > Options by its shortcut, closed by Cancel", options(By::Cancel)},
        {"the graph window's dialog closed by Cancel, then the main window",
         [&](const std::function<void()>& meanwhile) {
             TakeTo(&w.graph);
             answeredBy(By::Cancel, meanwhile);
             QTest::mouseClick(w.format, Qt::LeftButton);
             ASSERT_EVENTUALLY(QApplication::activeModalWidget() == nullptr);
             TakeTo(&w.main);
         }},
    };
    struct Left {
        const char* name;
        QLineEdit* box;
        std::initializer_list<QKeyCombination> keys;  // the user's keys after the text is typed
        const char* seen;                             // the box then, and once it is back
        const char* typed;                            // the key typed once it is back
        const char* after;                            // the box's text then
    };
    const QString number = QStringLiteral("2400");
    const QString free = QStringLiteral("alpha beta gamma");
    const Left lefts[] = {
        {"the number box, the cursor only",
         w.number,
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right},
         "\"2400\", cursor 2, selected \"\"",
         "5",
         "24500"},
        {"the number box, 40 selected rightward",
         w.number,
         {Qt::Key_Home, Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
         "\"2400\", cursor 3, selected \"40\"",
         "9",
         "290"},
        {"the number box, 40 selected leftward",
         w.number,
         {Qt::Key_End, Qt::Key_Left, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left},
         "\"2400\", cursor 1, selected \"40\"",
         "9",
         "290"},
        {"the box of free text, the cursor only",
         w.free,
         {Qt::Key_Home, Qt::CTRL | Qt::Key_Right},
         "\"alpha beta gamma\", cursor 6, selected \"\"",
         "Z",
         "alpha Zbeta gamma"},
        {"the box of free text, beta selected rightward",
         w.free,
         {Qt::Key_Home, Qt::CTRL | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right,
          Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
         "\"alpha beta gamma\", cursor 10, selected \"beta\"",
         "Z",
         "alpha Z gamma"},
        {"the box of free text, beta selected leftward",
         w.free,
         {Qt::Key_End, Qt::CTRL | Qt::Key_Left, Qt::Key_Left, Qt::SHIFT | Qt::CTRL | Qt::Key_Left},
         "\"alpha beta gamma\", cursor 6, selected \"beta\"",
         "Z",
         "alpha Z gamma"},
    };
    for (const Road& road : roads) {
        for (const Left& left : lefts) {
            for (const bool written : {false, true}) {
                SCOPED_TRACE(::testing::Message() << road.name << ", " << left.name
                                                  << (written ? ", the program writes the text it holds" : ""));
                Activate(&w.main);
                left.box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                QTest::keyClicks(left.box, left.box == w.number ? number : free);
                Press(left.box, left.keys);
                ASSERT_EQ(SeenIn(left.box).toStdString(), left.seen);

                road.awayAndBack([&] {
                    if (written)
                        left.box->setText(left.box->text());
                });
                if (::testing::Test::HasFatalFailure())
                    return;
                ASSERT_EVENTUALLY(QApplication::focusWidget() == left.box);
                QApplication::processEvents();
                const QString text = left.box->text();
                EXPECT_EQ(
                    SeenIn(left.box).toStdString(),
                    written
                        ? QStringLiteral("\"%1\", cursor %2, selected \"%1\"").arg(text).arg(text.size()).toStdString()
                        : left.seen);
                QTest::keyClicks(left.box, QString::fromLatin1(left.typed));
                EXPECT_EQ(left.box->text().toStdString(), written ? left.typed : left.after);
                left.box->clear();
            }
        }
    }
}

// A number box whose value the program refused in the invalid-value warning comes back selected
// once the warning is answered OK, so that the value typed next replaces the one refused: one
// left holding no number ("1e" left by Tab), one a command given in it refuses (2400 above its
// bound), and one refused while its window was away (by a command of the graph window, which may
// write it as well). Once back, the refusal is over: the menu bar hands the box back. A box
// holding no number that nothing refused ("1e" on the way to "1e4", another window taken to and
// left) and one whose key was refused ("24" and then "a") come back as the user left them.
TEST(SelectAllOnFocus, ABoxWhoseValueTheProgramRefusedComesBackSelected)
{
    MenuWindow w;
    w.answer = [](QWidget* open) { Answer(open, By::Ok); };
    const auto refuse = [&w] {
        WarnInvalidValue(&w.main, QStringLiteral("Dose [mg]: 2400 is too large."), w.number, QStringLiteral("<= 1000"));
    };
    auto* check = new QAction(&w.main);
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    w.main.addAction(check);
    QObject::connect(check, &QAction::triggered, &w.main, refuse);
    w.main.show();
    Activate(&w.main);
    struct Row {
        const char* name;
        const char* typed;
        std::function<void()> awayAndBack;
        const char* seen;  // the box once back
        const char* next;  // typed then
        const char* after;
    };
    const Row rows[] = {
        {"1e left by Tab", "1e",
         [&] {
             QTest::keyClick(w.number, Qt::Key_Tab);
             ASSERT_EVENTUALLY(QApplication::activeModalWidget() == nullptr && w.main.isEnabled());
             Activate(&w.main);
         },
         "\"1e\", cursor 2, selected \"1e\"", "7", "7"},
        {"2400 refused by a command given in it by its shortcut", "2400",
         [&] {
             QTest::keyClick(w.number, Qt::Key_L, Qt::ControlModifier);
             ASSERT_EVENTUALLY(QApplication::activeModalWidget() == nullptr && w.main.isEnabled());
             Activate(&w.main);
         },
         "\"2400\", cursor 4, selected \"2400\"", "7", "7"},
        {"2400 refused by a command of the graph window", "2400",
         [&] {
             TakeTo(&w.graph);
             refuse();
             TakeTo(&w.main);
         },
         "\"2400\", cursor 4, selected \"2400\"", "7", "7"},
        {"2400 refused and written by a command of the graph window", "2400",
         [&] {
             TakeTo(&w.graph);
             refuse();
             w.number->setText(QStringLiteral("1000"));
             TakeTo(&w.main);
         },
         "\"1000\", cursor 4, selected \"1000\"", "7", "7"},
        {"1e on the way to 1e4, another window and back", "1e",
         [&] {
             w.aid.show();
             Activate(&w.aid);
             w.aid.hide();
             Activate(&w.main);
         },
         "\"1e\", cursor 2, selected \"\"", "4", "1e4"},
        {"a key refused", "24",
         [&] {
             QTest::keyClicks(w.number, QStringLiteral("a"));
             ASSERT_EVENTUALLY(QApplication::activeModalWidget() == nullptr && w.main.isEnabled());
             Activate(&w.main);
         },
         "\"24\", cursor 2, selected \"\"", "0", "240"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Activate(&w.main);
        w.number->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(w.number, QString::fromLatin1(r.typed));
        QApplication::processEvents();
        r.awayAndBack();
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EVENTUALLY(QApplication::focusWidget() == w.number);
        QApplication::processEvents();
        EXPECT_EQ(SeenIn(w.number).toStdString(), r.seen);
        QTest::keyClicks(w.number, QString::fromLatin1(r.next));
        EXPECT_EQ(w.number->text().toStdString(), r.after);
        // The refusal is over once the box is back: the menu bar taken by Alt alone and given up
        // hands the box back as the user left it.
        QTest::keyClick(w.number, Qt::Key_Home);
        QTest::keyPress(w.number, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(w.number, Qt::Key_Alt, Qt::NoModifier);
        ASSERT_EVENTUALLY(QApplication::focusWidget() == w.main.menuBar());
        QTest::keyClick(w.main.menuBar(), Qt::Key_Escape);
        ASSERT_EVENTUALLY(QApplication::focusWidget() == w.number);
        QApplication::processEvents();
        EXPECT_EQ(SeenIn(w.number).toStdString(),
                  QStringLiteral("\"%1\", cursor 0, selected \"\"").arg(QString::fromLatin1(r.after)).toStdString());
        w.number->clear();
    }
}
