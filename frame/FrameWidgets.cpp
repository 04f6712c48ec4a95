/*
 * Supplies the frame's own widgets: a picture panel, a tab strip drawn row by row, an up-down
 * arrow pair, two grids that count heading rows and columns into their cell numbers, and the
 * marking of a chosen option. The panel and both grids paint their style frame last, ring by ring,
 * through FillFrameRings, which samples each ring's colour from a small off-screen drawing of the
 * same frame. TabControl keeps only captions, enabled flags and the current index, and reports a
 * change through tabClicked. FlexGrid holds headings as ordinary cells, while GridView maps its
 * heading row and column onto the view's headers.
 */
#include "FrameWidgets.h"

#include "ControlUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

namespace {
const QColor kChosenColor(255, 255, 0);
constexpr int kTabHeight = 22;  // pixels; two rows fit above a page placed 720 twips down
constexpr int kFocusFrame = 1;  // pixels of the up-down control's focus frame

// The colour the style fills a tab body with: the middle of a small body drawn off screen.
QColor TabBodyColor(const QWidget* tabs)
{
    QImage probe(32, 32, QImage::Format_ARGB32_Premultiplied);
    // The probe starts in the window colour, so a style that leaves the body unpainted gives that
    // colour.
    probe.fill(tabs->palette().color(QPalette::Window));
    QPainter painter(&probe);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(tabs);
    frame.rect = probe.rect();
    frame.shape = QTabBar::RoundedNorth;
    tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, tabs);
    painter.end();
    return probe.pixelColor(probe.width() / 2, probe.height() / 2);
}

// The style's frame of `widget` as `option` describes it, drawn small where no scale factor moves it, gives the colour
// of each ring of the frame on each side. The rings are then filled as strips one logical
// pixel wide: at a fractional screen scale (1.5) a widget whose edge falls between two device
// pixels would lose the style's lines there, under a drawing's last pixels or a child (a
// grid's cells) that reaches into that device pixel.
void FillFrameRings(QPainter& painter, const QFrame& widget, QStyleOptionFrame option)
{
    const int width = widget.frameWidth();
    if (width <= 0)
        return;
    // The probe holds the frame on both sides and an untouched middle: a frame 2 pixels wide gives
    // a 16-pixel probe read along row and column 8, ring i taken from pixel i on the top and left
    // and from pixel 15 - i on the bottom and right.
    const int probeSize = 4 * width + 8;
    QImage probe(probeSize, probeSize, QImage::Format_ARGB32_Premultiplied);
    probe.fill(widget.palette().color(QPalette::Window));
    {
        QPainter probePainter(&probe);
        option.rect = probe.rect();
        widget.style()->drawControl(QStyle::CE_ShapedFrame, &option, &probePainter, &widget);
    }
    const int middle = probeSize / 2;
    const double w = widget.width();
    const double h = widget.height();
    // Ring i is inset i logical pixels on every side, each side a strip one pixel thick.
    for (int i = 0; i < width; ++i) {
        const double inner = i;
        painter.fillRect(QRectF(inner, inner, w - 2 * inner, 1), probe.pixelColor(middle, i));
        painter.fillRect(QRectF(inner, h - 1 - inner, w - 2 * inner, 1), probe.pixelColor(middle, probeSize - 1 - i));
        painter.fillRect(QRectF(inner, inner, 1, h - 2 * inner), probe.pixelColor(i, middle));
        painter.fillRect(QRectF(w - 1 - inner, inner, 1, h - 2 * inner), probe.pixelColor(probeSize - 1 - i, middle));
    }
}
}  // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The pages of a tab control lie on top of each other and may all be visible (the
    // metabolism sub-pages are): they are opaque in the colour of the tab body, so that only
    // the page in front is seen. Their controls inherit that colour.
    if (const auto tabs = qobject_cast<const TabControl*>(parent)) {
        QPalette body = palette();
        body.setColor(QPalette::Window, TabBodyColor(tabs));
        setPalette(body);
        setAutoFillBackground(true);
    }
}

void PictureBox::SetBorderless(bool borderless)
{
    // Changing the frame style also changes frameWidth and so contentsRect, where the picture is
    // drawn.
    setFrameStyle(borderless ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
}

bool PictureBox::IsBorderless() const { return frameShape() == QFrame::NoFrame; }

void PictureBox::SetPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    // Replaces QFrame's own painting: the picture is drawn unscaled from the contents' top left
    // and clipped to them, and the frame is drawn only by the rings afterwards, so the picture
    // never covers it.
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.save();
        painter.setClipRect(contentsRect());
        painter.drawImage(contentsRect().topLeft(), m_picture);
        painter.restore();
    }
    DrawFrameRings(painter);
}

void PictureBox::DrawFrameRings(QPainter& painter) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    FillFrameRings(painter, *this, option);
}

// At least one tab per row, since RowCount and TabRect divide by it. TabFocus means only the Tab
// key gives the tabs the focus; a click turns the tab without taking it.
TabControl::TabControl(int tabsPerRow, QWidget* parent) : QWidget(parent), m_tabsPerRow(std::max(1, tabsPerRow))
{
    setFocusPolicy(Qt::TabFocus);
}

int TabControl::AddTab(const QString& caption)
{
    m_captions.append(caption);
    m_enabled.append(true);
    const int index = m_captions.size() - 1;
    // Alt with the tab's access key turns to the tab while the tab control is on screen.
    const QKeySequence accessKey = QKeySequence::mnemonic(caption);
    if (!accessKey.isEmpty()) {
        auto shortcut = new QShortcut(accessKey, this);
        // The enabled state is checked when the key is pressed, so a tab disabled after AddTab
        // ignores its access key.
        connect(shortcut, &QShortcut::activated, this, [this, index] {
            if (isTabEnabled(index))
                setCurrentIndex(index);
        });
    }
    update();
    return index;
}

QString TabControl::tabText(int index) const { return m_captions.value(index); }

void TabControl::setTabEnabled(int index, bool enabled)
{
    if (index < 0 || index >= m_enabled.size())
        return;
    m_enabled[index] = enabled;
    update();
}

bool TabControl::isTabEnabled(int index) const { return index >= 0 && index < m_enabled.size() && m_enabled[index]; }

void TabControl::setCurrentIndex(int index)
{
    // Out-of-range indexes and the current tab change nothing and emit nothing.
    if (index < 0 || index >= count() || index == m_current)
        return;
    const int previous = m_current;
    m_current = index;
    update();
    // The signal carries the index of the tab left; the new one is the control's current index.
    emit tabClicked(previous);
}

// Rounds up: 7 tabs at 4 a row make 2 rows, and TabAreaHeight is then 2 * 22 + 2 = 46 pixels.
int TabControl::RowCount() const { return (count() + m_tabsPerRow - 1) / m_tabsPerRow; }

int TabControl::TabAreaHeight() const { return RowCount() * kTabHeight + 2; }

QRect TabControl::TabRect(int index) const
{
    // The row of the selected tab lies next to the page, as on a card index; the other rows
    // keep their order above it.
    const int rows = RowCount();
    const int selectedRow = m_current / m_tabsPerRow;
    const int ownRow = index / m_tabsPerRow;
    // With 7 tabs, 4 a row and tab 1 current, the selected row 0 drops to row 1 next to the page
    // and tab 5's own row 1 moves up to row 0; rows above the selected one keep their place.
    const int row = ownRow == selectedRow ? rows - 1 : (ownRow > selectedRow ? ownRow - 1 : ownRow);
    const int col = index % m_tabsPerRow;
    // Tabs share the width by integer division; any remainder stays empty at the right.
    const int w = width() / m_tabsPerRow;
    return QRect(col * w, 2 + row * kTabHeight, w, kTabHeight);
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The page frame starts one pixel above the end of the tab area, so the tabs stand on its top
    // edge.
    frame.rect = QRect(0, TabAreaHeight() - 1, width(), height() - TabAreaHeight() + 1);
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);

    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = TabRect(i);
        tab.text = m_captions[i];
        tab.shape = QTabBar::RoundedNorth;
        // initFrom copies the widget's own selected, focus and enabled state to every tab; they
        // are cleared and set here per tab.
        tab.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled);
        if (m_enabled[i] && isEnabled())
            tab.state |= QStyle::State_Enabled;
        else
            tab.palette.setCurrentColorGroup(QPalette::Disabled);  // greyed caption
        if (i == m_current)
            tab.state |= QStyle::State_Selected;
        if (i == m_current && hasFocus())
            tab.state |= QStyle::State_HasFocus;
        const int col = i % m_tabsPerRow;
        // `last` is the last index in the tab's row: with 7 tabs at 4 a row, tab 4 begins its row
        // and tab 6, at min(7, 8) - 1, ends it; a row of a single tab is OnlyOneTab.
        const int last = std::min(count(), (i / m_tabsPerRow + 1) * m_tabsPerRow) - 1;
        tab.position = col == 0 ? (i == last ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Beginning)
                                : (i == last ? QStyleOptionTab::End : QStyleOptionTab::Middle);
        // The style may paint a selected tab into the page below it; keep it to its own row.
        painter.save();
        painter.setClipRect(tab.rect.adjusted(-2, -2, 2, 1));
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
        painter.restore();
    }
}

void TabControl::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < count(); ++i) {
        // A click on a disabled tab is taken and does nothing; only clicks outside every tab reach
        // the base handler.
        if (TabRect(i).contains(event->position().toPoint())) {
            if (isTabEnabled(i))
                setCurrentIndex(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void TabControl::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys move to the next enabled tab while the tabs have the focus.
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step != 0) {
        // The search stops at the first or last tab without wrapping; an arrow with no enabled tab
        // beyond still never reaches the base handler.
        for (int i = m_current + step; i >= 0 && i < count(); i += step) {
            if (isTabEnabled(i)) {
                setCurrentIndex(i);
                return;
            }
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    // The arrow buttons never take the focus, so keys and the focus frame stay with the UpDown
    // itself; auto-repeat clicks them again while held.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { setValue(m_value + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { setValue(m_value - 1); });
}

void UpDown::setMinimum(int minimum)
{
    m_min = minimum;
    // A minimum above the maximum drags the maximum up with it, as setMaximum does the reverse,
    // and the value is clamped again: range 0 to 10 at value 5, then setMaximum(3), leaves 3 and
    // emits valueChanged(3).
    m_max = std::max(m_max, m_min);
    setValue(m_value);
}

void UpDown::setMaximum(int maximum)
{
    m_max = maximum;
    m_min = std::min(m_min, m_max);
    setValue(m_value);
}

void UpDown::setValue(int value)
{
    const int bounded = std::clamp(value, m_min, m_max);
    // valueChanged is emitted only when the clamped value differs, so a click at a limit emits
    // nothing.
    if (bounded == m_value)
        return;
    m_value = bounded;
    emit valueChanged(m_value);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    // The buttons leave a margin of kFocusFrame pixels for the focus frame.
    const QRect inner =
        QRect(QPoint(0, 0), event->size()).adjusted(kFocusFrame, kFocusFrame, -kFocusFrame, -kFocusFrame);
    // The down button gets the larger half of an odd height: 21 pixels tall gives an inner 19,
    // split 9 up and 10 down.
    const int h = inner.height() / 2;
    m_up->setGeometry(inner.left(), inner.top(), inner.width(), h);
    m_down->setGeometry(inner.left(), inner.top() + h, inner.width(), inner.height() - h);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        setValue(m_value + 1);
        break;
    case Qt::Key_Down:
        setValue(m_value - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void UpDown::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrame));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is inset by half the pen width so the whole line lies inside the widget.
    painter.drawRect(
        QRectF(rect()).adjusted(0.5 * kFocusFrame, 0.5 * kFocusFrame, -0.5 * kFocusFrame, -0.5 * kFocusFrame));
}

void UpDown::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints so the focus frame is drawn or erased as the focus changes.
    update();
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    // Headers stay hidden; headings are ordinary cells in the fixed rows and columns, shaded by
    // MarkFixedCells.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
}

bool FlexGrid::event(QEvent* event)
{
    // The frame rings are painted after the table's own painting of the event, so they lie on top
    // of it.
    const bool handled = QTableWidget::event(event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        FillFrameRings(painter, *this, option);
    }
    return handled;
}

void FlexGrid::SetFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    MarkFixedCells();
}

void FlexGrid::SetFixedCols(int cols)
{
    m_fixedCols = std::max(0, cols);
    MarkFixedCells();
}

void FlexGrid::SetRows(int rows)
{
    setRowCount(std::max(0, rows));
    MarkFixedCells();
}

void FlexGrid::SetCols(int cols)
{
    setColumnCount(std::max(0, cols));
    MarkFixedCells();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    // Cells outside the grid are ignored; a new cell in the fixed rows or columns is marked again
    // so it gets their flags and shading.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    QTableWidgetItem* cell = item(row, col);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
        if (row < m_fixedRows || col < m_fixedCols)
            MarkFixedCells();
    }
    cell->setText(text);
}

void FlexGrid::SetFormatString(const QString& format)
{
    // Columns are separated by '|'; a leading '>' right-aligns a column, '<' or nothing
    // left-aligns it: "<Name|>Value" gives Name on the left and Value on the right.
    const QStringList columns = format.split(u'|');
    SetCols(int(columns.size()));
    // Row 0 must exist for the headings, so an empty grid gets one row.
    if (rowCount() == 0)
        SetRows(1);
    for (int c = 0; c < columns.size(); ++c) {
        QString heading = columns[c];
        Qt::Alignment alignment = Qt::AlignLeft;
        if (heading.startsWith(u'>') || heading.startsWith(u'<')) {
            alignment = heading.startsWith(u'>') ? Qt::AlignRight : Qt::AlignLeft;
            heading.remove(0, 1);
        }
        SetTextMatrix(0, c, heading);
        item(0, c)->setTextAlignment(alignment | Qt::AlignVCenter);
        // The cells below follow the column's alignment.
        for (int r = 1; r < rowCount(); ++r) {
            if (item(r, c) == nullptr)
                setItem(r, c, new QTableWidgetItem);
            item(r, c)->setTextAlignment(alignment | Qt::AlignVCenter);
        }
    }
}

void FlexGrid::MarkFixedCells()
{
    const QBrush face = palette().brush(QPalette::Button);
    const auto mark = [this, &face](int r, int c) {
        QTableWidgetItem* cell = item(r, c);
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            setItem(r, c, cell);
        }
        // Only the enabled flag is kept, so fixed cells cannot be selected or edited, and they
        // take the button colour.
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(face);
    };
    // Only the heading rows and columns are visited, so shaping a long grid stays cheap.
    for (int r = 0; r < std::min(m_fixedRows, rowCount()); ++r)
        for (int c = 0; c < columnCount(); ++c)
            mark(r, c);
    for (int r = m_fixedRows; r < rowCount(); ++r)
        for (int c = 0; c < std::min(m_fixedCols, columnCount()); ++c)
            mark(r, c);
}

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Every row has the one height, so a long grid never measures its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // The view's corner button, painted with the corner caption.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner != nullptr)
        m_corner->installEventFilter(this);
}

bool GridView::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        FillFrameRings(painter, *this, option);
    }
    return handled;
}

void GridView::SetCornerText(const QString& text)
{
    m_cornerText = text;
    const QStyleOptionHeader option;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    // The vertical header is widened to hold the corner caption plus three header margins.
    verticalHeader()->setMinimumWidth(verticalHeader()->fontMetrics().horizontalAdvance(text) + 3 * margin);
    if (m_corner != nullptr)
        m_corner->update();
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint && !m_cornerText.isEmpty()) {
        QStyleOptionHeader option;
        option.initFrom(m_corner);
        option.rect = m_corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = m_cornerText;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QStylePainter painter(m_corner);
        painter.drawControl(QStyle::CE_Header, option);
        // Returning true stops the default corner painting; with no caption the corner paints as
        // usual.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::SetFixedRows(int rows)
{
    m_fixedRows = std::clamp(rows, 0, 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
}

void GridView::SetFixedCols(int cols)
{
    m_fixedCols = std::clamp(cols, 0, 1);
    verticalHeader()->setVisible(m_fixedCols == 1);
}

// Counts include the headings: a model of 10 rows with a fixed row gives 11.
int GridView::Rows() const { return (model() ? model()->rowCount() : 0) + m_fixedRows; }

int GridView::Cols() const { return (model() ? model()->columnCount() : 0) + m_fixedCols; }

QString GridView::TextMatrix(int row, int col) const
{
    if (model() == nullptr || row < 0 || col < 0 || row >= Rows() || col >= Cols())
        return QString();
    // Cell numbers count the headings first: (0, 0) is the corner caption, (0, c) the horizontal
    // heading of model column c - 1, (r, 0) the vertical heading of model row r - 1.
    if (row < m_fixedRows && col < m_fixedCols)
        return m_cornerText;  // the corner above the heading column
    if (row < m_fixedRows)
        return model()->headerData(col - m_fixedCols, Qt::Horizontal).toString();
    if (col < m_fixedCols)
        return model()->headerData(row - m_fixedRows, Qt::Vertical).toString();
    return model()->index(row - m_fixedRows, col - m_fixedCols).data().toString();
}

void GridView::SetColWidth(int col, int twips)
{
    const int pixels = TwipsToPixels(twips);
    // The heading column is the vertical header at a fixed width; its width is kept in twips as
    // given, while other columns are read back as their pixel size times kTwipsPerPixel.
    if (col < m_fixedCols) {
        m_headingWidth = twips;
        verticalHeader()->setFixedWidth(pixels);
    } else
        horizontalHeader()->resizeSection(col - m_fixedCols, pixels);
}

void GridView::SetDefaultColWidth(int twips) { horizontalHeader()->setDefaultSectionSize(TwipsToPixels(twips)); }

int GridView::ColWidth(int col) const
{
    if (col < m_fixedCols)
        return m_headingWidth;
    return horizontalHeader()->sectionSize(col - m_fixedCols) * kTwipsPerPixel;
}

void GridView::SetCurrentCell(int row, int col)
{
    // Heading cells cannot be current; NoUpdate moves the current cell without changing the
    // selection.
    if (model() == nullptr || row < m_fixedRows || col < m_fixedCols)
        return;
    const QModelIndex cell = model()->index(row - m_fixedRows, col - m_fixedCols);
    if (cell.isValid())
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

void PaintOptionChosen(QWidget* option, bool chosen)
{
    if (option == nullptr)
        return;
    QPalette palette = option->palette();
    // Unchosen takes the application's button colour rather than the widget's own, so a chosen
    // colour is undone.
    const QColor face = QApplication::palette().color(QPalette::Button);
    palette.setColor(QPalette::Window, chosen ? kChosenColor : face);
    palette.setColor(QPalette::Button, chosen ? kChosenColor : face);
    option->setPalette(palette);
    option->setAutoFillBackground(true);
}

bool IsOptionPaintedChosen(const QWidget* option)
{
    // Chosen only while auto-fill is on and the Window colour is the one PaintOptionChosen sets
    // for a chosen option.
    return option != nullptr && option->autoFillBackground()
           && option->palette().color(QPalette::Window) == kChosenColor;
}
