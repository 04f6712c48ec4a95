// The common dialogs of the graph format dialogs: a font dialog that takes and gives the whole
// font of a graph record (typeface, size, bold, italic, strikethrough, underline and colour),
// and the colour dialog of line and marker colours.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <QtGlobal>

struct GraphItem;
class QComboBox;
class QFontDialog;

/// @brief The font dialog: the font chooser with its effects and a text colour list.
class ItemFontDialog : public QDialog {
    Q_OBJECT
public:
    /// `name`: the object name (the common dialog of the format dialog that shows it).
    ItemFontDialog(const QString& name, QWidget* parent);

    QFontDialog* Fonts() const { return m_fonts; }
    QComboBox* ColorList() const { return m_colors; }

    QFont CurrentFont() const;
    void SetCurrentFont(const QFont& font);
    /// Colour value of the text colour chosen (red in the low byte).
    qint32 TextColor() const;
    /// Chooses `color`; a colour not in the list is added to it as "Custom".
    void SetTextColor(qint32 color);

private:
    QFontDialog* m_fonts;
    QComboBox* m_colors;
};

/// Sets the dialog's bold, italic, strikethrough and underline from the item, then its colour
/// from FontColor, its size from FontSize and its typeface from FontName (a face the machine
/// lacks shows as the installed face that draws it).
void PutFontToDialog(ItemFontDialog& dialog, const GraphItem& item);
/// The reverse: the flags (-1 or 0), FontColor, FontSize rounded to the nearest whole point
/// (halves to the even point) and FontName. A face left as the dialog showed it keeps the
/// item's own name.
void GetFontFromDialog(GraphItem& item, const ItemFontDialog& dialog);

/// Shows the font dialog `dialogName` for `item` and takes the font chosen into it. False
/// when the user cancelled: the item is unchanged.
bool ChooseItemFont(QWidget* parent, const QString& dialogName, GraphItem& item);

/// Shows the colour dialog `dialogName` with `color` chosen and takes the colour chosen into
/// it. False when the user cancelled: the colour is unchanged.
bool ChooseItemColor(QWidget* parent, const QString& dialogName, qint32& color);
