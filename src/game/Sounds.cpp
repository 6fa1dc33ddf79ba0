/*
 * Loads the game's sound effects from one folder into shared pointers, lets go of them again, and
 * plays one only when it holds a sound.
 */
#include "Sounds.h"

const std::string SoundPath = "Resources/Sounds/";

std::shared_ptr<TSound> SoundPlace;
std::shared_ptr<TSound> SoundBlip;
std::shared_ptr<TSound> SoundMatch1;
std::shared_ptr<TSound> SoundMatch2;
std::shared_ptr<TSound> SoundNoWay;
std::shared_ptr<TSound> SoundVirus;
std::shared_ptr<TSound> SoundAllClear;
std::shared_ptr<TSound> SoundSpill;

namespace {
std::shared_ptr<TSound> Load(const char* file) {
  // The full path joins SoundPath and the file name, for example Resources/Sounds/place.wav.
  return TAudioDriver::LoadSound(SoundPath + file, 0);
}
}  // namespace

void LoadSounds() {
  SoundPlace = Load("place.wav");
  SoundBlip = Load("blip1.wav");
  SoundMatch1 = Load("match1.wav");
  SoundMatch2 = Load("match2.wav");
  SoundNoWay = Load("noway.wav");
  SoundVirus = Load("virus.wav");
  SoundAllClear = Load("zenkesh.wav");
  SoundSpill = Load("spill.wav");
}

void UnloadSounds() {
  // Resetting drops only this module's share of each sound; any other holder of a copy keeps that
  // sound alive.
  for (auto* sound : {&SoundPlace, &SoundBlip, &SoundMatch1, &SoundMatch2, &SoundNoWay, &SoundVirus,
                      &SoundAllClear, &SoundSpill}) {
    sound->reset();
  }
}

void PlaySound(const std::shared_ptr<TSound>& sound) {
  if (sound) sound->Play();
}
