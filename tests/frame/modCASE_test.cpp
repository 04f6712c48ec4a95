// The "PERM-SIM" message boxes of the case commands, offscreen: a text holding a piece too wide for
// a line of the box (a long file name, a path without folders to break at) is broken anywhere,
// inside the box and the screen, with every character kept, so that the name copied from the box
// is the name; any other text is shown by the box's own label.
#include "modCASE.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// While it lives, answers each message box with `button` once the box is up, after `seen` has
// looked at it; counts the boxes answered.
class BoxAnswerer {
public:
    BoxAnswerer(QMessageBox::StandardButton button, std::function<void(QMessageBox*)> seen)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, button, seen = std::move(seen)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            seen(box);
            ++m_answered;
            box->button(button)->click();
        });
        m_timer.start();
    }
    int Answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};

struct Row {
    const char* name;
    QString text;
    bool broken;  // shown in the view that breaks anywhere, not in the label
};

std::vector<Row> Rows()
{
    QString folders;
    for (int i = 0; i < 60; ++i)
        folders += QStringLiteral("/folder%1").arg(i);
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    return {
        {"a short text", QStringLiteral("There is nothing to print."), false},
        {"many words", words.trimmed(), false},
        {"a long path of short folders", QStringLiteral("The folder\n%1\ndoes not exist.").arg(folders), false},
        {"a name of 250 characters",
         QStringLiteral("The case cannot be saved as \"%1\".\nPERM-SIM may not write into the folder\n/tmp/cases")
             .arg(QString(250, u'n')),
         true},
        {"a name of characters outside the basic plane",
         QStringLiteral("Nothing can be printed into \"%1\".").arg(QString::fromUtf8("\xF0\x9D\x90\x80").repeated(120)),
         true},
        {"a path far taller than the screen",
         QStringLiteral("The case cannot be saved as \"/%1\".").arg(QString(20000, u'p')), true},
    };
}

// Checks `box` against `row`: the text inside the box and the box inside the screen, the text as
// given, and the text the box copies.
void CheckBox(QMessageBox* box, const Row& row)
{
    EXPECT_EQ(box->text(), row.text);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry()))
        << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " on " << screen.width() << "x"
        << screen.height();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* view = box->findChild<QTextEdit*>(QStringLiteral("txtMessage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(view != nullptr, row.broken);
    if (view == nullptr) {
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        EXPECT_EQ(label->text(), row.text);
        // No piece of the text is wider than the label.
        EXPECT_LE(label->minimumSizeHint().width(), label->width());
    } else {
        EXPECT_FALSE(label->isVisible());
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(box->rect().contains(view->geometry()));
        EXPECT_EQ(view->toPlainText(), row.text);
        // Every line within the view's width; the lines below its height are scrolled to.
        EXPECT_LE(view->document()->idealWidth(), view->viewport()->width());
        EXPECT_TRUE(view->document()->size().height() <= view->viewport()->height()
                    || view->verticalScrollBar()->isVisible());
        // Copied from the view, the text is the text.
        view->selectAll();
        view->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), row.text);
    }
}

TEST(CaseMessages, APieceWiderThanALineIsBrokenInsideTheBoxWithEveryCharacterKept)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        const BoxAnswerer ok(QMessageBox::Ok, [&row](QMessageBox* box) { CheckBox(box, row); });
        ShowCaseMessage(nullptr, row.text);
        EXPECT_EQ(ok.Answered(), 1);
    }
}

// The question asked before a file is overwritten names the file: a long name is broken alike, and
// the answer is the button clicked.
TEST(CaseMessages, AQuestionNamingALongFileIsBrokenAlikeAndAnsweredByItsButtons)
{
    const Row row{"a name of 250 characters",
                  QStringLiteral("%1.pmsd\nFile already exists. Overwrite?").arg(QString(250, u'n')), true};
    for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(button == QMessageBox::Yes ? "Yes" : "No");
        const BoxAnswerer answer(button, [&row](QMessageBox* box) { CheckBox(box, row); });
        EXPECT_EQ(AskCaseQuestion(nullptr, row.text), button == QMessageBox::Yes);
        EXPECT_EQ(answer.Answered(), 1);
    }
}

}  // namespace
