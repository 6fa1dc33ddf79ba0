#pragma once

// The game's eight sounds, loaded once at start-up and shared for the rest of
// the run by the code that plays them. A sound that could not be loaded stays
// without one; PlaySound then does nothing.

#include <memory>
#include <string>

#include "Audio.h"

extern const std::string SoundPath;

extern std::shared_ptr<TSound> SoundPlace;     // a piece dropped onto two free cells
extern std::shared_ptr<TSound> SoundBlip;      // a turn applied to the piece in hand
extern std::shared_ptr<TSound> SoundMatch1;    // a scoring pass while the combo is 0
extern std::shared_ptr<TSound> SoundMatch2;    // a scoring pass while the combo is not 0
extern std::shared_ptr<TSound> SoundNoWay;     // a refused drop
extern std::shared_ptr<TSound> SoundVirus;     // a cell infected
extern std::shared_ptr<TSound> SoundAllClear;  // the board empty at the end of a move
extern std::shared_ptr<TSound> SoundSpill;     // a piece lost on time-out starts to fall

// Loads the eight sounds in table order (place, blip, match1, match2, noway,
// virus, all-clear, spill). Needs the platform.
void LoadSounds();
// Lets go of them (tests load them anew on each platform).
void UnloadSounds();
// Plays once, overlapping earlier plays; no sound plays nothing.
void PlaySound(const std::shared_ptr<TSound>& sound);
