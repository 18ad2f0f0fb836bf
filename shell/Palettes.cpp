/*
 * Builds the object palette tabs inside the tool panel and handles clicks on them. The constructor
 * makes one image list per palette and size, then has buildPalette add a tab page with a toolbar
 * for each PaletteSpec. Each picture is given to its list as a generator calling PalettePicture. A
 * click records the chosen type in gPlaceType and shows the button's 64-pixel picture in the
 * current-item window and on gObjects(0). ApplyIconSize and TabWidth adjust the built palettes
 * afterwards, so they are called only once the constructor has run.
 */
#include "shell/Palettes.h"

#include "mapview/frmCurrentItem.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/Rnd.h"
#include "platform/TabControl.h"
#include "platform/ToolbarButton.h"
#include "platform/ToolbarControl.h"
#include "platform/Twips.h"
#include "scene/VelkObject.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/PaletteArt.h"

#include <algorithm>

namespace scrivala {

namespace {

// Design sizes in twips.
constexpr int kTabWidth = 2175;
// Worked example: the default tab width of 2175 less kTabMargin of 315 gives 1860, which is
// kPaletteWidth.
constexpr int kTabHeight = 7095;
constexpr int kPaletteLeft = 120;
constexpr int kPaletteTop = 120;
constexpr int kPaletteWidth = 1860;
// The tab control is this much wider than the palettes it holds.
constexpr int kTabMargin = 315;

// The size is passed explicitly because a string_view need not be null-terminated.
QString Caption(const PaletteSpec& spec)
{
    return QString::fromLatin1(spec.caption.data(), static_cast<qsizetype>(spec.caption.size()));
}

ImageListControl PaletteList(PaletteKind kind, int size)
{
    const PaletteSpec& spec = PaletteSpecOf(kind);
    // Only 24 and 32 pick the small and medium names; any other size gets the extra-large name.
    const std::string_view name = size == kSmallIconSize ? spec.smallList
        : size == kMedIconSize                           ? spec.medList
                                                         : spec.xlargeList;
    // Every list uses the mask grey, which PalettePicture leaves only on the background, so only
    // the background shows through.
    return ImageListControl(std::string(name), size, kPaletteMaskColor);
}

} // namespace

// The members are initialised in declaration order. Plant draws use the program-wide random
// source.
Palettes::Palettes(QWidget& toolPanel)
    : QObject(&toolPanel)
    , imlItemSmall(PaletteList(PaletteKind::Items, kSmallIconSize))
    , imlItemMed(PaletteList(PaletteKind::Items, kMedIconSize))
    , imlItemXLarge(PaletteList(PaletteKind::Items, kXLargeIconSize))
    , imlStructSmall(PaletteList(PaletteKind::Structures, kSmallIconSize))
    , imlStructMed(PaletteList(PaletteKind::Structures, kMedIconSize))
    , imlStructXLarge(PaletteList(PaletteKind::Structures, kXLargeIconSize))
    , imlBotsSmall(PaletteList(PaletteKind::Bots, kSmallIconSize))
    , imlBotsMed(PaletteList(PaletteKind::Bots, kMedIconSize))
    , imlBotsXLarge(PaletteList(PaletteKind::Bots, kXLargeIconSize))
    , imlAliensSmall(PaletteList(PaletteKind::Aliens, kSmallIconSize))
    , imlAliensMed(PaletteList(PaletteKind::Aliens, kMedIconSize))
    , imlAliensXLarge(PaletteList(PaletteKind::Aliens, kXLargeIconSize))
    , imlWrckRuinSmall(PaletteList(PaletteKind::WreckRuin, kSmallIconSize))
    , imlWrckRuinMed(PaletteList(PaletteKind::WreckRuin, kMedIconSize))
    , imlWrckRuinXLarge(PaletteList(PaletteKind::WreckRuin, kXLargeIconSize))
    , imlPlantSmall(PaletteList(PaletteKind::Plants, kSmallIconSize))
    , imlPlantMed(PaletteList(PaletteKind::Plants, kMedIconSize))
    , imlPlantXLarge(PaletteList(PaletteKind::Plants, kXLargeIconSize))
    , imlToolSmall(PaletteList(PaletteKind::Tools, kSmallIconSize))
    , imlToolMed(PaletteList(PaletteKind::Tools, kMedIconSize))
    , imlToolXLarge(PaletteList(PaletteKind::Tools, kXLargeIconSize))
    , plantRandom_(&ProgramRandom())
{
    // The tab control is parented to the tool panel, and ownTabs_ also lets the destructor delete
    // it.
    tabObjects = new TabControl(&toolPanel);
    ownTabs_ = tabObjects;
    tabObjects->setObjectName(QStringLiteral("tabObjects"));
    // The tab control sits at the top-left of the panel's contents rectangle, sized from twips.
    tabObjects->setGeometry(
        QRect(toolPanel.contentsRect().topLeft(), QSize(TwipsToPixels(kTabWidth), TwipsToPixels(kTabHeight))));

    // Tabs are added in call order, so this order must follow PaletteKind for setCurrentIndex
    // below to pick the Structures tab.
    tbrItems = buildPalette(PaletteSpecOf(PaletteKind::Items), imlItemSmall, imlItemMed, imlItemXLarge);
    tbrStructures = buildPalette(PaletteSpecOf(PaletteKind::Structures), imlStructSmall, imlStructMed, imlStructXLarge);
    tbrBots = buildPalette(PaletteSpecOf(PaletteKind::Bots), imlBotsSmall, imlBotsMed, imlBotsXLarge);
    tbrAliens = buildPalette(PaletteSpecOf(PaletteKind::Aliens), imlAliensSmall, imlAliensMed, imlAliensXLarge);
    tbrWrckRuin =
        buildPalette(PaletteSpecOf(PaletteKind::WreckRuin), imlWrckRuinSmall, imlWrckRuinMed, imlWrckRuinXLarge);
    tbrPlants = buildPalette(PaletteSpecOf(PaletteKind::Plants), imlPlantSmall, imlPlantMed, imlPlantXLarge);
    tbrTool = buildPalette(PaletteSpecOf(PaletteKind::Tools), imlToolSmall, imlToolMed, imlToolXLarge);
    tabObjects->setCurrentIndex(static_cast<int>(PaletteKind::Structures));

    // Click handlers are connected for six palettes, each routing through choose.
    connect(tbrItems, &ToolbarControl::ButtonClick, this, &Palettes::tbrItems_ButtonClick);
    connect(tbrStructures, &ToolbarControl::ButtonClick, this, &Palettes::tbrStructures_ButtonClick);
    connect(tbrBots, &ToolbarControl::ButtonClick, this, &Palettes::tbrBots_ButtonClick);
    connect(tbrAliens, &ToolbarControl::ButtonClick, this, &Palettes::tbrAliens_ButtonClick);
    connect(tbrWrckRuin, &ToolbarControl::ButtonClick, this, &Palettes::tbrWrckRuin_ButtonClick);
    connect(tbrPlants, &ToolbarControl::ButtonClick, this, &Palettes::tbrPlants_ButtonClick);
}

Palettes::~Palettes()
{
    delete ownTabs_.data();
}

ToolbarControl* Palettes::buildPalette(
    const PaletteSpec& spec, ImageListControl& small, ImageListControl& med, ImageListControl& xlarge)
{
    // Each palette gets its own page with its toolbar placed at a fixed twips offset inside it.
    auto* page = new QWidget();
    auto* toolbar = new ToolbarControl(page);
    toolbar->move(TwipsToPixels(kPaletteLeft), TwipsToPixels(kPaletteTop));
    toolbar->Width(TwipsToPixels(kPaletteWidth));
    tabObjects->addTab(page, Caption(spec));

    // Buttons and pictures count from 1. Picture i in every list and button i share the same
    // index.
    int16_t index = 0;
    for (const PaletteEntry& entry : spec.buttons) {
        ++index;
        // The lambda captures kind, index and the list's own width, so each size is drawn at its
        // own resolution.
        for (ImageListControl* list : { &small, &med, &xlarge })
            list->Add(
                [kind = spec.kind, index, size = list->ImageWidth()] { return PalettePicture(kind, index, size); });
        toolbar->AddButton(std::string(entry.tag), std::string(entry.toolTip)).Image(index);
    }
    // The toolbar starts with the medium (32-pixel) pictures.
    toolbar->ImageList(&med);
    return toolbar;
}

std::array<Palettes::Palette, 7> Palettes::palettes()
{
    // One row per palette in tab order, tying each toolbar to its three lists for bindLists.
    return { {
        { tbrItems, &imlItemSmall, &imlItemMed, &imlItemXLarge },
        { tbrStructures, &imlStructSmall, &imlStructMed, &imlStructXLarge },
        { tbrBots, &imlBotsSmall, &imlBotsMed, &imlBotsXLarge },
        { tbrAliens, &imlAliensSmall, &imlAliensMed, &imlAliensXLarge },
        { tbrWrckRuin, &imlWrckRuinSmall, &imlWrckRuinMed, &imlWrckRuinXLarge },
        { tbrPlants, &imlPlantSmall, &imlPlantMed, &imlPlantXLarge },
        { tbrTool, &imlToolSmall, &imlToolMed, &imlToolXLarge },
    } };
}

void Palettes::ApplyIconSize(const std::string& iconSize)
{
    // Only "Small" and "Med" act. Any other value leaves the current lists in place, and the
    // extra-large list is never bound here.
    if (iconSize == "Small")
        bindLists(&Palette::small);
    else if (iconSize == "Med")
        bindLists(&Palette::med);
}

void Palettes::bindLists(ImageListControl* Palette::*list)
{
    // The member pointer picks the same size slot for every palette.
    for (const Palette& palette : palettes()) {
        palette.toolbar->ImageList(palette.*list);
        // After the list is swapped, each button's image index is assigned again, from 1 to
        // ButtonCount.
        for (int16_t i = 1; i <= palette.toolbar->ButtonCount(); ++i)
            palette.toolbar->Buttons(i).Image(i);
    }
}

void Palettes::TabWidth(int32_t tabWidth)
{
    // A negative width is clamped to 0 before conversion.
    tabObjects->resize(TwipsToPixels(std::max(tabWidth, 0)), tabObjects->height());
    const int paletteWidth = TwipsToPixels(std::max(tabWidth - kTabMargin, 0));
    // The six listed toolbars get the tab width less kTabMargin; the tool toolbar keeps the width
    // it was built with.
    for (ToolbarControl* toolbar : { tbrPlants, tbrWrckRuin, tbrAliens, tbrBots, tbrStructures, tbrItems })
        toolbar->Width(paletteWidth);
}

void Palettes::tbrItems_ButtonClick(const ToolbarButton& Button)
{
    // Every handler passes the extra-large list, whatever size the palette shows, so the chosen
    // item always appears at 64 pixels.
    choose(TagTypeNumber(Button), imlItemXLarge, Button.Index());
}

void Palettes::tbrStructures_ButtonClick(const ToolbarButton& Button)
{
    choose(TagTypeNumber(Button), imlStructXLarge, Button.Index());
}

void Palettes::tbrBots_ButtonClick(const ToolbarButton& Button)
{
    choose(TagTypeNumber(Button), imlBotsXLarge, Button.Index());
}

void Palettes::tbrAliens_ButtonClick(const ToolbarButton& Button)
{
    choose(TagTypeNumber(Button), imlAliensXLarge, Button.Index());
}

void Palettes::tbrWrckRuin_ButtonClick(const ToolbarButton& Button)
{
    choose(TagTypeNumber(Button), imlWrckRuinXLarge, Button.Index());
}

// The draw is made once per click, so every plant placed until the next
// palette click is of the same type.
void Palettes::tbrPlants_ButtonClick(const ToolbarButton& Button)
{
    // Unlike the other handlers, the type comes from the button's index through the range table,
    // not from its tag.
    choose(DrawPlantType(Button.Index(), *plantRandom_), imlPlantXLarge, Button.Index());
}

void Palettes::choose(int16_t placeType, const ImageListControl& xlarge, int16_t index)
{
    // gPlaceType holds the type placed by later clicks on the map; 0 places nothing.
    gPlaceType = placeType;
    Forms::CurrentItem().picItem->Picture(xlarge.Picture(index));
    // Entry 0 of gObjects takes the chosen list name and picture index.
    VelkObject& palette = gObjects(0);
    palette.ImageList(xlarge.Name());
    palette.ImageIndex(index);
}

int16_t TagTypeNumber(const ToolbarButton& button)
{
    // A tag that does not convert gives 0, which places nothing.
    return TryCInt(Val(button.Tag())).value_or(0);
}

} // namespace scrivala
