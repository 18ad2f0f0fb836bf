#include "propgrid/PlovikProperties.h"

#include "platform/ComError.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/ProfileText.h"
#include "platform/QtText8.h"
#include "platform/Variant.h"
#include "propgrid/GridLayout.h"
#include "scene/INI.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace scrivala {

namespace {

// The name column of the editor's grid is 86 pixels wide; at this size the
// longest row name the editor gives it, "Magnify Damage", stands whole in its box
// (the 10-pixel dialog font cuts it), and the text still reads.
constexpr int kBoxFontPixels = 9;

int px(double twips)
{
    return static_cast<int>(RoundHalfEven(twips / GridLayout::kTwipsPerPixel));
}

// A box filled by the program shows its text from the first character, as a text
// box does when its text is set; QLineEdit would leave the caret, and with it the
// view, at the end of a long name or value.
void fillBox(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

uint32_t readColor(PropertyBag& bag, std::string_view name)
{
    Variant value;
    if (!bag.Read(name, value))
        return PlovikProperties::kDefaultColor;
    try {
        return static_cast<uint32_t>(value.ToInt32());
    } catch (const std::exception&) {
        // A saved value that is no colour: the control starts with its default.
        return PlovikProperties::kDefaultColor;
    }
}

void writeColor(PropertyBag& bag, std::string_view name, uint32_t color)
{
    if (color != PlovikProperties::kDefaultColor)
        bag.Write(name, Variant(static_cast<int32_t>(color)));
}

} // namespace

PlovikProperties::PlovikProperties(QWidget* parent)
    : QWidget(parent)
{
    QFont boxFont = font();
    boxFont.setPixelSize(kBoxFontPixels);
    setFont(boxFont);

    // Design geometry in twips; the first resize lays the columns out for the real width.
    fraPropNames = new QFrame(this);
    fraPropNames->setObjectName(QStringLiteral("fraPropNames"));
    fraPropNames->setFrameShape(QFrame::NoFrame);
    fraPropNames->setGeometry(0, px(-30), px(1905), px(10410));

    for (int i = 0; i < kRows; ++i) {
        const int top = -15 + GridLayout::kRowPitch * i;

        auto* name = new QLineEdit(fraPropNames);
        name->setObjectName(QStringLiteral("txtPropName_%1").arg(i));
        name->setGeometry(0, px(top + 30), px(1905), px(GridLayout::kBoxHeight));
        txtPropName[static_cast<std::size_t>(i)] = name;

        auto* value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("txtPropValue_%1").arg(i));
        value->setGeometry(px(1875), px(top), px(1905), px(GridLayout::kBoxHeight));
        connect(value, &QLineEdit::textChanged, this, [this, i] { txtPropValue_Change(i); });
        txtPropValue[static_cast<std::size_t>(i)] = value;

        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboPropValue_%1").arg(i));
        combo->setEditable(true);
        // The list stays as loaded: Enter adds no item and typing completes nothing.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setGeometry(px(1875), px(top), px(1905), px(GridLayout::kBoxHeight));
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, i] { cboPropValue_Change(i); });
        // A choice from the list is an edit of the value as much as typing is.
        connect(combo, &QComboBox::activated, this, [this, i] { cboPropValue_Change(i); });
        cboPropValue[static_cast<std::size_t>(i)] = combo;

        auto* open = new QPushButton(QStringLiteral("..."), this);
        open->setObjectName(QStringLiteral("cmdOpen_%1").arg(i));
        open->setGeometry(px(3510), px(30 + GridLayout::kRowPitch * i), px(GridLayout::kScrollWidth), px(240));
        connect(open, &QPushButton::clicked, this, [this, i] { cmdOpen_Click(i); });
        cmdOpen[static_cast<std::size_t>(i)] = open;
    }

    scrShift = new QScrollBar(Qt::Vertical, this);
    scrShift->setObjectName(QStringLiteral("scrShift"));
    scrShift->setRange(0, 0);
    scrShift->setSingleStep(1);
    scrShift->setGeometry(px(3795), px(-15), px(GridLayout::kScrollWidth), px(8565));
    connect(scrShift, &QScrollBar::valueChanged, this, [this] { scrShift_Change(); });

    setMinimumSize(px(GridLayout::kMinWidth), px(GridLayout::kMinHeight));
    setMaximumHeight(px(GridLayout::kMaxHeight));
}

PlovikProperties::~PlovikProperties() = default;

INI& PlovikProperties::gIni()
{
    // One per thread, shared by every grid of it; its file name is never cleared.
    // A table by thread rather than thread-local storage: the dynamic TLS of a
    // library loaded at run time outlives its unloading in the C library's books,
    // and the leak checker faults on it at exit.
    static std::mutex lock;
    static std::map<std::thread::id, INI> inis;
    const std::lock_guard guard(lock);
    return inis[std::this_thread::get_id()];
}

QSize PlovikProperties::sizeHint() const
{
    return QSize(px(3795 + GridLayout::kScrollWidth), px(GridLayout::kMaxHeight));
}

void PlovikProperties::SetINI(const std::string& IniFile, const std::string& ObjectType, const std::string& ObjectIndex)
{
    mIniFile = IniFile;
    gIni().FileName(IniFile);
    mObjectType = ObjectType;
    mUnrecorded.clear();
    gIni().INIWriteString("FileData", "ClassType", mObjectType);
    gIni().INIWriteString("FileData", "ClassIndex", ObjectIndex);
}

void PlovikProperties::ResetProps()
{
    mIniFile.clear();
    mObjectType.clear();
    mTable.Clear();
    mFillPending = false;
    mUnrecorded.clear();
    for (int i = 0; i < kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // The name goes first, so emptying the value writes nothing.
        txtPropName[r]->clear();
        txtPropValue[r]->setVisible(true);
        txtPropValue[r]->setEnabled(false);
        txtPropValue[r]->clear();
        cmdOpen[r]->setVisible(false);
        cboPropValue[r]->setVisible(false);
        cboPropValue[r]->clear();
        cboPropValue[r]->setEditText(QString());
    }
    gIni().INIDeleteSection("Properties");
    gIni().INIDeleteSection("FileData");
}

int16_t PlovikProperties::LoadData(const std::string& Name, int16_t Index, const std::string& List, int16_t subIndex,
                                   int16_t PropType, const std::optional<std::string>& HotCboIndex)
{
    mTable.LoadData(Name, Index, List, subIndex, PropType, HotCboIndex);
    mFillPending = true;
    return 0;
}

void PlovikProperties::UpdateProps()
{
    const int first = scrShift->value();
    if (mFillPending) {
        mFillPending = false;
        writeUndisplayedEntries(first);
    }
    for (int i = 0; i < kRows; ++i) {
        try {
            showRow(i, first + i);
        } catch (const ComError&) {
            blankRow(i);
            return;
        } catch (const OverflowError&) {
            blankRow(i);
            return;
        }
    }
}

void PlovikProperties::showRow(int row, int entry)
{
    const auto r = static_cast<std::size_t>(row);
    const std::string& name = mTable.PropNames(entry);
    if (name.empty())
        return;
    fillBox(txtPropName[r], Text8ToQt(name));
    txtPropName[r]->setVisible(true);

    const std::string& kind = mTable.PropTypes(entry);
    if (kind == "1" || kind == "3") {
        txtPropValue[r]->setVisible(true);
        txtPropValue[r]->setEnabled(true);
        cmdOpen[r]->setVisible(kind == "3");
        cboPropValue[r]->setVisible(false);
        // A new text raises the change notification, which records the row.
        fillBox(txtPropValue[r], Text8ToQt(mTable.PropLists(entry, 0)));
    } else if (kind == "2") {
        txtPropValue[r]->setVisible(false);
        cmdOpen[r]->setVisible(false);
        QComboBox* combo = cboPropValue[r];
        combo->setVisible(true);
        combo->clear();
        for (int slot = 0; slot < PropertyTable::kValueSlots; ++slot)
            if (const std::string& item = mTable.PropLists(entry, slot); !item.empty())
                combo->addItem(Text8ToQt(item));
        const int hot = Variant(mTable.PropLists(entry, PropertyTable::kHotSlot)).ToInt16();
        if (hot < -1 || hot >= combo->count())
            throw ComError::InvalidPropertyValue();
        combo->setCurrentIndex(hot);
        if (hot == -1)
            combo->setEditText(QString());
        combo->lineEdit()->setCursorPosition(0);
    }
}

void PlovikProperties::blankRow(int row)
{
    const auto r = static_cast<std::size_t>(row);
    txtPropName[r]->clear();
    txtPropValue[r]->clear();
    cboPropValue[r]->clear();
    cboPropValue[r]->setEditText(QString());
    txtPropValue[r]->setVisible(true);
    cmdOpen[r]->setVisible(false);
    cboPropValue[r]->setVisible(false);
}

void PlovikProperties::writeUndisplayedEntries(int first)
{
    // A host reads every key the file lacks as the property's default, so an
    // object filled while the grid is scrolled must not leave out the entries
    // the rows cannot show; the rows write their own entries as they show them.
    for (int e = 0; e < PropertyTable::kEntries; ++e) {
        if (e >= first && e < first + kRows)
            continue;
        const std::string& name = mTable.PropNames(e);
        const std::string& kind = mTable.PropTypes(e);
        const std::string& value = mTable.PropLists(e, 0);
        if (!name.empty() && (kind == "1" || kind == "3") && !value.empty())
            recordRow(name, value);
    }
}

void PlovikProperties::recordRow(const std::string& name, const std::string& value)
{
    // Blanks at the ends of a value are part of it (a script name may end in one),
    // and the file's reader would cut them: quotes keep them, and the reader
    // takes the quotes off again.
    if (gIni().INIWriteString("Properties", name, ProfileText::Quoted(value)) != 0) {
        mUnrecorded.erase(name);
        return;
    }
    // A value the file could not take (a full disk, a line break, a file made
    // read-only) must not pass for one the host can take from the file: the row
    // is remembered, whatever it showed before, and the host asks for it. The key
    // goes as well where it can, so that no earlier value stays behind.
    mUnrecorded.insert(name);
    gIni().INIDeleteKey("Properties", name, gIni().FileName());
}

std::string PlovikProperties::UnrecordedRows() const
{
    std::string names;
    for (const std::string& name : mUnrecorded) {
        names += name;
        names += '\0';
    }
    return names;
}

void PlovikProperties::SetScroler()
{
    const int32_t height = this->height() * GridLayout::kTwipsPerPixel;
    // A maximum below the value moves the value, and scrShift_Change shows the rows again.
    scrShift->setMaximum(GridLayout::ScrollMaximum(mTable.FirstUnnamed(), height));
}

void PlovikProperties::ValueBackColor(uint32_t value)
{
    mValueBackColor = value;
    propertyChanged("ValueBackColor");
}

void PlovikProperties::TitalBackColor(uint32_t value)
{
    mTitalBackColor = value;
    propertyChanged("TitalBackColor");
}

void PlovikProperties::propertyChanged(std::string_view name)
{
    if (mPropertyChanged)
        mPropertyChanged(name);
}

void PlovikProperties::txtPropValue_Change(int Index)
{
    const auto r = static_cast<std::size_t>(Index);
    if (txtPropName[r]->text().isEmpty())
        return;
    const std::string text = QtToText8(txtPropValue[r]->text());
    recordRow(QtToText8(txtPropName[r]->text()), text);
    // The entry keeps what was typed, so scrolling the row away and back shows the edit
    // instead of the value first loaded.
    if (const int entry = scrShift->value() + Index; entry < PropertyTable::kEntries) {
        const std::string& kind = mTable.PropTypes(entry);
        if (kind == "1" || kind == "3")
            mTable.PropLists(entry, 0, text);
    }
}

void PlovikProperties::cboPropValue_Change(int Index)
{
    const auto r = static_cast<std::size_t>(Index);
    const QString text = cboPropValue[r]->currentText();
    recordRow(QtToText8(txtPropName[r]->text()), QtToText8(text));
    // A list row keeps the item chosen or typed as its preselection.
    if (const int entry = scrShift->value() + Index; entry < PropertyTable::kEntries && mTable.PropTypes(entry) == "2") {
        const int item = cboPropValue[r]->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            mTable.PropLists(entry, PropertyTable::kHotSlot, std::to_string(item));
    }
}

void PlovikProperties::cmdOpen_Click(int Index)
{
    FileDialogRequest request;
    request.filter = "Scripts(*.txt)|*.txt";
    request.parent = this;
    DialogProvider* dialogs = mDialogs ? mDialogs() : nullptr;
    const auto chosen = dialogs ? ShowFileDialog(*dialogs, request) : ShowFileDialog(request);
    if (!chosen)
        return;
    // The script is found by its file's name, so the value holds the bytes of
    // that name, whatever characters the dialog showed for them.
    const std::string name = ExtractFileName(*chosen);
    // A row below the table's end still shows an earlier entry: it has no slot to store into.
    if (const int entry = scrShift->value() + Index; entry < PropertyTable::kEntries)
        mTable.PropLists(entry, 0, name);
    fillBox(txtPropValue[static_cast<std::size_t>(Index)], Text8ToQt(name));
}

std::string PlovikProperties::ExtractFileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

void PlovikProperties::scrShift_Change()
{
    UpdateProps();
}

void PlovikProperties::UserControl_InitProperties()
{
    mValueBackColor = kDefaultColor;
    mTitalBackColor = kDefaultColor;
}

void PlovikProperties::UserControl_ReadProperties(PropertyBag& PropBag)
{
    mValueBackColor = readColor(PropBag, "ValueBackColor");
    mTitalBackColor = readColor(PropBag, "TitalBackColor");
}

void PlovikProperties::UserControl_WriteProperties(PropertyBag& PropBag) const
{
    writeColor(PropBag, "ValueBackColor", mValueBackColor);
    writeColor(PropBag, "TitalBackColor", mTitalBackColor);
}

void PlovikProperties::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void PlovikProperties::UserControl_Resize()
{
    // The size limits hold the widget within bounds; the layout is computed for a bounded size all the same.
    const int32_t width = GridLayout::BoundedWidth(this->width() * GridLayout::kTwipsPerPixel);
    const int32_t height = GridLayout::BoundedHeight(this->height() * GridLayout::kTwipsPerPixel);
    const GridLayout layout = GridLayout::ForWidth(width);

    scrShift->setGeometry(px(layout.scrollLeft), px(-15), px(GridLayout::kScrollWidth), px(height));
    scrShift->setPageStep(std::max(1, height / GridLayout::kRowPitch));
    fraPropNames->setGeometry(0, px(-30), px(layout.nameColumn), px(10410));
    for (int i = 0; i < kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const int top = -15 + GridLayout::kRowPitch * i;
        txtPropName[r]->setGeometry(0, px(top + 30), px(layout.nameWidth), px(GridLayout::kBoxHeight));
        txtPropValue[r]->setGeometry(px(layout.valueLeft), px(top), px(layout.valueWidth), px(GridLayout::kBoxHeight));
        cboPropValue[r]->setGeometry(px(layout.valueLeft), px(top), px(layout.valueWidth), px(GridLayout::kBoxHeight));
        cmdOpen[r]->move(px(layout.buttonLeft), cmdOpen[r]->y());
    }
}

} // namespace scrivala
