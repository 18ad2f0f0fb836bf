#pragma once

// A test host for the property grid: it creates the control by its ProgID from
// the built component library, registered on first use in a registry of its own
// temporary folder, embeds it, and reads the exchange file back.

#include "platform/ControlContainer.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProfileText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace scrivala::test {

// Where the build puts the programs and the grid library.
inline std::string BinDir()
{
    if (const char* dir = std::getenv("SCRIVALA_BIN_DIR"); dir && *dir)
        return dir;
    return SCRIVALA_TEST_BIN_DIR;
}

inline std::string GridLibrary()
{
    return BinDir() + "/libPlovikProperties.so";
}

struct Property {
    std::string name;
    std::string value;
};

// The 27 rows a bot shows.
inline std::vector<Property> BotProperties(const std::string& type = "WheeledShooter", const std::string& dir = "90")
{
    std::vector<Property> rows = {
        {"Type", type}, {"Position", "80;12.5"}, {"Direction", dir}, {"Trainer", "0"}, {"Cliping", "1"},
        {"Selectable", "1"}, {"Power", "1"}, {"Range", "30"}, {"Start Shield", "1"}, {"Magnify Damage", "1"},
        {"Proxy Activate", "0"}, {"Proxy Dist", "20"}, {"Camera View", "-1"}, {"Camera Lock", "0"},
        {"Command Line", ""}, {"Run", "0"}, {"Script1", "bot1.txt"}};
    for (int i = 2; i <= 10; ++i)
        rows.push_back({"Script" + std::to_string(i), ""});
    rows.push_back({"Reset", "0"});
    return rows;
}

// Points the user's configuration folder, and with it the component registry,
// into a test's own temporary folder for as long as the test runs.
class ConfigFolder {
public:
    explicit ConfigFolder(const TempFolder& folder) { ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1); }
};

class GridHost {
public:
    // The grid is `widthPx` x `heightPx` pixels (15 twips each).
    explicit GridHost(int widthPx = 270, int heightPx = 419)
    {
        container.SetDialogs(&dialogs);
        container.Create(kPlovikPropertiesProgId, nullptr, ComponentLoader(BinDir()));
        grid = container.ControlWindow();
        container.resize(widthPx, heightPx);
        container.show();
    }

    const AutomationObject& Grid() const { return container.Object(); }

    void ResetProps() const { Grid().Call(dispidResetProps); }
    void SetINI(const std::string& file, const std::string& kind, const std::string& index) const
    {
        Grid().Call(dispidSetINI, {file, kind, index});
    }
    void UpdateProps() const { Grid().Call(dispidUpdateProps); }
    void SetScroler() const { Grid().Call(dispidSetScroler); }
    void LoadText(int16_t index, const std::string& name, const std::string& value, int16_t kind = ptText) const
    {
        Grid().Call(dispidLoadData, {name, index, value, int16_t{0}, kind});
    }

    // What the editor's bridge does to show an object.
    void Fill(const std::vector<Property>& rows, const std::string& index = "7") const
    {
        ResetProps();
        SetINI(ini, "CreateObject", index);
        for (std::size_t i = 0; i < rows.size(); ++i)
            LoadText(static_cast<int16_t>(i), rows[i].name, rows[i].value);
        UpdateProps();
        SetScroler();
    }

    template <typename W>
    W* Child(const char* kind, int row) const
    {
        return grid->findChild<W*>(QStringLiteral("%1_%2").arg(kind).arg(row));
    }
    QLineEdit* NameBox(int row) const { return Child<QLineEdit>("txtPropName", row); }
    QLineEdit* ValueBox(int row) const { return Child<QLineEdit>("txtPropValue", row); }
    QComboBox* Combo(int row) const { return Child<QComboBox>("cboPropValue", row); }
    QPushButton* Button(int row) const { return Child<QPushButton>("cmdOpen", row); }
    QScrollBar* ScrollBar() const { return grid->findChild<QScrollBar*>(QStringLiteral("scrShift")); }

    std::string Name(int row) const { return NameBox(row)->text().toStdString(); }
    std::string Value(int row) const { return ValueBox(row)->text().toStdString(); }
    bool Shown(QWidget* w) const { return w->isVisibleTo(grid); }

    ProfileText Exchange() const { return ProfileText(TempFolder::Read(ini)); }
    std::optional<std::string> Key(const std::string& name) const { return Exchange().Value("Properties", name); }
    std::vector<std::string> Section(const std::string& section) const { return Exchange().Entries(section); }

    TempFolder folder;
    // Each host has a registry of its own, so the library registers itself anew.
    ConfigFolder config{folder};
    std::string ini = folder.File("PropMain.ini");
    ScriptedDialogs dialogs;
    ControlContainer container;
    QWidget* grid = nullptr;
};

// "key=value" of every row with a value, in row order.
inline std::vector<std::string> ExpectedEntries(const std::vector<Property>& rows)
{
    std::vector<std::string> lines;
    for (const auto& row : rows)
        if (!row.value.empty())
            lines.push_back(row.name + "=" + row.value);
    return lines;
}

} // namespace scrivala::test
