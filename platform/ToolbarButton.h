#pragma once

#include <QToolButton>

#include <cstdint>
#include <string>

namespace scrivala {

class ToolbarControl;

// One picture button of a ToolbarControl: its 1-based position, a tag of the
// program's own, a tooltip and the number of its picture in the toolbar's list.
class ToolbarButton : public QToolButton {
    Q_OBJECT

public:
    ToolbarButton(ToolbarControl& toolbar, int16_t index, std::string tag, std::string toolTipText);

    int16_t Index() const { return index_; }
    const std::string& Tag() const { return tag_; }
    const std::string& ToolTipText() const { return toolTipText_; }

    // 0, or a number the list does not hold, shows no picture.
    int16_t Image() const { return image_; }
    void Image(int16_t picture);

    // Whether a picture is shown.
    bool HasPicture() const { return !icon().isNull(); }

private:
    ToolbarControl& toolbar_;
    int16_t index_;
    std::string tag_;
    std::string toolTipText_;
    int16_t image_ = 0;
};

} // namespace scrivala
