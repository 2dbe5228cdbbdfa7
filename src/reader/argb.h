#pragma once

namespace reader {

// A colour as 0xAARRGGBB. The same type as QtGui's QRgb, which the reader cannot
// include: it uses QtCore only.
using QRgb = unsigned int;

} // namespace reader
