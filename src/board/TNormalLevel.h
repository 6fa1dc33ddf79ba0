#pragma once

// The level the board carries: it counts the cells credited to it against a
// goal and tells the heads-up display how far the player has come. Reaching
// the goal changes nothing in play; there is no next level.

class TNormalLevel {
 public:
  int _dominos = 0;
  int _needed = 0;

  virtual ~TNormalLevel() = default;

  virtual int EnterLevel() { return 0; }
  virtual int FinishLevel() { return 0; }
  virtual int IsWon() { return _dominos >= _needed ? 1 : 0; }
  virtual int IsLost() { return 0; }
  virtual int CreditDominos(int n);
  virtual int CreditScore(int points);
  virtual int NotifyCombo(int combo);
  virtual int NotifyAllClear() { return 0; }
  virtual int NotifyWellEmpty() { return 0; }
  // min(1, credited / needed), kept in double: rounded to float, the display's
  // percentage would come out one lower for several counts. 0 while there is
  // no goal yet.
  virtual double Progress();
  virtual TNormalLevel* GetNext() { return nullptr; }
};
