#pragma once

// The game's sounds replaced, for a test's lifetime, by sounds that write
// their names into one log instead of playing: a test sees which sounds
// played, and in which order, without a sound device.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Audio.h"
#include "Sounds.h"

class TLoggedSound : public TSound {
 public:
  TLoggedSound(std::string name, std::vector<std::string>& log)
      : _name(std::move(name)), _log(log) {}
  int Play(int) override {
    _log.push_back(_name);
    return 0;
  }
  const std::string& Path() const override { return _name; }

 private:
  std::string _name;
  std::vector<std::string>& _log;
};

// Puts logged sounds into the eight globals for its lifetime.
class TSoundLog {
 public:
  TSoundLog() {
    Swap(SoundPlace, "place");
    Swap(SoundBlip, "blip");
    Swap(SoundMatch1, "match1");
    Swap(SoundMatch2, "match2");
    Swap(SoundNoWay, "noway");
    Swap(SoundVirus, "virus");
    Swap(SoundAllClear, "allclear");
    Swap(SoundSpill, "spill");
  }
  ~TSoundLog() {
    for (auto& [global, previous] : _saved) *global = previous;
  }
  TSoundLog(const TSoundLog&) = delete;
  TSoundLog& operator=(const TSoundLog&) = delete;

  // How often the sound of that name played.
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(plays.begin(), plays.end(), name));
  }

  std::vector<std::string> plays;

 private:
  void Swap(std::shared_ptr<TSound>& global, const char* name) {
    _saved.push_back({&global, global});
    global = std::make_shared<TLoggedSound>(name, plays);
  }
  std::vector<std::pair<std::shared_ptr<TSound>*, std::shared_ptr<TSound>>> _saved;
};
