// The graph windows as the tests of other windows reach them: the lines a window's note box
// draws, and closing every open graph window.
#pragma once

#include "frmGRAPH.h"
#include "graphpage.h"
#include "graphstate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

/// The lines the note box of the open graph window of `kind` draws, top to bottom.
inline QStringList DrawnNoteLines(int kind)
{
    QStringList lines;
    for (const DrawnText& text : GraphWindowOf(kind)->BoxDrawing(kNoteBox).Texts())
        lines.append(text.Text);
    return lines;
}

/// Closes every open graph window and lets Qt delete them.
inline void CloseGraphWindows()
{
    for (int kind = 0; kind < kGraphKindCount; ++kind)
        if (frmGRAPH* window = GraphWindowOf(kind))
            window->FileClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
