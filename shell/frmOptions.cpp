/*
 * Builds the Options dialog with three tabs, fills its controls from the editor's settings globals
 * when it is shown, and writes them back when OK or Apply is pressed. Tool colours are picked from
 * a generated hue field and kept in ToolColors until a save, while sample shapes drawn on white,
 * grey and black bands preview them. IconSizeChanged records whether an icon-size option was
 * clicked, so a save reapplies the icon size only then. loaded_ makes only the first Show after
 * creation, Unload or closing read the globals again, so Cancel drops any edits not yet saved.
 */
#include "shell/frmOptions.h"

#include "platform/Dialogs.h"
#include "platform/LineControl.h"
#include "platform/LocaleNumbers.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/LoadUserSettings.h"
#include "shell/frmMain.h"
#include "shell/frmTip.h"
#include "shell/modUserSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

namespace scrivala {

namespace {

// The hue field is a square of this many pixels: columns 0 to 255 pick the hue, rows 0 to 255 the
// shade.
constexpr int kHueSize = 256;
constexpr int kSampleWidth = 128;
// The sample pictures are 128 by 64 pixels, split by kBandLeft into bands 43, 43 and 42 pixels
// wide.
constexpr int kSampleHeight = 64;
// Left edges of the white, grey and black bands of the sample pictures.
constexpr std::array<int, 3> kBandLeft = {0, 43, 86};

// Indexes of ToolColors.
enum ToolColor : int { kGuideLine, kZoomBox, kCurrentItem, kReviewItem, kUnderScale, kScaleItem };

// Rounds to the nearest whole value; shade keeps its input between 0 and 255, so the cast cannot
// wrap.
uint8_t channel(double value)
{
    return static_cast<uint8_t>(std::lround(value));
}

// The colour field: the hue runs across from red through magenta, blue (a third
// across), cyan (half), green (two thirds) and yellow back to red at the right
// edge; down the field each hue goes from white in the top row to its full
// colour in rows 127 and 128 and on to black in the bottom row.
QImage hueField()
{
    QImage field(kHueSize, kHueSize, QImage::Format_BGR888);
    for (int x = 0; x < kHueSize; ++x) {
        // Column x maps to a hue running backwards from 6 to 0. For example, x = 128 gives h6 = (1
        // - 0.502) * 6 = 2.988, so the sector is 2 and f = 0.988, giving about r 0, g 1, b 0.99,
        // which is nearly cyan.
        const double h6 = (1.0 - x / 255.0) * 6.0;
        const double sector = std::floor(h6);
        const double f = h6 - sector;
        double r = 0, g = 0, b = 0;
        // h6 reaches 6 only at x = 0; the modulo folds that into case 0 with f = 0, so both edge
        // columns are pure red.
        switch (static_cast<int>(sector) % 6) {
        case 0: r = 1, g = f, b = 0; break;
        case 1: r = 1 - f, g = 1, b = 0; break;
        case 2: r = 0, g = 1, b = f; break;
        case 3: r = 0, g = 1 - f, b = 1; break;
        case 4: r = f, g = 0, b = 1; break;
        default: r = 1, g = 0, b = 1 - f; break;
        }
        for (int y = 0; y < kHueSize; ++y) {
            // Towards white above the middle rows, towards black below them.
            const double toHue = y < 128 ? y / 127.0 : 1.0;
            const double toBlack = y < 128 ? 0.0 : (y - 128) / 127.0;
            const auto shade = [&](double c) { return channel(255.0 * (1.0 - toBlack) * (1.0 - toHue + c * toHue)); };
            // Format_BGR888 keeps three bytes per pixel in blue, green, red order, so byte 0 takes
            // b. scanLine is used per row because rows may be padded.
            uint8_t* pixel = field.scanLine(y) + 3 * x;
            pixel[0] = shade(b);
            pixel[1] = shade(g);
            pixel[2] = shade(r);
        }
    }
    return field;
}

// White, grey and black bands side by side, the background of the samples.
QImage sampleBands()
{
    QImage bands(kSampleWidth, kSampleHeight, QImage::Format_BGR888);
    for (int x = 0; x < kSampleWidth; ++x) {
        // Columns 0 to 42 are white, 43 to 85 grey and 86 to 127 black.
        const QColor colour = x < kBandLeft[1] ? QColor(255, 255, 255)
            : x < kBandLeft[2]                  ? QColor(128, 128, 128)
                                                : QColor(0, 0, 0);
        for (int y = 0; y < kSampleHeight; ++y)
            bands.setPixelColor(x, y, colour);
    }
    return bands;
}

ShapeControl* sampleShape(QWidget* parent, ShapeControl::Kind kind, float left, float top, float width, float height)
{
    auto* shape = new ShapeControl(parent, kind);
    shape->Left(left);
    shape->Top(top);
    shape->Width(width);
    shape->Height(height);
    return shape;
}

LineControl* sampleLine(QWidget* parent, float x1, float y1, float x2, float y2)
{
    auto* line = new LineControl(parent);
    line->X1(x1);
    line->Y1(y1);
    line->X2(x2);
    line->Y2(y2);
    return line;
}

QCheckBox* checkBox(const char* caption, QWidget* parent, const QRect& place)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setGeometry(place);
    return box;
}

QLabel* label(const char* caption, QWidget* parent, const QRect& place)
{
    auto* text = new QLabel(QString::fromLatin1(caption), parent);
    text->setGeometry(place);
    return text;
}

// A text box that is only decoration: nothing reads or fills it.
QLineEdit* decorationBox(QWidget* parent, const QRect& place)
{
    auto* box = new QLineEdit(parent);
    box->setGeometry(place);
    box->setEnabled(false);
    return box;
}

// A bordered box whose BackColor is the colour it shows. SaveSettings reads the grid colour back
// from picGridColo's BackColor.
PictureBox* swatch(QWidget* parent, const QRect& place)
{
    auto* box = new PictureBox(parent);
    box->setGeometry(place);
    box->BorderStyle(1);
    return box;
}

} // namespace

// Only builds the controls. Their values are filled by Load when the dialog is shown.
frmOptions::frmOptions()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(TwipsToPixels(7845), TwipsToPixels(5430));

    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(TwipsRect(120, 120, 7605, 4695));
    auto* general = new QWidget();
    auto* toolColors = new QWidget();
    auto* mapOptions = new QWidget();
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(toolColors, QStringLiteral("Map Tool Colors"));
    SSTab1->addTab(mapOptions, QStringLiteral("Map Options"));
    // The tab pages exist before the tab builders run. SaveSettings finds the Map Options page as
    // fraGrid's parent.
    CreateGeneralTab(general);
    CreateToolColorsTab(toolColors);
    CreateMapOptionsTab(mapOptions);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsRect(4050, 4935, 1095, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(TwipsRect(5280, 4935, 1095, 375));
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setGeometry(TwipsRect(6480, 4935, 1095, 375));
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
}

frmOptions::~frmOptions() = default;

void frmOptions::CreateGeneralTab(QWidget* page)
{
    fraIconSize = new QGroupBox(QStringLiteral("Tool Icon Size"), page);
    fraIconSize->setGeometry(TwipsRect(120, 120, 3000, 1500));
    const char* sizes[] = {"Use Small Icons", "Use Medium Icons", "Use Large Icons"};
    for (int16_t i = 0; i < 3; ++i) {
        optIconSize[i] = new QRadioButton(QString::fromLatin1(sizes[i]), fraIconSize);
        optIconSize[i]->setGeometry(TwipsRect(180, 330 + 360 * i, 2640, 300));
        // A click, also on the option already selected; the selection that the
        // load step makes is no click.
        connect(optIconSize[i], &QRadioButton::clicked, this, [this, i] { optIconSize_Click(i); });
    }

    fraPref = new QGroupBox(QStringLiteral("Preferences"), page);
    fraPref->setGeometry(TwipsRect(3240, 120, 4185, 1500));
    chkShowBmpCord = checkBox("Show Bitmap Cord's", fraPref, TwipsRect(180, 330, 3825, 300));
    chkShowBmpCord->setToolTip(QStringLiteral("Shows the 0 to 160 range of the Map for editing reference."));
    chkTips = checkBox("Show Tips At Start Up", fraPref, TwipsRect(180, 690, 3825, 300));
}

void frmOptions::CreateToolColorsTab(QWidget* page)
{
    const char* tools[] = {"Guide Line", "Zoom Box", "Current Item", "Review Item", "Under Scale", "Scale Item"};
    // All six options share one page, so checking one clears the others. picHue_MouseUp relies on
    // this to colour a single tool.
    for (int i = 0; i < 6; ++i) {
        optTool[i] = new QRadioButton(QString::fromLatin1(tools[i]), page);
        optTool[i]->setGeometry(TwipsRect(90, 90 + 330 * i, 1440, 300));
    }
    lblPreview = label("Preview:", page, TwipsRect(90, 2190, 1440, 240));
    picColor = swatch(page, TwipsRect(90, 2460, 1350, 450));

    picHue = new PictureBox(page);
    // Sized from pixels so the 256-pixel field fills the box exactly and every position inside it
    // maps to a field pixel.
    picHue->setGeometry(TwipsRect(1590, 90, PixelsToTwips(kHueSize), PixelsToTwips(kHueSize)));
    picHue->Picture(hueField());
    picHue->setCursor(Qt::CrossCursor);
    // The preview follows the pointer without a button held.
    picHue->setMouseTracking(true);
    connect(picHue, &PictureBox::MouseMove, this, &frmOptions::picHue_MouseMove);
    connect(picHue, &PictureBox::MouseUp, this, &frmOptions::picHue_MouseUp);

    picExample = new PictureBox(page);
    picExample->setGeometry(TwipsRect(5520, 90, PixelsToTwips(kSampleWidth), PixelsToTwips(kSampleHeight)));
    picExample->Picture(sampleBands());
    Picture1 = new PictureBox(page);
    Picture1->setGeometry(TwipsRect(5520, 1140, PixelsToTwips(kSampleWidth), PixelsToTwips(kSampleHeight)));
    Picture1->Picture(sampleBands());
    // Each sample is made three times, moved right by a band's left edge. For example, band 1 puts
    // the zoom box at left 43 + 5 = 48 on the grey band.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto x = static_cast<float>(kBandLeft[i]);
        shpGLine[i] = sampleLine(picExample, x + 5, 16, x + 37, 4);
        shpZoom[i] = sampleShape(picExample, ShapeControl::Rectangle, x + 5, 22, 32, 16);
        shpZoom[i]->BorderStyle(ShapeControl::Dot);
        shpCitem[i] = sampleShape(picExample, ShapeControl::Circle, x + 5, 44, 14, 14);
        shpRitem[i] = sampleShape(picExample, ShapeControl::Circle, x + 23, 44, 14, 14);

        shpSItem[i] = sampleShape(Picture1, ShapeControl::Circle, x + 5, 8, 8, 8);
        shpSDir[i] = sampleLine(Picture1, x + 9, 12, x + 19, 6);
        shpBItem[i] = sampleShape(Picture1, ShapeControl::Circle, x + 8, 28, 30, 30);
        shpBDir[i] = sampleLine(Picture1, x + 23, 43, x + 37, 36);
    }
    // The legend beside the tool list: an under-scale and a scaled item as the
    // map draws them with the default colours.
    shpSItem[3] = sampleShape(page, ShapeControl::Circle, 14, 226, 8, 8);
    shpSDir[3] = sampleLine(page, 18, 230, 28, 224);
    shpBItem[3] = sampleShape(page, ShapeControl::Circle, 44, 214, 30, 30);
    shpBDir[3] = sampleLine(page, 59, 229, 73, 222);
    shpSItem[3]->BorderColor(kDefaultUnscaledItemColor);
    shpSDir[3]->BorderColor(kDefaultScaledItemColor);
    shpBItem[3]->BorderColor(kDefaultScaledItemColor);
    shpBDir[3]->BorderColor(kDefaultScaledItemColor);

    lblRed = label("R:", page, TwipsRect(5520, 2250, 240, 300));
    txtRed = decorationBox(page, TwipsRect(5790, 2220, 750, 330));
    lblGreen = label("G:", page, TwipsRect(5520, 2610, 240, 300));
    txtGreen = decorationBox(page, TwipsRect(5790, 2580, 750, 330));
    lblBlue = label("B:", page, TwipsRect(5520, 2970, 240, 300));
    txtBlue = decorationBox(page, TwipsRect(5790, 2940, 750, 330));

    cmdResetDefColo = new QPushButton(QStringLiteral("Defaults"), page);
    cmdResetDefColo->setGeometry(TwipsRect(5520, 3540, 1350, 375));
    connect(cmdResetDefColo, &QPushButton::clicked, this, &frmOptions::cmdResetDefColo_Click);
}

void frmOptions::CreateMapOptionsTab(QWidget* page)
{
    fraGrid = new QGroupBox(QStringLiteral("Grid Settings"), page);
    fraGrid->setGeometry(TwipsRect(120, 120, 4500, 2250));
    chkGridSnap = checkBox("Snap to Grid", fraGrid, TwipsRect(180, 330, 4050, 300));
    chkGridShow = checkBox("Show Grid", fraGrid, TwipsRect(180, 690, 4050, 300));
    chkGridShow->setToolTip(
        QStringLiteral("Grid will only show if there is at least 4 pixels between the grid points"));
    lblSpacing = label("Spacing (meters):", fraGrid, TwipsRect(180, 1140, 1650, 300));
    txtGridSpaceing = new QLineEdit(fraGrid);
    txtGridSpaceing->setGeometry(TwipsRect(1890, 1110, 1200, 330));
    txtGridSpaceing->setToolTip(QStringLiteral("Must be less than 0.5 or in whole number increments."));
    lblGridColor = label("Color:", fraGrid, TwipsRect(180, 1620, 1650, 300));
    picGridColo = swatch(fraGrid, TwipsRect(1890, 1560, 600, 360));
    picGridColo->setCursor(Qt::PointingHandCursor);
    connect(picGridColo, &PictureBox::Click, this, &frmOptions::picGridColo_Click);

    chkWater = checkBox("Show Water Level", page, TwipsRect(120, 2520, 3000, 300));
    // Decoration only: the map has no water level to show.
    chkWater->setEnabled(false);
}

// Defaults are set before Form_Load, so a stored icon size that matches no option leaves Medium
// selected and the Guide Line tool is picked for colouring.
void frmOptions::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    SSTab1->setCurrentIndex(0);
    optIconSize[1]->setChecked(true);
    optTool[kGuideLine]->setChecked(true);
    picColor->BackColor(0xFFFFFF);
    Form_Load();
}

// Also raises and activates a dialog that is already open, without reloading it.
void frmOptions::Show()
{
    Load();
    show();
    raise();
    activateWindow();
}

// Clearing loaded_ makes the next Show read the globals again, which drops any colours picked but
// not saved.
void frmOptions::Unload()
{
    loaded_ = false;
    hide();
}

// ToolColors follows the ToolColor enum order, and SaveSettings writes it back in that same order.
void frmOptions::Form_Load()
{
    IconSizeChanged = 0;

    ToolColors = {gDirGuideLineColor, gZoomBoxColor, gSelectedColor, gReviewColor, gUnscaledItemColor,
        gScaledItemColor};
    ColorAllSamples();

    // Only these three exact texts select an option; any other value keeps the Medium set by Load.
    if (gIconSize == "Small")
        optIconSize[0]->setChecked(true);
    else if (gIconSize == "Med")
        optIconSize[1]->setChecked(true);
    else if (gIconSize == "Large")
        optIconSize[2]->setChecked(true);

    // The map takes only 1 as on, so a box shows any other stored value as off.
    chkShowBmpCord->setChecked(gShowBmpCord == 1);
    // The text is shown in the user's locale, and SaveSettings reads it back with the matching
    // locale parser.
    txtGridSpaceing->setText(LocaleNumberText(gGridSpace));
    chkGridSnap->setChecked(gGridSnap == 1);
    chkGridShow->setChecked(gGridShow == 1);
    // The grid colour is stored signed and shown unsigned; SaveSettings casts it back.
    picGridColo->BackColor(static_cast<uint32_t>(gGridColor));

    // Unlike the tip window, the dialog reads no stored value as tips off.
    chkTips->setChecked(ShowTipsSetting(false));
}

void frmOptions::optIconSize_Click(int16_t)
{
    IconSizeChanged = 1;
}

// Positions off the field, which a held button still reports, have no colour.
void frmOptions::picHue_MouseMove(int16_t, int16_t, float X, float Y)
{
    // Flooring rather than truncating sends X = -0.5 to -1, off the field, instead of to column 0.
    const int32_t colour = picHue->Point(static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y)));
    if (colour >= 0)
        picColor->BackColor(static_cast<uint32_t>(colour));
}

void frmOptions::picHue_MouseUp(int16_t, int16_t, float X, float Y)
{
    const int32_t colour = picHue->Point(static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y)));
    if (colour < 0)
        return;
    // The colour stays pending in ToolColors; the map sees it only after Apply or OK.
    for (int i = 0; i < 6; ++i) {
        if (optTool[i]->isChecked()) {
            ToolColors[i] = colour;
            ColorSamples(i);
        }
    }
}

// A cancelled colour dialog keeps the swatch as it was.
void frmOptions::picGridColo_Click()
{
    if (const auto colour = ShowColorDialog(std::nullopt, this))
        picGridColo->BackColor(*colour);
}

void frmOptions::cmdResetDefColo_Click()
{
    if (MsgBox("Are you sure you want to restore the default colors?", vbYesNo + vbQuestion, "Restore Default", this)
        != vbYes)
        return;
    // Only the pending colours and the samples change; the map keeps its colours until a save.
    ToolColors = {kDefaultDirGuideLineColor, kDefaultZoomBoxColor, kDefaultSelectedColor, kDefaultReviewColor,
        kDefaultUnscaledItemColor, kDefaultScaledItemColor};
    ColorAllSamples();
}

void frmOptions::cmdApply_Click()
{
    // The dialog stays open. Clearing the flag stops later saves from reapplying the icon size
    // until an option is clicked again.
    if (SaveSettings())
        IconSizeChanged = 0;
}

void frmOptions::cmdOK_Click()
{
    // A spacing that cannot be read keeps the dialog open, with the field selected.
    if (SaveSettings())
        Unload();
}

void frmOptions::cmdCancel_Click()
{
    Unload();
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    // Escape behaves as Cancel and drops unsaved edits.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmOptions::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar resets loaded_ the same way Unload does.
    loaded_ = false;
    event->accept();
}

// Recolours the three band copies for one tool; an index outside 0 to 5 changes nothing. The small
// item's direction line always takes the Scale Item colour, so both the Under Scale and Scale Item
// cases set it.
void frmOptions::ColorSamples(int index)
{
    const auto colour = [this](int i) { return static_cast<uint32_t>(ToolColors[static_cast<std::size_t>(i)]); };
    for (std::size_t i = 0; i < 3; ++i) {
        switch (index) {
        case kGuideLine: shpGLine[i]->BorderColor(colour(kGuideLine)); break;
        case kZoomBox: shpZoom[i]->BorderColor(colour(kZoomBox)); break;
        case kCurrentItem: shpCitem[i]->BorderColor(colour(kCurrentItem)); break;
        case kReviewItem: shpRitem[i]->BorderColor(colour(kReviewItem)); break;
        case kUnderScale:
            shpSItem[i]->BorderColor(colour(kUnderScale));
            shpSDir[i]->BorderColor(colour(kScaleItem));
            break;
        case kScaleItem:
            shpBItem[i]->BorderColor(colour(kScaleItem));
            shpBDir[i]->BorderColor(colour(kScaleItem));
            shpSDir[i]->BorderColor(colour(kScaleItem));
            break;
        default: break;
        }
    }
}

void frmOptions::ColorAllSamples()
{
    for (int i = 0; i < 6; ++i)
        ColorSamples(i);
}

// Returns false only when the spacing text is refused. A settings file that cannot be written
// still returns true, because the new values are already in effect.
bool frmOptions::SaveSettings()
{
    // Checked before anything is stored, so that a refused text stores nothing.
    auto spacing = ReadLocaleNumber(txtGridSpaceing->text());
    if (!spacing) {
        MsgBox("The grid spacing must be a number of meters.", vbOKOnly + vbExclamation, "Options", this);
        // Shows the Map Options tab, the page that holds the grid group.
        SSTab1->setCurrentWidget(fraGrid->parentWidget());
        txtGridSpaceing->setFocus();
        txtGridSpaceing->selectAll();
        return false;
    }

    // The large icons never serve the palettes: that option keeps the icon size,
    // which is then written back as it was.
    if (IconSizeChanged != 0 && !optIconSize[2]->isChecked()) {
        // Small if its option is checked, otherwise Medium. The global is set before the main
        // window applies it.
        gIconSize = optIconSize[0]->isChecked() ? "Small" : "Med";
        Forms::Main().ApplyIconSize();
    }
    gShowBmpCord = chkShowBmpCord->isChecked() ? 1 : 0;
    // Spacings above half a metre are whole metres.
    if (*spacing > 0.5) {
        // Rounds half to even: 2.5 becomes 2, 3.5 becomes 4 and 0.7 becomes 1. Values of 0.5 or
        // less, such as 0.25, are kept as typed. The box is rewritten to show the stored value.
        spacing = RoundHalfEven(*spacing);
        txtGridSpaceing->setText(LocaleNumberText(*spacing));
    }
    gGridSpace = *spacing;
    gGridSnap = chkGridSnap->isChecked() ? 1 : 0;
    gGridShow = chkGridShow->isChecked() ? 1 : 0;
    gGridColor = static_cast<int32_t>(picGridColo->BackColor());
    gDirGuideLineColor = ToolColors[kGuideLine];
    gZoomBoxColor = ToolColors[kZoomBox];
    gSelectedColor = ToolColors[kCurrentItem];
    gReviewColor = ToolColors[kReviewItem];
    gUnscaledItemColor = ToolColors[kUnderScale];
    gScaledItemColor = ToolColors[kScaleItem];

    // The globals are already set, so the map marks are recoloured and the tip choice saved even
    // when the settings file fails.
    const bool written = SaveUserSettings(IconSizeChanged != 0);
    ColorMapMarks();
    SaveShowTipsSetting(chkTips->isChecked());
    if (!written)
        MsgBox("The settings could not be written to\r\n" + UserSettingsFile()
                + "\r\nThey apply until the editor is closed.",
            vbOKOnly + vbExclamation, "Options", this);
    return true;
}

} // namespace scrivala
