#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace scrivala {

class LineControl;
class PictureBox;
class ShapeControl;

// The options dialog, "Options": the palette icon size, the map read-out and tips
// preferences, the six tool colours picked from a colour field, and the grid.
// It works on a copy of the settings and stores them only on "Apply" or "OK";
// "Cancel", Escape and the close box drop every change. Modeless, one instance,
// reached through Forms::Options(); each load starts again from the settings.
class frmOptions : public QWidget {
    Q_OBJECT

public:
    frmOptions();
    ~frmOptions() override;

    bool IsLoaded() const { return loaded_; }
    // Puts the controls back in their design state and runs Form_Load, unless loaded.
    void Load();
    // Loads when needed and shows the dialog in front.
    void Show();
    void Unload();

    void Form_Load();
    void optIconSize_Click(int16_t Index);
    void picHue_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picHue_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picGridColo_Click();
    void cmdResetDefColo_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Set by a click on any icon-size option; only then does saving touch the icon size.
    int16_t IconSizeChanged = 0;
    // The working tool colours, indexed like optTool: guide line, zoom box,
    // current item, review item, under-scale item, scaled item.
    std::array<int32_t, 6> ToolColors {};

    QTabWidget* SSTab1 = nullptr;

    QGroupBox* fraIconSize = nullptr;
    std::array<QRadioButton*, 3> optIconSize {};
    QGroupBox* fraPref = nullptr;
    QCheckBox* chkShowBmpCord = nullptr;
    QCheckBox* chkTips = nullptr;

    std::array<QRadioButton*, 6> optTool {};
    PictureBox* picHue = nullptr;
    QLabel* lblPreview = nullptr;
    PictureBox* picColor = nullptr;
    PictureBox* picExample = nullptr;
    std::array<LineControl*, 3> shpGLine {};
    std::array<ShapeControl*, 3> shpZoom {};
    std::array<ShapeControl*, 3> shpCitem {};
    std::array<ShapeControl*, 3> shpRitem {};
    PictureBox* Picture1 = nullptr;
    // Element 3 of the item samples stands beside the tool list in its design colours.
    std::array<ShapeControl*, 4> shpSItem {};
    std::array<LineControl*, 4> shpSDir {};
    std::array<ShapeControl*, 4> shpBItem {};
    std::array<LineControl*, 4> shpBDir {};
    QLabel* lblRed = nullptr;
    QLineEdit* txtRed = nullptr;
    QLabel* lblGreen = nullptr;
    QLineEdit* txtGreen = nullptr;
    QLabel* lblBlue = nullptr;
    QLineEdit* txtBlue = nullptr;
    QPushButton* cmdResetDefColo = nullptr;

    QGroupBox* fraGrid = nullptr;
    QCheckBox* chkGridSnap = nullptr;
    QCheckBox* chkGridShow = nullptr;
    QLabel* lblSpacing = nullptr;
    QLineEdit* txtGridSpaceing = nullptr;
    QLabel* lblGridColor = nullptr;
    PictureBox* picGridColo = nullptr;
    QCheckBox* chkWater = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateGeneralTab(QWidget* page);
    void CreateToolColorsTab(QWidget* page);
    void CreateMapOptionsTab(QWidget* page);
    // Gives the samples that show tool colour `index` their working colour.
    void ColorSamples(int index);
    void ColorAllSamples();
    // Stores the dialog's settings; false, with nothing stored, when the grid
    // spacing is no number.
    bool SaveSettings();

    bool loaded_ = false;
};

} // namespace scrivala
