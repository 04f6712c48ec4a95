#include "FocusRules.h"

#include "ControlUtils.h"
#include "EventWait.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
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
