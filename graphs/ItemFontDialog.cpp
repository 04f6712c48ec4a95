/*
 * The font and colour steps of the format dialogs. ChooseItemFont builds an ItemFontDialog (a
 * non-native font chooser embedded as a plain widget, plus a list of named text colours), fills it
 * from the record with PutFontToDialog, runs it modally, and only on OK writes it back with
 * GetFontFromDialog. Records hold on/off flags as -1 or 0 and colours as codes made by Rgb;
 * Swatch, Flag and CodeOf convert between these and Qt's types. ChooseItemColor does the same for
 * one colour through a non-native colour dialog.
 */
#include "ItemFontDialog.h"

#include "colorcode.h"
#include "graphsettings.h"
#include "modelstate.h"
#include "typeface.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct NamedColor {
    const char* Name;
    qint32 Code;
};

// The text colours the list offers, as the common font dialog names them.
constexpr NamedColor kTextColors[] = {
    {"Black", Rgb(0, 0, 0)},       {"Maroon", Rgb(128, 0, 0)},    {"Green", Rgb(0, 128, 0)},
    {"Olive", Rgb(128, 128, 0)},   {"Navy", Rgb(0, 0, 128)},      {"Purple", Rgb(128, 0, 128)},
    {"Teal", Rgb(0, 128, 128)},    {"Gray", Rgb(128, 128, 128)},  {"Silver", Rgb(192, 192, 192)},
    {"Red", Rgb(255, 0, 0)},       {"Lime", Rgb(0, 255, 0)},      {"Yellow", Rgb(255, 255, 0)},
    {"Blue", Rgb(0, 0, 255)},      {"Fuchsia", Rgb(255, 0, 255)}, {"Aqua", Rgb(0, 255, 255)},
    {"White", Rgb(255, 255, 255)},
};

// A 16x12 pixel block of the colour, shown beside each name in the list.
QIcon Swatch(qint32 code)
{
    QPixmap swatch(16, 12);
    swatch.fill(ColorFromCode(code));
    return QIcon(swatch);
}

// Records keep true as -1, which is what PutFontToDialog's tests for -1 read back.
qint16 Flag(bool on) { return on ? -1 : 0; }

// The alpha of the chosen colour is dropped; only red, green and blue reach the code.
qint32 CodeOf(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

// The style of `family` that draws it bold or not and italic or not, nearest the normal or bold
// weight and with the shortest name ("Bold" before "Condensed Bold"); empty when it has none.
// The font chooser selects its style by name, and without one it may select another style.
QString StyleNameFor(const QString& family, bool bold, bool italic)
{
    const int target = bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::bold(family, style) != bold || QFontDatabase::italic(family, style) != italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - target);
        // The first style that matches the flags becomes the candidate whatever its distance;
        // after that a style replaces it only with a smaller distance, or a shorter name at the
        // same distance.
        if (best.isEmpty() || distance < bestDistance || (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

ItemFontDialog::ItemFontDialog(const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_fonts(new QFontDialog(this)),
      m_colors(new QComboBox(this))
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Font"));
    // The font chooser is shown inside this dialog, without buttons of its own.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_colors->setObjectName(QStringLiteral("cboColor"));
    // The code is stored as item data, so TextColor reads it back and SetTextColor finds a colour
    // by value, not by name.
    for (const NamedColor& color : kTextColors)
        m_colors->addItem(Swatch(color.Code), QString::fromLatin1(color.Name), QVariant(color.Code));

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("&Color:"), m_colors);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

QFont ItemFontDialog::CurrentFont() const { return m_fonts->currentFont(); }

void ItemFontDialog::SetCurrentFont(const QFont& font) { m_fonts->setCurrentFont(font); }

qint32 ItemFontDialog::TextColor() const { return m_colors->currentData().value<qint32>(); }

void ItemFontDialog::SetTextColor(qint32 color)
{
    // A colour outside the list gets a Custom entry appended; the same colour passed again finds
    // that entry instead of adding another.
    int index = m_colors->findData(QVariant(color));
    if (index < 0) {
        m_colors->addItem(Swatch(color), QStringLiteral("Custom"), QVariant(color));
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);
}

void PutFontToDialog(ItemFontDialog& dialog, const GraphItem& item)
{
    // Starting from the chooser's current font keeps its value for every property the record does
    // not hold.
    QFont font = dialog.CurrentFont();
    font.setBold(item.FontBold == -1);
    font.setItalic(item.FontItalic == -1);
    font.setStrikeOut(item.FontStrikethru == -1);
    font.setUnderline(item.FontUnderline == -1);
    dialog.SetTextColor(item.FontColor);
    // A size of zero or less leaves the chooser's size as it was.
    if (item.FontSize > 0)
        font.setPointSizeF(item.FontSize);
    font.setFamily(InstalledTypeface(item.FontName));
    // The style is chosen after the family is set, so it is looked up among that family's styles
    // for the bold and italic flags just applied.
    font.setStyleName(StyleNameFor(font.family(), font.bold(), font.italic()));
    dialog.SetCurrentFont(font);
}

void GetFontFromDialog(GraphItem& item, const ItemFontDialog& dialog)
{
    // Worked rounding: 10.5 points becomes 10 and 11.5 becomes 12.
    const QFont font = dialog.CurrentFont();
    item.FontBold = Flag(font.bold());
    item.FontItalic = Flag(font.italic());
    item.FontStrikethru = Flag(font.strikeOut());
    item.FontUnderline = Flag(font.underline());
    item.FontColor = dialog.TextColor();
    // The default rounding mode takes halves to the even neighbour.
    item.FontSize = qint16(std::nearbyint(font.pointSizeF()));
    // The comparison is against the installed face the record's name maps to, so a name the
    // machine lacks, shown as the face that draws it, stays in the record unless another family
    // was picked.
    if (font.family() != InstalledTypeface(item.FontName))
        item.FontName = font.family();
}

bool ChooseItemFont(QWidget* parent, const QString& dialogName, GraphItem& item)
{
    ItemFontDialog dialog(dialogName, parent);
    PutFontToDialog(dialog, item);
    // A cancelled dialog returns before GetFontFromDialog, so the item is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    GetFontFromDialog(item, dialog);
    return true;
}

bool ChooseItemColor(QWidget* parent, const QString& dialogName, qint32& color)
{
    // The dialog opens on the current colour; on OK, CodeOf turns the selection back into a code.
    QColorDialog dialog(ColorFromCode(color), parent);
    dialog.setObjectName(dialogName);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = CodeOf(dialog.selectedColor());
    return true;
}
