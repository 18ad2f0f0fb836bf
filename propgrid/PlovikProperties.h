#pragma once

// The property grid control: 30 rows of name and value showing up to 51
// properties, a scroll bar choosing the first entry shown, values of three
// kinds (text, a choice from a list, a file name picked with "..."), and the
// exchange file in which it records the object it shows and every edited value.
// The host drives it only through its automation members and reads the edits
// back from the exchange file.

#include "propgrid/PropertyTable.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace scrivala {

class DialogProvider;
class INI;
class PropertyBag;

class PlovikProperties : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRows = 30;
    // The system's window-background colour, the default of both colours.
    static constexpr uint32_t kDefaultColor = 0x80000005;

    explicit PlovikProperties(QWidget* parent = nullptr);
    ~PlovikProperties() override;

    // Automation members.
    void SetINI(const std::string& IniFile, const std::string& ObjectType, const std::string& ObjectIndex);
    void ResetProps();
    void SetScroler();
    void UpdateProps();
    int16_t LoadData(const std::string& Name, int16_t Index, const std::string& List, int16_t subIndex,
                     int16_t PropType, const std::optional<std::string>& HotCboIndex = std::nullopt);
    // The names of the rows whose last value the exchange file did not take
    // since the object was shown, each followed by a NUL.
    std::string UnrecordedRows() const;
    uint32_t ValueBackColor() const { return mValueBackColor; }
    void ValueBackColor(uint32_t value);
    uint32_t TitalBackColor() const { return mTitalBackColor; }
    void TitalBackColor(uint32_t value);

    // Event handlers.
    void txtPropValue_Change(int Index);
    void cboPropValue_Change(int Index);
    void cmdOpen_Click(int Index);
    void scrShift_Change();
    void UserControl_InitProperties();
    void UserControl_ReadProperties(PropertyBag& PropBag);
    void UserControl_WriteProperties(PropertyBag& PropBag) const;
    void UserControl_Resize();

    // The host's side: told when a persisted colour changes, and asked for the
    // dialogs to show (null: the platform's own).
    void SetPropertyChangedNotice(std::function<void(std::string_view)> notice) { mPropertyChanged = std::move(notice); }
    void SetDialogs(std::function<DialogProvider*()> dialogs) { mDialogs = std::move(dialogs); }

    QSize sizeHint() const override;

    QFrame* fraPropNames = nullptr;
    std::array<QLineEdit*, kRows> txtPropName{};
    std::array<QLineEdit*, kRows> txtPropValue{};
    std::array<QComboBox*, kRows> cboPropValue{};
    std::array<QPushButton*, kRows> cmdOpen{};
    QScrollBar* scrShift = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The file's own name from a full path of the chosen file.
    static std::string ExtractFileName(const std::string& path);
    static INI& gIni();

    void showRow(int row, int entry);
    void blankRow(int row);
    void writeUndisplayedEntries(int first);
    // Writes the row's value under its name into section "Properties" of the
    // exchange file, and remembers the row when the file does not take it.
    void recordRow(const std::string& name, const std::string& value);
    void propertyChanged(std::string_view name);

    PropertyTable mTable;
    std::string mIniFile;
    std::string mObjectType;
    uint32_t mValueBackColor = kDefaultColor;
    uint32_t mTitalBackColor = kDefaultColor;
    // Set by LoadData: the next UpdateProps records the entries it cannot show.
    bool mFillPending = false;
    // Rows whose value the exchange file lacks although the grid showed it: what
    // the file holds under their names, if anything, is not what the rows show.
    std::set<std::string> mUnrecorded;
    std::function<void(std::string_view)> mPropertyChanged;
    std::function<DialogProvider*()> mDialogs;
};

} // namespace scrivala
