// A loaded main window with its first case, in a program folder of its own, and helpers to
// answer the "PERM-SIM" message boxes that the case commands and dialogs ask.
#pragma once

#include "FrameHooks.h"
#include "frmSPACE.h"
#include "modSTART.h"
#include "modelstate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Lets the test messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Answers every message box that opens while it lives with `button`, noting each text, its
// informative text, its icon and its picture.
class MessageAnswerer : public QObject {
public:
    explicit MessageAnswerer(QMessageBox::StandardButton button) : m_button(button)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { AnswerOpenBoxes(); });
        m_timer.start();
    }
    void SetButton(QMessageBox::StandardButton button) { m_button = button; }
    /// Called for each box found open, before anything of it is taken down or answered.
    void OnEachBox(std::function<void()> seen) { m_seen = std::move(seen); }
    const QStringList& Texts() const { return m_texts; }
    const QStringList& InformativeTexts() const { return m_informativeTexts; }
    const QList<QMessageBox::Icon>& Icons() const { return m_icons; }
    const QList<QImage>& Pictures() const { return m_pictures; }

private:
    void AnswerOpenBoxes()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr || !box->isVisible())
                continue;
            if (m_seen)
                m_seen();
            m_texts.append(box->text());
            m_informativeTexts.append(box->informativeText());
            m_icons.append(box->icon());
            m_pictures.append(box->grab().toImage());
            QAbstractButton* answer = box->button(m_button);
            if (answer == nullptr)
                answer = box->buttons().value(0);
            answer->click();
        }
    }
    QMessageBox::StandardButton m_button;
    std::function<void()> m_seen;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_informativeTexts;
    QList<QMessageBox::Icon> m_icons;
    QList<QImage> m_pictures;
};

class CaseWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Model() = ModelState{};
        Model().AppFolder = QDir(ProgramFolder()).absolutePath() + QLatin1Char('/');
        ASSERT_TRUE(InitializeApplication(Model()));
        m_form = std::make_unique<frmSPACE>();
        m_form->Form_Load();
        m_form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Closing would run the program's shut-down; the window is simply destroyed.
        m_form.reset();
        Hooks() = FrameHooks{};
        Model() = ModelState{};
    }

    frmSPACE& Form() { return *m_form; }
    template <class T = QWidget> T* Ctl(const QString& name)
    {
        T* control = m_form->Control<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QTabBar* Tabs() { return Ctl<QTabBar>(QStringLiteral("tbsD")); }
    QStringList TabCaptions()
    {
        QStringList captions;
        for (int i = 0; i < Tabs()->count(); ++i)
            captions.append(Tabs()->tabText(i));
        return captions;
    }
    QString TempFile(const QString& name) const { return Model().TempFolder + QLatin1Char('/') + name; }
    QByteArray FileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder the program runs from: a fresh one of the test's own unless a fixture
    // gives another.
    virtual QString ProgramFolder() const { return m_folder.path(); }

    QTemporaryDir m_folder;
    std::unique_ptr<frmSPACE> m_form;
};
