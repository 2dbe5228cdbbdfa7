#pragma once

namespace reader {

// A colour as 0xAARRGGBB: the same layout as QtGui's QRgb, which the reader cannot
// include since it uses QtCore only.
using Argb = unsigned int;

} // namespace reader
