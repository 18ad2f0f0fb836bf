/*
 * Builds the map model's view of a picture box: its inner size always, and the picture's row
 * count, row stride and top-down order only when pixel memory exists.
 */
#include "mapview/PicBoxOf.h"

#include "platform/PictureBox.h"

namespace scrivala {

PicBox PicBoxOf(PictureBox& box)
{
    PicBox view;
    view.ScaleWidth = static_cast<float>(box.ScaleWidth());
    view.ScaleHeight = static_cast<float>(box.ScaleHeight());
    view.bmBits = box.PictureBits();
    // With no pixel memory the rows and stride stay zero, which the pixel surface's binding takes
    // as nothing to draw into.
    if (view.bmBits) {
        view.bmHeight = box.Picture().height();
        view.bmWidthBytes = static_cast<int32_t>(box.Picture().bytesPerLine());
        view.TopDown = true;
    }
    return view;
}

} // namespace scrivala
