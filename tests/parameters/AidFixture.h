// A loaded main window in the test program's own folder (engine library and "samples" beside
// it), with helpers to reach the page controls and the aid windows.
#pragma once

#include "CaseFixture.h"

#include "EngineLibrary.h"
#include "aidwindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class AidWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_programFolder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = m_programFolder;
        ASSERT_TRUE(InitializeApplication(Model()));
        m_form = std::make_unique<frmSPACE>();
        m_form->Form_Load();
        m_form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        CloseParameterAids();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        Hooks() = FrameHooks{};
        EngineLibrary::SetLibraryPath(QString());
        Model() = ModelState{};
        Model().AppFolder = m_programFolder;
    }

    frmSPACE& Form() { return *m_form; }
    template <class T = QWidget> T* Ctl(const QString& name)
    {
        T* control = m_form->Control<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QString Text(const QString& box) { return Ctl<QLineEdit>(box)->text(); }
    int Unit(const QString& list) { return Ctl<QComboBox>(list)->currentIndex(); }
    void Click(const QString& button) { Ctl<QPushButton>(button)->click(); }

    // The simulation case with formulation 0..3 and skin model 0 (two layers) or 1, shown on
    // the parameter step as Next shows it.
    void ToParameterStep(int formulation, int skinLayers)
    {
        Ctl<QRadioButton>(frmSPACE::ElementName(QStringLiteral("optM0"), formulation))->setChecked(true);
        Ctl<QRadioButton>(frmSPACE::ElementName(QStringLiteral("optM02"), skinLayers))->setChecked(true);
        Form().cmdNext_Click();
        ASSERT_EQ(Model().CaseStep[std::size_t(Model().CurrentCase)], 1);
    }

    // A child control of an aid window by its name.
    template <class T> static T* Child(QWidget* window, const QString& name)
    {
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    QString m_programFolder;
    std::unique_ptr<frmSPACE> m_form;
};
