// The main window's name table: controls and control arrays by name, and the warning that names
// a control the window lacks.
#include "MainForm.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A main window with a few named controls of its own.
class NamedForm : public MainForm {
public:
    NamedForm()
    {
        for (const char* name : {"txtA", "optB(0)", "optB(1)", "optB(3)"}) {
            QWidget* control = QString::fromLatin1(name).startsWith(QLatin1String("opt"))
                                   ? static_cast<QWidget*>(new QRadioButton(this))
                                   : static_cast<QWidget*>(new QLineEdit(this));
            control->setObjectName(QString::fromLatin1(name));
            RegisterControl(control);
        }
    }
};

// Messages of the control-name category while the object lives; others pass on.
class NameWarnings {
public:
    NameWarnings() { m_previous = qInstallMessageHandler(&NameWarnings::Take); }
    ~NameWarnings()
    {
        qInstallMessageHandler(m_previous);
        Taken().clear();
    }
    static QStringList& Taken()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, kControlNameCategory) == 0)
            Taken().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

TEST(MainForm, FindsItsControlsAndArraysByName)
{
    NameWarnings warnings;
    {
        NamedForm form;
        EXPECT_EQ(MainWindow(), &form);
        auto* box = form.Control<QLineEdit>(QStringLiteral("txtA"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("txtA"));
        EXPECT_EQ(MainControl<QLineEdit>(QStringLiteral("txtA")), box);
        // Of another class it is no control of that class.
        EXPECT_EQ(form.Control<QRadioButton>(QStringLiteral("txtA")), nullptr);
        // An array runs from (0) to the first index it lacks, and its end is no missing name.
        const QList<QRadioButton*> options = form.ControlArray<QRadioButton>(QStringLiteral("optB"));
        ASSERT_EQ(options.size(), 2);
        EXPECT_EQ(options[1]->objectName(), QStringLiteral("optB(1)"));
        EXPECT_EQ(MainForm::ElementName(QStringLiteral("optB"), 3), QStringLiteral("optB(3)"));
        // Asking whether a name is there is no lookup of it; an empty name names no control.
        EXPECT_TRUE(form.HasControl(QStringLiteral("optB(3)")));
        EXPECT_FALSE(form.HasControl(QStringLiteral("optB(2)")));
        EXPECT_EQ(form.Control(QString()), nullptr);
    }
    EXPECT_EQ(MainWindow(), nullptr);
    // Without a main window a lookup finds nothing and says nothing.
    EXPECT_EQ(MainControl(QStringLiteral("txtGone")), nullptr);
    EXPECT_TRUE(NameWarnings::Taken().isEmpty()) << NameWarnings::Taken().join('\n').toStdString();
}

TEST(MainForm, SaysOnceWhichNameItLacks)
{
    NameWarnings warnings;
    NamedForm form;
    EXPECT_EQ(form.Control(QStringLiteral("txtLacking")), nullptr);
    EXPECT_EQ(MainControl<QLineEdit>(QStringLiteral("txtLacking")), nullptr);
    EXPECT_EQ(form.Control<QRadioButton>(QStringLiteral("optLacking(2)")), nullptr);
    const QStringList& taken = NameWarnings::Taken();
    ASSERT_EQ(taken.size(), 2) << taken.join('\n').toStdString();
    EXPECT_TRUE(taken[0].contains(QLatin1String("\"txtLacking\""))) << taken[0].toStdString();
    EXPECT_TRUE(taken[1].contains(QLatin1String("\"optLacking(2)\""))) << taken[1].toStdString();
}

// The window tests' main() makes the warning a failure of the test that caused it.
std::unique_ptr<NamedForm>& SharedForm()
{
    static std::unique_ptr<NamedForm> form;
    return form;
}

TEST(MainForm, ALookupOfANameItLacksFailsTheRunningTest)
{
    SharedForm() = std::make_unique<NamedForm>();
    EXPECT_NONFATAL_FAILURE(SharedForm()->Control(QStringLiteral("txtNowhere")), "txtNowhere");
    SharedForm().reset();
}

}  // namespace
