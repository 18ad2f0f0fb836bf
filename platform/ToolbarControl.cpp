/*
 * Keeps the buttons in order, numbers them from 1 and lays them out in a grid of square cells.
 * layoutButtons runs after each added button, each list change and each width change, and it sets
 * the height to the rows used. The cell side comes from the bound list's picture width plus
 * padding.
 */
#include "platform/ToolbarControl.h"

#include "platform/ImageListControl.h"
#include "platform/ToolbarButton.h"

#include <QResizeEvent>

#include <algorithm>
#include <stdexcept>

namespace scrivala {

namespace {

// Room around a picture inside its button, in pixels.
constexpr int kButtonPadding = 7;
// The side of a button while no list is bound.
constexpr int kDefaultImageSize = 16;

} // namespace

ToolbarControl::ToolbarControl(QWidget* parent)
    : QWidget(parent)
{
}

ToolbarControl::~ToolbarControl() = default;

ToolbarButton& ToolbarControl::AddButton(const std::string& tag, const std::string& toolTipText)
{
    // The index is the count before the push plus one, so it matches the button's 1-based
    // position. The toolbar is the button's parent.
    auto* button = new ToolbarButton(*this, static_cast<int16_t>(buttons_.size() + 1), tag, toolTipText);
    // Each click signal is forwarded as ButtonClick with that button.
    connect(button, &QToolButton::clicked, this, [this, button] { emit ButtonClick(*button); });
    buttons_.push_back(button);
    button->show();
    layoutButtons();
    return *button;
}

ToolbarButton& ToolbarControl::Buttons(int16_t index) const
{
    // 0, negative numbers and numbers past the count all throw.
    if (index < 1 || index > ButtonCount())
        throw std::out_of_range("toolbar button " + std::to_string(index));
    return *buttons_[static_cast<size_t>(index - 1)];
}

void ToolbarControl::ImageList(const ImageListControl* list)
{
    imageList_ = list;
    // Setting each button's own number again fetches its picture from the new list, or clears it
    // when the list is null.
    for (ToolbarButton* button : buttons_)
        button->Image(button->Image());
    layoutButtons();
}

int ToolbarControl::ButtonSide() const
{
    // A 16-pixel list gives a side of 23.
    return (imageList_ ? imageList_->ImageWidth() : kDefaultImageSize) + kButtonPadding;
}

void ToolbarControl::Width(int pixels)
{
    resize(pixels, height());
    layoutButtons();
}

void ToolbarControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only width changes lay out again; the resize in layoutButtons changes only the height, so it
    // starts no further layout.
    if (event->size().width() != event->oldSize().width())
        layoutButtons();
}

void ToolbarControl::layoutButtons()
{
    const int side = ButtonSide();
    // At least one column, even when the toolbar is narrower than a button. Width 100 with side 23
    // gives 4 columns.
    const int columns = std::max(1, width() / side);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        buttons_[i]->setGeometry(column * side, row * side, side, side);
    }
    // A ceiling division: 10 buttons in 4 columns take 3 rows, so height 69; no buttons give
    // height 0.
    const int rows = (static_cast<int>(buttons_.size()) + columns - 1) / columns;
    if (height() != rows * side)
        resize(width(), rows * side);
}

} // namespace scrivala
