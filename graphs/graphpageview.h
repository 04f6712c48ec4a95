// What printing and the format dialogs ask of a graph window: the composed page on any canvas
// and the redrawing of its boxes after their records changed. The graph window of each kind
// implements it.
#pragma once

#include <QPointF>
#include <QRectF>

class Canvas;

/// @brief The page of one graph kind as its graph window shows it.
class GraphPageView {
public:
    virtual ~GraphPageView() = default;
    /// The area of the sheet (twips) that the plot, the title and the shown legend and note
    /// cover: what ComposePage draws.
    virtual QRectF ShownArea() const = 0;
    /// Draws the plot, the title and the shown legend and note on `page`, a canvas in twips,
    /// each box where it stands on the sheet relative to `origin` (twips on the sheet), which
    /// lands on the canvas' origin.
    virtual void ComposePage(Canvas& page, QPointF origin) = 0;
    /// Redraws the title box from its record (and sizes it to the text).
    virtual void RedrawTitle() = 0;
    /// Redraws the plot box from the records of its kind, at the plot size of its kind's page
    /// layout.
    virtual void RedrawPlot() = 0;
    /// Redraws the legend and note boxes (shown or hidden by their records).
    virtual void RedrawLegendAndNote() = 0;
};

/// The graph window of kind `kind` (0 to 4), or null while none is open.
GraphPageView* GraphPageOf(int kind);
