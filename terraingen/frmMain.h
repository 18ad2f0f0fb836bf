#pragma once

#include "platform/PseudoRandom.h"
#include "terraingen/HeightGrid.h"
#include "terraingen/PixelMap.h"
#include "terraingen/modSaveGreyBMP.h"

#include <QWidget>

#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace scrivala {
class PictureBox;
}

namespace scrivala::dunmere {

// Dunmere's one window: generates a diamond-square height map, shows it one pixel
// per point, inverts it and saves it as the bitmap the editor loads as its map.
class frmMain : public QWidget {
    Q_OBJECT

public:
    // appPath is the folder that holds the header template; random draws the
    // terrain noise (the window's own clock-seeded source when null).
    explicit frmMain(std::string appPath, RandomSource* random = nullptr, QWidget* parent = nullptr);

    // Reads the header template. On failure tells the user and returns false:
    // the program cannot go on without it.
    bool Form_Load();

    void cmdGen_Click();
    void cmdInvert_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    // The roughness text as a number in the user's locale; nothing for a text that
    // is not a number. A number beyond the 64-bit range is the largest value of its
    // sign: too large for Gen Map when positive, a flat map when negative.
    static std::optional<double> RoughnessValue(const QString& text);

    const PixelMap& Pixels() const { return pixelMap_; }

    PictureBox* picMapMake;
    QGroupBox* fraOptions;
    QLabel* Label1;
    QLineEdit* txtRoughness;
    QCheckBox* chkNormalize;
    QLabel* Label2;
    QPushButton* cmdGen;
    QPushButton* cmdInvert;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

protected:
    // Enter anywhere but on a button runs the default button, "Gen Map".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPicture();

    std::string appPath_;
    PseudoRandom ownRandom_;
    RandomSource& random_;
    HeightGrid heightGrid_;
    PixelMap pixelMap_;
    BmpHeader bmpData_ {};
};

} // namespace scrivala::dunmere
