#include "aidlayout.h"

#include "ControlUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Dark blue of the results, as 0xRRGGBB.
constexpr QRgb kResultTextColor = 0x000080;
}  // namespace

QLineEdit* NewInputBox(const QString& name, int widthTwips)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(TwipsToPixels(widthTwips));
    InstallNumericBoxHandlers(box, kRealNumber);
    return box;
}

QLabel* NewResultLabel(const QString& name, int widthTwips)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(TwipsToPixels(widthTwips));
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
    if (metrics.horizontalAdvance(caption->text()) <= width)
        return;
    caption->setWordWrap(true);
    const QRect lines = metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, caption->text());
    const QMargins margins = caption->contentsMargins();
    caption->setFixedSize(width + margins.left() + margins.right(),
                          lines.height() + 2 * caption->margin() + margins.top() + margins.bottom());
}

QPushButton* NewButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

CloseButtons NewCloseButtons(const QString& okCaption, const QString& cancelCaption)
{
    CloseButtons buttons{NewButton(QStringLiteral("cmdOK"), okCaption),
                         NewButton(QStringLiteral("cmdCancel"), cancelCaption)};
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
    if (caption != nullptr)
        caption->setBuddy(field);
}
