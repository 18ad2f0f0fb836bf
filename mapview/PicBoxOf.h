#pragma once

#include "mapview/PicBox.h"

namespace scrivala {

class PictureBox;

// What the pixel surface and the viewport need of a picture box: its inner size
// and the pixel memory of its picture (none when it shows no picture).
PicBox PicBoxOf(PictureBox& box);

} // namespace scrivala
