// The main window loaded in the test program's own folder (beside the engine library), and a
// simulation run as the Calculation Start command makes it: the working model file written by
// the program's writer, the engine library run on it, the file read back by the reader and
// shown on the parameter pages.
#pragma once

#include "EngineLibrary.h"
#include "FrameHooks.h"
#include "FrameWidgets.h"
#include "frmSPACE.h"
#include "frmSPACE_pages.h"
#include "modSPACE.h"
#include "modSTART.h"

#include "modelfile.h"
#include "modelstate.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

class ResultWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = folder;
        ASSERT_TRUE(InitializeApplication(Model()));
        m_form = std::make_unique<frmSPACE>();
        m_form->Form_Load();
        m_form->resize(1100, 760);
        m_form->show();
        QApplication::processEvents();
        LayoutMainWindow();
    }

    void TearDown() override
    {
        m_form.reset();
        Hooks() = FrameHooks{};
        const QString folder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = folder;
    }

    // Changes the current case with `change`, runs the engine on it and reads the results
    // back into the model state.
    void RunSimulation(const std::function<void(ModelState&)>& change = {})
    {
        ModelState& m = Model();
        if (change)
            change(m);
        ModelChoiceRecord& mc = m.ModelChoice;
        mc.ModelType = qint16(2 * mc.Formulation + mc.SkinLayers);
        m.LastTimeIndex = qint16(std::trunc(m.Schedule.CalcLength * 3600 / m.OutputInterval));
        const FileResult written = WriteModelFile(m, m.TempModelFile, false);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        int32_t result = -1;
        QString message;
        ASSERT_TRUE(EngineLibrary::Calc(IgnoreProgress, IgnoreStep, result, message)) << message.toStdString();
        ASSERT_EQ(result, 0);
        qint16 dataType = -1;
        const FileResult read = ReadModelFile(m, m.TempModelFile, dataType, false);
        ASSERT_TRUE(read.ok) << read.message.toStdString();
        // The pages show the case read, as after a run; the result step stores them again.
        ShowParametersOnPages();
    }

    // The result step of the wizard for the current case, as Next from the parameters does.
    void ShowResults()
    {
        qint16 step = 2;
        m_form->ShowWizardStep(step, m_form->CaseShown);
        QApplication::processEvents();
    }

    // Turns the result tab control to page `tab`.
    void TurnTo(int tab)
    {
        Ctl<TabControl>(QStringLiteral("sstD(0)"))->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    template <class T = QWidget> T* Ctl(const QString& name)
    {
        T* control = m_form->Control<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // Where pictures of the window go: PERMSIM_SHOT_DIR when set, else a temporary folder.
    QString ShotPath(const QString& name)
    {
        const QString keep = qEnvironmentVariable("PERMSIM_SHOT_DIR");
        return (keep.isEmpty() ? m_shots.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".png");
    }

    std::unique_ptr<frmSPACE> m_form;
    QTemporaryDir m_shots;

private:
    static int32_t IgnoreProgress(int32_t) { return 0; }
    static int32_t IgnoreStep(double) { return 0; }
};
