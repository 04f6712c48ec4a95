// A loaded main window that runs from the test program's own folder (engine library and
// "samples" beside it), with helpers to reach the page controls and the aid windows.
#pragma once

#include "CaseFixture.h"

#include "EngineLibrary.h"
#include "aidwindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class AidWindowTest : public CaseWindowTest {
protected:
    QString ProgramFolder() const override { return QCoreApplication::applicationDirPath(); }

    void TearDown() override
    {
        CloseParameterAids();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EngineLibrary::SetLibraryPath(QString());
        CaseWindowTest::TearDown();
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

    // Clicks page button `button` and returns the aid of class T that it opened.
    template <class T> T* OpenWith(const QString& button)
    {
        Click(button);
        T* aid = OpenAid<T>();
        EXPECT_NE(aid, nullptr) << button.toStdString();
        return aid;
    }

    // A child control of an aid window by its name.
    template <class T> static T* Child(QWidget* window, const QString& name)
    {
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
};
