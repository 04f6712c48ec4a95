/*
 * Builds the named controls that the aid dialogs are laid out from: numeric input boxes, sunken
 * result labels, captions, buttons, frames, and grid rows that pair a caption with its field.
 * Sizes given in twips are turned into pixels through TwipsToPixels. WantedLine is a word-wrapped
 * label with a fixed number of lines of room, which it keeps even while hidden. SetWanted stores
 * the whole text, and Fit draws it into that room again whenever the text, the width or the font
 * changes, eliding what does not fit. MakeRoomFor is the only step that grows the room, and it can
 * do so only once the layout has given the line a width.
 */
#include "aidlayout.h"

#include "ControlUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextLayout>

namespace {
// Dark blue of the results and dark red of what is wanted, as 0xRRGGBB.
constexpr QRgb kResultTextColor = 0x000080;
constexpr QRgb kWantedTextColor = 0xb00000;
}  // namespace

QLineEdit* NewInputBox(const QString& name, int widthTwips, std::function<QString()> caption)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(TwipsToPixels(widthTwips));
    // kRealNumber and 0 are passed on as they stand, and `caption` is moved on unchanged, so it is
    // empty when the caller leaves it out.
    InstallNumericBoxHandlers(box, kRealNumber, 0, std::move(caption));
    return box;
}

QLabel* NewResultLabel(const QString& name, int widthTwips)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(TwipsToPixels(widthTwips));
    // With auto-fill on, the label paints its Window role, which is set to the Base colour of
    // input fields so that the result looks like a box.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, QColor(kResultTextColor));
    label->setPalette(palette);
    return label;
}

QLabel* NewCaption(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

void WrapCaption(QLabel* caption, int width)
{
    const QFontMetrics metrics(caption->font());
    // A caption that already fits on one line is left untouched, with no wrapping and no fixed
    // size.
    if (metrics.horizontalAdvance(caption->text()) <= width)
        return;
    caption->setWordWrap(true);
    // The wrapped height is measured with the same word-wrap rule the label uses, and margins are
    // added so the fixed size shows every line; for example, a 300-pixel text at width 120 needs
    // at least three lines, so the label is at least three line heights plus its margins high.
    const QRect lines = metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, caption->text());
    const QMargins margins = caption->contentsMargins();
    caption->setFixedSize(width + margins.left() + margins.right(),
                          lines.height() + 2 * caption->margin() + margins.top() + margins.bottom());
}

QPushButton* NewButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Without auto-default, a button that takes focus does not become the one Enter presses, so
    // Enter stays with the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

CloseButtons NewCloseButtons(const QString& okCaption, const QString& cancelCaption)
{
    CloseButtons buttons{NewButton(QStringLiteral("cmdOK"), okCaption),
                         NewButton(QStringLiteral("cmdCancel"), cancelCaption)};
    // OK becomes the button Enter presses, and both buttons get the same minimum width.
    buttons.ok->setDefault(true);
    for (QPushButton* button : {buttons.ok, buttons.cancel})
        button->setMinimumWidth(TwipsToPixels(1215));
    return buttons;
}

QGroupBox* NewFrame(const QString& name, const QString& caption)
{
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    return frame;
}

void AddRow(QGridLayout* grid, QLabel* caption, QWidget* field)
{
    // An empty grid counts one row already.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    // Setting the buddy lets the caption's access key move focus to the field.
    if (caption != nullptr)
        caption->setBuddy(field);
}

// At least one line of room is kept, so a `lines` of 0 or less gives 1.
WantedLine::WantedLine(int lines) : m_lines(std::max(1, lines))
{
    setObjectName(QStringLiteral("lblWanted"));
    // Plain text shows any markup characters in a box's text as they were typed.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(kWantedTextColor));
    setPalette(palette);
    // As wide as the layout makes it, whatever the text; as high as its lines, shown or not.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // The line starts hidden, and SetWanted shows it once it has a non-empty text.
    hide();
}

// The width is only one average character because the Ignored policy lets the layout set it; the
// height is m_lines line spacings plus margins, so 4 lines at 16-pixel spacing with no margins
// give 64 pixels.
QSize WantedLine::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth(),
            m_lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin()};
}

// The minimum equals the hint, so the layout cannot squeeze the line below its room.
QSize WantedLine::minimumSizeHint() const { return sizeHint(); }

void WantedLine::SetWanted(const QString& text)
{
    m_wanted = text;
    // The tool tip keeps the whole text while Fit may shorten what is shown; Fit runs before the
    // visibility changes.
    setToolTip(text);
    Fit();
    setVisible(!text.isEmpty());
}

void WantedLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A new width changes where the text breaks, so the text is fitted again after the base class
    // has handled the resize.
    Fit();
}

void WantedLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes the line spacing and so the size hint; updateGeometry makes the
        // layout read the hint again before the text is refitted.
        updateGeometry();
        Fit();
    }
}

namespace {

// `layout` of `text` broken into lines of `width` pixels at word ends.
void LayOutLines(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines are created until the whole text is placed, and each line gets the full width.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
}

}  // namespace

int WantedLine::TextWidth() const { return contentsRect().width() - 2 * margin(); }

bool WantedLine::MakeRoomFor(const QString& text)
{
    const int width = TextWidth();
    // Before the layout has set a width there is nothing to measure, so the room does not grow.
    if (width <= 0)
        return false;
    QTextLayout layout(text, font(), this);
    LayOutLines(layout, width);
    // The room only grows: a text that needs fewer lines leaves m_lines as it is.
    if (layout.lineCount() <= m_lines)
        return false;
    m_lines = layout.lineCount();
    // updateGeometry makes the layout ask sizeHint again for the taller height.
    updateGeometry();
    return true;
}

void WantedLine::Fit()
{
    const int width = TextWidth();
    // Without a width yet, the whole text is set, and the next resize fits it.
    if (width <= 0) {
        setText(m_wanted);
        return;
    }
    QTextLayout layout(m_wanted, font(), this);
    LayOutLines(layout, width);
    if (layout.lineCount() <= m_lines) {
        setText(m_wanted);
        return;
    }
    // The first lines as laid out, then what is left cut to one line.
    QStringList lines;
    for (int i = 0; i < m_lines - 1; ++i) {
        const QTextLine line = layout.lineAt(i);
        // trimmed drops the spaces at the word break where the layout split the line.
        lines.append(m_wanted.mid(line.textStart(), line.textLength()).trimmed());
    }
    const QString rest = m_wanted.mid(layout.lineAt(m_lines - 1).textStart());
    lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
    // Explicit newlines are used so that the label's own wrapping meets only lines that already
    // fit the width.
    setText(lines.join(QLatin1Char('\n')));
}
