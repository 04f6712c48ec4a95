// The family of the four reference-data browsers: a list of the entries of one file at the
// left, read-only boxes of the selected entry at the right, the entry's reference and note
// looked up at every selection, and Input (where the browser has it) copying the entry into
// a parameter page.
#pragma once

#include "aidwindows.h"
#include "refdata.h"

#include <QList>
#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

// @brief One box of a browser: the caption of its label and how it shows its text.
struct BrowserBox {
    const char* caption;
    bool multiLine = false;
    bool rightAligned = false;
};

// @brief What tells the four browsers apart.
struct BrowserDesign {
    const char* name;     // window name, "frmSPMDT"
    const char* caption;  // window caption
    const char* frameCaption;
    const char* listName;  // "lstP"
    const char* boxBase;   // "txtP"
    int widthTwips;
    int heightTwips;
    std::vector<BrowserBox> boxes;  // in box-index order
    int referenceBox;               // boxes of the looked-up reference and note
    int noteBox;
    bool hasInput;                  // "&Input" and "&Cancel", else one "&Close"
    std::vector<int> displayOrder;  // the boxes from top to bottom
};

// @brief A reference-data browser: modeless, on top of the other windows, with the main
// window's wizard buttons off while it is open. Unloading puts the buttons back as the
// parameter step allows once no browser is left open.
class RefBrowser : public AidWindow {
    Q_OBJECT
public:
    QListWidget* List() const { return m_list; }
    // Box `index` (a line edit, or a plain text edit for the multi-line boxes).
    QWidget* Box(int index) const { return m_boxes.value(index); }
    QString BoxText(int index) const;
    QPushButton* cmdOK = nullptr;      // Input; null for a view-only browser
    QPushButton* cmdCancel = nullptr;  // Cancel, or Close of a view-only browser

    // The list's selection changed: shows the entry at the selected position.
    void List_Click();
    // Input: copies the selected entry into its page and unloads; nothing when none is selected.
    // An entry the page cannot take is told, and the browser stays open.
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    RefBrowser(const BrowserDesign& design, QWidget* parent);
    // Reads the file, fills the list and shows its first entry. Each browser calls it at the
    // end of its constructor.
    void Form_Load();
    void Form_Unload() override;

    // Reads the browser's file into its entries and returns their list texts; false, with the
    // reason in `message`, when the file could not be read.
    virtual bool ReadEntries(QStringList& listTexts, QString& message) = 0;
    // The texts of entry `position`'s boxes (the reference and note boxes are filled by the
    // lookup) and its reference number.
    virtual QStringList EntryTexts(int position) const = 0;
    virtual qint16 EntryReference(int position) const = 0;
    // Copies entry `position` into its page; false, after telling why, when the page cannot
    // take it.
    virtual bool InputEntry(int position)
    {
        Q_UNUSED(position);
        return true;
    }

    void SetBoxText(int index, const QString& text);

private:
    void ShowReference(qint16 number);

    BrowserDesign m_design;
    QListWidget* m_list = nullptr;
    QList<QWidget*> m_boxes;
    bool m_referenceFileTold = false;
};

// The path of reference file `baseName` in the program's "samples" folder.
QString SamplesFilePath(const char* baseName);

// @brief A browser over the entries of one reference file, read at load and kept while the
// window is open.
template <class Entry> class EntryBrowser : public RefBrowser {
protected:
    using Reader = ReferenceList<Entry> (*)(const QString&);
    // `listText` is the field of an entry that its list shows.
    EntryBrowser(const BrowserDesign& design, Reader read, const char* baseName, QString Entry::*listText,
                 QWidget* parent)
        : RefBrowser(design, parent), m_read(read), m_baseName(baseName), m_listText(listText)
    {
    }

    const Entry& EntryAt(int position) const { return m_entries[std::size_t(position)]; }

    bool ReadEntries(QStringList& listTexts, QString& message) override
    {
        ReferenceList<Entry> list = m_read(SamplesFilePath(m_baseName));
        m_entries = std::move(list.entries);
        for (const Entry& entry : m_entries)
            listTexts.append(entry.*m_listText);
        message = list.message;
        return list.ok;
    }

    qint16 EntryReference(int position) const override { return EntryAt(position).ReferenceNumber; }

private:
    Reader m_read;
    const char* m_baseName;
    QString Entry::*m_listText;
    std::vector<Entry> m_entries;
};
