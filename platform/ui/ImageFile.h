// The pictures of the program's resources (icons, cursors, bitmaps) read from their files.
//
// Porting notes: a PNG file is decoded here with libpng (PngDecode.h), straight into 32-bit ARGB,
// so that showing the first icon does not make Qt look through its image-format plugins (about a
// millisecond at start-up); any other file, or a build without libpng, goes to QImage's reader.
#pragma once

#include <QImage>

#include <string>

// The picture in ARGB32 (alpha not premultiplied); a null image when the file cannot be read, is
// not a whole picture, or is a PNG of more than 4096 pixels a side.
QImage ReadImageFile(const std::string& path);
