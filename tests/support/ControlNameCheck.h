// A lookup of a control name that the main window lacks is a fault of the code that asked for
// it: the window warns, and in the tests the warning fails the running test.
#pragma once

#include "MainForm.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace testsupport {

inline QtMessageHandler& PreviousMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category != nullptr && qstrcmp(context.category, kControlNameCategory) == 0)
        ADD_FAILURE() << message.toStdString();
    if (PreviousMessageHandler() != nullptr)
        PreviousMessageHandler()(type, context, message);
}

// Installs the check; main() of the window tests calls it before the tests run.
inline void FailOnMissingControlNames() { PreviousMessageHandler() = qInstallMessageHandler(OnMessage); }

}  // namespace testsupport
