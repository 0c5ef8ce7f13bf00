#pragma once
// Metafiles from outside: which kind some bytes are, and the playing of a
// Windows metafile into a box of a device context.

#include "platform/window/DC.h"

#include <cstddef>

enum class MetafileKind { None, PlaceableWmf, Wmf, Emf };

// The kind of the bytes, whatever the file is called: an enhanced metafile
// by its header record and the signature " EMF" at offset 40, a placeable
// Windows metafile by the key 0x9AC6CDD7 followed by a Windows metafile
// header, a plain one by its header alone; None for anything else.
MetafileKind MetafileKindOf(const void* data, std::size_t size);

// Plays a Windows metafile (placeable or plain) into `box` of `dc`. The
// file's window is mapped onto the box (without one, the placeable header's
// bounds; without either, one unit is one pixel from the box's corner), and
// nothing is drawn outside the box. Playing starts with the brush, pen,
// colours and background mode selected into `dc`. A record that does not fit
// its file ends the playing: what came before stays drawn. False when the
// bytes are no Windows metafile (nothing drawn) or `dc` draws nowhere.
bool PlayWindowsMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box);
