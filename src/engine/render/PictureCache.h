// Drawn pictures kept in the profile, so that a start does not draw the same backdrops and icons again.
// - A picture is known by its source's bytes and its size in pixels: another source or size is another file.
// - It is only a cache: a file may be lost or damaged, and is then drawn again. Nothing waits for the disk.
// - A picture that is not read or drawn for a month goes, so that those of other languages and of earlier
//   versions do not pile up.
// - Without an open profile nothing is kept.
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace vm::PictureCache {

/// The picture kept for that source at that size, if there is a sound one.
std::optional<Bitmap> Find(std::string_view source, int width, int height);
/// Keeps a picture that was drawn from that source. A failure to write is only logged.
void Keep(std::string_view source, const Bitmap& picture);
/// Removes the pictures that have not been used for a month. For when the profile is closed, as nothing waits
/// then.
void Prune();

}  // namespace vm::PictureCache
