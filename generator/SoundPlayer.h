#pragma once
// The player of one sound of a page: the sound script for the kinds that
// play through it, else a hidden embedded player (none when the sound asks
// for no player).

#include "platform/core/CString.h"

#include <cstdio>
#include <vector>

class CTovrin1Doc;
class cAudio;

// `id` names the player ("x" for a page's first, then its slot number),
// `number` the embedded player. A sound that is not an address comes from
// `graphics`, the sound folder as the page reaches it ("../graphics/" from
// a chapter or the glossary, "graphics/" from the output folder), or, when
// `copy` is set and the run copies sounds, is copied from the working
// folder beside the page into `folder` (a name that would leave the working
// folder, or a copy that fails, gives message 14501 with the target).
void WriteSoundPlayer(CTovrin1Doc& doc, FILE* file, const cAudio& sound, const CString& id, long number,
                      const CString& graphics, const CString& folder, bool copy);

// The players of a page's sound slots (empty slots hold null), in slot
// order, from "../graphics/": the first sound written is named "x", the
// others by their slot. A player's number is its slot, or with
// `countSounds` the count of the sounds written before it, which is how the
// content page's play controls number them.
void WriteSoundPlayers(CTovrin1Doc& doc, FILE* file, const std::vector<const cAudio*>& slots, bool countSounds,
                       const CString& folder, bool copy);

// The embedded player of a sound that the page plays only on request: its
// markup with `id`, `number`, the file's `prefix` and `source` (escaped for
// the attribute) and the sound's extra attributes. It is hidden, so it
// takes no room on the page and no focus.
CString HiddenSoundEmbed(const CString& id, long number, const CString& prefix, const CString& source,
                         const CString& attrs);
