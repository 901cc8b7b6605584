// The window's keyboard: an SDL key press in the translator's neutral terms
// (pc_key_translation.h), by a table of SDL's key names. Pure, so it is tested
// without a display server.
#pragma once

#include <SDL_keyboard.h>

#include "platform/pc_key_translation.h"

// The press as a neutral key. The typed text of the press comes on its own
// (SDL's text events), so character keys carry textFollows.
pc::NeutralKey WindowNeutralKey(const SDL_Keysym& key);

// Whether the text the same press may also produce is to be dropped: the
// press was taken as a key or a command, or made with Ctrl or the left Alt
// held.
bool DropsText(const pc::NeutralKey& press, const pc::TranslatedKey& translated);
