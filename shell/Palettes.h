#pragma once

#include "platform/ImageListControl.h"
#include "shell/PaletteCatalog.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

class QWidget;

namespace scrivala {

class RandomSource;
class TabControl;
class ToolbarButton;
class ToolbarControl;

// The object palettes of the main window's tool panel: the tab control
// tabObjects with one toolbar of picture buttons per kind of object. A click on
// a button chooses what the next left press on the map places: the type number
// goes to gPlaceType, the button's large picture to the current-item window and,
// as list name and picture number, to the template slot 0 of gObjects.
class Palettes : public QObject {
    Q_OBJECT

public:
    // Builds the tab control at the top-left corner of `toolPanel`, in its design
    // size, showing the "Structures" tab and the medium icons. All seven tabs
    // show at once, in as many rows as their captions need.
    explicit Palettes(QWidget& toolPanel);
    ~Palettes() override;

    // "Small" binds every palette to its 24-pixel list, "Med" to its 32-pixel
    // list, and gives each button its own picture; any other text (compared
    // exactly) changes nothing.
    void ApplyIconSize(const std::string& iconSize);

    // Gives the tab control a width in twips and the six object palettes in it
    // that width less 315 twips; the Tools palette keeps its width.
    void TabWidth(int32_t tabWidth);

    void tbrItems_ButtonClick(const ToolbarButton& Button);
    void tbrStructures_ButtonClick(const ToolbarButton& Button);
    void tbrBots_ButtonClick(const ToolbarButton& Button);
    void tbrAliens_ButtonClick(const ToolbarButton& Button);
    void tbrWrckRuin_ButtonClick(const ToolbarButton& Button);
    void tbrPlants_ButtonClick(const ToolbarButton& Button);

    // The source of the plants' draw: the program's own unless a test puts one
    // in its place (not owned).
    void PlantRandom(RandomSource& source) { plantRandom_ = &source; }

    TabControl* tabObjects = nullptr;
    ToolbarControl* tbrItems = nullptr;
    ToolbarControl* tbrStructures = nullptr;
    ToolbarControl* tbrBots = nullptr;
    ToolbarControl* tbrAliens = nullptr;
    ToolbarControl* tbrWrckRuin = nullptr;
    ToolbarControl* tbrPlants = nullptr;
    ToolbarControl* tbrTool = nullptr;

    ImageListControl imlItemSmall, imlItemMed, imlItemXLarge;
    ImageListControl imlStructSmall, imlStructMed, imlStructXLarge;
    ImageListControl imlBotsSmall, imlBotsMed, imlBotsXLarge;
    ImageListControl imlAliensSmall, imlAliensMed, imlAliensXLarge;
    ImageListControl imlWrckRuinSmall, imlWrckRuinMed, imlWrckRuinXLarge;
    ImageListControl imlPlantSmall, imlPlantMed, imlPlantXLarge;
    ImageListControl imlToolSmall, imlToolMed, imlToolXLarge;

private:
    struct Palette {
        ToolbarControl* toolbar;
        ImageListControl* small;
        ImageListControl* med;
        ImageListControl* xlarge;
    };

    std::array<Palette, 7> palettes();
    ToolbarControl* buildPalette(
        const PaletteSpec& spec, ImageListControl& small, ImageListControl& med, ImageListControl& xlarge);
    void bindLists(ImageListControl* Palette::*list);
    // Chooses button `index` of a palette: placeType becomes gPlaceType, and its
    // picture of the 64-pixel list goes to the current-item window and slot 0.
    void choose(int16_t placeType, const ImageListControl& xlarge, int16_t index);

    RandomSource* plantRandom_;
    // The toolbars refer to the lists, so the tab control goes first.
    QPointer<TabControl> ownTabs_;
};

// The type number a palette button places: its tag read as a decimal number, 0
// (which places nothing) when that does not fit in 16 bits.
int16_t TagTypeNumber(const ToolbarButton& button);

} // namespace scrivala
