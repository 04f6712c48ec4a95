// A data-analysis state of the test's own, whose temporary folder lies in the program folder
// the test runs from, with data set 1 set from pairs.
#pragma once

#include "defaults.h"
#include "modelstate.h"

#include <QDir>

#include <vector>

#include <gtest/gtest.h>

class AnalysisStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModelDefaults(s, PrinterPage{});
        s.AppFolder = Model().AppFolder;
        s.TempFolder = QDir(Model().AppFolder).filePath(QStringLiteral("ps6tmp"));
        ASSERT_TRUE(QDir().mkpath(s.TempFolder));
        s.CaseMode = 1;
    }

    // Data set 1 of data type `type` (1 to 4) from pairs (time or depth, mean), without errors.
    void SetData(qint16 type, const std::vector<double>& x, const std::vector<double>& y)
    {
        s.DataType = type;
        s.DataCategory = type <= 2 ? 1 : qint16(type - 1);
        s.LastTimeIndex = qint16(x.size() - 1);
        s.TimePoints = x;
        (type <= 2 ? s.AmountA : s.BloodConcA) = y;
        s.DataError.assign(x.size(), 0.0);
    }

    ModelState s;
};
