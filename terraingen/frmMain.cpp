/*
 * Builds the fixed-size window and runs its four buttons. Gen Map reads the roughness and
 * regenerates heightGrid_. It then turns the grid column by column into pixelMap_ through
 * GreyLevels and paints the picture. Invert Map and Save File work on that same pixelMap_. The
 * save puts in front of it the header bmpData_ that Form_Load reads, which is all zero until then.
 * Painting and conversion both call DoEvents after each column, so the work happens in steps of
 * one column.
 */
#include "terraingen/frmMain.h"

#include "platform/Dialogs.h"
#include "platform/LocaleNumbers.h"
#include "platform/PictureBox.h"
#include "platform/QtText8.h"
#include "terraingen/GreyLevels.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace scrivala::dunmere {

namespace {

// The window's layout is given in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    // Integer division by 15; the picture box's 2415 twips give 161 pixels, one per map point,
    // matching PixelMap::Size.
    return { left / 15, top / 15, width / 15, height / 15 };
}

uint32_t greyColour(uint8_t level)
{
    // Puts the level into each of the three colour bytes, so level 128 gives 0x808080, a grey.
    return static_cast<uint32_t>(level) * 0x010101u;
}

} // namespace

frmMain::frmMain(std::string appPath, RandomSource* random, QWidget* parent)
    : QWidget(parent)
    , appPath_(std::move(appPath))
    , random_(random ? *random : ownRandom_)
{
    setWindowTitle(QStringLiteral(" Dimaond Square Kelmora - Ardessa V1.1"));
    setFixedSize(419, 177);
    // The layout is fixed in pixels, so the text is too: the size of the small
    // dialog font the positions were laid out for.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    picMapMake = new PictureBox(this);
    picMapMake->setObjectName(QStringLiteral("picMapMake"));
    picMapMake->setGeometry(twips(120, 120, 2415, 2415));
    picMapMake->BackColor(0x000000);
    // The window opens on a black picture as large as the box.
    picMapMake->Picture(picMapMake->Image());

    fraOptions = new QGroupBox(QStringLiteral("Options"), this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    fraOptions->setGeometry(twips(2760, 120, 1815, 2415));

    Label1 = new QLabel(QStringLiteral("Roughness:"), fraOptions);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120, 240, 975, 255));

    txtRoughness = new QLineEdit(QStringLiteral("0"), fraOptions);
    txtRoughness->setObjectName(QStringLiteral("txtRoughness"));
    txtRoughness->setGeometry(twips(1080, 210, 495, 285));
    txtRoughness->setToolTip(
        QStringLiteral("Rough > 0 Will result in a rougher map; Rough < 0 Will result in a near flat map."));

    chkNormalize = new QCheckBox(QStringLiteral("Normalize:"), fraOptions);
    chkNormalize->setObjectName(QStringLiteral("chkNormalize"));
    chkNormalize->setGeometry(twips(120, 480, 1155, 255));
    chkNormalize->setChecked(true);
    chkNormalize->setToolTip(QStringLiteral("Unchecked this will create maps that are rigged with large flat areas; "
                                            "Checked this will result much like having Roughness set to 0."));

    Label2 = new QLabel(QStringLiteral("I will shortly be adding a layering meathead where you can actually stack "
                                       "generations, this will help with the maps that result in a large amount "
                                       "of black."),
        fraOptions);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(120, 720, 1575, 1575));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Makes a child button at a fixed place and connects its clicked signal to a member handler,
    // so a click and a call of click() run the same code.
    const auto button = [this](const char* name, const char* caption, QRect where, void (frmMain::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(where);
        // Enter on a button that has the focus presses that button.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    cmdGen = button("cmdGen", "Gen Map", twips(4680, 120, 1500, 300), &frmMain::cmdGen_Click);
    cmdInvert = button("cmdInvert", "Invert Map", twips(4680, 480, 1500, 300), &frmMain::cmdInvert_Click);
    cmdSave = button("cmdSave", "Save File...", twips(4680, 840, 1500, 300), &frmMain::cmdSave_Click);
    cmdExit = button("cmdExit", "Exit", twips(4680, 2280, 1500, 300), &frmMain::cmdExit_Click);
    cmdGen->setDefault(true);
}

bool frmMain::Form_Load()
{
    // LoadBmpTemplate reports success as the text "1" and otherwise returns the reason, which goes
    // into the message box.
    const std::string result = LoadBmpTemplate(appPath_ + "/" + BmpTemplateName, bmpData_);
    if (result == "1")
        return true;
    MsgBox("Error loading Bitmap templat!\r\n" + result + "\r\nUnable to continue.", vbOKOnly + vbCritical,
        "Error loading", this);
    return false;
}

void frmMain::cmdGen_Click()
{
    const QString text = txtRoughness->text();
    const auto rough = RoughnessValue(text);
    // A text that is not a number stops here, before the grid is touched, so the old picture
    // stays.
    if (!rough) {
        MsgBox("The roughness \"" + QtToText8(text) + "\" is not a number.", vbExclamation, "Gen Map", this);
        return;
    }
    random_.Randomize();
    // On failure the grid holds heights of no use, but pixelMap_ and the picture are left as they
    // were. A later successful Generate rewrites every point.
    if (!heightGrid_.Generate(*rough, random_)) {
        MsgBox("The roughness " + QtToText8(text.trimmed())
                + " is too large: the heights no longer fit in a number. Choose a smaller roughness.",
            vbExclamation, "Gen Map", this);
        return;
    }
    // The checkbox chooses normalised or folded levels; folding also writes the folded heights
    // back into heightGrid_.
    GreyLevels levels(heightGrid_, pixelMap_, chkNormalize->isChecked());
    for (int x = 0; x < GreyLevels::Columns; ++x) {
        levels.Column(x);
        DoEvents();
    }
    showPicture();
}

void frmMain::cmdInvert_Click()
{
    // Only pixelMap_ changes, so a save after this writes the negative; the next Gen Map replaces
    // it.
    pixelMap_.Invert();
    showPicture();
}

void frmMain::cmdSave_Click()
{
    FileDialogRequest request;
    request.save = true;
    request.filter = "Maps(*.BMP)|*.BMP";
    request.parent = this;
    const auto name = ShowFileDialog(request);
    // A cancelled dialog, which gives nothing, or an empty name saves nothing.
    if (!name || name->empty())
        return;
    // SaveGreyBmp also reports success as "1"; any other text is the reason shown.
    const std::string result = SaveGreyBmp(*name, bmpData_, pixelMap_);
    if (result != "1")
        MsgBox("Unable to save the map to\r\n" + *name + "\r\n" + result, vbCritical, "Save File", this);
}

void frmMain::cmdExit_Click()
{
    close();
    // close() only shuts this window; quit then ends the event loop that main runs with
    // app.exec().
    QCoreApplication::quit();
}

std::optional<double> frmMain::RoughnessValue(const QString& text)
{
    // The window state plays no part, so this is static and can be tested alone.
    return ReadUserNumber(text);
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter key click cmdGen, which runs cmdGen_Click
    // through its connection.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdGen->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMain::showPicture()
{
    // The outer loop runs over x, so the picture is painted column by column, with DoEvents after
    // each of the 161 columns.
    for (int x = 0; x < PixelMap::Size; ++x) {
        for (int y = 0; y < PixelMap::Size; ++y)
            picMapMake->PSet(x, y, greyColour(pixelMap_.Pixel(x, y)));
        DoEvents();
    }
}

} // namespace scrivala::dunmere
