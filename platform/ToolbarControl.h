#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace scrivala {

class ImageListControl;
class ToolbarButton;

// A toolbar of picture buttons bound to a picture list. The buttons flow from
// left to right and wrap into as many rows as the toolbar's width asks for; the
// toolbar's height follows its rows. A click on a button reports the button.
class ToolbarControl : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarControl(QWidget* parent = nullptr);
    ~ToolbarControl() override;

    // Adds a button at the end, without a picture; its index is the new count.
    ToolbarButton& AddButton(const std::string& tag, const std::string& toolTipText);
    int16_t ButtonCount() const { return static_cast<int16_t>(buttons_.size()); }
    // Button `index`, from 1; throws std::out_of_range for any other number.
    ToolbarButton& Buttons(int16_t index) const;

    // The list the buttons take their pictures from (not owned). Binding a list
    // sizes the buttons for its pictures and shows each button's picture number
    // from it.
    const ImageListControl* ImageList() const { return imageList_; }
    void ImageList(const ImageListControl* list);

    // The side of a square button for the bound list.
    int ButtonSide() const;

    // Makes the toolbar `pixels` wide and lays its buttons out at once, also
    // while it is hidden; the height follows.
    void Width(int pixels);

signals:
    void ButtonClick(const ToolbarButton& Button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    std::vector<ToolbarButton*> buttons_;
    const ImageListControl* imageList_ = nullptr;
};

} // namespace scrivala
